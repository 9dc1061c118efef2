// Stored record of Scalar (type 32): an empty record part and a data block
// of one double, NA as 1e-37.

#include "ErrorState.h"
#include "MatrixObject.h"
#include "ObjectFactory.h"
#include "Scalar.h"
#include "StoredValueBlocks.h"
#include "WorkfileRecordBuffer.h"

int Scalar::WriteData(diskBuffer& buffer)
{
    if (ErrorCode())
        return 0;
    buffer.Restart(kScalarRecordType, 0);
    DirectoryEntry entry;
    FlushDoubleBlock(buffer, entry, &m_value, 1);
    return ErrorCode() ? 0 : 1;
}

Scalar::Scalar(diskBuffer& buffer) : m_value(kNaValue)
{
    if (ErrorCode())
        return;
    double value = kNaValue;
    if (ReadValueBlock(buffer, &value, 1))
        m_value = value;
    MarkFromRecord();
}
