#pragma once

// Building and thinning observation index lists: the positions of bits,
// the observations of a sample inside a range, the entries a sample mask
// keeps, set removal, and the deficient-first column order.
//
// A list that receives entries is written from its start. When it is too
// short for the most it could receive it is replaced by a new list first;
// afterwards its length is the number of entries written (a view of the
// same block, so no copy is made).

#include "BitVector.h"
#include "IntVector.h"
#include "PackedSym.h"

// What the list builders ask of a sample: its first and last observation
// and whether it includes an observation, through a byte per observation
// (indexed by observation number, 0 .. Last(); non-zero = included) when
// it has such a mask, else through a test.
class ISampleSelection {
public:
    virtual int First() const = 0;
    virtual int Last() const = 0;
    // The byte mask, or null when the sample has none.
    virtual const unsigned char* Mask() const = 0;
    // Whether the sample includes the observation (asked only without a
    // mask, and only for observations from First() to Last()).
    virtual bool Includes(int observation) const = 0;

protected:
    ~ISampleSelection() = default;
};

// Makes `list` hold at least n entries (a new list when it is shorter or
// has no values). False when the new list could not be had.
bool ReserveList(IntVector& list, int n);
// Sets the length of a list that holds at least n entries to n.
void SetListLength(IntVector& list, int n);

// The positions of the set bits (clear bits when `set` is false) in
// ascending order. Returns the count.
int FromBits(IntVector& out, const BitVector& bits, bool set);
// The observations first, first + step, ... of the range that lie from the
// sample's first to its last observation and that the sample includes.
// Returns the count.
int FromSampleRange(IntVector& out, const ISampleSelection& sample, const IndexRange& range);
// Mode 0: out := the entries of source that are not missing and that the
// sample includes, in order. Mode 1: out := source with every non-missing
// entry that the sample excludes replaced by the missing index. Returns how
// many entries were removed or marked; any other mode does nothing and
// returns 0. Observations outside the sample's first and last are excluded.
int FilterBySampleMask(IntVector& out, const IntVector& source, const ISampleSelection& sample, int mode);
// Removes from `list` every entry that occurs in `values`, looked up by
// binary search: directly when `sorted` says values are ascending, else
// through `order`, a permutation that sorts values ascending, which is
// taken as it is when `orderGiven`, else built (into `order` when it is not
// null). Returns how many were removed.
int RemoveValuesIn(IntVector& list, const IntVector& values, IntVector* order, bool sorted, bool orderGiven);
// out := a permutation of 0 .. n - 1 (n the order of s; last below 0 means
// n - 1): the columns before first, then the columns of [first, last] whose
// diagonal element in s is 0, then the other columns of the range (NA
// counts as non-zero), each group ascending; columns after last keep their
// places. Returns the number of zero-diagonal columns in the range.
int DeficientFirstOrder(IntVector& out, const PackedSym& s, int first, int last);
