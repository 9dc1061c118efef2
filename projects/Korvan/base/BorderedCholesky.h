#pragma once

// Bordered (block-arrow) symmetric matrices [D, A'; A, T]: a leading part
// D, a border A with one column per row of D and a trailing part T in
// packed storage. D is a packed matrix, a plain diagonal, or a
// block-diagonal matrix (BlockDiagSym), as in panel models whose leading
// part holds one small block per cross-section.
//
// The factorisation replaces the three parts by those of the Cholesky
// factor [L_D, 0; A L_D^-T, L_T] in place; the solve and the inverse work
// from that factor.

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"

// count blocks of one order, block i stored packed at data + i x stride. A
// block order of 1 is a plain diagonal held as a strided vector (the
// stride being the one between elements).
class BlockDiagSym {
public:
    BlockDiagSym() = default;
    // count packed blocks of order blockOrder stored one after the other,
    // values not set.
    BlockDiagSym(int count, int blockOrder, IAllocator* allocator = DefaultAllocator);
    // One block: a view over a packed matrix, which must outlive it.
    static BlockDiagSym ViewOf(const PackedSym& s);
    // A diagonal: a view over a vector's elements.
    static BlockDiagSym ViewOfDiagonal(const DblVector& d);

    int BlockOrder() const { return m_order; }
    int Stride() const { return m_stride; }
    int Count() const { return m_count; }
    double* Data() const { return m_data; }
    double* Block(int i) const { return m_data + static_cast<long>(i) * m_stride; }
    bool HasValues() const { return m_data != nullptr || m_count == 0; }

private:
    BlockRef m_block;
    double* m_data = nullptr;
    int m_order = 0;
    int m_stride = 0;
    int m_count = 0;
};

// Factorises [D, A'; A, T] in place. Each column of D (block by block, the
// block order being A.Cols() / D.Count()) is factorised as CholeskyTol
// does, its border column updated alike and divided by the same pivot; a
// rejected pivot zeroes the border column too. Then T := T - A A' and T is
// factorised by CholeskyTol with its last `trailing` columns left
// unfactorised. With `drop` the result counts the dropped columns of both
// parts; without it, it is the 1-based failing column counted over D first
// and T after, or 0. A mismatch of shapes raises the internal error and
// gives -1.
int CholeskyBordered(BlockDiagSym& d, DblMatrix& a, PackedSym& t, int trailing, bool drop, double tolerance);
int CholeskyBordered(PackedSym& d, DblMatrix& a, PackedSym& t, int trailing, bool drop, double tolerance);

// From the factor: each block of D becomes the matching diagonal block of
// the leading part of M^-1, T the trailing part of M^-1, and A the block
// -L_T^-1 A L_D^-1 of the inverse factor. With `full` (made of order
// n = order(D) + order(T) when it has another) the whole of M^-1 is
// written there too. Returns 0, or the 1-based column of a zero diagonal
// element of the factor (counted over D first), the parts then being
// partly transformed.
int InvertBordered(BlockDiagSym& d, DblMatrix& a, PackedSym& t, PackedSym* full);

// x := M^-1 x for x of the order of M, from the factor; with quadForm, the
// quadratic form x'M^-1 x of the x given.
void SolveBordered(DblVector& x, const BlockDiagSym& d, const DblMatrix& a, const PackedSym& t, double* quadForm);
