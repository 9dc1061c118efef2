#include "CrossProducts.h"

#include <algorithm>

#include "CrossProductTasks.h"
#include "CrossProductTiles.h"
#include "DenseKernels.h"
#include "KernelOperands.h"
#include "Reductions.h"
#include "TempStackAllocator.h"
#include "ThreadedRange.h"
#include "VectorKernels.h"

namespace {

// Doubles gathered per row block, and rows per call of the tile kernel
// when nothing is gathered.
constexpr int kBlockDoubles = 8000;
constexpr int kInPlaceRows = 1 << 16;

long PackedSize(int order) { return LeadingPackedCount(order, 0); }

// Rows first..last of X (through the list) and their weights.
struct RowSpan {
    const GroupMatrix& X;
    RowList rows;
    WeightSource weights;
    int first;
    int last;

    int Count() const { return last - first + 1; }
};

// True when no column pointer of X is null.
bool AllColumns(const GroupMatrix& X)
{
    for (int j = 0; j < X.Cols(); ++j) {
        if (!X.Column(j))
            return false;
    }
    return true;
}

// The serial body of GroupInner on a raw packed result of order k. Columns
// are read where they are unless a rows list reorders them (or a column is
// missing and reads as NA): then each block is gathered first. Weights are
// read where they are when they need neither a list nor a power.
void InnerRows(double* packed, const RowSpan& span, int skip, double alpha, double beta, double* total)
{
    const int k = span.X.Cols();
    const int n = span.Count();
    const bool weighted = span.weights.Weighted();
    if (n <= 0) {
        VecScaleIndexed(static_cast<int>(LeadingPackedCount(k, skip)), beta, packed, 1, nullptr, 1, 0);
        if (total)
            *total = 0.0;
        return;
    }
    const bool gather = span.rows.Listed() || !AllColumns(span.X);
    const bool gatherWeights = weighted && !span.weights.Contiguous();
    // Columns read in place need no block of their own: they go in long
    // runs (the weights of a run are summed just before they are used).
    const int m = gather || gatherWeights ? BlockRows(n, weighted ? k + 2 : k, kBlockDoubles)
                                          : std::min(n, kInPlaceRows);
    ScratchDoubles scratch(static_cast<long long>(m) * ((gather ? k : 0) + (gatherWeights ? 1 : 0)));
    if (!scratch)
        return;
    double* block = scratch.Data();
    double* gathered = block + (gather ? static_cast<long>(m) * k : 0);
    double sum = weighted ? 0.0 : n;
    double b = beta;
    for (int t = span.first; t <= span.last; t += m) {
        const int rows = std::min(m, span.last + 1 - t);
        const double* w = nullptr;
        if (gatherWeights) {
            span.weights.Gather(rows, t, gathered);
            w = gathered;
        } else if (weighted) {
            w = span.weights.data + t;
        }
        if (weighted)
            sum += VecSum(rows, w, 1);
        if (gather) {
            GatherColumns(rows, k, span.X.Columns(), span.rows.data, span.rows.stride, block, m, t, 1);
            PackedColumnsAccumulate(k, rows, alpha, block, m, b, packed, k, skip, w);
        } else {
            PackedColumnsAccumulate(k, rows, alpha, span.X.Columns(), t, b, packed, k, skip, w);
        }
        b = 1.0;
    }
    if (total)
        *total = sum;
}

// The serial body of GroupInnerWithShift; sums (stride sumsInc) may be null.
void ShiftRows(double* packed, const RowSpan& span, const DblVector& shift, double alpha, double beta, double* total,
               double* sums, int sumsInc)
{
    const int k = span.X.Cols();
    const int n = span.Count();
    const bool weighted = span.weights.Weighted();
    if (sums)
        VecFill(k, 0.0, sums, sumsInc);
    if (n <= 0) {
        VecScaleIndexed(static_cast<int>(PackedSize(k)), beta, packed, 1, nullptr, 1, 0);
        if (total)
            *total = 0.0;
        return;
    }
    const int m = BlockRows(n, weighted ? k + 2 : k, kBlockDoubles);
    ScratchDoubles scratch(static_cast<long long>(m) * (weighted ? k + 1 : k));
    if (!scratch)
        return;
    double* block = scratch.Data();
    double* w = block + static_cast<long>(m) * k;
    double sum = weighted ? 0.0 : n;
    double b = beta;
    for (int t = span.first; t <= span.last; t += m) {
        const int rows = std::min(m, span.last + 1 - t);
        GatherColumns(rows, k, span.X.Columns(), span.rows.data, span.rows.stride, block, m, t, 1);
        if (weighted) {
            span.weights.Gather(rows, t, w);
            sum += VecSum(rows, w, 1);
        }
        for (int j = 0; j < k; ++j) {
            double* column = block + static_cast<long>(j) * m;
            const double s = shift[j];
            for (int i = 0; i < rows; ++i)
                column[i] -= s;
            if (sums)
                sums[static_cast<long>(j) * sumsInc] += weighted ? VecDot(rows, column, 1, w, 1) : VecSum(rows, column, 1);
        }
        PackedColumnsAccumulate(k, rows, alpha, block, m, b, packed, k, 0, weighted ? w : nullptr);
        b = 1.0;
    }
    if (total)
        *total = sum;
}

// The serial body of GroupInnerXb on a raw packed result of order g and an
// optional raw Q (f x g, leading dimension ldq).
void XbRows(double* packed, const RowSpan& span, const DblMatrix& B, const GroupMatrix* Y, const RowList& yrows,
            double alpha, double beta, double* total, double* q, int ldq)
{
    const int f = span.X.Cols();
    const int g = B.Cols();
    const int n = span.Count();
    const bool weighted = span.weights.Weighted();
    if (n <= 0) {
        VecScaleIndexed(static_cast<int>(PackedSize(g)), beta, packed, 1, nullptr, 1, 0);
        if (q)
            MatFill(f, g, 0.0, q, ldq);
        if (total)
            *total = 0.0;
        return;
    }
    const int h = f + g + (weighted ? 2 : 0);
    const int m = BlockRows(n, h, kBlockDoubles);
    ScratchDoubles scratch(static_cast<long long>(m) * h);
    if (!scratch)
        return;
    double* xb = scratch.Data();
    double* e = xb + static_cast<long>(m) * f;
    double* w = e + static_cast<long>(m) * g;
    double* t = w + m;
    double sum = weighted ? 0.0 : n;
    double b = beta;
    double c = 0.0;
    for (int r = span.first; r <= span.last; r += m) {
        const int rows = std::min(m, span.last + 1 - r);
        GatherColumns(rows, f, span.X.Columns(), span.rows.data, span.rows.stride, xb, m, r, 1);
        if (Y) {
            GatherColumns(rows, g, Y->Columns(), yrows.data, yrows.stride, e, m, r, 1);
            DenseGemm('N', 'N', rows, g, f, 1.0, xb, m, B.Data(), B.LeadingDim(), -1.0, e, m);
        } else {
            DenseGemm('N', 'N', rows, g, f, 1.0, xb, m, B.Data(), B.LeadingDim(), 0.0, e, m);
        }
        if (!weighted) {
            PackedColumnsAccumulate(g, rows, alpha, e, m, b, packed, g, 0, nullptr);
            if (q)
                DenseGemm('T', 'N', f, g, rows, 1.0, xb, m, e, m, c, q, ldq);
        } else {
            span.weights.Gather(rows, r, w);
            sum += VecSum(rows, w, 1);
            for (int i = 0; i < g; ++i) {
                const double* column = e + static_cast<long>(i) * m;
                VecMul(rows, column, 1, w, 1, t, 1);
                DenseGemv('T', rows, g - i, alpha, column, m, t, 1, b, packed + PackedIndex(g, i, i), 1);
                if (q)
                    DenseGemv('T', rows, f, 1.0, xb, m, t, 1, c, q + static_cast<long>(i) * ldq, 1);
            }
        }
        b = 1.0;
        c = 1.0;
    }
    if (total)
        *total = sum;
}

// The task threshold shared by GroupInner and GroupInnerWithShift.
bool InnerGoesToTask(int n, int k)
{
    const long long perRow = static_cast<long long>(k) * (k + 5);
    return n > std::max<long long>(100, 20000 / perRow);
}

} // namespace

void GroupInner(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector* w, const IntVector* wrows,
                double p, int skip, double alpha, double beta, double* total, const IndexRange* part)
{
    const int k = X.Cols();
    if (k == 0)
        return;
    const int n = LogicalRows(rows, X.Rows());
    if (!OperandsAgree(S.Order() == k && X.HasColumns() && ListCovers(rows, n) && WeightsCover(w, wrows, n) &&
                       PartFits(part, n)) ||
        !S.HasValues())
        return;
    skip = std::clamp(skip, 0, k);
    if (!part) {
        if (ThreadMode() == -1) {
            if (InnerGoesToTask(n, k)) {
                Threaded_inner task(S, X, rows, w, wrows, p, skip, alpha, beta, total);
                task.Run();
                return;
            }
        } else {
            const ThreadedRange range(n, kRowGrain, static_cast<double>(k) * (k + 1) / 2 * n);
            if (range.PartCount() > 1) {
                // Only the computed columns take beta, as in the serial form.
                const long count = LeadingPackedCount(k, skip);
                VecScaleIndexed(static_cast<int>(count), beta, S.Data(), 1, nullptr, 1, 0);
                double sum = 0.0;
                ForkRangeParts(range, [&](int i) {
                    ScratchDoubles own(S.Size());
                    if (!own)
                        return;
                    double partTotal = 0.0;
                    const IndexRange& r = range.Part(i);
                    InnerRows(own.Data(), {X, RowList(rows), WeightSource(w, wrows, p), r.first, r.last}, skip, alpha,
                              0.0, &partTotal);
#pragma omp critical(KorvanCrossProductSum)
                    {
                        VecAxpy(static_cast<int>(count), 1.0, own.Data(), 1, S.Data(), 1);
                        sum += partTotal;
                    }
                });
                if (total)
                    *total = sum;
                return;
            }
        }
    }
    const IndexRange r = CallRows(part, n);
    InnerRows(S.Data(), {X, RowList(rows), WeightSource(w, wrows, p), r.first, r.last}, skip, alpha, beta, total);
}

void GroupInnerWithShift(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector& shift,
                         const DblVector* w, const IntVector* wrows, double p, double alpha, double beta, double* total,
                         DblVector* columnSums, const IndexRange* part)
{
    const int k = X.Cols();
    if (k == 0)
        return;
    const int n = LogicalRows(rows, X.Rows());
    if (!OperandsAgree(S.Order() == k && X.HasColumns() && shift.Length() >= k && ListCovers(rows, n) &&
                       WeightsCover(w, wrows, n) && (!columnSums || columnSums->Length() >= k) &&
                       PartFits(part, n)) ||
        !S.HasValues() || !shift.HasValues() || (columnSums && !columnSums->HasValues()))
        return;
    if (!part) {
        if (ThreadMode() == -1) {
            if (InnerGoesToTask(n, k)) {
                Threaded_inner_with_shift task(S, X, rows, shift, w, wrows, p, alpha, beta, total, columnSums);
                task.Run();
                return;
            }
        } else {
            const ThreadedRange range(n, kRowGrain, (k + 3) * (k / 2.0) * n);
            if (range.PartCount() > 1) {
                S.Scale(beta);
                if (columnSums)
                    VecFill(k, 0.0, columnSums->Data(), columnSums->Stride());
                double sum = 0.0;
                ForkRangeParts(range, [&](int i) {
                    ScratchDoubles own(S.Size() + k);
                    if (!own)
                        return;
                    double* ownSums = own.Data() + S.Size();
                    double partTotal = 0.0;
                    const IndexRange& r = range.Part(i);
                    ShiftRows(own.Data(), {X, RowList(rows), WeightSource(w, wrows, p), r.first, r.last}, shift, alpha,
                              0.0, &partTotal, ownSums, 1);
#pragma omp critical(KorvanCrossProductSum)
                    {
                        VecAxpy(static_cast<int>(S.Size()), 1.0, own.Data(), 1, S.Data(), 1);
                        sum += partTotal;
                        if (columnSums)
                            VecAxpy(k, 1.0, ownSums, 1, columnSums->Data(), columnSums->Stride());
                    }
                });
                if (total)
                    *total = sum;
                return;
            }
        }
    }
    const IndexRange r = CallRows(part, n);
    ShiftRows(S.Data(), {X, RowList(rows), WeightSource(w, wrows, p), r.first, r.last}, shift, alpha, beta, total,
              columnSums ? columnSums->Data() : nullptr, columnSums ? columnSums->Stride() : 1);
}

void GroupInnerXb(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblMatrix& B, const GroupMatrix* Y,
                  const IntVector* yrows, const DblVector* w, const IntVector* wrows, double p, double alpha,
                  double beta, double* total, DblMatrix* Q, const IndexRange* part)
{
    const int f = X.Cols();
    const int g = B.Cols();
    if (!OperandsAgree(S.Order() == g && B.Rows() == f) || !S.HasValues())
        return;
    if (f == 0 || g == 0) {
        S.Scale(beta);
        return;
    }
    const int n = LogicalRows(rows, X.Rows());
    if (!OperandsAgree(X.HasColumns() && ListCovers(rows, n) && (!Y || (Y->Cols() == g && Y->HasColumns())) &&
                       ListCovers(yrows, n) && WeightsCover(w, wrows, n) &&
                       (!Q || (Q->Rows() == f && Q->Cols() == g)) && PartFits(part, n)) ||
        !B.HasValues() || (Q && !Q->HasValues()))
        return;
    if (!part) {
        if (ThreadMode() == -1) {
            if (n > 200) {
                Threaded_inner_xb task(S, X, rows, B, Y, yrows, w, wrows, p, alpha, beta, total, Q);
                task.Run();
                return;
            }
        } else {
            const long long bracket = (Q ? 2LL * f : f) + (g + 1) / 2 + 1;
            const ThreadedRange range(n, kRowGrain, static_cast<double>(bracket) * g * n);
            if (range.PartCount() > 1) {
                S.Scale(beta);
                if (Q)
                    MatFill(f, g, 0.0, Q->Data(), Q->LeadingDim());
                double sum = 0.0;
                ForkRangeParts(range, [&](int i) {
                    ScratchDoubles own(S.Size() + (Q ? static_cast<long long>(f) * g : 0));
                    if (!own)
                        return;
                    double* ownQ = Q ? own.Data() + S.Size() : nullptr;
                    double partTotal = 0.0;
                    const IndexRange& r = range.Part(i);
                    XbRows(own.Data(), {X, RowList(rows), WeightSource(w, wrows, p), r.first, r.last}, B, Y,
                           RowList(yrows), alpha, 0.0, &partTotal, ownQ, f);
#pragma omp critical(KorvanCrossProductSum)
                    {
                        VecAxpy(static_cast<int>(S.Size()), 1.0, own.Data(), 1, S.Data(), 1);
                        sum += partTotal;
                        if (Q)
                            MatAxpy('N', f, g, 1.0, ownQ, f, Q->Data(), Q->LeadingDim());
                    }
                });
                if (total)
                    *total = sum;
                return;
            }
        }
    }
    const IndexRange r = CallRows(part, n);
    XbRows(S.Data(), {X, RowList(rows), WeightSource(w, wrows, p), r.first, r.last}, B, Y, RowList(yrows), alpha, beta,
           total, Q ? Q->Data() : nullptr, Q ? Q->LeadingDim() : 1);
}

void AddWeightedCrossProduct(PackedSym& S, const DblMatrix& A, const DblVector& w, double alpha, double beta)
{
    const int c = A.Cols();
    const int r = A.Rows();
    if (!OperandsAgree(S.Order() == c && w.Length() >= r) || !S.HasValues() || !A.Readable() || !w.Readable())
        return;
    if (c > 20 || c > r) {
        if (r == 0) {
            S.Scale(beta);
            return;
        }
        const int m = std::min(r, std::max(8, 32000 / (c + 1)));
        ScratchDoubles work(m);
        if (!work)
            return;
        double b = beta;
        for (int t = 0; t < r; t += m) {
            const int rows = std::min(m, r - t);
            VecCopy(rows, w.Data() + static_cast<long>(t) * w.Stride(), w.Stride(), work.Data(), 1);
            PackedColumnsAccumulate(c, rows, alpha, A.Data() + t, A.LeadingDim(), b, S.Data(), c, 0, work.Data());
            b = 1.0;
        }
        return;
    }
    S.Scale(beta);
    double* s = S.Data();
    for (int i = 0; i < r; ++i) {
        const double factor = w[i] * alpha;
        for (int j = 0; j < c; ++j) {
            const double aij = factor * A(i, j);
            for (int k = j; k < c; ++k)
                s[PackedIndex(c, k, j)] += aij * A(i, k);
        }
    }
}
