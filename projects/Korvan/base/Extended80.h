#pragma once

// Conversion between doubles and the 10-byte 80-bit extended format that
// some spreadsheet files store numbers in, done on the bit fields alone (no
// long double arithmetic), so it behaves the same on every platform.
//
// Extended layout, little-endian: bytes 0-7 the 64-bit mantissa whose top
// bit is the explicit integer bit; bytes 8-9 the sign (bit 15) and the
// biased exponent (bits 0-14, bias 16383, 0x7FFF for infinities and NaN).
// A double's exponent field E maps to E + 15360 (16383 - 1023).

// Exact: every double, subnormals included, has an extended value; NaN
// payloads are kept in mantissa bits 62 .. 11.
void DoubleToExtended80(const double* in, unsigned char* out);

// Truncates the mantissa to the double's 52 fraction bits (no rounding).
// Beyond the double range the result is an infinity of the value's sign;
// magnitudes inside the double's subnormal range give the truncated
// subnormal with its sign; below the smallest subnormal the result is +0.
// A NaN whose payload lies only in the dropped low bits still reads as a
// (quiet) NaN, never as an infinity.
void DoubleFromExtended80(double* out, const unsigned char* in);
