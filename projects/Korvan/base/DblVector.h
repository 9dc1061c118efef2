#pragma once

// The strided vector of doubles that estimators and statistics pass around.
// A handle holds a reference to a shared DataBlock, a pointer to element 0,
// a stride and a length, so sub-vectors, every-k-th-element views and views
// over the values of a matrix object cost no copy. A missing value is NA.
// Operations that make a new vector skip their value copies when the new
// vector got no block (size or memory error pending).

#include "IntVector.h"
#include "StridedVector.h"

class BaseMatrix;
class DblMatrix;
class ILagContext;
class RndGen;

class DblVector : public StridedVector<double> {
public:
    // Empty: the thread's empty block, no data, stride 1, length 0.
    DblVector() = default;
    // n elements, stride 1, values not set.
    explicit DblVector(int n, IAllocator* allocator = DefaultAllocator);
    // A view over a matrix or vector object's values: its column count when
    // it has exactly one row, else its row count. The object must outlive
    // the view. (Defined with the matrix objects.)
    explicit DblVector(BaseMatrix& object);
    DblVector(const DblVector&) = default;
    DblVector& operator=(const DblVector&) = default;
    virtual ~DblVector() = default;

    // A view over doubles owned outside the numeric containers.
    static DblVector View(double* data, int length, int stride = 1);
    // A view into the block of another container (shares it).
    static DblVector ViewOf(const BlockRef& block, double* data, int length, int stride);

    // ---- copies and views ----
    DblVector Clone() const;
    static DblVector Concat(const DblVector& a, const DblVector& b);
    DblVector SubVector(const IndexRange& range) const;

    // Takes the source's length (a new block on the old block's allocator,
    // stride 1, when the lengths differ), then copies its values.
    void Assign(const DblVector& source);
    // Copies this vector's length of values from the source; no resizing.
    void CopyFrom(const DblVector& source);
    // Moves the values to a block of n elements shifted up by `shift` places
    // (shift < 0 drops the first values); false, unchanged, on failure.
    bool Resize(int n, int shift, IAllocator* allocator = nullptr) { return ResizeShifted(n, shift, allocator); }
    // Nothing when n is the length (the stride is kept); else a new block of
    // n elements, stride 1, values not kept. The allocation's result.
    bool ResizeReset(int n, IAllocator* allocator = nullptr);
    // this[dst[i] or i] := source[src[i] or i] for i below the source
    // list's length (the source's length without a list).
    void AssignIndexed(const IntVector* destList, const DblVector& source, const IntVector* sourceList);

    // ---- new vectors, element by element (length of the first operand) ----
    static DblVector Sum(const DblVector& a, const DblVector& b);
    static DblVector Difference(const DblVector& a, const DblVector& b);
    static DblVector ElementProduct(const DblVector& a, const DblVector& b);
    static DblVector Negated(const DblVector& a);
    static DblVector Exp(const DblVector& a);
    static DblVector Log(const DblVector& a);
    // a[i] x (1 / x).
    static DblVector DividedBy(const DblVector& a, double x);

    // ---- in place ----
    // x = 0 writes zeros (over NA too), x = 1 does nothing, else scales.
    void Scale(double x);
    void DivideBy(double x) { Scale(1.0 / x); }
    // this := this + v over this vector's length.
    void Add(const DblVector& v);
    // The magnitude of the first element of largest magnitude; 0 when empty.
    double MaxAbs() const;

    // ---- products with a dense matrix ----
    // this := alpha A x + beta this; nothing when this is empty.
    void AssignProduct(const DblMatrix& a, const DblVector& x, double alpha, double beta);
    // this := alpha A' x + beta this; nothing when this is empty.
    void AssignTransposedProduct(const DblMatrix& a, const DblVector& x, double alpha, double beta);

    // k > 0: element i := element i - k for i from the last down to k;
    // k < 0: element i := element i - k for i from 0 up to length + k - 1;
    // the vacated positions keep their values; nothing when |k| >= length.
    void ShiftInPlace(int k);
    // Element i (i = 0, 1, ...) := the generator's next uniform (normal)
    // draw (FilledContainers.cpp).
    void FillUniform(RndGen& generator);
    void FillNormal(RndGen& generator);

    // ---- lags and leads ----
    // Element i = this[list[i] + offset], NA when that position is outside
    // the vector (a missing observation included).
    DblVector GatherShifted(const IntVector& list, int offset) const;
    DblVector Gather(const IntVector& list) const { return GatherShifted(list, 0); }
    // With a list: GatherShifted(list, k). Without: a copy shifted by k
    // (clamped to the length): k < 0 lags (NA first), k > 0 leads (NA last).
    DblVector Shift(const IntVector* list, int k) const;
};

// A DblVector that also remembers its observation offset (negative for a
// lag, positive for a lead) and the lag context of the page it came from.
class DblVectorL : public DblVector {
public:
    DblVectorL() = default;
    // A view of the same block at data + offset elements (a raw element
    // count, not multiplied by the stride); stride and length copied.
    DblVectorL(const DblVector& vector, int offset, ILagContext* context);
    // A view over the object's values at the offset: stride 1, the length
    // of the object's vector (as the plain view); the context is kept only
    // when the object is observation-based. (Defined with the matrix
    // objects.)
    DblVectorL(BaseMatrix& object, int offset, ILagContext* context);

    int Offset() const { return m_offset; }
    ILagContext* Context() const { return m_context; }

private:
    int m_offset = 0;
    ILagContext* m_context = nullptr;
};

// Reorders the n positions of `index` so that the keys they point at are
// ascending (equal keys of short runs keep their order); with bit 0 of
// `flags` the result is reversed.
void SortIndexByKeys(int n, int* index, const double* keys, int flags);
