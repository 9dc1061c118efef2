#include "PackedTraces.h"

#include "BlasLapack.h"
#include "ErrorState.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

// Above this order the stored values go through one BLAS dot product.
constexpr int kTraceLoopOrder = 10;

double InternalError()
{
    SetError(kErrInternal);
    return kNaValue;
}

} // namespace

double PackedTraceProduct(const PackedSym& a, const PackedSym& b)
{
    const int n = a.Order();
    if (b.Order() != n)
        return InternalError();
    if (n == 0 || !a.HasValues() || !b.HasValues())
        return 0.0;
    double diagonal = 0.0;
    for (int j = 0; j < n; ++j) {
        const long d = PackedIndex(n, j, j);
        diagonal += a.Data()[d] * b.Data()[d];
    }
    if (n <= kTraceLoopOrder) {
        double offDiagonal = 0.0;
        for (int j = 0; j < n; ++j)
            for (int i = j + 1; i < n; ++i) {
                const long p = PackedIndex(n, i, j);
                offDiagonal += a.Data()[p] * b.Data()[p];
            }
        return diagonal + 2.0 * offDiagonal;
    }
    // Every stored value counted twice, then the diagonal once removed.
    const int size = static_cast<int>(a.Size());
    const int one = 1;
    return 2.0 * ddot_(&size, a.Data(), &one, b.Data(), &one) - diagonal;
}

double TraceProduct(const DblMatrix& a, const DblMatrix& b)
{
    const int r = a.Rows();
    const int c = a.Cols();
    if (b.Rows() != c || b.Cols() != r)
        return InternalError();
    if (r == 0 || c == 0 || !a.HasValues() || !b.HasValues())
        return 0.0;
    double sum = 0.0;
    const int lda = a.LeadingDim();
    const int one = 1;
    for (int i = 0; i < r; ++i)
        sum += ddot_(&c, a.Data() + i, &lda, b.Column(i), &one);
    return sum;
}

double TraceWithDense(const PackedSym& s, const DblMatrix& m)
{
    const int n = s.Order();
    if (m.Rows() != n || m.Cols() != n)
        return InternalError();
    if (n == 0 || !s.HasValues() || !m.HasValues())
        return 0.0;
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
        sum += s(j, j) * m(j, j);
        for (int i = j + 1; i < n; ++i)
            sum += s(i, j) * (m(i, j) + m(j, i));
    }
    return sum;
}

int ZeroDiagonalFirst(IntVector& order, const PackedSym& s)
{
    const int n = s.Order();
    if (order.Length() != n || !order.HasValues())
        order = IntVector(n);
    if (n == 0 || !s.HasValues() || !order.HasValues())
        return 0;
    int next = 0;
    for (int i = 0; i < n; ++i)
        if (s(i, i) == 0.0)
            order[next++] = i;
    const int zeros = next;
    for (int i = 0; i < n; ++i)
        if (s(i, i) != 0.0)
            order[next++] = i;
    return zeros;
}

void AddToPackedIntBlock(int n, int* packed, const IntVector& positions, int a)
{
    const int k = positions.Length();
    if (k == 0 || !packed || !positions.HasValues())
        return;
    const int first = positions[0];
    if (positions[k - 1] - first == k - 1) {
        // Consecutive positions: each column of the block is one run.
        for (int j = first; j < first + k; ++j) {
            int* column = packed + PackedIndex(n, j, j);
            for (int i = 0; i < first + k - j; ++i)
                column[i] += a;
        }
        return;
    }
    for (int c = 0; c < k; ++c)
        for (int r = c; r < k; ++r)
            packed[PackedIndex(n, positions[r], positions[c])] += a;
}
