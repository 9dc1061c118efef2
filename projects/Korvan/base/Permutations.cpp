#include "Permutations.h"

#include "BitVector.h"
#include "BlasLapack.h"
#include "DblMatrix.h"
#include "ErrorState.h"
#include "StridedKernels.h"

namespace {

constexpr int kErrIndexOutOfRange = 119;

bool RefuseIndexList()
{
    if (ErrorCode() == 0)
        SetError(kErrIndexOutOfRange);
    return false;
}

void SwapStrided(int n, double* x, int incx, double* y, int incy)
{
    if (n > 0 && x != y)
        dswap_(&n, x, &incx, y, &incy);
}

} // namespace

bool CheckPermutation(const IntVector& p, int n)
{
    if (p.Length() != n || (n > 0 && !p.HasValues()))
        return RefuseIndexList();
    BitVector seen(n);
    if (n > 0 && !seen.HasWords())
        return false;
    for (int i = 0; i < n; ++i) {
        const int k = p[i];
        if (k < 0 || k >= n || seen.Test(k))
            return RefuseIndexList();
        seen.Set(k);
    }
    return true;
}

bool CheckInterchanges(const IntVector& q, int n)
{
    if (q.Length() > n || (q.Length() > 0 && !q.HasValues()))
        return RefuseIndexList();
    for (int i = 0; i < q.Length(); ++i) {
        if (q[i] < 0 || q[i] >= n)
            return RefuseIndexList();
    }
    return true;
}

// ---- DblMatrix ----

namespace {

auto RowSwapper(const DblMatrix& m)
{
    return [&m](int a, int b) {
        if (m.Cols() > 0)
            SwapStrided(m.Cols(), &m(a, 0), m.LeadingDim(), &m(b, 0), m.LeadingDim());
    };
}

auto ColumnSwapper(const DblMatrix& m)
{
    return [&m](int a, int b) {
        if (m.Rows() > 0)
            SwapStrided(m.Rows(), m.Column(a), 1, m.Column(b), 1);
    };
}

} // namespace

void DblMatrix::PermuteColumns(IntVector& p)
{
    if (CheckPermutation(p, m_cols) && Readable())
        ApplyForwardCycles(p, ColumnSwapper(*this));
}

void DblMatrix::PermuteRows(IntVector& p)
{
    if (CheckPermutation(p, m_rows) && Readable())
        ApplyForwardCycles(p, RowSwapper(*this));
}

void DblMatrix::InversePermuteColumns(IntVector& p)
{
    if (CheckPermutation(p, m_cols) && Readable())
        ApplyInverseCycles(p, ColumnSwapper(*this));
}

void DblMatrix::InversePermuteRows(IntVector& p)
{
    if (CheckPermutation(p, m_rows) && Readable())
        ApplyInverseCycles(p, RowSwapper(*this));
}

void DblMatrix::SwapColumns(const IntVector& q)
{
    if (CheckInterchanges(q, m_cols) && Readable())
        ApplyInterchangeList(q, false, ColumnSwapper(*this));
}

void DblMatrix::UndoColumnInterchanges(const IntVector& q)
{
    if (CheckInterchanges(q, m_cols) && Readable())
        ApplyInterchangeList(q, true, ColumnSwapper(*this));
}

void DblMatrix::ReverseColumns(int k)
{
    if (!m_data || k == 0 || k == -1)
        return;
    const auto swap = ColumnSwapper(*this);
    if (k == 1) {
        for (int i = 0; i < m_cols - 1 - i; ++i)
            swap(i, m_cols - 1 - i);
    } else if (k > 1) {
        const int blocks = m_cols / k;
        for (int i = 0; i < blocks / 2; ++i)
            for (int j = 0; j < k; ++j)
                swap(i * k + j, (blocks - 1 - i) * k + j);
    } else {
        // Whole blocks only: a trailing partial block stays as it is.
        const long size = -static_cast<long>(k);
        for (long s = 0; s + size <= m_cols; s += size)
            for (long a = s, b = s + size - 1; a < b; ++a, --b)
                swap(static_cast<int>(a), static_cast<int>(b));
    }
}

void DblMatrix::ReverseRows(int k)
{
    if (!m_data)
        return;
    for (int j = 0; j < m_cols; ++j)
        VecReverse(m_rows, Column(j), 1, k);
}

void DblMatrix::RestackRows(int m)
{
    if (m < 1 || !m_data)
        return;
    const int q = m_rows / m;
    const int n = m * q;
    const auto swap = RowSwapper(*this);
    if (q == m) {
        for (int i = 0; i < m; ++i)
            for (int j = i + 1; j < m; ++j)
                swap(i * m + j, j * m + i);
        return;
    }
    // New row j q + i holds old row i m + j.
    WithScratchPermutation(
        n,
        [&](int* p) {
            for (int r = 0; r < n; ++r)
                p[r] = (r % q) * m + r / q;
        },
        [&](IntVector& p) { ApplyForwardCycles(p, swap); });
}
