#include "DblArray.h"

#include "ErrorState.h"
#include "MatrixObject.h"
#include "StridedKernels.h"
#include "VectorKernels.h"

namespace {

constexpr int kSlotBytes = static_cast<int>(sizeof(double*));

} // namespace

dblArray::dblArray(int n) { Allocate(n); }

dblArray::~dblArray() = default;

int dblArray::Allocate(int n)
{
    m_columnTable = nullptr;
    if (n < 0)
        n = 0;
    if (n > (INT32_MAX - kSlotBytes) / 8 || !AllocateBuffer(kSlotBytes + 8 * n)) {
        AllocateBuffer(0);
        SetError(kErrOutOfMemory);
        return 0;
    }
    return 1;
}

int dblArray::Count() const
{
    const int length = BlockLength();
    return length > kSlotBytes ? (length - kSlotBytes) / 8 : 0;
}

double* dblArray::Values() const
{
    return Count() > 0 ? reinterpret_cast<double*>(static_cast<char*>(Block()) + kSlotBytes) : nullptr;
}

void dblArray::Fill(double value)
{
    if (Count() > 0)
        VecFill(Count(), value, Values(), 1);
}

dblArray* dblArray::Clone() const
{
    auto* copy = new dblArray(Count());
    if (!ErrorCode() && Count() > 0)
        VecCopy(Count(), Values(), 1, copy->Values(), 1);
    if (ErrorCode()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

double** dblArray::ColumnTable(int base)
{
    if (base == 0 && m_columnTable)
        return m_columnTable;
    return BuildColumnTable(base);
}

double** dblArray::BuildColumnTable(int base)
{
    if (!Block())
        return nullptr;
    auto** slot = static_cast<double**>(Block());
    *slot = reinterpret_cast<double*>(static_cast<char*>(Block()) + kSlotBytes) + base;
    m_columnTable = base == 0 ? slot : nullptr;
    return slot;
}

int dblArray::RowCount() const
{
    SetError(kMatErrInternal);
    return 0;
}

int dblArray::CheckIndex(int col, int row, bool report) const
{
    if (col >= 0 && col < 1 && row >= 0 && row < Count())
        return 1;
    if (report)
        SetError(kMatErrIndexRange);
    return 0;
}

int dblArray::CheckRow(int row, bool report) const
{
    if (row >= 0 && row < Count())
        return 1;
    if (report)
        SetError(kMatErrIndexRange);
    return 0;
}

double* dblArray::ElementAddress(int col, int row)
{
    const int k = col > 0 ? col : row;
    return k >= 0 && k < Count() ? Values() + k : nullptr;
}

void dblArray::NAToFileValue() { NAToFileValues(Count(), Values()); }

void dblArray::FileValueToNA() { FileValuesToNA(Count(), Values()); }
