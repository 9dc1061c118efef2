#pragma once

// The series codec of compressed workfiles: a block of doubles written as
// 32-bit code words when every value is a decimal number of at most nine
// decimals whose scaled integer fits 31 bits, which is what most economic
// data is (prices, rates, counts, indexes).
//
// Layout (little-endian as written; the reader swaps for a big-endian
// file before it decodes):
//   0  int32  coding parameters: bits 0-3 the decimal count k (0..9),
//             bit 30 set when an NA word occurs, the other bits 0
//   4  int32  value count
//   8  int32  one code word per value: value x 10^k as an integer, or
//             INT32_MIN for NA
// so a block is 8 + 4 x count bytes, half the size of the doubles.
//
// The coding is exact: a value is coded only when dividing its word by
// 10^k gives back the very same double (so -0.0 and values with more
// digits make the block incompressible, answered by -1). NA stands for
// every NaN and infinity and decodes to the NA double.

#include <cstdint>

// Room the caller gives CompressSeries for count values.
constexpr int64_t SeriesCodecRoom(int64_t count) { return 12 * count + 8; }

// Encodes count values into `buffer`; answers the byte length
// (8 + 4 x count), or -1 when the values cannot be coded this way.
int64_t CompressSeries(unsigned char* buffer, const double* values, int64_t count);

// Decodes `length` bytes written by CompressSeries into count values;
// `bigEndian` reverses the head and the words first. False (values left
// unspecified) when the bytes are not a block of count values.
bool ExpandSeries(const unsigned char* buffer, int64_t length, double* values, int64_t count, bool bigEndian);
