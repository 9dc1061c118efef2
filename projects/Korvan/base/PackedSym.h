#pragma once

// A symmetric matrix of order n kept as its lower triangle packed by
// columns (the LAPACK "L" packed layout): column j holds rows j to n - 1, so
// element (i, j), i >= j, lives at data + j n - j(j + 1)/2 + i, and (j, i)
// is the same element. A packed matrix whose size guard or allocation
// failed keeps its order with no data (null).

#include "DataBlock.h"
#include "DblVector.h"

class DblMatrix;
class GroupMatrix;

class PackedSym {
public:
    PackedSym() = default;
    // Order n, values not set.
    explicit PackedSym(int n, IAllocator* allocator = DefaultAllocator);

    int Order() const { return m_n; }
    double* Data() const { return m_data; }
    // Stored elements: n(n + 1)/2.
    long Size() const { return static_cast<long>(m_n) * (m_n + 1) / 2; }
    // Element (i, j) in either order.
    double& operator()(int i, int j) const;
    const BlockRef& Block() const { return m_block; }
    bool OwnsValues() const { return !m_block.IsEmptyBlock(); }
    bool HasValues() const { return m_data != nullptr; }

    // ---- new matrices ----
    PackedSym Clone() const;
    // X'X, of order X's cols.
    static PackedSym CrossProduct(const DblMatrix& x);
    // G'WG of order G's cols through the cross-product kernel (rows,
    // weights, weight rows and power as it takes them); the trailing
    // skip x skip block is not written.
    static PackedSym CrossProductOf(const GroupMatrix& g, const IntVector* rows, const DblVector* weights,
                                    const IntVector* weightRows, double power, int skip);
    // S[positions, positions], of order the positions' length.
    static PackedSym SubMatrix(const PackedSym& s, const IntVector& positions);
    // The packed Kronecker product A (x) B of order order(A) x order(B) into
    // `result` (given that order when it has another).
    static void Kronecker(PackedSym& result, const PackedSym& a, const PackedSym& b);

    // ---- views ----
    // A packed matrix of order n over data inside a block another container
    // holds (shares it).
    static PackedSym ViewOf(const BlockRef& block, double* data, int n);
    // Rows first, first + step, ... (first >= column) of a column.
    DblVector ColumnSegment(int column, const IndexRange& rows) const;

    // ---- copies and fills ----
    void CopyValues(const PackedSym& s);
    void Fill(double x);
    // x = 0 fills with 0 (over NA too), x = 1 does nothing, else scales.
    void Scale(double x);
    void Add(const PackedSym& s);
    // The diagonal (k = 0) or the |k|-th sub-diagonal: n - |k| values.
    DblVector Diagonal(int k) const;
    // Writes the diagonal (offset 0) or the |offset|-th sub-diagonal into
    // `out` (as many values as both have).
    void GetDiagonal(int offset, DblVector& out) const;
    // The (n - a) x a block of rows a to n - 1 of columns 0 to a - 1.
    DblMatrix LowerLeftBlock(int a) const;
    // out := that block for a = out's cols.
    void CopyLowerBlock(DblMatrix& out) const;
    // Fills the matrix from a structure type and its parameters (a missing
    // parameter reads as NA):
    //   0 identity, 1 p0 x identity, 2 diagonal p, 3 all ones,
    //   4 p1 everywhere plus p0 on the diagonal, 5 sub-diagonal i = p_i
    //   (zeros elsewhere), 6 the packed values p; other types change nothing.
    void SetStructured(int type, const DblVector& parameters);

    // ---- rows, diagonals, blocks (PackedSymOps.cpp) ----
    // Indices outside the matrix, vectors shorter than the row or diagonal
    // and blocks that do not fit raise the internal error (500) and change
    // nothing. A diagonal offset is 0 for the main diagonal or -d for the
    // d-th sub-diagonal, whose n - d elements are (d, 0), (d + 1, 1), ...
    // y[i] := S(k, i) for every i.
    void GetRow(int k, DblVector& y) const;
    // S(k, i) := v[i] (row and column k), or := x.
    void SetRowColumn(int k, const DblVector& v);
    void FillRowColumn(int k, double x);
    // S += x (v e_k' + e_k v'): S(k, i) += x v[i] for i != k and
    // S(k, k) += 2 x v[k].
    void AddRowColumn(int k, const DblVector& v, double x);
    // y := S times the vector of ones.
    void RowSums(DblVector& y) const;
    void SetDiagonal(int offset, const DblVector& v);
    void FillDiagonal(int offset, double x);
    void AddToDiagonal(int offset, double x);
    // Element i of the diagonal += a v[i]^p.
    void AddPowerToDiagonal(int offset, const DblVector& v, double a, double p);
    // x = 0 writes zeros (over NA too), x = 1 does nothing, else scales.
    void ScaleDiagonal(int offset, double x);
    // The index i >= k of the diagonal element of largest magnitude,
    // largest or smallest value: only a strict improvement replaces the
    // best so far, so ties keep the lowest index and NA is never chosen
    // over what came before it (-1 for k outside the matrix).
    int ArgMaxAbsDiagonal(int k) const;
    int ArgMaxDiagonal(int k) const;
    int ArgMinDiagonal(int k) const;
    // The first count stored values (at most Size()) into a buffer.
    void CopyTo(double* buffer, long count) const;
    // The identity, and the diagonal matrix of v (default allocator).
    static PackedSym Identity(int n);
    static PackedSym FromDiagonal(const DblVector& v);
    // S(i, j) := v[|i - j|]; v has at least n elements.
    void Toeplitz(const DblVector& v);
    // out(j, i) := S(r + j, c + i) for j >= i, out of order d.
    void GetBlock(int r, int c, PackedSym& out) const;
    // out(i, j) := S(r + i, c + j) for the whole m x q of out, wherever the
    // block lies.
    void GetRectBlock(int r, int c, DblMatrix& out) const;
    // scale src (order d) written to, or added to, the block at (r, c),
    // r >= c: a block wholly below the diagonal (r >= c + d - 1) receives
    // every element of src, any other block only src's lower triangle.
    void SetBlock(int r, int c, const PackedSym& src, double scale);
    void AddBlock(int r, int c, const PackedSym& src, double scale);
    // S(r + i, c + j) := (or +=) scale src(i, j); the rectangle is meant
    // to lie in the lower triangle (r >= c + q - 1).
    void SetRectBlock(int r, int c, const DblMatrix& src, double scale);
    void AddRectBlock(int r, int c, const DblMatrix& src, double scale);
    // Removes index k and stores the remaining order n - 1 matrix as
    // indices 1 to n - 1 of this order-n layout (its last n(n - 1)/2
    // positions); column 0 (the first n positions) is left for the caller
    // to write.
    void DropIndexShift(int k);

    // ---- products ----
    // this := alpha A'B + beta this (lower triangle) for A and B of n cols.
    void AddCrossProduct(const DblMatrix& a, const DblMatrix& b, double alpha, double beta);

    // ---- sweeps ----
    // Factorises S11 (order a) in place by the tolerance Cholesky; then,
    // when X (a x b) has rows, X := L^-1 X, S22 (order b) := S22 - X'X and
    // X := L^-T X, so that S22 becomes the Schur complement
    // S22 - X' S11^-1 X and X becomes S11^-1 X; with `invert` S11 := S11^-1.
    // Returns 0, or the failing column of the factorisation (nothing else
    // changed then).
    static int SchurComplement(PackedSym& s22, DblMatrix& x, PackedSym& s11, bool invert);
    // SchurComplement on the blocks of the leading c x c block of this
    // matrix, in place; its result, or -1 when the work copy cannot be had
    // (error pending) or c lies outside 0 to n (error 500).
    int SweepLeadingBlock(int c, bool invert);
    // Rearranges the storage into [leading c x c packed, the c x (n - c)
    // block above the diagonal dense with leading dimension c, trailing
    // block packed], and back. Both need a work copy of the values; without
    // one (error pending) the storage is left as it was and false returned.
    bool ToBlockLayout(int c);
    bool FromBlockLayout(int c);

private:
    bool Rearrange(int c, bool toBlocks);

    BlockRef m_block;
    double* m_data = nullptr;
    int m_n = 0;
};
