#pragma once

// What the matrix operations share about their operands: views of the
// numeric containers over an object's values (no copy), the full form of
// a symmetric operand, and the element count of one-dimensional objects.
//
// A view lives no longer than the object it looks at and must not outlive
// a change of the object's shape.

#include <memory>

#include "DblMatrix.h"
#include "DblVector.h"
#include "Matrix.h"
#include "PackedSym.h"
#include "SymMatrix.h"

// The packed lower triangle of a symmetric object, its order and values.
inline PackedSym PackedView(const TriangularMatrix& s) { return PackedSym::ViewOf(BlockRef(), s.Values(), s.Order()); }

// The dense rows x columns view of a full matrix or vector object.
inline DblMatrix DenseView(BaseMatrix& m) { return DblMatrix(m); }

// The stored doubles of an object as one contiguous vector.
inline DblVector ElementView(BaseMatrix& m) { return DblVector::View(m.Values(), m.GetElementCount()); }

// The length of an object read as a vector: the larger of its column and
// row counts for one-dimensional objects, else its row count.
int LinearLength(const BaseMatrix& m);

// A full matrix standing for an operand: the operand itself when it is a
// Matrix (or one of its descendants), else a new unnamed Matrix holding
// its elements (a symmetric object expanded to both triangles). `matrix`
// is null with the error pending when the copy could not be made.
class FullOperand {
public:
    explicit FullOperand(BaseMatrix& source);
    Matrix* get() const { return m_matrix; }
    Matrix& operator*() const { return *m_matrix; }
    Matrix* operator->() const { return m_matrix; }
    bool IsCopy() const { return m_owned != nullptr; }

private:
    std::unique_ptr<Matrix> m_owned;
    Matrix* m_matrix = nullptr;
};

// The status of a decomposition kernel: true for 0. A decomposition that
// did not converge (a positive status) raises error 122 with the name of
// the decomposition (kind kMatrixErrorEigen or kMatrixErrorSvd); a
// negative status has its error pending already.
bool DecompositionSucceeded(int status, int errorKind);

// A new unnamed Matrix holding the values of any full or symmetric matrix
// object, owned by the caller; null with the error pending on failure.
std::unique_ptr<Matrix> FullCopy(BaseMatrix& source);
