#pragma once

// SHA-1 (FIPS 180): the state of five 32-bit words, the compression of one
// 64-byte block and the digest of a whole message with its padding.

#include <cstdint>

struct Sha1State {
    uint32_t h[5];
};

// The five initial hash values of FIPS 180.
void Sha1Init(Sha1State& state);

// Compresses one block into the state: the first 16 words of `work` hold
// the block's bytes read big-endian; the call expands them in place into
// the 80-word schedule and adds the 80 rounds' result into the state.
void Sha1Block(Sha1State& state, uint32_t work[80]);

// With `init`, Sha1Init first; then the message in 64-byte blocks and the
// padding (0x80, zeros, the bit length as a 64-bit big-endian number, with
// one more block when fewer than 8 bytes are left after the 0x80 byte). The
// digest is the state. Answers 64, the block size. A negative length counts
// as 0.
int Sha1Digest(Sha1State& state, const uint8_t* message, long long length, bool init);

// The digest as 20 bytes, each word most significant byte first (the
// usual printed form).
void Sha1DigestBytes(const Sha1State& state, uint8_t out[20]);
