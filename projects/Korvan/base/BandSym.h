#pragma once

// A symmetric band matrix of order n with kd sub-diagonals in LAPACK's
// lower band layout: column j holds rows j to min(j + kd, n - 1) at
// data + j (kd + 1), so the leading dimension is kd + 1 and element (i, j),
// 0 <= i - j <= kd, lives at data + (i - j) + j (kd + 1). A matrix whose
// size guard or allocation failed keeps its shape with no data (null).

#include "Allocators.h"
#include "DataBlock.h"

class BandSym {
public:
    BandSym() = default;
    // Order n with kd sub-diagonals, every element 0.
    BandSym(int n, int kd, IAllocator* allocator = DefaultAllocator);

    int Order() const { return m_n; }
    int SubDiagonals() const { return m_kd; }
    int LeadingDim() const { return m_kd + 1; }
    double* Data() const { return m_data; }
    bool HasValues() const { return m_data != nullptr; }
    // Element (i, j) in either order; |i - j| must not exceed kd.
    double& operator()(int i, int j) const;

private:
    BlockRef m_block;
    double* m_data = nullptr;
    int m_n = 0;
    int m_kd = 0;
};

// A = L L' in place (LAPACK DPBTRF 'L'). Returns 0 when A is positive
// definite, else the order of the first leading minor that is not; -1 when
// the work arrays cannot be had (error pending). rcond: DPBCON on the
// one-norm taken before factorising (DLANSB), 0 when the status is not 0.
int Cholesky(BandSym& b, double* rcond = nullptr);
