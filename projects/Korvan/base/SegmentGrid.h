#pragma once

// A set of panel regressors seen as a grid of segment pointers: for every
// cross-section (segment) and every column, a pointer to that column's
// observations of the cross-section, all of one segment length. The
// pointer of segment i of column j is pointers[i * segmentStep + j *
// columnStep]; a null pointer is an absent block (zero in products, the
// fill value in gathers). A segment step of 0 makes every segment see the
// same pointers (pooled regressors).
//
// The pointer block follows the copy-on-write rule of GroupMatrix: it is
// shared by copies of the grid, so before a pointer changes the grid makes
// its block its own (MakeOwned).

#include "DblMatrix.h"
#include "DblVector.h"
#include "GroupMatrix.h"
#include "IntVector.h"
#include "PanelSegments.h"

struct DblSegmentGrid {
    DblSegmentGrid() = default;
    // count segments of every matrix column: segment i of column j starts
    // at column j's start + i * s (s = length when step is -1, else step);
    // with step 0 one segment per column, shared by all count segments.
    DblSegmentGrid(const DblMatrix& matrix, int length, int count, int step, IAllocator* allocator = DefaultAllocator);
    // Segments of the group's row count. Without blockDiagonal every one of
    // the count segments sees all the group's columns; with it the grid has
    // count * cols columns and segment i sees the group's columns only in
    // its own block i of columns (cross-section-specific coefficients),
    // null elsewhere.
    DblSegmentGrid(const GroupMatrix& group, bool blockDiagonal, int count, IAllocator* allocator = DefaultAllocator);

    double* Block(int i, int j) const
    {
        return pointers ? pointers[static_cast<long>(i) * segmentStep + static_cast<long>(j) * columnStep] : nullptr;
    }
    // Column j as segments (a view sharing the pointer block).
    DblSegments ColumnSegments(int j) const;
    // The columns first .. columns - 1 (a view sharing the pointer block).
    DblSegmentGrid ColumnsFrom(int first) const;

    // True when the pointer block is shared and is not the empty block, or
    // is the empty block while the grid has segments or columns.
    bool NeedsOwnCopy() const;
    // A new block of count x columns pointers with segment step 1 and
    // column step count; false (unchanged) when it cannot be had.
    bool MakeOwned();
    // Keeps the listed segments in the given order; the count becomes the
    // list's length. Positions outside the grid raise the internal error.
    void KeepSegments(const IntVector& positions);
    // The grid's columns for segment k; an absent block is replaced by
    // `fill` (which may be null).
    GroupMatrix SegmentAsGroupMatrix(int k, double* fill) const;

    BlockRef block;  // the pointers
    BlockRef values; // the block the pointers point into, when one is known
    double** pointers = nullptr;
    int segmentStep = 1;
    int count = 0;
    int columnStep = 0;
    int columns = 0;
    int length = 0;
};

// Column j of out := segment k of grid column j read through its list (a
// negative entry gives fill) and then through `rows` when given; an absent
// block gives fill. out is made rows' length (else the segment length) by
// the column count when it has another shape.
void GatherSegmentColumns(DblMatrix& out, const DblSegmentGrid& grid, const IntSegments* lists, int k, double fill,
                          const IntVector* rows);
// Column j of out (count * length rows) := grid column j's segments stacked.
void GatherGrid(DblMatrix& out, const DblSegmentGrid& grid, const IntSegments* lists, double fill);

// For each segment the observations at which any present column of the
// grid is NA are marked missing in the segment's list (a null list made
// explicit first). The marked lists go to a block of the record, so no
// outside list changes. With one shared list (step 0) and `mark` clear,
// the NA observations of any segment are removed from it instead and the
// length becomes the number kept; lists of their own are always marked,
// since removal would leave them of different lengths. Answers the number
// of observations marked or removed.
int MarkNAOfGrid(IntSegments& lists, const DblSegmentGrid& grid, bool mark);

// Each present segment := beta segment + alpha sum_j coefficients[j] block j,
// block j read through its list (a missing entry contributes 0). beta 0
// writes 0 first, beta 1 leaves the segment. The vector form sees out
// (made of count * length when it has another length) as the grid's
// segments one after the other.
void PanelGridTimes(DblSegments& out, const DblSegmentGrid& grid, const IntSegments* lists,
                    const DblVector& coefficients, double alpha, double beta);
void PanelGridTimes(DblVector& out, const DblSegmentGrid& grid, const IntSegments* lists,
                    const DblVector& coefficients, double alpha, double beta);
