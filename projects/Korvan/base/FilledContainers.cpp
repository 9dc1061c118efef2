#include "FilledContainers.h"

#include "BlasLapack.h"
#include "DenseKernels.h"
#include "StridedKernels.h"
#include "krvcommon.h"

namespace {

DblVector FilledVector(int n, double value)
{
    DblVector v(n);
    if (v.HasValues())
        std::fill(v.Data(), v.Data() + n, value);
    return v;
}

// Draws into column after column, rows top to bottom.
template <class Draw>
void FillByColumns(const DblMatrix& m, Draw draw)
{
    if (!m.HasValues())
        return;
    for (int j = 0; j < m.Cols(); ++j)
        for (int i = 0; i < m.Rows(); ++i)
            m(i, j) = draw();
}

} // namespace

DblVector MakeZeroVector(int n) { return FilledVector(n, 0.0); }

DblVector MakeOnesVector(int n) { return FilledVector(n, 1.0); }

DblVector MakeSequenceVector(int n, double start, double step)
{
    DblVector v(n);
    if (!v.HasValues())
        return v;
    double x = start;
    for (int i = 0; i < n; ++i, x += step)
        v[i] = x;
    return v;
}

DblMatrix MakeZeroMatrix(int rows, int cols)
{
    DblMatrix m(rows, cols);
    if (m.HasValues())
        MatFill(rows, cols, 0.0, m.Data(), m.LeadingDim());
    return m;
}

DblVector MakeUniformVector(int n, RndGen& generator)
{
    DblVector v(n);
    v.FillUniform(generator);
    return v;
}

void DblVector::FillUniform(RndGen& generator)
{
    if (m_data) {
        for (int i = 0; i < m_length; ++i)
            (*this)[i] = generator.Uniform();
    }
}

void DblVector::FillNormal(RndGen& generator)
{
    if (m_data) {
        for (int i = 0; i < m_length; ++i)
            (*this)[i] = generator.Normal();
    }
}

void DblMatrix::FillUniform(RndGen& generator)
{
    FillByColumns(*this, [&] { return generator.Uniform(); });
}

void DblMatrix::FillNormal(RndGen& generator)
{
    FillByColumns(*this, [&] { return generator.Normal(); });
}

DblMatrix DblMatrix::SelectRows(const IntVector& list) const
{
    const int count = list.Length();
    DblMatrix out(count, m_cols);
    if (!out.HasValues() || !list.HasValues() || m_cols <= 0)
        return out;
    int n = m_cols;
    int ld = m_ld;
    int outLd = out.m_ld;
    for (int i = 0; i < count; ++i) {
        const int row = list[i];
        if (row >= 0 && row < m_rows && m_data)
            dcopy_(&n, &(*this)(row, 0), &ld, &out(i, 0), &outLd);
        else
            VecFill(n, kNaValue, &out(i, 0), outLd);
    }
    return out;
}

GroupMatrix GroupMatrixRowRange(const GroupMatrix& g, const IndexRange& range)
{
    GroupMatrix view(g, range.first, DefaultAllocator);
    view.SetSize(range.Count(), g.Cols());
    return view;
}

void GroupMatrixGetRow(const GroupMatrix& g, int t, DblVector& target)
{
    if (t < 0 || t >= g.Rows() || !g.HasColumns() || !target.HasValues() || target.Length() < g.Cols())
        return;
    for (int j = 0; j < g.Cols(); ++j)
        target[j] = g.Column(j) ? g(t, j) : kNaValue;
}
