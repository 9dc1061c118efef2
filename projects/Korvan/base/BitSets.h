#pragma once

// Searches and edits on bit sets of observations. Only the bits below the
// bit count carry meaning: the spare bits of the last word never influence
// a result, whatever they hold. Positions outside the set are passed over
// by the edits.

#include <cstdint>

#include "BitVector.h"
#include "IntVector.h"

// Some bit below the bit count is set (false for no bits).
bool AnyBitSet(const BitVector& bits);
// The number of set bits (set = true) or clear bits (set = false).
int CountBits(const BitVector& bits, bool set);
// The first set (clear) bit at or after p; the bit count when none is.
int NextSetBit(const BitVector& bits, int p);
int NextClearBit(const BitVector& bits, int p);
// The index 0..31 of the lowest set bit of a word; 32 for 0.
int LowestSetBitIndex(uint32_t word);
// Clears bit offset + list[i] for every entry of the list.
void ClearPositions(BitVector& bits, const IntVector& list, int offset);
// Clears bits first..last inclusive (nothing when last < first).
void ClearRange(BitVector& bits, int first, int last);
