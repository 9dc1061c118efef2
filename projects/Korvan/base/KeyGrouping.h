#pragma once

// Ordering observations by keys and splitting them into groups of equal
// keys. The work is done on an array of observation indexes, never on the
// data: the index array is reordered, and a parallel array of group marks
// (one byte a position, non-zero where a group ends; the last position
// always ends one) records the groups. Each further key refines the groups
// of the keys before it.
//
// A numeric key is missing when it is NaN or its observation lies outside
// the values; an alpha key when its text is empty. Text order and equality
// are byte-wise (StrnRef), so texts differing only in case are different.
//
// Sorts here are stable: observations with equal keys keep the order they
// had, in descending order too, so results never depend on the sort's
// internals.

#include "DblVector.h"
#include "StrnVector.h"

// Flag bits of the sorts and refinements.
constexpr int kKeyDescending = 0x01;
constexpr int kKeyMissingFirst = 0x02;
constexpr int kKeyRefineGroups = 0x80;

// A numeric key read at a lag: the key of observation i is values[i + lag].
struct NumericKey {
    const DblVector& values;
    int lag = 0;
};

// Sorts the indexes by their keys (ascending, descending with bit 0).
// Missing numeric keys sort after every number.
void SortIndexesByDoubles(int n, int* index, const NumericKey& key, int flags);
void SortIndexesByText(int n, int* index, const StrnVector& key, int flags);
void SortIndexesByText(int n, int* index, const StrnVectorL& key, int flags);

// Moves the indexes with missing keys to the front or the back (keeping
// the order within both parts) and returns their number.
int PartitionMissingKeys(int n, int* index, const NumericKey& key, bool toFront);
int PartitionMissingKeys(int n, int* index, const StrnVector& key, bool toFront);
int PartitionMissingKeys(int n, int* index, const StrnVectorL& key, bool toFront);

// PartitionMissingKeys (front with bit 1), then sorts the others; returns
// the missing count.
int SortIndexesWithMissing(int n, int* index, const NumericKey& key, int flags);
int SortIndexesWithMissing(int n, int* index, const StrnVector& key, int flags);
int SortIndexesWithMissing(int n, int* index, const StrnVectorL& key, int flags);

// Within each group (the whole array without bit 7) sorts the indexes by
// the key and ends a group wherever neighbouring keys differ (numbers: not
// equal or unordered, so every NaN stands alone). Returns the number of
// groups.
int RefineGroups(int n, int* index, unsigned char* marks, const NumericKey& key, int flags);
int RefineGroups(int n, int* index, unsigned char* marks, const StrnVector& key, int flags);

// As RefineGroups, but within each group the missing keys are first set
// apart (front with bit 1, else back) as one group of their own (a group
// that is all missing stays whole); *missingCount is increased by their
// number.
int RefineGroupsWithMissing(int n, int* index, unsigned char* marks, const NumericKey& key, int flags,
                            int* missingCount);
int RefineGroupsWithMissing(int n, int* index, unsigned char* marks, const StrnVector& key, int flags,
                            int* missingCount);
int RefineGroupsWithMissing(int n, int* index, unsigned char* marks, const StrnVectorL& key, int flags,
                            int* missingCount);

// ids[i] := the id of the text of observation index[i] (i without index),
// ids counted 0, 1, ... over the distinct texts, equal texts sharing one.
// An open-addressing hash table of the largest power of two not above
// 6 x min(limit, n) slots (at most tableLimit) is filled to half per pass.
// Stops once more than `limit` distinct texts are seen; returns the number
// of distinct texts (above the limit when it stopped).
int DistinctTextIds(int n, const int* index, const StrnVector& key, int* ids, int limit, int tableLimit);

// Groups the n indexes (an array that must be given) by an alpha key
// through hashing: when there are at most `limit` distinct texts, the index
// array is put in text order
// (descending with bit 0, missing texts first with bit 1, else last), equal
// texts together in their former order, with a mark at the end of each
// group. Returns the number of distinct texts; above the limit nothing is
// reordered.
int GroupByDistinctTexts(int n, int* index, unsigned char* marks, const StrnVector& key, int flags, int limit);
