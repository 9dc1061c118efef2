#include "CrossProductTiles.h"

#include <algorithm>
#include <cstring>

#include "VectorKernels.h"

namespace {

// Vectors of 2, 4 and 8 doubles. Each is used only inside the code compiled
// for a processor that holds it in one register (SSE2, AVX2, AVX-512).
typedef double Pair __attribute__((vector_size(16)));
typedef double Quad __attribute__((vector_size(32)));
typedef double Octet __attribute__((vector_size(64)));

// Tiles whose sums are carried together through a block, and the bytes of
// the block's rows that all of them sum before moving on. A step reads each
// column in one long run, which the hardware prefetcher follows (short runs
// of many columns defeat it), and stays in the second-level cache while the
// other tiles read it again.
constexpr int kSweepTiles = 32;
constexpr long kStepBytes = 512 * 1024;
constexpr int kMinStepRows = 128;

// Where column j of a call starts: a pointer moved to the first row, or a
// column of a gathered block.
struct Columns {
    double* const* pointers;
    long first;
    const double* block;
    long ld;

    const double* operator()(int j) const { return pointers ? pointers[j] + first : block + j * ld; }
};

// One tile of the triangle: rows i0 .. i0 + a - 1, columns j0 .. j0 + b - 1.
struct Tile {
    int i0, j0, a, b;
};

// (Through references: vectors passed by value would change the ABI.)
template <class V>
[[gnu::always_inline]] inline void LoadVector(V& v, const double* p)
{
    std::memcpy(&v, p, sizeof v);
}

// acc[a B + b] += xi[a][r] xj[b][r] (times w[r]) over r < rows (a multiple
// of the lanes), lane by lane. The loops are unrolled completely so that the
// sums stay in registers.
template <class V, int A, int B, bool Weighted>
[[gnu::always_inline]] inline void TileStep(int rows, const double* const* xi, const double* const* xj,
                                            const double* w, V* acc)
{
    constexpr int kLanes = sizeof(V) / sizeof(double);
    V sums[A][B];
#pragma GCC unroll 8
    for (int a = 0; a < A; ++a)
#pragma GCC unroll 8
        for (int b = 0; b < B; ++b)
            sums[a][b] = acc[a * B + b];
    for (int r = 0; r < rows; r += kLanes) {
        V vj[B];
        V vw;
        if constexpr (Weighted)
            LoadVector(vw, w + r);
#pragma GCC unroll 8
        for (int b = 0; b < B; ++b) {
            LoadVector(vj[b], xj[b] + r);
            if constexpr (Weighted)
                vj[b] *= vw;
        }
#pragma GCC unroll 8
        for (int a = 0; a < A; ++a) {
            V vi;
            LoadVector(vi, xi[a] + r);
#pragma GCC unroll 8
            for (int b = 0; b < B; ++b)
                sums[a][b] += vi * vj[b];
        }
    }
#pragma GCC unroll 8
    for (int a = 0; a < A; ++a)
#pragma GCC unroll 8
        for (int b = 0; b < B; ++b)
            acc[a * B + b] = sums[a][b];
}

// TileStep for a tile of A rows and b <= B columns.
template <class V, int A, int B>
[[gnu::always_inline]] inline void StepColumns(int b, int rows, const double* const* xi, const double* const* xj,
                                               const double* w, V* acc)
{
    if constexpr (B >= 1) {
        if (b != B)
            StepColumns<V, A, B - 1>(b, rows, xi, xj, w, acc);
        else if (w)
            TileStep<V, A, B, true>(rows, xi, xj, w, acc);
        else
            TileStep<V, A, B, false>(rows, xi, xj, w, acc);
    }
}

// TileStep for a tile of a <= A rows and b <= TJ columns.
template <class V, int A, int TJ>
[[gnu::always_inline]] inline void StepTile(int a, int b, int rows, const double* const* xi, const double* const* xj,
                                            const double* w, V* acc)
{
    if constexpr (A >= 1) {
        if (a == A)
            StepColumns<V, A, TJ>(b, rows, xi, xj, w, acc);
        else
            StepTile<V, A - 1, TJ>(a, b, rows, xi, xj, w, acc);
    }
}

// The whole block with tiles of at most TI x TJ sums in vectors V.
template <class V, int TI, int TJ>
[[gnu::always_inline]] inline void AccumulateTiles(const Columns& column, int k, int m, double alpha, double beta,
                                                   double* packed, int order, int skip, const double* w)
{
    constexpr int kLanes = sizeof(V) / sizeof(double);
    if (k <= 0)
        return;
    const int computed = k - skip;
    // Rows summed a vector at a time; the last m % lanes rows one by one.
    const int whole = m - m % kLanes;
    const long stepRows = std::max<long>(kMinStepRows, kStepBytes / sizeof(double) / k / kLanes * kLanes);
    Tile tiles[kSweepTiles];
    V acc[kSweepTiles][TI * TJ];
    // The tiles in order, strip by strip (columns j0 .. j0 + TJ - 1, rows
    // from j0 down), taken kSweepTiles at a time.
    int j0 = 0;
    int i0 = 0;
    while (j0 < computed) {
        int count = 0;
        while (count < kSweepTiles && j0 < computed) {
            tiles[count++] = {i0, j0, std::min(TI, k - i0), std::min(TJ, computed - j0)};
            i0 += TI;
            if (i0 >= k) {
                j0 += TJ;
                i0 = j0;
            }
        }
        for (int t = 0; t < count; ++t)
            for (V& sum : acc[t])
                sum = V{};
        for (int r0 = 0; r0 < whole; r0 += stepRows) {
            const int rows = static_cast<int>(std::min<long>(stepRows, whole - r0));
            for (int t = 0; t < count; ++t) {
                const Tile& tile = tiles[t];
                const double* xi[TI] = {};
                const double* xj[TJ] = {};
                for (int a = 0; a < tile.a; ++a)
                    xi[a] = column(tile.i0 + a) + r0;
                for (int b = 0; b < tile.b; ++b)
                    xj[b] = column(tile.j0 + b) + r0;
                StepTile<V, TI, TJ>(tile.a, tile.b, rows, xi, xj, w ? w + r0 : nullptr, acc[t]);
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
                    const V& lanes = acc[t][ia * tile.b + jb];
                    double sum = 0.0;
                    for (int lane = 0; lane < kLanes; ++lane)
                        sum += lanes[lane];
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

// The tile sizes fill the vector registers: A x B sums, B column vectors
// and one row vector (32 registers with AVX-512, 16 otherwise; SSE2 keeps
// one more for the product, having no fused multiply-add).
[[gnu::target("arch=x86-64-v4")]] void AccumulateAvx512(const Columns& column, int k, int m, double alpha,
                                                        double beta, double* packed, int order, int skip,
                                                        const double* w)
{
    AccumulateTiles<Octet, 6, 4>(column, k, m, alpha, beta, packed, order, skip, w);
}

[[gnu::target("arch=x86-64-v3")]] void AccumulateAvx2(const Columns& column, int k, int m, double alpha, double beta,
                                                      double* packed, int order, int skip, const double* w)
{
    AccumulateTiles<Quad, 4, 3>(column, k, m, alpha, beta, packed, order, skip, w);
}

void AccumulateBaseline(const Columns& column, int k, int m, double alpha, double beta, double* packed, int order,
                        int skip, const double* w)
{
    AccumulateTiles<Pair, 3, 3>(column, k, m, alpha, beta, packed, order, skip, w);
}

using Accumulate = void (*)(const Columns&, int, int, double, double, double*, int, int, const double*);

Accumulate For(TileIsa isa)
{
    switch (isa) {
    case TileIsa::Avx512: return AccumulateAvx512;
    case TileIsa::Avx2: return AccumulateAvx2;
    default: return AccumulateBaseline;
    }
}

void Run(const Columns& column, int k, int m, double alpha, double beta, double* packed, int order, int skip,
         const double* w)
{
    static const Accumulate chosen = For(BestTileIsa());
    chosen(column, k, m, alpha, beta, packed, order, skip, w);
}

} // namespace

TileIsa BestTileIsa()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("x86-64-v4"))
        return TileIsa::Avx512;
    if (__builtin_cpu_supports("x86-64-v3"))
        return TileIsa::Avx2;
    return TileIsa::Baseline;
}

void PackedColumnsAccumulate(int k, int m, double alpha, double* const* columns, int first, double beta,
                             double* packed, int order, int skip, const double* weights)
{
    Run({columns, first, nullptr, 0}, k, m, alpha, beta, packed, order, skip, weights);
}

void PackedColumnsAccumulate(int k, int m, double alpha, const double* block, int ld, double beta, double* packed,
                             int order, int skip, const double* weights)
{
    Run({nullptr, 0, block, ld}, k, m, alpha, beta, packed, order, skip, weights);
}

void PackedColumnsAccumulateWith(TileIsa isa, int k, int m, double alpha, const double* block, int ld, double beta,
                                 double* packed, int order, int skip, const double* weights)
{
    For(isa)({nullptr, 0, block, ld}, k, m, alpha, beta, packed, order, skip, weights);
}
