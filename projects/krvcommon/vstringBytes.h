#pragma once

// Helpers of the string members for results built from byte ranges.

#include "vstring.h"

// Make `s` the n bytes at p (n = 0 empties it). The bytes may lie inside
// s's own block.
void AssignBytes(vstring& s, const char* p, int n);

// The next temporary holding the n bytes at p.
vstring& TempFromBytes(const char* p, int n);

// Keep the first n bytes of s (n at most its length) under the block reuse
// rule of assignment.
inline void ShrinkTo(vstring& s, int n) { AssignBytes(s, s.optr(), n); }
