#pragma once

// The inner loop of the cross-product kernels: a block of rows of k columns
// reduced into the lower triangle of a packed symmetric matrix.
//
// For every column j < k - skip:
//   packed(j..k-1, j) := alpha block(:, j..k-1)' (block(:, j) .* weights)
//                        + beta packed(j..k-1, j)
// packed being a lower packed matrix of order `order` >= k. Without weights
// the column itself is used; weights are contiguous. beta 0 does not read
// the old values. The first form reads column j at columns[j] + first
// (rows first to first + m - 1, no pointer null), the second at
// block + j ld.
//
// The products are summed in small tiles of the triangle held in vector
// registers, several rows at a time, so every value loaded serves several
// products, and all tiles advance through the rows together, so the columns
// are read as steady streams. The tile and vector sizes follow the
// processor (AVX-512, AVX2 with FMA, or the SSE2 baseline), chosen once. The
// sums are formed in another order than a plain loop would use and may
// differ from it, and between processors, in their last bits.

void PackedColumnsAccumulate(int k, int m, double alpha, double* const* columns, int first, double beta,
                             double* packed, int order, int skip, const double* weights);
void PackedColumnsAccumulate(int k, int m, double alpha, const double* block, int ld, double beta, double* packed,
                             int order, int skip, const double* weights);

// The instruction sets the kernel is built for, in rising order; the calls
// above use the best one the processor runs.
enum class TileIsa { Baseline, Avx2, Avx512 };
TileIsa BestTileIsa();
// The block form on a given instruction set, which the processor must run
// (for comparing the variants).
void PackedColumnsAccumulateWith(TileIsa isa, int k, int m, double alpha, const double* block, int ld, double beta,
                                 double* packed, int order, int skip, const double* weights);
