#include "DblMatrix.h"

#include "DenseKernels.h"
#include "GroupMatrix.h"
#include "MomentMatrices.h"
#include "PackedKernels.h"
#include "PackedSym.h"
#include "PackedSymFactor.h"
#include "VectorKernels.h"

DblMatrix::DblMatrix(int rows, int cols, IAllocator* allocator) { AllocateFresh(rows, cols, allocator); }

DblMatrix DblMatrix::View(double* data, int rows, int ld, int cols)
{
    DblMatrix view;
    view.ViewOutside(data, rows, ld, cols);
    return view;
}

DblMatrix DblMatrix::ViewOf(const BlockRef& block, double* data, int rows, int ld, int cols)
{
    DblMatrix view;
    view.ViewShared(block, data, rows, ld, cols);
    return view;
}

DblMatrix DblMatrix::FromPackedSym(const PackedSym& s)
{
    DblMatrix full(s.Order(), s.Order());
    if (full.HasValues() && s.HasValues())
        PackedSymToFull(s.Order(), s.Data(), full.m_data, full.m_ld);
    return full;
}

DblMatrix DblMatrix::FromGroupMatrix(const GroupMatrix& g, const IntVector* rowList)
{
    const int rows = rowList ? rowList->Length() : g.Rows();
    DblMatrix dense(rows, g.Cols());
    if (dense.HasValues() && g.HasColumns() && (!rowList || rowList->HasValues()))
        GatherColumns(rows, g.Cols(), g.Columns(), rowList ? rowList->Data() : nullptr,
                      rowList ? rowList->Stride() : 1, dense.m_data, dense.m_ld, 0, 1);
    return dense;
}

DblMatrix DblMatrix::Clone() const
{
    DblMatrix copy(m_rows, m_cols);
    if (copy.HasValues() && HasValues())
        MatCopy('N', m_rows, m_cols, m_data, m_ld, copy.m_data, copy.m_ld);
    return copy;
}

DblMatrix DblMatrix::Transposed() const
{
    DblMatrix transposed(m_cols, m_rows);
    if (transposed.HasValues() && HasValues())
        MatCopy('T', m_cols, m_rows, m_data, m_ld, transposed.m_data, transposed.m_ld);
    return transposed;
}

DblMatrix DblMatrix::ColumnRange(const IndexRange& range) const
{
    DblMatrix view;
    view.ViewColumns(*this, range);
    return view;
}

DblMatrix DblMatrix::RowRange(const IndexRange& range) const
{
    DblMatrix view;
    view.ViewRows(*this, range);
    return view;
}

void DblMatrix::Assign(const DblMatrix& a)
{
    if (this == &a)
        return;
    SetSize(a.m_rows, a.m_cols);
    CopyValues(a);
}

void DblMatrix::CopyValues(const DblMatrix& a)
{
    if (HasValues() && a.HasValues())
        MatCopy('N', m_rows, m_cols, a.m_data, a.m_ld, m_data, m_ld);
}

DblMatrix DblMatrix::Multiply(const DblMatrix& a, const DblMatrix& b)
{
    DblMatrix product(a.m_rows, b.m_cols);
    product.AssignProduct(a, b, 1.0, 0.0);
    return product;
}

DblMatrix DblMatrix::MultiplyTransposed(const DblMatrix& a, const DblMatrix& b)
{
    DblMatrix product(a.m_rows, b.m_rows);
    product.AssignProductT(a, b, 1.0, 0.0);
    return product;
}

void DblMatrix::AssignProduct(const DblMatrix& a, const DblMatrix& b, double alpha, double beta)
{
    if (HasValues() && a.Readable() && b.Readable())
        DenseGemm('N', 'N', m_rows, m_cols, a.m_cols, alpha, a.m_data, a.m_ld, b.m_data, b.m_ld, beta, m_data,
                  m_ld);
}

void DblMatrix::AssignProductT(const DblMatrix& a, const DblMatrix& b, double alpha, double beta)
{
    if (HasValues() && a.Readable() && b.Readable())
        DenseGemm('N', 'T', m_rows, m_cols, a.m_cols, alpha, a.m_data, a.m_ld, b.m_data, b.m_ld, beta, m_data,
                  m_ld);
}

void DblMatrix::AssignTransposeProduct(const DblMatrix& a, const DblMatrix& b, double alpha, double beta)
{
    if (HasValues() && a.Readable() && b.Readable())
        DenseGemm('T', 'N', m_rows, m_cols, a.m_rows, alpha, a.m_data, a.m_ld, b.m_data, b.m_ld, beta, m_data,
                  m_ld);
}

DblMatrix DblMatrix::TimesPackedSym(const DblMatrix& a, const PackedSym& s)
{
    DblMatrix product(a.m_rows, s.Order());
    if (product.HasValues() && a.HasValues() && s.HasValues())
        PackedSymMatMul('R', 'N', a.m_rows, s.Order(), 1.0, s.Data(), a.m_data, a.m_ld, 0.0, product.m_data,
                        product.m_ld);
    return product;
}

DblMatrix DblMatrix::TransposeTimesPackedSym(const DblMatrix& a, const PackedSym& s)
{
    DblMatrix product(a.m_cols, s.Order());
    if (product.HasValues() && a.HasValues() && s.HasValues())
        PackedSymMatMul('R', 'T', a.m_cols, s.Order(), 1.0, s.Data(), a.m_data, a.m_ld, 0.0, product.m_data,
                        product.m_ld);
    return product;
}

DblMatrix DblMatrix::Difference(const DblMatrix& a, const DblMatrix& b)
{
    DblMatrix difference(a.m_rows, a.m_cols);
    if (difference.HasValues() && a.HasValues() && b.HasValues())
        MatSub('N', 'N', a.m_rows, a.m_cols, a.m_data, a.m_ld, b.m_data, b.m_ld, difference.m_data,
               difference.m_ld);
    return difference;
}

DblVector DblMatrix::TimesVector(const DblMatrix& a, const DblVector& x)
{
    DblVector y(a.m_rows);
    y.AssignProduct(a, x, 1.0, 0.0);
    return y;
}

DblVector DblMatrix::TransposeTimesVector(const DblMatrix& a, const DblVector& x)
{
    DblVector y(a.m_cols);
    y.AssignTransposedProduct(a, x, 1.0, 0.0);
    return y;
}

bool DblMatrix::PartialRegression(PackedSym& l, PackedSym& s, const GroupMatrix& x, const IntVector* xRows,
                                  const GroupMatrix& z, const IntVector* zRows, const DblVector* weights,
                                  const IntVector* weightRows, double power, double* total)
{
    if (!GroupInnerPartial(s, x, xRows, z, zRows, weights, weightRows, power, 1.0, 0.0, total, this, &l)) {
        if (HasValues())
            MatFill(m_rows, m_cols, kNaValue, m_data, m_ld);
        return false;
    }
    InvertFromCholesky(l);
    return true;
}
