#pragma once

// The shape of a categorised table of n dimensions: each dimension's size,
// stride, flag word (DimensionLabels.h) and label provider, and a base
// offset, so that one structure can also describe a slice or the totals
// view of a larger array. Cell (c0, ..., c(n-1)) lies at base offset +
// sum ci * stride i; a fresh layout has dimension 0 varying fastest.
//
// The per-dimension arrays share one DataBlock: sizes[n], strides[n + 1]
// (entry n is the extent of the layout), flags[n], then the label pointers
// (placed at the next 8-byte boundary). Copies share the block; every
// change of shape makes a new one. A structure holds one reference on each
// label provider. Structures are built and used on one thread.

#include "BitVector.h"
#include "ByteVector.h"
#include "DataBlock.h"
#include "DimensionLabels.h"
#include "IntVector.h"

class NdCellCursor;

class NdStructure {
public:
    // No dimensions: one cell.
    explicit NdStructure(IAllocator* allocator = DefaultAllocator);
    // A fresh layout over n sizes, flags 0 and no labels.
    NdStructure(int n, const int* sizes, IAllocator* allocator = DefaultAllocator);
    explicit NdStructure(const IntVector& sizes, IAllocator* allocator = DefaultAllocator);
    // Shares the block and takes a reference on each provider.
    NdStructure(const NdStructure& other);
    NdStructure& operator=(const NdStructure& other);
    virtual ~NdStructure();

    // A copy in a block of its own on the default allocator.
    NdStructure DeepCopy() const;
    // The dimensions whose bit is clear; each dropped dimension is fixed at
    // its last category (its total, when it has one).
    NdStructure DropDimensions(const BitVector& drop) const;
    // fixed[i] < 0 keeps dimension i; fixed[i] = j >= 0 fixes it at j.
    NdStructure Slice(const IntVector& fixed) const;
    // Forward: dimension i becomes dimension p[i]; backward: dimension i of
    // the result is dimension p[i] of this one.
    NdStructure Permute(const IntVector& p, bool forward) const;

    // Adds a dimension of k categories; the provider's first reference
    // passes to the structure (also when nothing is added, it is then
    // released). False, unchanged, for k < 1 or a cell count past 2^31 - 1.
    bool AddDimension(int k, int flags, DimLabelInfo* labels);

    int DimensionCount() const { return m_n; }
    int CellCount() const { return m_cells; }
    int BaseOffset() const { return m_base; }
    int Size(int i) const { return m_sizes[i]; }
    int Stride(int i) const { return m_strides[i]; }
    int Extent() const { return m_strides[m_n]; }
    int Flags(int i) const { return m_flags[i]; }
    void SetFlags(int i, int flags) { m_flags[i] = flags; }
    DimLabelInfo* Labels(int i) const { return m_labels[i]; }

    // Product of the sizes of the dimensions whose byte is non-zero (sense
    // true) or zero (sense false).
    int MaskedCellCount(const ByteVector& select, bool sense) const;
    // Some dimension with a total category stands on it.
    bool AtTotal(const NdCellCursor& cursor) const;

    // ---- labels (CellTitles.cpp) ----
    // Category label of dimension d with the call flags plus the
    // dimension's flag word without the mask's bits; empty without a
    // provider.
    int CategoryLabel(char* buffer, int capacity, int d, int category, int flags, int mask) const;
    // Full labels of the selected dimensions (all with select null) at the
    // cursor, joined by ", " (a blank with kLabelBlankJoin), in dimension
    // order (reversed with kLabelReversed).
    int CellLabels(char* buffer, int capacity, const NdCellCursor& cursor, const ByteVector* select, bool sense,
                   int flags, int mask) const;
    // "Means by X, Y for Z=1": the statistic part, the headers of the "by"
    // dimensions and the full labels of the title dimensions. With
    // byRest the "by" dimensions are those that are not title dimensions.
    int CellTitle(char* buffer, int capacity, const NdCellCursor& cursor, const ByteVector* title, bool titleSense,
                  const ByteVector* by, bool bySense, bool byRest, int flags, int mask) const;

private:
    bool Allocate(int n, IAllocator* allocator);
    void PointInto(int n);
    void AcquireLabels();
    void ReleaseLabels();
    // A structure of k dimensions taken from this one (source index per new
    // dimension), with the given base offset.
    NdStructure Pick(const int* dims, int k, int base) const;
    // Appends the headers (or full labels) of the dimensions whose byte in
    // `chosen` is set, joined as CellLabels joins them.
    int JoinLabels(char* buffer, int capacity, int length, const NdCellCursor& cursor, const unsigned char* chosen,
                   bool headers, int flags, int mask) const;

    int m_n = 0;
    int m_cells = 1;
    int m_base = 0;
    BlockRef m_block;
    int* m_sizes = nullptr;
    int* m_strides = nullptr;
    int* m_flags = nullptr;
    DimLabelInfo** m_labels = nullptr;
    int m_unitStride = 1; // stride storage while the block is empty
};

// A position in a structure: first[n], last[n] and current[n + 1]
// (current[n] is the carry slot, 0 while inside the range) and the linear
// offset of the current cell without the structure's base offset.
class NdCellCursor {
public:
    explicit NdCellCursor(const NdStructure& structure);
    // Over every dimension, with dimension d running over [from, to].
    NdCellCursor(const NdStructure& structure, int d, int from, int to);
    NdCellCursor(const NdCellCursor& other);
    NdCellCursor& operator=(const NdCellCursor&) = delete;

    void Reset();
    // Odometer step, dimension 0 fastest; false when every dimension was at
    // its last value.
    bool Next();
    // The same over the dimensions whose byte is non-zero (sense true) or
    // zero (sense false).
    bool NextMasked(const ByteVector& select, bool sense);
    int CellCount() const;
    int MaskedCellCount(const ByteVector& select, bool sense) const;
    // current[i] := other's current[map[i]].
    void SetFrom(const NdCellCursor& other, const IntVector& map);
    // current[d] := value (within the structure), offset recomputed.
    void SetCurrent(int d, int value);

    int Current(int i) const { return m_values[2 * m_n + i]; }
    int Offset() const { return m_offset; }
    bool Carry() const { return m_values[3 * m_n] != 0; }
    const NdStructure& Structure() const { return *m_structure; }

private:
    int& First(int i) { return m_values[i]; }
    int& Last(int i) { return m_values[m_n + i]; }
    int& Cur(int i) { return m_values[2 * m_n + i]; }
    int First(int i) const { return m_values[i]; }
    int Last(int i) const { return m_values[m_n + i]; }
    void Recompute();
    bool Step(const ByteVector* select, bool sense);

    const NdStructure* m_structure;
    int m_n;
    IntVector m_values;
    int m_offset = 0;
};
