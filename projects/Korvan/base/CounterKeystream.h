#pragma once

// A keystream cipher over SHA-1: XORs a buffer in place, so the same call
// with the same key enciphers and deciphers.
//
// The key's digest K (five words, word 0 least significant) is a 160-bit
// counter. Each 20-byte block of keystream is the digest of K's words
// written least significant byte first, word 0 first; its words D0..D4 are
// used least significant byte first, then K is incremented by one.

#include <cstdint>

// XORs the first `length` bytes of the buffer with the keystream of the
// zero-ended key (its characters without the zero); nothing for a length
// of 0 or less.
void Sha1Keystream(uint8_t* buffer, long long length, const char* key);
