#include "TriangularProducts.h"

#include <algorithm>

#include "BlasLapack.h"
#include "ErrorState.h"
#include "Level2Loops.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

namespace {

// From these sizes (rows + columns, or rows) BLAS takes over.
constexpr int kMulBlasSize = 20;
constexpr int kDivBlasSize = 32;
constexpr int kLeftBlasRows = 25;

bool Usable(const DblMatrix& x, const PackedSym& l, int order)
{
    if (l.Order() != order) {
        SetError(kErrInternal);
        return false;
    }
    return x.Rows() > 0 && x.Cols() > 0 && x.HasValues() && l.HasValues();
}

// Rows per block so that a block holds about `budget` values.
int BlockRows(int m, int c, int budget) { return std::max(1, std::min(m, budget / std::max(c, 1))); }

// Calls block(first row pointer, rows) for consecutive blocks of rows
// holding about `budget` values each.
template <class Block>
void ForEachRowBlock(DblMatrix& x, int budget, Block block)
{
    const int m = x.Rows();
    const int rowsPerBlock = BlockRows(m, x.Cols(), budget);
    for (int first = 0; first < m; first += rowsPerBlock)
        block(x.Data() + first, std::min(rowsPerBlock, m - first));
}

const double* LowerColumn(const PackedSym& l, int j) { return l.Data() + PackedIndex(l.Order(), j, j); }

// out[k] := L(g, k) for k < g (row g left of the diagonal).
void GatherRow(const PackedSym& l, int g, double* out)
{
    for (int k = 0; k < g; ++k)
        out[k] = l.Data()[PackedIndex(l.Order(), g, k)];
}

int ZeroDiagonals(const PackedSym& l)
{
    int zeros = 0;
    for (int j = 0; j < l.Order(); ++j)
        zeros += LowerColumn(l, j)[0] == 0.0;
    return zeros;
}

} // namespace

void MulRightLower(DblMatrix& x, const PackedSym& l)
{
    const int m = x.Rows();
    const int c = x.Cols();
    if (!Usable(x, l, c))
        return;
    const bool blas = m + c >= kMulBlasSize;
    const int ld = x.LeadingDim();
    ForEachRowBlock(x, 50000, [&](double* base, int rows) {
        // Column j of X L reads columns j.. of X, which are still X's.
        for (int j = 0; j + 1 < c; ++j) {
            const double* lj = LowerColumn(l, j);
            Gemv(blas, 'N', rows, c - 1 - j, 1.0, base + static_cast<long>(j + 1) * ld, ld, lj + 1, 1, lj[0],
                 base + static_cast<long>(j) * ld, 1);
        }
        VecScale(rows, LowerColumn(l, c - 1)[0], base + static_cast<long>(c - 1) * ld, 1);
    });
}

void MulRightLowerT(DblMatrix& x, const PackedSym& l)
{
    const int m = x.Rows();
    const int c = x.Cols();
    if (!Usable(x, l, c))
        return;
    ScratchDoubles row(c);
    if (!row)
        return;
    const bool blas = m + c >= kMulBlasSize;
    const int ld = x.LeadingDim();
    ForEachRowBlock(x, 32000, [&](double* base, int rows) {
        // Column g of X L' reads columns ..g of X: last column first.
        for (int g = c - 1; g > 0; --g) {
            GatherRow(l, g, row.Data());
            Gemv(blas, 'N', rows, g, 1.0, base, ld, row.Data(), 1, LowerColumn(l, g)[0],
                 base + static_cast<long>(g) * ld, 1);
        }
        VecScale(rows, LowerColumn(l, 0)[0], base, 1);
    });
}

int DivRightLower(DblMatrix& x, const PackedSym& l, bool skipZero)
{
    const int m = x.Rows();
    const int c = x.Cols();
    if (!Usable(x, l, c))
        return 0;
    const bool blas = m + c >= kDivBlasSize;
    const int ld = x.LeadingDim();
    ForEachRowBlock(x, 32000, [&](double* base, int rows) {
        // Y L = X: column j of Y from the columns after it, already solved.
        for (int j = c - 1; j >= 0; --j) {
            const double* lj = LowerColumn(l, j);
            if (skipZero && lj[0] == 0.0)
                continue;
            const double inv = 1.0 / lj[0];
            Gemv(blas, 'N', rows, c - 1 - j, -inv, base + static_cast<long>(j + 1) * ld, ld, lj + 1, 1, inv,
                 base + static_cast<long>(j) * ld, 1);
        }
    });
    return skipZero ? ZeroDiagonals(l) : 0;
}

int DivRightLowerT(DblMatrix& x, const PackedSym& l, bool zeroSingular)
{
    const int m = x.Rows();
    const int c = x.Cols();
    if (!Usable(x, l, c))
        return 0;
    ScratchDoubles row(c);
    if (!row)
        return 0;
    const bool blas = m + c >= kDivBlasSize;
    const int ld = x.LeadingDim();
    ForEachRowBlock(x, 32000, [&](double* base, int rows) {
        // Y L' = X: column h of Y from the columns before it.
        for (int h = 0; h < c; ++h) {
            const double d = LowerColumn(l, h)[0];
            double* column = base + static_cast<long>(h) * ld;
            if (zeroSingular && d == 0.0) {
                VecFill(rows, 0.0, column, 1);
                continue;
            }
            GatherRow(l, h, row.Data());
            Gemv(blas, 'N', rows, h, -1.0 / d, base, ld, row.Data(), 1, 1.0 / d, column, 1);
        }
    });
    return zeroSingular ? ZeroDiagonals(l) : 0;
}

namespace {

void LowerLeft(DblMatrix& x, const PackedSym& l, bool transpose)
{
    const int m = x.Rows();
    const int c = x.Cols();
    if (!Usable(x, l, m))
        return;
    if (m >= kLeftBlasRows) {
        const int one = 1;
        for (int j = 0; j < c; ++j)
            dtpmv_("L", transpose ? "T" : "N", "N", &m, l.Data(), x.Column(j), &one, 1, 1, 1);
        return;
    }
    for (int j = 0; j < c; ++j) {
        double* column = x.Column(j);
        if (transpose) {
            // (L'x)[i] sums L(k, i) x[k] over k >= i: top down.
            for (int i = 0; i < m; ++i) {
                const double* li = LowerColumn(l, i);
                double s = 0.0;
                for (int k = i; k < m; ++k)
                    s += li[k - i] * column[k];
                column[i] = s;
            }
        } else {
            // (Lx)[i] sums L(i, k) x[k] over k <= i: bottom up.
            for (int i = m - 1; i >= 0; --i) {
                double s = 0.0;
                for (int k = 0; k <= i; ++k)
                    s += l.Data()[PackedIndex(m, i, k)] * column[k];
                column[i] = s;
            }
        }
    }
}

} // namespace

void MulLowerLeft(DblMatrix& x, const PackedSym& l) { LowerLeft(x, l, false); }
void MulLowerLeftT(DblMatrix& x, const PackedSym& l) { LowerLeft(x, l, true); }

void MulUpper(DblVector& y, const DblMatrix& u, const DblVector& x)
{
    const int n = u.Rows();
    if (u.Cols() != n || x.Length() != n) {
        SetError(kErrInternal);
        return;
    }
    if (y.Length() != n || y.Stride() != 1 || !y.HasValues())
        y = DblVector(n);
    if (n == 0 || !y.HasValues() || !u.HasValues() || !x.HasValues())
        return;
    VecCopy(n, x.Data(), x.Stride(), y.Data(), 1);
    const int one = 1;
    const int ld = u.LeadingDim();
    dtrmv_("U", "N", "N", &n, u.Data(), &ld, y.Data(), &one, 1, 1, 1);
}
