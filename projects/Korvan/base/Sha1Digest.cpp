#include "Sha1Digest.h"

#include <cstring>

namespace {

constexpr uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Loads 64 bytes big-endian into the first 16 schedule words.
void LoadBlock(const uint8_t* bytes, uint32_t work[80])
{
    for (int i = 0; i < 16; ++i)
        work[i] = (uint32_t{bytes[4 * i]} << 24) | (uint32_t{bytes[4 * i + 1]} << 16) |
                  (uint32_t{bytes[4 * i + 2]} << 8) | uint32_t{bytes[4 * i + 3]};
}

} // namespace

void Sha1Init(Sha1State& state)
{
    state.h[0] = 0x67452301u;
    state.h[1] = 0xEFCDAB89u;
    state.h[2] = 0x98BADCFEu;
    state.h[3] = 0x10325476u;
    state.h[4] = 0xC3D2E1F0u;
}

void Sha1Block(Sha1State& state, uint32_t work[80])
{
    for (int t = 16; t < 80; ++t)
        work[t] = Rotl(work[t - 3] ^ work[t - 8] ^ work[t - 14] ^ work[t - 16], 1);
    uint32_t a = state.h[0], b = state.h[1], c = state.h[2], d = state.h[3], e = state.h[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t temp = Rotl(a, 5) + f + e + k + work[t];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }
    state.h[0] += a;
    state.h[1] += b;
    state.h[2] += c;
    state.h[3] += d;
    state.h[4] += e;
}

int Sha1Digest(Sha1State& state, const uint8_t* message, long long length, bool init)
{
    if (init)
        Sha1Init(state);
    if (length < 0)
        length = 0;
    uint32_t work[80];
    long long done = 0;
    for (; length - done >= 64; done += 64) {
        LoadBlock(message + done, work);
        Sha1Block(state, work);
    }
    // The tail, the 0x80 byte and the bit length fill one or two blocks.
    uint8_t tail[128] = {};
    const int rest = static_cast<int>(length - done);
    if (rest > 0)
        std::memcpy(tail, message + done, static_cast<size_t>(rest));
    tail[rest] = 0x80;
    const int tailBytes = rest + 1 + 8 <= 64 ? 64 : 128;
    const unsigned long long bits = static_cast<unsigned long long>(length) * 8u;
    for (int i = 0; i < 8; ++i)
        tail[tailBytes - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
    for (int offset = 0; offset < tailBytes; offset += 64) {
        LoadBlock(tail + offset, work);
        Sha1Block(state, work);
    }
    return 64;
}

void Sha1DigestBytes(const Sha1State& state, uint8_t out[20])
{
    for (int w = 0; w < 5; ++w)
        for (int b = 0; b < 4; ++b)
            out[4 * w + b] = static_cast<uint8_t>(state.h[w] >> (24 - 8 * b));
}
