#include "vmatrix.h"

#include "ErrorState.h"
#include "IntToStr.h"
#include "ThreadState.h"

namespace {

constexpr int kErrIndexOutOfRange = 119;

} // namespace

vstring& DefaultColumnName(int col)
{
    vstring& out = NextRingString();
    out = "C";
    out += IntToStr(col + 1);
    return out;
}

int vmatrix::CheckIndex(int col, int row, bool report) const
{
    if (col >= 0 && col < ColumnCount() && row >= 0 && row < RowCount())
        return 1;
    if (report)
        SetError(kErrIndexOutOfRange);
    return 0;
}

int vmatrix::CheckRow(int row, bool report) const
{
    if (row >= 0 && row < RowCount())
        return 1;
    if (report)
        SetError(kErrIndexOutOfRange);
    return 0;
}

vstring& vmatrix::ColumnName(int col) const { return DefaultColumnName(col); }

vstring& vmatrix::ColumnLabel(int col, bool) const { return ColumnName(col); }
