// Stored record of StringObj (type 114): one command-text field holding
// the text (an entry of type 8; an empty text writes no body).

#include "ErrorState.h"
#include "ObjectFactory.h"
#include "StringObj.h"
#include "WorkfileFields.h"

namespace {

constexpr int kStringObjRecordCapacity = 26;

} // namespace

int StringObj::WriteData(diskBuffer& buffer)
{
    if (ErrorCode())
        return 0;
    buffer.Restart(kStringObjRecordType, kStringObjRecordCapacity);
    WriteCommandField(buffer, &m_text);
    DirectoryEntry entry;
    buffer.Flush(entry);
    return ErrorCode() ? 0 : 1;
}

StringObj::StringObj(diskBuffer& buffer) : StringObj(ReadStringField(buffer)) { MarkFromRecord(); }
