#pragma once

// Microsoft Binary Format singles, the value cells of the earlier
// product's workfile (.WF). A cell is four bytes, little-endian:
//   byte 0  mantissa bits 0..7
//   byte 1  mantissa bits 8..15
//   byte 2  bit 7 the sign (set = negative), bits 0..6 mantissa bits 16..22
//   byte 3  the exponent E
// Read as the int32 of those bytes, a cell with E = 0 is 0; any other is
// (1 + m / 2^23) * 2^(E - 129) with m the 23 mantissa bits. There is no
// hidden NaN or infinity; the missing value is the cell 0x06081CEA, which
// is the encoding of 1e-37.

#include <cstdint>

// The MBF encoding of 1e-37, which stands for NA.
constexpr uint32_t kMbfNA = 0x06081CEAu;

// The cell of x: 0 for 0 and for magnitudes below 2^-129; kMbfNA for NA,
// infinities and magnitudes whose exponent exceeds 255 (above about
// 1.7e38). Mantissa bits beyond the 23 kept are truncated, not rounded.
uint32_t DoubleToMbf(double x);
// The same with NA first replaced by 1e-37 (the same cell).
uint32_t DoubleToMbfNA(double x);
// The value of a cell: exact (every MBF single is a double); kMbfNA reads
// as NA.
double DoubleFromMbf(uint32_t cell);
