#include "DenseInPlaceProducts.h"

#include <algorithm>

#include "ErrorState.h"
#include "Level2Loops.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

namespace {

// From this many rows the row and column products go through BLAS.
constexpr int kBlasRows = 16;

bool Fail()
{
    SetError(kErrInternal);
    return false;
}

bool IsSquareOf(const DblMatrix& b, int n) { return b.Rows() == n && b.Cols() == n; }

// Each row r of X (c values): row' := alpha op(B) row' with B square of order c.
void ByRows(DblMatrix& x, const DblMatrix& b, double alpha, char trans)
{
    const int m = x.Rows();
    const int c = x.Cols();
    if (!IsSquareOf(b, c))
        return void(Fail());
    if (m == 0 || c == 0 || !x.HasValues() || !b.HasValues())
        return;
    ScratchDoubles row(c);
    if (!row)
        return;
    const bool blas = m >= kBlasRows;
    for (int r = 0; r < m; ++r) {
        VecCopy(c, x.Data() + r, x.LeadingDim(), row.Data(), 1);
        Gemv(blas, trans, c, c, alpha, b.Data(), b.LeadingDim(), row.Data(), 1, 0.0, x.Data() + r, x.LeadingDim());
    }
}

// Each column of X (m values): column := alpha op(B) column, B of order m.
void ByColumns(DblMatrix& x, const DblMatrix& b, double alpha, char trans)
{
    const int m = x.Rows();
    const int c = x.Cols();
    if (!IsSquareOf(b, m))
        return void(Fail());
    if (m == 0 || c == 0 || !x.HasValues() || !b.HasValues())
        return;
    ScratchDoubles column(m);
    if (!column)
        return;
    const bool blas = m >= kBlasRows;
    for (int j = 0; j < c; ++j) {
        VecCopy(m, x.Column(j), 1, column.Data(), 1);
        Gemv(blas, trans, m, m, alpha, b.Data(), b.LeadingDim(), column.Data(), 1, 0.0, x.Column(j), 1);
    }
}

} // namespace

void MulRight(DblMatrix& x, const DblMatrix& b, double alpha) { ByRows(x, b, alpha, 'T'); }
void MulRightT(DblMatrix& x, const DblMatrix& b, double alpha) { ByRows(x, b, alpha, 'N'); }
void MulLeft(DblMatrix& x, const DblMatrix& b, double alpha) { ByColumns(x, b, alpha, 'N'); }
void MulLeftT(DblMatrix& x, const DblMatrix& b, double alpha) { ByColumns(x, b, alpha, 'T'); }

void MulSymRight(DblMatrix& x, const PackedSym& s, double alpha)
{
    const int m = x.Rows();
    const int c = x.Cols();
    if (s.Order() != c)
        return void(Fail());
    if (m == 0 || c == 0 || !x.HasValues() || !s.HasValues())
        return;
    ScratchDoubles row(c);
    if (!row)
        return;
    for (int r = 0; r < m; ++r) {
        VecCopy(c, x.Data() + r, x.LeadingDim(), row.Data(), 1);
        PackedSymv(true, c, alpha, s.Data(), row.Data(), 1, 0.0, x.Data() + r, x.LeadingDim());
    }
}

void MulSymLeft(DblMatrix& x, const PackedSym& s, double alpha)
{
    const int m = x.Rows();
    const int c = x.Cols();
    if (s.Order() != m)
        return void(Fail());
    if (m == 0 || c == 0 || !x.HasValues() || !s.HasValues())
        return;
    ScratchDoubles column(m);
    if (!column)
        return;
    for (int j = 0; j < c; ++j) {
        VecCopy(m, x.Column(j), 1, column.Data(), 1);
        PackedSymv(true, m, alpha, s.Data(), column.Data(), 1, 0.0, x.Column(j), 1);
    }
}

void AddScaledFolded(DblMatrix& x, const DblMatrix& a, double alpha, double beta)
{
    const int m = x.Rows();
    const int c = x.Cols();
    const int p = a.Rows();
    if (a.Cols() != c)
        return void(Fail());
    if (m == 0 || c == 0 || !x.HasValues() || !a.Readable())
        return;
    for (int j = 0; j < c; ++j) {
        double* out = x.Column(j);
        if (beta == 0.0)
            VecFill(m, 0.0, out, 1);
        else if (beta != 1.0)
            VecScale(m, beta, out, 1);
        const double* in = a.Column(j);
        for (int first = 0; first < p; first += m) {
            const int count = std::min(m, p - first);
            if (alpha == 1.0)
                for (int i = 0; i < count; ++i)
                    out[i] += in[first + i];
            else if (alpha == -1.0)
                for (int i = 0; i < count; ++i)
                    out[i] -= in[first + i];
            else
                for (int i = 0; i < count; ++i)
                    out[i] += alpha * in[first + i];
        }
    }
}

void FillColumnsWith(DblMatrix& x, const DblVector& v)
{
    const int m = x.Rows();
    if (v.Length() != m)
        return void(Fail());
    if (m == 0 || !x.HasValues() || !v.HasValues())
        return;
    for (int j = 0; j < x.Cols(); ++j)
        VecCopy(m, v.Data(), v.Stride(), x.Column(j), 1);
}

void FillColumnsBy(DblMatrix& x, const DblVector& v)
{
    const int c = x.Cols();
    if (v.Length() != c)
        return void(Fail());
    if (x.Rows() == 0 || c == 0 || !x.HasValues() || !v.HasValues())
        return;
    for (int j = 0; j < c; ++j)
        VecFill(x.Rows(), v[j], x.Column(j), 1);
}
