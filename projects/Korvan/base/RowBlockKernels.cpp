#include "RowBlockKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BlasLapack.h"
#include "VectorKernels.h"

namespace {

using Index = long;

// Position k of a list, or k itself.
Index At(const int* list, int stride, Index k) { return list ? list[k * stride] : k; }

// The rows of column j addressed by (list, first): row i is list[first + i]
// or first + i.
template <class Op>
void EachRow(int rows, double* column, const int* list, int listStride, int first, Op op)
{
    if (list) {
        const int* at = list + static_cast<Index>(first) * listStride;
        for (Index i = 0; i < rows; ++i)
            op(column[at[i * listStride]], i);
    } else {
        double* at = column + first;
        for (Index i = 0; i < rows; ++i)
            op(at[i], i);
    }
}

} // namespace

double VecSum(int n, const double* x, int inc)
{
    // Four running sums, so that the additions do not wait on each other.
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    Index i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += x[i * inc];
        s1 += x[(i + 1) * inc];
        s2 += x[(i + 2) * inc];
        s3 += x[(i + 3) * inc];
    }
    for (; i < n; ++i)
        s0 += x[i * inc];
    return (s0 + s1) + (s2 + s3);
}

double VecDot(int n, const double* x, int incx, const double* y, int incy)
{
    if (n <= 0)
        return 0.0;
    if (incx > 0 && incy > 0)
        return ddot_(&n, x, &incx, y, &incy);
    return ListedDot(n, x, incx, nullptr, 1, y, incy, nullptr, 1);
}

double ListedDot(int n, const double* x, int incx, const int* xList, int xListStride, const double* y, int incy,
                 const int* yList, int yListStride)
{
    double sum = 0.0;
    for (Index k = 0; k < n; ++k)
        sum += x[At(xList, xListStride, k) * incx] * y[At(yList, yListStride, k) * incy];
    return sum;
}

namespace {

// Four doubles: one AVX register where the machine has them (the kernel
// below is compiled twice, for x86-64-v3 and for the baseline, and the
// loader picks the one the processor runs), two SSE2 registers otherwise.
typedef double Quad __attribute__((vector_size(32)));
constexpr int kLanes = 4;

// (Through references: vectors passed by value would have two ABIs.)
[[gnu::always_inline]] inline void LoadQuad(Quad& v, const double* p) { std::memcpy(&v, p, sizeof v); }

// The largest tile of the triangle: kTileI rows by kTileJ columns of sums.
// Its twelve accumulators with the three column values and one row value
// fill the sixteen vector registers.
constexpr int kTileI = 4;
constexpr int kTileJ = 3;
constexpr int kTileSums = kTileI * kTileJ;
// Tiles whose sums are carried together through a block, and the rows of
// the block that all of them sum before moving on: the columns advance
// together, as steady streams that the hardware prefetches, and the rows
// of a step stay in the first-level cache while every tile reads them.
constexpr int kSweepTiles = 32;
constexpr int kStepRows = 128;

// One tile of the triangle: rows i0 .. i0 + a - 1, columns j0 .. j0 + b - 1.
struct Tile {
    int i0, j0, a, b;
};

// acc[a B + b] += xi[a][r] xj[b][r] over r < rows (a multiple of four),
// lane by lane.
template <int A, int B>
[[gnu::always_inline]] inline void TileStep(int rows, const double* const* xi, const double* const* xj, Quad* acc)
{
    // The loops are unrolled completely so that the sums stay in registers.
    Quad sums[A][B];
#pragma GCC unroll 4
    for (int a = 0; a < A; ++a)
#pragma GCC unroll 4
        for (int b = 0; b < B; ++b)
            sums[a][b] = acc[a * B + b];
    for (int r = 0; r < rows; r += kLanes) {
        Quad vj[B];
#pragma GCC unroll 4
        for (int b = 0; b < B; ++b)
            LoadQuad(vj[b], xj[b] + r);
#pragma GCC unroll 4
        for (int a = 0; a < A; ++a) {
            Quad vi;
            LoadQuad(vi, xi[a] + r);
#pragma GCC unroll 4
            for (int b = 0; b < B; ++b)
                sums[a][b] += vi * vj[b];
        }
    }
#pragma GCC unroll 4
    for (int a = 0; a < A; ++a)
#pragma GCC unroll 4
        for (int b = 0; b < B; ++b)
            acc[a * B + b] = sums[a][b];
}

// TileStep for a tile of A rows and b columns.
template <int A>
[[gnu::always_inline]] inline void TileStepJ(int b, int rows, const double* const* xi, const double* const* xj,
                                             Quad* acc)
{
    static_assert(kTileJ == 3, "one case per tile width");
    switch (b) {
    case 1: TileStep<A, 1>(rows, xi, xj, acc); break;
    case 2: TileStep<A, 2>(rows, xi, xj, acc); break;
    default: TileStep<A, 3>(rows, xi, xj, acc); break;
    }
}

template <class Column>
[[gnu::always_inline]] inline void AccumulateTiles(int k, int m, double alpha, Column column, double beta,
                                                   double* packed, int order, int skip, const double* w)
{
    const int computed = k - skip;
    // Rows summed four at a time; the last m % 4 rows one by one.
    const int whole = m - m % kLanes;
    Tile tiles[kSweepTiles];
    Quad acc[kSweepTiles][kTileSums];
    // With weights, the columns of a strip times the weights, for one step.
    alignas(32) double weighted[kTileJ][kStepRows];
    // The tiles in order, strip by strip (columns j0 .. j0 + 2, rows from
    // j0 down), taken kSweepTiles at a time.
    int j0 = 0;
    int i0 = 0;
    while (j0 < computed) {
        int count = 0;
        while (count < kSweepTiles && j0 < computed) {
            tiles[count++] = {i0, j0, std::min(kTileI, k - i0), std::min(kTileJ, computed - j0)};
            i0 += kTileI;
            if (i0 >= k) {
                j0 += kTileJ;
                i0 = j0;
            }
        }
        for (int t = 0; t < count; ++t)
            for (Quad& sum : acc[t])
                sum = Quad{};
        for (int r0 = 0; r0 < whole; r0 += kStepRows) {
            const int rows = std::min(kStepRows, whole - r0);
            int weightedStrip = -1;
            for (int t = 0; t < count; ++t) {
                const Tile& tile = tiles[t];
                const double* xi[kTileI] = {};
                const double* xj[kTileJ] = {};
                for (int a = 0; a < tile.a; ++a)
                    xi[a] = column(tile.i0 + a) + r0;
                for (int b = 0; b < tile.b; ++b) {
                    xj[b] = column(tile.j0 + b) + r0;
                    if (w) {
                        // Weighted once per strip and step, not once per tile.
                        if (tile.j0 != weightedStrip)
                            for (int r = 0; r < rows; r += kLanes) {
                                Quad vw;
                                Quad vx;
                                LoadQuad(vw, w + r0 + r);
                                LoadQuad(vx, xj[b] + r);
                                vx *= vw;
                                std::memcpy(weighted[b] + r, &vx, sizeof vx);
                            }
                        xj[b] = weighted[b];
                    }
                }
                weightedStrip = tile.j0;
                static_assert(kTileI == 4, "one case per tile height");
                switch (tile.a) {
                case 1: TileStepJ<1>(tile.b, rows, xi, xj, acc[t]); break;
                case 2: TileStepJ<2>(tile.b, rows, xi, xj, acc[t]); break;
                case 3: TileStepJ<3>(tile.b, rows, xi, xj, acc[t]); break;
                default: TileStepJ<4>(tile.b, rows, xi, xj, acc[t]); break;
                }
            }
        }
        for (int t = 0; t < count; ++t) {
            const Tile& tile = tiles[t];
            for (int ia = 0; ia < tile.a; ++ia) {
                for (int jb = 0; jb < tile.b; ++jb) {
                    const int i = tile.i0 + ia;
                    const int j = tile.j0 + jb;
                    if (i < j)
                        continue;
                    const Quad& lanes = acc[t][ia * tile.b + jb];
                    double sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
                    const double* xi = column(i);
                    const double* xj = column(j);
                    for (int r = whole; r < m; ++r)
                        sum += xi[r] * (w ? w[r] * xj[r] : xj[r]);
                    double& result = packed[PackedIndex(order, i, j)];
                    result = beta == 0.0 ? alpha * sum : alpha * sum + beta * result;
                }
            }
        }
    }
}

} // namespace

[[gnu::target_clones("arch=x86-64-v3", "default")]] void PackedColumnsAccumulate(
    int k, int m, double alpha, double* const* columns, int first, double beta, double* packed, int order, int skip,
    const double* weights)
{
    AccumulateTiles(
        k, m, alpha, [columns, first](int j) -> const double* { return columns[j] + first; }, beta, packed, order,
        skip, weights);
}

[[gnu::target_clones("arch=x86-64-v3", "default")]] void PackedColumnsAccumulate(
    int k, int m, double alpha, const double* block, int ld, double beta, double* packed, int order, int skip,
    const double* weights)
{
    AccumulateTiles(k, m, alpha, [block, ld](int j) { return block + static_cast<Index>(j) * ld; }, beta, packed,
                    order, skip, weights);
}

void MatScale(int rows, int cols, double alpha, double* a, int lda)
{
    if (alpha == 1.0 || rows <= 0 || cols <= 0)
        return;
    if (alpha == 0.0) {
        MatFill(rows, cols, 0.0, a, lda);
        return;
    }
    if (lda == rows) {
        VecScale(rows * cols, alpha, a, 1);
        return;
    }
    for (Index j = 0; j < cols; ++j)
        VecScale(rows, alpha, a + j * lda, 1);
}

void MatAxpy(int rows, int cols, double alpha, const double* source, int lds, double* dest, int ldd)
{
    for (Index j = 0; j < cols; ++j)
        VecAxpy(rows, alpha, source + j * lds, 1, dest + j * ldd, 1);
}

void ScatterBlockAdd(int rows, int cols, const double* block, int ld, double beta, double* const* columns,
                     const int* list, int listStride, int first)
{
    for (Index j = 0; j < cols; ++j) {
        if (!columns[j])
            continue;
        const double* in = block + j * ld;
        if (beta == 0.0)
            EachRow(rows, columns[j], list, listStride, first, [in](double& y, Index i) { y = in[i]; });
        else
            EachRow(rows, columns[j], list, listStride, first,
                    [in, beta](double& y, Index i) { y = beta * y + in[i]; });
    }
}

void FillColumns(int rows, int cols, double value, double* const* columns, const int* list, int listStride,
                 int first)
{
    for (Index j = 0; j < cols; ++j) {
        if (columns[j])
            EachRow(rows, columns[j], list, listStride, first, [value](double& y, Index) { y = value; });
    }
}

void ScaleColumnsAt(int rows, int cols, double x, double* const* columns, const int* list, int listStride, int first)
{
    if (x == 1.0)
        return;
    if (x == 0.0) {
        FillColumns(rows, cols, 0.0, columns, list, listStride, first);
        return;
    }
    for (Index j = 0; j < cols; ++j) {
        if (columns[j])
            EachRow(rows, columns[j], list, listStride, first, [x](double& y, Index) { y *= x; });
    }
}
