#pragma once

// Codes over groups of ordered observations: mixed-radix cell codes built
// group by group, and the merge of two sorted lists of groups.

#include <cstdint>

// How CombineGroupCodes applies a group's value v to a member's code.
constexpr int kGroupCodeSet = 0; // code := v
constexpr int kGroupCodeAdd = 1; // code := code + v; any other mode: code := v + radix x code

// Walks the groups in order: group i (0-based) holds the next groupSizes[i]
// entries of `order` (positions) and carries the value start x step +
// i x step. Each member's code (codes[map[position]] with a map, else
// codes[position]) is set, added to, or, in any other mode, replaced by
// value + radix x code, which builds one code from several
// classifications.
void CombineGroupCodes(int groupCount, int64_t* codes, const int* map, const int* groupSizes, const int* order,
                       int64_t start, int64_t step, int mode, int64_t radix);
// The same with the groups given by end marks over n entries (non-zero
// where a group ends; the last entry always ends one).
void CombineGroupCodesByMarks(int n, int64_t* codes, const int* map, const unsigned char* marks, const int* order,
                              int64_t start, int64_t step, int mode, int64_t radix);

// Compares the first entries of a left and a right group: below, equal or
// above 0; `flag` set to true asks for 0x80 on that step's code.
class KeyMergeComparator {
public:
    virtual ~KeyMergeComparator() = default;
    virtual int Compare(int left, int right, void* argument, bool& flag) = 0;
};

// Step codes of MergeSortedKeys.
constexpr unsigned char kMergeLeft = 1;      // the left group comes first
constexpr unsigned char kMergeRight = 2;     // the right group comes first
constexpr unsigned char kMergeBoth = 3;      // equal: both consumed
constexpr unsigned char kMergeEndMark = 0x40; // a consumed group's end mark has bit 0x80
constexpr unsigned char kMergeFlagged = 0x80; // the comparator raised its flag

// Merges two sorted lists of groups. An entry is index[i] (i without an
// index list); a group runs to the next entry with a non-zero mark (every
// entry is a group without marks; the last entry always ends one). One
// code per step is written to `codes`, which needs room for the number of
// left groups plus the number of right groups. Returns the number of steps.
int MergeSortedKeys(unsigned char* codes, KeyMergeComparator& comparator, int leftCount, const int* leftIndex,
                    const unsigned char* leftMarks, int rightCount, const int* rightIndex,
                    const unsigned char* rightMarks, void* argument);
