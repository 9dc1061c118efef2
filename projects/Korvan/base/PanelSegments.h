#pragma once

// Stacked panel data seen as equal-length segments, one per cross-section,
// each reached through its own pointer; per-segment observation lists
// whose negative entries mark missing periods; the rules that drop
// incomplete cross-sections or periods; the panel index of a page; and the
// within-segment covariance structures of panel GLS.
//
// Segment i starts at pointers[i * pointerStep]: a step of 1 gives every
// segment its own pointer, 0 makes all share pointer 0. A null pointer is
// an absent segment (a series without data for that cross-section); a null
// list means all positions of the segment, in order.

#include "DblVector.h"
#include "IntVector.h"

class PackedSym;

// Count segments of the given length over a vector: with step != 0 segment
// i starts at data + i * s (s = length when step is -1, else step); with
// step 0 all share the data's start. The segments keep the vector's block
// alive.
struct DblSegments {
    DblSegments() = default;
    DblSegments(const DblVector& vector, int length, int count, int step, IAllocator* allocator = DefaultAllocator);

    double* Segment(int i) const { return pointers ? pointers[static_cast<long>(i) * pointerStep] : nullptr; }

    BlockRef block;   // the pointers
    BlockRef values;  // the block the pointers point into
    double** pointers = nullptr;
    int pointerStep = 1;
    int count = 0;
    int length = 0;
};

struct IntSegments {
    IntSegments() = default;
    IntSegments(const IntVector& vector, int length, int count, int step, IAllocator* allocator = DefaultAllocator);

    int* Segment(int i) const { return pointers ? pointers[static_cast<long>(i) * pointerStep] : nullptr; }

    // The number of entries >= 0 over all lists, a null list counting its
    // full length.
    int ValidCount() const;
    // Drops the segments with missing entries (strict: any; otherwise only
    // wholly missing ones); kept segments move up, and so do the entries of
    // `parallel` (one per segment) when given. Answers the number dropped.
    // Shared lists (step 0) go all or none.
    int DropSparseSegments(IntVector* parallel, bool strict);
    // With one list per segment: keeps the periods missing in no segment
    // (strict) or in fewer than all present segments; every list (null
    // lists made explicit in a block of this record) and `parallel` (one per
    // period) are compacted to the kept periods. With one shared list its
    // non-negative entries are compacted. The length becomes the number
    // kept; answers the number dropped.
    int DropSparsePeriods(IntVector* parallel, bool strict);

    BlockRef block;
    BlockRef values;
    int** pointers = nullptr;
    int pointerStep = 1;
    int count = 0;
    int length = 0;
};

// element i := the number of entries >= 0 in list i (the full length for a
// null list); `counts` is resized to the segment count.
void CountValidPerSegment(DblVector& counts, const IntSegments& lists);

// this := source's entries >= 0 in order (resized to their number), and
// parallelOut := the entries of parallelSource at the same places when
// given. Answers the number removed.
int CompactValid(IntVector& out, const IntVector& source, IntVector* parallelOut, const IntVector* parallelSource);

// The last position j < count with array[j * stride] <= key over ascending
// values, -1 when the key is below the first: a linear scan below 16
// values, bisection from 16 on.
int FindLastNotAbove(int count, const int* array, int stride, int key);

// out := segment k read through its list (a negative entry gives fill),
// then through `rows` (positions in the list's order) when given; an
// absent segment gives fill everywhere. out must hold the result's length
// (rows' length, else the segment length).
void GatherSegment(DblVector& out, const DblSegments& segments, const IntSegments* lists, int k,
                   const IntVector* rows, double fill);
// The same for one segment given by its pointer (null: absent) and list
// (null: all positions), into n = rows' length (else `length`) doubles at
// out with the given stride.
void GatherSegmentValues(double* out, int stride, const double* segment, const int* list, int length,
                         const IntVector* rows, double fill);
// All segments one after the other, each through its list; out is resized
// to count * length.
void GatherAllSegments(DblVector& out, const DblSegments& segments, const IntSegments* lists, double fill);
// Writes source values to the listed positions of each present segment of
// `target`: position list[j] receives source value j; negative entries are
// skipped; an absent source segment writes fill there. Without lists the
// whole segment is copied.
void ScatterSegments(DblSegments& target, const IntSegments* lists, const DblSegments& source, double fill);

// Sum of segment i's listed values (all without a list) into sums[i] and
// the number of values into counts[i] when given; absent segments give 0.
void SegmentSums(DblVector& sums, const DblSegments& segments, const IntSegments* lists, IntVector* counts);
// Sum of squares of every present, listed value.
double SumOfSquaresOverSegments(const DblSegments& segments, const IntSegments* lists);
// S := beta S, then S(j, i) += alpha * (segment i . segment j) for every pair
// of present segments i <= j, segment i read through its list (missing
// entries as 0) and the sum over the positions listed in segment j's list.
// S has the segment count as its order.
void SegmentCrossProducts(PackedSym& s, const DblSegments& segments, const IntSegments* lists, double alpha,
                          double beta);

// Covariance structures within one segment (the same matrices as
// PackedSym::SetStructured builds in full):
//   0 identity, 1 p0 I, 2 diagonal p, 3 all ones, 4 p0 I + p1 ones,
//   5 symmetric banded Toeplitz (p_d at distance d, distances counted in
//     list entries when a list is given), 6 packed symmetric p (lower),
//   7 packed lower-triangular factor p, or its transpose with `transpose`.
// out := Omega in for a segment of length n; unknown types copy.
void ApplyStructure(int n, double* out, const double* in, int type, const DblVector& parameters, bool transpose,
                    const int* list);

// The panel index: a dense cross-section x period table of observation
// numbers (kMissingObservation where a combination has none). crossOf and
// periodOf give every observation's cross-section and period numbers in
// the page. With periodMajor clear the table runs cross-section by
// cross-section (entry c * periods + t), the inner list receives the
// periods and the outer the cross-sections; with it set, period by period
// (entry t * crossSections + c) and the lists swap. Without rows every
// observation goes in; with rows (negative rows ignored) only the periods
// that occur among them are kept, in period order, and the cross-sections
// are the runs of equal cross-section in the rows' order. Answers the
// inner dimension's count.
int BuildPanelIndex(IntVector& table, int crossSections, int periods, const int* crossOf, const int* periodOf,
                    int observations, const IntVector* rows, IntVector* inner, IntVector* outer, bool periodMajor);
