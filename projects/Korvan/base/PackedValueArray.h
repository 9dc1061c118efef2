#pragma once

// Packed value arrays: the compact bodies of numeric matrices, vectors and
// alpha series in workfiles. The encoder looks at the whole array, chooses
// between a dictionary of distinct values and scaled decimal integers,
// packs the resulting small integers into fields of a fixed bit width and
// replaces long runs of repeated fields by an escape and a run length. It
// declines (-1) when neither form fits; the writers then store plain forms.
//
// Bit fields: w-bit unsigned integers (1 <= w <= 32) over consecutive
// 32-bit little-endian words, field k at bits k w .. k w + w - 1 from bit 0
// of the first word (a field may straddle two words).
//
// Run escape: with r > 0 run fields, the all-ones field E = 2^w - 1 is
// followed by r fields holding a run length L (least significant w bits
// first) and means L more copies of the previous value.
//
// Packed number block (little-endian):
//   0  header: bit 31 NA values present; bit 30 dictionary form; bits 22-27
//      r; bits 16-21 w; bits 0-15 the decimal exponent x (signed 16-bit)
//   4  scaled form: the offset o (signed 32-bit); dictionary form: W, the
//      count of 32-bit words of packed fields
//   8  the packed fields (W words)
//   8 + 4 W  dictionary form: the D distinct values as doubles
// Scaled form: value = (o + field) 10^x; with the NA bit, field E - 1 (with
// runs) or E (without) is NA. w = 0: every value is the same.
//
// Packed text block (records of S bytes): header with r and w only, W, the
// packed dictionary indices, then the D distinct texts, one S-byte record
// each (a shorter text is NUL-padded).
//
// The encoder keeps a value only when the block gives it back exactly (as a
// number: -0.0 may come back as +0.0, and every NaN or infinity as NA).

#include <cstdint>

// Field k of width w (w = 32: the word itself; w = 0: 0).
uint32_t GetBits(const uint32_t* words, int w, int64_t k);
// Writes field k of width w, leaving the other bits of the words as they were.
void PutBits(uint32_t* words, int w, int64_t k, uint32_t v);

// Splits a finite x into mantissa 10^exponent and returns the error
// x - mantissa 10^exponent. An integral x in the int range: its trailing
// decimal zeros go into the exponent, error 0. Otherwise the first nine
// significant digits, trailing zeros removed.
double SplitDecimal(double x, int32_t& mantissa, int& exponent);

// Merges one split value into a common scale: every value merged so far is
// an integer of [low, high] times 10^exponent. All three start at 0. False
// when the rescale would need more than 10^9 or leave the 32-bit range.
bool MergeDecimalRange(int32_t& low, int32_t& high, int& exponent, int32_t mantissa, int mantissaExponent);

// Packs n values (0xFFFFFFFF meaning NA) in place into fields. Outputs the
// run field count r, the field width w and the minimum m of the non-NA
// values; returns the count of 32-bit words written.
int PackIndices(int& runFields, int& width, uint32_t& minimum, uint32_t* values, int n);

// Encodes n doubles into `block` (room for 8 + 12 n bytes): the block's
// size in bytes, or -1 when the array is not encodable.
int EncodeDoubleArray(void* block, const double* values, int n);
// Decodes a number block of `blockBytes` bytes into n values. False, with
// error 502 set, when the block is too short for its fields or refers to
// values it does not hold; `values` is then not fully written.
bool DecodeDoubleArray(const void* block, int blockBytes, double* values, int n);

// Encodes n fixed-width records of `recordSize` bytes (room for 8 + 4 n
// bytes plus recordSize per distinct text): the size in bytes, or -1 when
// there are more than min(n / 2, 1000) distinct texts.
int EncodeTextArray(void* block, const char* records, int recordSize, int n);
// Decodes a text block into n records of `recordSize` bytes; false with
// error 502 as the number decoder.
bool DecodeTextArray(const void* block, int blockBytes, char* records, int recordSize, int n);

// Widens a stored single-precision value: when x rounded to 7 significant
// digits lies within |x| 2^-24 of x, that decimal value (so 0.1f reads as
// 0.1); otherwise x unchanged. NaN, infinity and 0 widen unchanged.
double WidenFloatValue(float x);
