#include "BorderedCholesky.h"


#include "BlasLapack.h"
#include "ErrorState.h"
#include "PackedKernels.h"
#include "PackedSymFactor.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

namespace {

constexpr int kOne = 1;

// Left-looking factorisation of one packed block of order b together with
// its p x b border (columns at border + j x ld), under the pivot rule of
// CholeskyTol (the reference being the diagonal element before its update).
// Returns 0, the count dropped, or the 1-based failing column.
int FactorBorderedBlock(double* block, int b, double* border, int ld, int p, bool drop, double tolerance)
{
    int dropped = 0;
    for (int i = 0; i < b; ++i) {
        double* column = block + PackedIndex(b, i, i);
        double* borderColumn = border + static_cast<long>(i) * ld;
        const int length = b - i;
        const double before = column[0];
        for (int l = 0; l < i; ++l) {
            const double lil = block[PackedIndex(b, i, l)];
            if (lil == 0.0)
                continue;
            VecAxpy(length, -lil, block + PackedIndex(b, i, l), 1, column, 1);
            VecAxpy(p, -lil, border + static_cast<long>(l) * ld, 1, borderColumn, 1);
        }
        const PivotOutcome outcome = CholeskyPivotStep(column, length - 1, borderColumn, p, before, tolerance, drop);
        if (outcome == PivotOutcome::Rejected)
            return i + 1;
        if (outcome == PivotOutcome::Dropped)
            ++dropped;
    }
    return dropped;
}

// The block order b = A.Cols() / D.Count(); false, with the internal
// error raised, when the parts do not fit together.
bool BorderedShapes(const BlockDiagSym& d, const DblMatrix& a, const PackedSym& t, int& b)
{
    const int count = d.Count();
    b = count > 0 ? a.Cols() / count : 0;
    if (a.Rows() == t.Order() && b * count == a.Cols())
        return true;
    SetError(kErrInternal);
    return false;
}

void Triangular(const char* trans, int n, const double* packed, double* x, int incx, bool multiply)
{
    if (n <= 0)
        return;
    if (multiply)
        dtpmv_("L", trans, "N", &n, packed, x, &incx, 1, 1, 1);
    else
        dtpsv_("L", trans, "N", &n, packed, x, &incx, 1, 1, 1);
}

} // namespace

BlockDiagSym::BlockDiagSym(int count, int blockOrder, IAllocator* allocator)
    : m_order(blockOrder), m_stride(blockOrder * (blockOrder + 1) / 2), m_count(count)
{
    const long long values = static_cast<long long>(m_stride) * count;
    m_block.Reset(values <= 0x0FFFFFFF ? CheckedDblBytes(static_cast<int>(values)) : CheckedDblBytes(-1),
                  allocator ? allocator : DefaultAllocator);
    m_data = reinterpret_cast<double*>(m_block.Payload());
}

BlockDiagSym BlockDiagSym::ViewOf(const PackedSym& s)
{
    BlockDiagSym view;
    view.m_block = s.Block();
    view.m_data = s.Data();
    view.m_order = s.Order();
    view.m_stride = static_cast<int>(s.Size());
    view.m_count = 1;
    return view;
}

BlockDiagSym BlockDiagSym::ViewOfDiagonal(const DblVector& d)
{
    BlockDiagSym view;
    view.m_block = d.Block();
    view.m_data = d.Data();
    view.m_order = 1;
    view.m_stride = d.Stride();
    view.m_count = d.Length();
    return view;
}

int CholeskyBordered(BlockDiagSym& d, DblMatrix& a, PackedSym& t, int trailing, bool drop, double tolerance)
{
    const int count = d.Count();
    const int q = a.Cols();
    const int p = t.Order();
    int b = 0;
    if (!BorderedShapes(d, a, t, b))
        return -1;
    if (!d.HasValues() || !a.Readable() || !t.HasValues())
        return 0;
    int dropped = 0;
    for (int k = 0; k < count; ++k) {
        const int status =
            FactorBorderedBlock(d.Block(k), b, a.Data() ? a.Column(k * b) : nullptr, a.LeadingDim(), p, drop, tolerance);
        if (drop) {
            dropped += status;
        } else if (status != 0) {
            return k * b + status;
        }
    }
    // T := T - A A', one rank-one update per border column.
    const double minusOne = -1.0;
    for (int j = 0; j < q && p > 0; ++j)
        dspr_("L", &p, &minusOne, a.Column(j), &kOne, t.Data(), 1);
    const int status = CholeskyTol(t, trailing, drop, tolerance, nullptr);
    if (drop)
        return dropped + status;
    return status != 0 ? q + status : 0;
}

int CholeskyBordered(PackedSym& d, DblMatrix& a, PackedSym& t, int trailing, bool drop, double tolerance)
{
    BlockDiagSym view = BlockDiagSym::ViewOf(d);
    return CholeskyBordered(view, a, t, trailing, drop, tolerance);
}

int InvertBordered(BlockDiagSym& d, DblMatrix& a, PackedSym& t, PackedSym* full)
{
    const int count = d.Count();
    int q = a.Cols();
    int p = t.Order();
    int b = 0;
    if (!BorderedShapes(d, a, t, b))
        return -1;
    if (!d.HasValues() || !a.Readable() || !t.HasValues())
        return 0;
    int info = 0;
    // X22 = L_T^-1; the border becomes -X22 A.
    if (p > 0)
        dtptri_("L", "N", &p, t.Data(), &info, 1, 1);
    if (info != 0)
        return q + info;
    for (int j = 0; j < q; ++j) {
        Triangular("N", p, t.Data(), a.Column(j), 1, true);
        VecScale(p, -1.0, a.Column(j), 1);
    }
    // X11 = L_D^-1 block by block; the border block k becomes -X22 A_k X11_k
    // (each row multiplied by X11_k'), and the block its part of the inverse,
    // X11_k' X11_k + A_k' A_k.
    for (int k = 0; k < count; ++k) {
        double* block = d.Block(k);
        int order = b;
        dtptri_("L", "N", &order, block, &info, 1, 1);
        if (info != 0)
            return k * b + info;
        double* border = a.Data() ? a.Column(k * b) : nullptr;
        for (int r = 0; r < p; ++r)
            Triangular("T", b, block, border + r, a.LeadingDim(), true);
        TransposeTimesSelf(b, block);
        if (p > 0)
            PackedSymCrossProduct('T', 'N', b, p, 1.0, border, a.LeadingDim(), border, a.LeadingDim(), 1.0,
                                  block);
    }
    if (full) {
        const int n = q + p;
        if (full->Order() != n)
            *full = PackedSym(n);
        if (full->HasValues()) {
            // Leading part: X21'X21 between blocks, the finished blocks on
            // the diagonal; off-diagonal part X22'X21; trailing part below.
            for (int j = 0; j < q; ++j) {
                for (int i = j; i < q; ++i) {
                    (*full)(i, j) = i / b == j / b ? d.Block(j / b)[PackedIndex(b, i % b, j % b)]
                                                   : ddot_(&p, a.Column(i), &kOne, a.Column(j), &kOne);
                }
                double* below = full->Data() + PackedIndex(n, q, j);
                VecCopy(p, a.Column(j), 1, below, 1);
                Triangular("T", p, t.Data(), below, 1, true);
            }
        }
    }
    TransposeTimesSelf(t);
    if (full && full->HasValues()) {
        for (int j = 0; j < p; ++j)
            VecCopy(p - j, t.Data() + PackedIndex(p, j, j), 1, full->Data() + PackedIndex(q + p, q + j, q + j), 1);
    }
    return 0;
}

void SolveBordered(DblVector& x, const BlockDiagSym& d, const DblMatrix& a, const PackedSym& t, double* quadForm)
{
    const int count = d.Count();
    const int q = a.Cols();
    const int p = t.Order();
    int b = 0;
    if (!BorderedShapes(d, a, t, b))
        return;
    if (x.Length() != q + p) {
        SetError(kErrInternal);
        return;
    }
    if (!x.HasValues() || !d.HasValues() || !a.Readable() || !t.HasValues())
        return;
    const int stride = x.Stride();
    double* x1 = x.Data();
    double* x2 = x.Data() + static_cast<long>(q) * stride;
    for (int k = 0; k < count; ++k)
        Triangular("N", b, d.Block(k), x1 + static_cast<long>(k) * b * stride, stride, false);
    DenseGemv('N', p, q, -1.0, a.Data(), a.LeadingDim(), x1, stride, 1.0, x2, stride);
    Triangular("N", p, t.Data(), x2, stride, false);
    if (quadForm) {
        double sum = 0.0;
        for (int i = 0; i < q + p; ++i)
            sum += x[i] * x[i];
        *quadForm = sum;
    }
    Triangular("T", p, t.Data(), x2, stride, false);
    DenseGemv('T', p, q, -1.0, a.Data(), a.LeadingDim(), x2, stride, 1.0, x1, stride);
    for (int k = 0; k < count; ++k)
        Triangular("T", b, d.Block(k), x1 + static_cast<long>(k) * b * stride, stride, false);
}
