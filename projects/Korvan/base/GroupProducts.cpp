#include "GroupProducts.h"

#include <algorithm>

#include "CrossProductTasks.h"
#include "DenseKernels.h"
#include "KernelOperands.h"
#include "Reductions.h"
#include "TempStackAllocator.h"
#include "ThreadedRange.h"
#include "VectorKernels.h"

namespace {

// Doubles gathered per row block of the products.
constexpr int kProductBlockDoubles = 16000;
// Rows per block of GroupMatVec and GroupInnerXy.
constexpr int kMatVecBlock = 1024;
constexpr int kInnerXyBlock = 2048;

// The serial body of GroupMult into a raw kX x kY result.
void MultRows(double* r, int ldr, const GroupMatrix& X, const RowList& xrows, const GroupMatrix& Y,
              const RowList& yrows, const WeightSource& weights, double alpha, double beta, int first, int last)
{
    const int kx = X.Cols();
    const int ky = Y.Cols();
    const int n = last - first + 1;
    if (n <= 0) {
        MatScale(kx, ky, beta, r, ldr);
        return;
    }
    const bool weighted = weights.Weighted();
    const int b = BlockRows(n, kx + ky + (weighted ? 1 : 0), kProductBlockDoubles);
    ScratchDoubles scratch(static_cast<long long>(b) * (kx + ky + (weighted ? 1 : 0)));
    if (!scratch)
        return;
    double* xb = scratch.Data();
    double* yb = xb + static_cast<long>(b) * kx;
    double* w = yb + static_cast<long>(b) * ky;
    double factor = beta;
    for (int t = first; t <= last; t += b) {
        const int rows = std::min(b, last + 1 - t);
        GatherColumns(rows, kx, X.Columns(), xrows.data, xrows.stride, xb, b, t, 1);
        GatherColumns(rows, ky, Y.Columns(), yrows.data, yrows.stride, yb, b, t, 1);
        if (weighted) {
            weights.Gather(rows, t, w);
            // The narrower block takes the weights.
            if (ky < kx)
                MatScaleRowsPow(rows, ky, 1.0, w, 1, yb, b);
            else
                MatScaleRowsPow(rows, kx, 1.0, w, 1, xb, b);
        }
        DenseGemm('T', 'N', kx, ky, rows, alpha, xb, b, yb, b, factor, r, ldr);
        factor = 1.0;
    }
}

// The serial body of GroupMatVec over logical rows first..last.
void MatVecRows(double* y, int yinc, const RowList& yrows, const GroupMatrix& X, const RowList& xrows,
                const DblVector& b, double alpha, double beta, int first, int last)
{
    const int kx = X.Cols();
    const bool direct = !xrows.Listed() && !yrows.Listed();
    for (int t = first; t <= last; t += kMatVecBlock) {
        const int rows = std::min(kMatVecBlock, last + 1 - t);
        for (int j = 0; j < kx; ++j) {
            const double* x = X.Column(j);
            const double a = alpha * b[j];
            const bool firstColumn = j == 0;
            if (direct && x && !firstColumn) {
                VecAxpy(rows, a, x + t, 1, y + static_cast<long>(t) * yinc, yinc);
                continue;
            }
            for (long k = t; k < t + rows; ++k) {
                double& out = y[yrows[k] * yinc];
                const double term = a * (x ? x[xrows[k]] : kNaValue);
                if (!firstColumn)
                    out += term;
                else
                    out = beta == 0.0 ? term : term + beta * out;
            }
        }
    }
}

// The serial body of GroupMatMat and GroupMatMatCentered (centres may be
// null) over logical rows first..last.
void MatMatRows(GroupMatrix& Y, const RowList& yrows, const GroupMatrix& X, const RowList& xrows,
                const DblVector* centres, const DblMatrix& B, double alpha, double beta, int first, int last)
{
    const int kx = X.Cols();
    const int ky = Y.Cols();
    const int n = last - first + 1;
    if (n <= 0)
        return;
    const int b = BlockRows(n, kx + ky, kProductBlockDoubles);
    ScratchDoubles scratch(static_cast<long long>(b) * (kx + ky));
    if (!scratch)
        return;
    double* xb = scratch.Data();
    double* product = xb + static_cast<long>(b) * kx;
    for (int t = first; t <= last; t += b) {
        const int rows = std::min(b, last + 1 - t);
        GatherColumns(rows, kx, X.Columns(), xrows.data, xrows.stride, xb, b, t, 1);
        if (centres) {
            for (int j = 0; j < kx; ++j)
                VecAddScalar(rows, -(*centres)[j], xb + static_cast<long>(j) * b, 1);
        }
        DenseGemm('N', 'N', rows, ky, kx, alpha, xb, b, B.Data(), B.LeadingDim(), 0.0, product, b);
        ScatterBlockAdd(rows, ky, product, b, beta, Y.Columns(), yrows.data, yrows.stride, t);
    }
}

// The serial body of GroupMatMatToDense.
void MatMatDenseRows(DblMatrix& R, const GroupMatrix& X, const RowList& xrows, const DblMatrix& S, double alpha,
                     double beta, int first, int last)
{
    const int kx = X.Cols();
    const int n = last - first + 1;
    if (n <= 0)
        return;
    const int b = BlockRows(n, kx, kProductBlockDoubles);
    ScratchDoubles scratch(static_cast<long long>(b) * kx);
    if (!scratch)
        return;
    for (int t = first; t <= last; t += b) {
        const int rows = std::min(b, last + 1 - t);
        GatherColumns(rows, kx, X.Columns(), xrows.data, xrows.stride, scratch.Data(), b, t, 1);
        DenseGemm('N', 'N', rows, R.Cols(), kx, alpha, scratch.Data(), b, S.Data(), S.LeadingDim(), beta,
                  R.Data() + t, R.LeadingDim());
    }
}

// The serial body of GroupInnerXy into a raw strided v.
void InnerXyRows(double* v, int vinc, const GroupMatrix& X, const RowList& xrows, const WeightSource& weights,
                 double alpha, double beta, double* total, int first, int last)
{
    const int kx = X.Cols();
    const int n = last - first + 1;
    const bool weighted = weights.Weighted();
    if (n <= 0) {
        VecScaleIndexed(kx, beta, v, vinc, nullptr, 1, 0);
        if (total)
            *total = 0.0;
        return;
    }
    const bool gatherColumn = weighted && xrows.Listed();
    const int b = std::min(n, kInnerXyBlock);
    ScratchDoubles scratch(static_cast<long long>(b) * (gatherColumn ? 2 : 1));
    if (!scratch)
        return;
    double* w = scratch.Data();
    double* column = w + b;
    if (!weighted)
        VecFill(b, 1.0, w, 1);
    double sum = weighted ? 0.0 : n;
    for (int t = first; t <= last; t += b) {
        const int rows = std::min(b, last + 1 - t);
        if (weighted) {
            weights.Gather(rows, t, w);
            sum += VecSum(rows, w, 1);
        }
        for (int j = 0; j < kx; ++j) {
            double* const x = X.Column(j);
            // A missing column reads as NA.
            double s = kNaValue;
            if (x && gatherColumn) {
                GatherColumns(rows, 1, &x, xrows.data, xrows.stride, column, b, t, 1);
                s = VecDot(rows, column, 1, w, 1);
            } else if (x && xrows.Listed()) {
                s = VecSumNA(rows, x, 1, xrows.data + static_cast<long>(t) * xrows.stride, xrows.stride, false, nullptr);
            } else if (x && (weighted || rows > 100)) {
                s = VecDot(rows, x + t, 1, w, 1);
            } else if (x) {
                s = VecSum(rows, x + t, 1);
            }
            double& out = v[static_cast<long>(j) * vinc];
            if (t != first || beta == 1.0)
                out += alpha * s;
            else
                out = beta == 0.0 ? alpha * s : beta * out + alpha * s;
        }
    }
    if (total)
        *total = sum;
}

} // namespace

void GroupMult(DblMatrix& R, const GroupMatrix& X, const IntVector* xrows, const GroupMatrix& Y,
               const IntVector* yrows, const DblVector* w, const IntVector* wrows, double p, double alpha, double beta,
               const IndexRange* part)
{
    const int kx = X.Cols();
    const int ky = Y.Cols();
    if (kx == 0 || ky == 0)
        return;
    const int n = LogicalRows(xrows, X.Rows());
    if (!OperandsAgree(R.Rows() == kx && R.Cols() == ky && X.HasColumns() && Y.HasColumns() &&
                       ListCovers(xrows, n) && ListCovers(yrows, n) && WeightsCover(w, wrows, n) &&
                       PartFits(part, n)) ||
        !R.HasValues())
        return;
    if (!part) {
        if (ThreadMode() == -1) {
            const long long threshold = std::max(2LL, 40000 / (static_cast<long long>(kx) * ky + 10));
            if (n > threshold) {
                Threaded_mult task(R, X, xrows, Y, yrows, w, wrows, p, alpha, beta);
                task.Run();
                return;
            }
        } else {
            const ThreadedRange range(n, kRowGrain, static_cast<double>(ky) * kx * n);
            if (range.PartCount() > 1) {
                MatScale(kx, ky, beta, R.Data(), R.LeadingDim());
                ForkRangeParts(range, [&](int i) {
                    ScratchDoubles own(static_cast<long long>(kx) * ky);
                    if (!own)
                        return;
                    const IndexRange& r = range.Part(i);
                    MultRows(own.Data(), kx, X, RowList(xrows), Y, RowList(yrows), WeightSource(w, wrows, p), alpha,
                             0.0, r.first, r.last);
#pragma omp critical(KorvanGroupProductSum)
                    MatAxpy('N', kx, ky, 1.0, own.Data(), kx, R.Data(), R.LeadingDim());
                });
                return;
            }
        }
    }
    const IndexRange r = CallRows(part, n);
    MultRows(R.Data(), R.LeadingDim(), X, RowList(xrows), Y, RowList(yrows), WeightSource(w, wrows, p), alpha, beta,
             r.first, r.last);
}

void GroupMatVec(DblVector& y, const IntVector* yrows, const GroupMatrix& X, const IntVector* xrows,
                 const DblVector& b, double alpha, double beta, const IndexRange* part)
{
    const int kx = X.Cols();
    if (kx == 0)
        return;
    const int n = LogicalRows(xrows, X.Rows());
    if (!OperandsAgree(X.HasColumns() && b.Length() >= kx && ListCovers(xrows, n) &&
                       (yrows ? ListCovers(yrows, n) : y.Length() >= n) && PartFits(part, n)) ||
        !b.HasValues() || !y.Readable())
        return;
    const IndexRange whole = CallRows(part, n);
    if (!part && ThreadMode() >= 0) {
        const ThreadedRange range(n, kRowGrain, static_cast<double>(kx) * n);
        if (range.PartCount() > 1) {
            ForkRangeParts(range, [&](int i) {
                const IndexRange& r = range.Part(i);
                MatVecRows(y.Data(), y.Stride(), RowList(yrows), X, RowList(xrows), b, alpha, beta, r.first, r.last);
            });
            return;
        }
    }
    MatVecRows(y.Data(), y.Stride(), RowList(yrows), X, RowList(xrows), b, alpha, beta, whole.first, whole.last);
}

void GroupTMatVec(DblVector& v, const GroupMatrix& X, const IntVector* xrows, const DblVector& y,
                  const IntVector* yrows, double alpha, double beta)
{
    const int kx = X.Cols();
    const int n = LogicalRows(xrows, X.Rows());
    if (!OperandsAgree(v.Length() >= kx && X.HasColumns() && ListCovers(xrows, n) &&
                       (yrows ? ListCovers(yrows, n) : y.Length() >= n)) ||
        !v.Readable() || !y.Readable())
        return;
    VecScaleIndexed(kx, beta, v.Data(), v.Stride(), nullptr, 1, 0);
    const RowList xl(xrows);
    const RowList yl(yrows);
    for (int j = 0; j < kx; ++j) {
        const double* x = X.Column(j);
        // A missing column reads as NA.
        double dot = kNaValue;
        if (x && !xl.Listed() && !yl.Listed())
            dot = VecDot(n, x, 1, y.Data(), y.Stride());
        else if (x)
            dot = ListedDot(n, x, 1, xl.data, xl.stride, y.Data(), y.Stride(), yl.data, yl.stride);
        v[j] += alpha * dot;
    }
}

namespace {

void MatMatCommon(GroupMatrix& Y, const IntVector* yrows, const GroupMatrix& X, const IntVector* xrows,
                  const DblVector* centres, const DblMatrix& B, double alpha, double beta, const IndexRange* part)
{
    const int kx = X.Cols();
    const int ky = Y.Cols();
    const int n = LogicalRows(xrows, X.Rows());
    if (!OperandsAgree(Y.HasColumns() && ListCovers(yrows, n) && PartFits(part, n)))
        return;
    const IndexRange whole = CallRows(part, n);
    if (kx == 0 || ky == 0) {
        ScaleColumnsAt(whole.Count(), ky, beta, Y.Columns(), yrows ? yrows->Data() : nullptr,
                       yrows ? yrows->Stride() : 1, whole.first);
        return;
    }
    if (!OperandsAgree(X.HasColumns() && B.Rows() == kx && B.Cols() == ky && ListCovers(xrows, n) &&
                       (!centres || centres->Length() >= kx)) ||
        !B.HasValues() || (centres && !centres->HasValues()))
        return;
    if (!part && ThreadMode() >= 0) {
        const double cost = static_cast<double>(centres ? kx + 1 : kx) * ky * n;
        const ThreadedRange range(n, kRowGrain, cost);
        if (range.PartCount() > 1) {
            ForkRangeParts(range, [&](int i) {
                const IndexRange& r = range.Part(i);
                MatMatRows(Y, RowList(yrows), X, RowList(xrows), centres, B, alpha, beta, r.first, r.last);
            });
            return;
        }
    }
    MatMatRows(Y, RowList(yrows), X, RowList(xrows), centres, B, alpha, beta, whole.first, whole.last);
}

} // namespace

void GroupMatMat(GroupMatrix& Y, const IntVector* yrows, const GroupMatrix& X, const IntVector* xrows,
                 const DblMatrix& B, double alpha, double beta, const IndexRange* part)
{
    MatMatCommon(Y, yrows, X, xrows, nullptr, B, alpha, beta, part);
}

void GroupMatMatCentered(GroupMatrix& Y, const IntVector* yrows, const GroupMatrix& X, const IntVector* xrows,
                         const DblVector& m, const DblMatrix& B, double alpha, double beta, const IndexRange* part)
{
    MatMatCommon(Y, yrows, X, xrows, &m, B, alpha, beta, part);
}

void GroupMatMatToDense(DblMatrix& R, const GroupMatrix& X, const IntVector* xrows, const DblMatrix& S, double alpha,
                        double beta, const IndexRange* part)
{
    const int kx = X.Cols();
    if (!R.HasValues() && R.Rows() > 0 && R.Cols() > 0)
        return;
    if (kx == 0 || R.Cols() == 0) {
        MatScale(R.Rows(), R.Cols(), beta, R.Data(), R.LeadingDim());
        return;
    }
    const int n = LogicalRows(xrows, X.Rows());
    if (!OperandsAgree(X.HasColumns() && R.Rows() >= n && S.Rows() == kx && S.Cols() == R.Cols() &&
                       ListCovers(xrows, n) && PartFits(part, n)) ||
        !S.HasValues())
        return;
    if (!part && ThreadMode() >= 0) {
        const ThreadedRange range(n, kRowGrain, static_cast<double>(R.Cols()) * kx * n);
        if (range.PartCount() > 1) {
            ForkRangeParts(range, [&](int i) {
                const IndexRange& r = range.Part(i);
                MatMatDenseRows(R, X, RowList(xrows), S, alpha, beta, r.first, r.last);
            });
            return;
        }
    }
    const IndexRange whole = CallRows(part, n);
    MatMatDenseRows(R, X, RowList(xrows), S, alpha, beta, whole.first, whole.last);
}

void GroupInnerXy(DblVector& v, const GroupMatrix& X, const IntVector* xrows, const DblVector* w,
                  const IntVector* wrows, double p, double alpha, double beta, double* total, const IndexRange* part)
{
    const int kx = X.Cols();
    if (kx == 0)
        return;
    const int n = LogicalRows(xrows, X.Rows());
    if (!OperandsAgree(v.Length() >= kx && X.HasColumns() && ListCovers(xrows, n) && WeightsCover(w, wrows, n) &&
                       PartFits(part, n)) ||
        !v.HasValues())
        return;
    if (!part && ThreadMode() >= 0) {
        const ThreadedRange range(n, kRowGrain, 3.0 * n * kx);
        if (range.PartCount() > 1) {
            VecScaleIndexed(kx, beta, v.Data(), v.Stride(), nullptr, 1, 0);
            double sum = 0.0;
            ForkRangeParts(range, [&](int i) {
                ScratchDoubles own(kx);
                if (!own)
                    return;
                double partTotal = 0.0;
                const IndexRange& r = range.Part(i);
                InnerXyRows(own.Data(), 1, X, RowList(xrows), WeightSource(w, wrows, p), alpha, 0.0, &partTotal,
                            r.first, r.last);
#pragma omp critical(KorvanGroupProductSum)
                {
                    VecAxpy(kx, 1.0, own.Data(), 1, v.Data(), v.Stride());
                    sum += partTotal;
                }
            });
            if (total)
                *total = sum;
            return;
        }
    }
    const IndexRange whole = CallRows(part, n);
    InnerXyRows(v.Data(), v.Stride(), X, RowList(xrows), WeightSource(w, wrows, p), alpha, beta, total, whole.first,
                whole.last);
}

void GroupColumnMeans(DblVector& v, const GroupMatrix& X, const IntVector* xrows, const DblVector* w,
                      const IntVector* wrows, double p)
{
    double total = 0.0;
    GroupInnerXy(v, X, xrows, w, wrows, p, 1.0, 0.0, &total);
    v.Scale(1.0 / total);
}
