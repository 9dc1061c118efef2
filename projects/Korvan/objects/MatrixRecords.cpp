// Stored records of the matrix family: Matrix (13), Vector (14),
// coefficient (12) and TriangularMatrix (15). Each record part is the
// dimension record (StoredValueBlocks.h); the data block holds the stored
// elements as doubles (column by column; the packed lower triangle for a
// symmetric matrix), NA as 1e-37. The display format and the row and
// column labels travel in the extras record (type 55).

#include "CoefVector.h"
#include "ErrorState.h"
#include "Matrix.h"
#include "StoredValueBlocks.h"
#include "SymMatrix.h"
#include "Vector.h"
#include "WorkfileFields.h"

namespace {

constexpr int kExtrasRecord = 55;
// Display format, then two string entries in their long form.
constexpr int kMatrixExtrasCapacity = 16 + 2 * 26;
constexpr int kExtrasFormatVersion = 800466;
constexpr int kExtrasLabelsVersion = 800822;
// Bit 0 of the vector flags: a row vector.
constexpr uint16_t kRowVectorBit = 1;

} // namespace

// ---- writing ----

int BaseMatrix::WriteData(diskBuffer& buffer)
{
    if (ErrorCode())
        return 0;
    const int recordType = StorageRecordType();
    if (ErrorCode())
        return 0;
    const bool packed = recordType == kSymmetricRecord;
    MatrixDimRecord dims;
    dims.cols = ColumnCount();
    dims.rows = RowCount();
    dims.stride = RowCount();
    dims.elementCount = GetElementCount();
    dims.headerField = static_cast<int16_t>(Shape().vectorFlags);
    if (!packed && static_cast<int64_t>(dims.cols) * dims.rows != dims.elementCount) {
        SetError(kErrInternal);
        return 0;
    }
    buffer.Restart(recordType, kMatrixDimRecordBytes);
    WriteMatrixDims(buffer, dims);
    DirectoryEntry entry;
    FlushDoubleBlock(buffer, entry, Values(), dims.elementCount);
    return ErrorCode() ? 0 : 1;
}

int BaseMatrix::WriteExtras(diskBuffer& buffer, workIOFile&)
{
    if (ErrorCode())
        return 0;
    buffer.Restart(kExtrasRecord, kMatrixExtrasCapacity);
    WriteDisplayFormat(buffer, DisplayFormat());
    const vstring none;
    WriteStringField(buffer, RowLabels() ? RowLabels() : &none);
    WriteStringField(buffer, ColumnLabels() ? ColumnLabels() : &none);
    return ErrorCode() ? 0 : buffer.Position();
}

void BaseMatrix::ReadExtras(diskBuffer& buffer, workIOFile& file)
{
    if (ErrorCode())
        return;
    if (file.Version() > kExtrasFormatVersion)
        ReadDisplayFormat(buffer, DisplayFormat());
    if (file.Version() > kExtrasLabelsVersion) {
        const vstring rows = ReadStringField(buffer);
        const vstring cols = ReadStringField(buffer);
        if (ErrorCode())
            return;
        SetRowLabels(rows);
        SetColumnLabels(cols);
    }
}

// ---- reading ----

MatrixDimRecord BaseMatrix::ReadStoredDims(diskBuffer& buffer, bool packed)
{
    const MatrixDimRecord dims = ReadMatrixDims(buffer, packed);
    if (ErrorCode())
        return MatrixDimRecord{};
    // The block is checked before the object is sized from the record, so
    // that a damaged record cannot ask for more memory than it holds.
    if (!ValueBlockFits(buffer, dims.elementCount))
        return MatrixDimRecord{};
    if (packed ? !CheckedPackedCount(dims.rows) : !CheckedMatrixCount(dims.cols, dims.rows))
        return MatrixDimRecord{};
    return dims;
}

void BaseMatrix::ReadStoredValues(diskBuffer& buffer)
{
    if (ErrorCode())
        return;
    const int n = GetElementCount();
    if (n > 0 && (!Values() || Capacity() < n)) {
        SetError(kErrOutOfMemory);
        return;
    }
    if (ReadValueBlock(buffer, Values(), n))
        Touch();
}

Matrix::Matrix(diskBuffer& buffer) : Matrix(ReadStoredDims(buffer, false), buffer) {}

Matrix::Matrix(const MatrixDimRecord& dims, diskBuffer& buffer) : Matrix(Dims{dims.cols, dims.rows}, false)
{
    ReadStoredValues(buffer);
}

Vector::Vector(diskBuffer& buffer) : Vector(ReadStoredDims(buffer, false), buffer) {}

Vector::Vector(const MatrixDimRecord& dims, diskBuffer& buffer)
    : Vector(Dims{dims.cols, dims.rows}, false, static_cast<uint16_t>(dims.headerField & kRowVectorBit))
{
    if (!ErrorCode() && dims.cols > 1 && dims.rows > 1) {
        SetError(kMatErrOneDimensional);
        return;
    }
    ReadStoredValues(buffer);
}

coefficient::coefficient(diskBuffer& buffer) : Vector(buffer) {}

TriangularMatrix::TriangularMatrix(diskBuffer& buffer) : TriangularMatrix(ReadStoredDims(buffer, true), buffer) {}

TriangularMatrix::TriangularMatrix(const MatrixDimRecord& dims, diskBuffer& buffer) : TriangularMatrix(Order_{dims.rows})
{
    ReadStoredValues(buffer);
}
