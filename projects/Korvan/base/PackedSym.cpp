#include "PackedSym.h"

#include <cstdlib>
#include <utility>

#include "BlasLapack.h"
#include "CrossProducts.h"
#include "DblMatrix.h"
#include "ErrorState.h"
#include "GroupMatrix.h"
#include "PackedKernels.h"
#include "PackedSymFactor.h"
#include "VectorKernels.h"
#include "VectorUtilities.h"

PackedSym::PackedSym(int n, IAllocator* allocator) : m_n(n)
{
    m_block.Reset(CheckedPackedSymBytes(n), allocator ? allocator : DefaultAllocator);
    m_data = reinterpret_cast<double*>(m_block.Payload());
}

double& PackedSym::operator()(int i, int j) const
{
    if (i < j)
        std::swap(i, j);
    return m_data[PackedIndex(m_n, i, j)];
}

PackedSym PackedSym::Clone() const
{
    PackedSym copy(m_n);
    copy.CopyValues(*this);
    return copy;
}

PackedSym PackedSym::CrossProduct(const DblMatrix& x)
{
    PackedSym s(x.Cols());
    s.AddCrossProduct(x, x, 1.0, 0.0);
    return s;
}

void PackedSym::Kronecker(PackedSym& result, const PackedSym& a, const PackedSym& b)
{
    const int na = a.m_n;
    const int nb = b.m_n;
    if (result.m_n != na * nb)
        result = PackedSym(na * nb);
    if (!result.HasValues() || !a.HasValues() || !b.HasValues())
        return;
    // Element (ia nb + ib, ja nb + jb) is A(ia, ja) B(ib, jb).
    for (int j = 0; j < result.m_n; ++j) {
        for (int i = j; i < result.m_n; ++i)
            result.m_data[PackedIndex(result.m_n, i, j)] = a(i / nb, j / nb) * b(i % nb, j % nb);
    }
}

DblVector PackedSym::ColumnSegment(int column, const IndexRange& rows) const
{
    double* start = m_data ? m_data + PackedIndex(m_n, rows.first, column) : nullptr;
    return DblVector::ViewOf(m_block, start, rows.Count(), rows.step);
}

void PackedSym::CopyValues(const PackedSym& s)
{
    if (HasValues() && s.HasValues())
        VecCopy(static_cast<int>(Size()), s.m_data, 1, m_data, 1);
}

void PackedSym::Fill(double x)
{
    if (HasValues())
        VecFill(static_cast<int>(Size()), x, m_data, 1);
}

void PackedSym::Scale(double x)
{
    if (!HasValues() || x == 1.0)
        return;
    if (x == 0.0)
        Fill(0.0);
    else
        VecScale(static_cast<int>(Size()), x, m_data, 1);
}

void PackedSym::Add(const PackedSym& s)
{
    if (HasValues() && s.HasValues())
        VecAxpy(static_cast<int>(Size()), 1.0, s.m_data, 1, m_data, 1);
}

DblVector PackedSym::Diagonal(int k) const
{
    const int count = m_n - std::abs(k);
    DblVector diagonal(count > 0 ? count : 0);
    GetDiagonal(k, diagonal);
    return diagonal;
}

void PackedSym::GetDiagonal(int offset, DblVector& out) const
{
    const int distance = std::abs(offset);
    if (!HasValues() || !out.HasValues())
        return;
    for (int j = 0; j + distance < m_n && j < out.Length(); ++j)
        out[j] = m_data[PackedIndex(m_n, j + distance, j)];
}

DblMatrix PackedSym::LowerLeftBlock(int a) const
{
    DblMatrix block(m_n - a, a);
    CopyLowerBlock(block);
    return block;
}

void PackedSym::CopyLowerBlock(DblMatrix& out) const
{
    const int a = out.Cols();
    if (!HasValues() || !out.HasValues())
        return;
    for (int j = 0; j < a; ++j) {
        for (int i = a; i < m_n; ++i)
            out(i - a, j) = m_data[PackedIndex(m_n, i, j)];
    }
}

void PackedSym::SetStructured(int type, const DblVector& parameters)
{
    if (!HasValues() || type < 0 || type > 6)
        return;
    auto parameter = [&](int i) {
        return i < parameters.Length() && parameters.HasValues() ? parameters[i] : kNaValue;
    };
    switch (type) {
    case 0:
    case 1:
    case 2:
        Fill(0.0);
        for (int j = 0; j < m_n; ++j)
            (*this)(j, j) = type == 0 ? 1.0 : parameter(type == 1 ? 0 : j);
        break;
    case 3:
        Fill(1.0);
        break;
    case 4:
        Fill(parameter(1));
        for (int j = 0; j < m_n; ++j)
            (*this)(j, j) += parameter(0);
        break;
    case 5:
        Fill(0.0);
        for (int band = 0; band < parameters.Length() && band < m_n; ++band) {
            for (int j = 0; j + band < m_n; ++j)
                (*this)(j + band, j) = parameter(band);
        }
        break;
    case 6:
        for (long k = 0; k < Size(); ++k)
            m_data[k] = parameter(static_cast<int>(k));
        break;
    }
}

void PackedSym::AddCrossProduct(const DblMatrix& a, const DblMatrix& b, double alpha, double beta)
{
    if (HasValues() && a.Readable() && b.Readable())
        PackedSymCrossProduct('T', 'N', m_n, a.Rows(), alpha, a.Data(), a.LeadingDim(), b.Data(), b.LeadingDim(),
                              beta, m_data);
}

// ---- kernels of other families ----

PackedSym PackedSym::CrossProductOf(const GroupMatrix& g, const IntVector* rows, const DblVector* weights,
                                    const IntVector* weightRows, double power, int skip)
{
    PackedSym s(g.Cols());
    if (s.HasValues())
        GroupInner(s, g, rows, weights, weightRows, power, skip, 1.0, 0.0, nullptr);
    return s;
}

PackedSym PackedSym::SubMatrix(const PackedSym& s, const IntVector& positions)
{
    PackedSym selected(positions.Length());
    if (selected.OwnsValues())
        SelectRowsCols(selected, s, positions);
    return selected;
}

PackedSym PackedSym::ViewOf(const BlockRef& block, double* data, int n)
{
    PackedSym view;
    view.m_block = block;
    view.m_data = data;
    view.m_n = n;
    return view;
}

// ---- sweeps ----

int PackedSym::SchurComplement(PackedSym& s22, DblMatrix& x, PackedSym& s11, bool invert)
{
    const int status = CholeskyTol(s11, 0, false, CholeskyPivotTolerance, nullptr);
    if (status != 0)
        return status;
    if (x.Rows() > 0 && x.Cols() > 0 && x.HasValues() && s11.HasValues()) {
        const int n = s11.Order();
        const int columns = x.Cols();
        const int ld = x.LeadingDim();
        int info = 0;
        dtptrs_("L", "N", "N", &n, &columns, s11.Data(), x.Data(), &ld, &info, 1, 1, 1);
        s22.AddCrossProduct(x, x, -1.0, 1.0);
        dtptrs_("L", "T", "N", &n, &columns, s11.Data(), x.Data(), &ld, &info, 1, 1, 1);
    }
    if (invert)
        InvertFromCholesky(s11);
    return 0;
}

int PackedSym::SweepLeadingBlock(int c, bool invert)
{
    if (c < 0 || c > m_n) {
        SetError(kErrInternal);
        return -1;
    }
    // Orders 0 and 1 already have the block layout.
    if (c > 1 && !ToBlockLayout(c))
        return -1;
    const long leading = static_cast<long>(c) * (c + 1) / 2;
    const long dense = static_cast<long>(c) * (m_n - c);
    PackedSym s11 = ViewOf(m_block, m_data, c);
    DblMatrix x = DblMatrix::ViewOf(m_block, m_data ? m_data + leading : nullptr, c, c, m_n - c);
    PackedSym s22 = ViewOf(m_block, m_data ? m_data + leading + dense : nullptr, m_n - c);
    const int status = SchurComplement(s22, x, s11, invert);
    if (c > 1)
        FromBlockLayout(c);
    return status;
}

namespace {

// Calls visit(packed position, block-layout position) for every stored
// element of an order-n matrix, in block-layout order for a leading block
// of order c: the leading block packed, the block above its diagonal dense
// with leading dimension c (element (k, j) is (j, k) mirrored), the trailing
// block packed.
template <class Visit>
void ForEachInBlockOrder(int n, int c, Visit visit)
{
    long at = 0;
    for (int j = 0; j < c; ++j)
        for (int i = j; i < c; ++i)
            visit(PackedIndex(n, i, j), at++);
    for (int k = c; k < n; ++k)
        for (int j = 0; j < c; ++j)
            visit(PackedIndex(n, k, j), at++);
    for (int j = c; j < n; ++j)
        for (int i = j; i < n; ++i)
            visit(PackedIndex(n, i, j), at++);
}

} // namespace

bool PackedSym::ToBlockLayout(int c) { return Rearrange(c, true); }

bool PackedSym::FromBlockLayout(int c) { return Rearrange(c, false); }

bool PackedSym::Rearrange(int c, bool toBlocks)
{
    const DblVector work = HasValues() ? DblVector::View(m_data, static_cast<int>(Size())).Clone() : DblVector();
    if (!work.HasValues())
        return false;
    const double* from = work.Data();
    ForEachInBlockOrder(m_n, c, [&](long packed, long layout) {
        if (toBlocks)
            m_data[layout] = from[packed];
        else
            m_data[packed] = from[layout];
    });
    return true;
}
