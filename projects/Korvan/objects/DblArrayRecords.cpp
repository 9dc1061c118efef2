// Stored record of dblArray (type 16): an empty record part and a data
// block of n doubles, n = data length / 8, NA as 1e-37.

#include "DblArray.h"
#include "ErrorState.h"
#include "StoredValueBlocks.h"

int dblArray::WriteData(diskBuffer& buffer)
{
    if (ErrorCode())
        return 0;
    buffer.Restart(kDblArrayRecordType, 0);
    DirectoryEntry entry;
    FlushDoubleBlock(buffer, entry, Values(), Count());
    return ErrorCode() ? 0 : 1;
}

dblArray::dblArray(diskBuffer& buffer)
{
    if (ErrorCode())
        return;
    const int64_t bytes = buffer.Entry().trailingLength;
    if (bytes % 8 != 0 || bytes / 8 > INT32_MAX / 8 || !buffer.HasTrailing(bytes)) {
        if (!ErrorCode())
            SetError(kErrRecordShort);
        return;
    }
    const int n = static_cast<int>(bytes / 8);
    if (!Allocate(n) || n == 0)
        return;
    ReadValueBlock(buffer, Values(), n);
}
