#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CounterKeystream.h"
#include "Sha1Digest.h"

namespace {

std::string Hex(const Sha1State& state)
{
    uint8_t bytes[20];
    Sha1DigestBytes(state, bytes);
    std::string text;
    char pair[3];
    for (uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        text += pair;
    }
    return text;
}

std::string DigestOf(const std::string& message)
{
    Sha1State state;
    EXPECT_EQ(Sha1Digest(state, reinterpret_cast<const uint8_t*>(message.data()),
                         static_cast<long long>(message.size()), true),
              64);
    return Hex(state);
}

// FIPS 180 examples; the 56-byte message needs a second padding block and
// the 64-byte one a block of pure padding.
TEST(Sha1Digest, PublishedVectors)
{
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigestOf(c.message), c.digest) << "length " << c.message.size();
}

// Without the init flag the digest continues from the given state.
TEST(Sha1Digest, WithoutInitStartsFromTheState)
{
    Sha1State a, b;
    Sha1Init(a);
    Sha1Digest(a, reinterpret_cast<const uint8_t*>("abc"), 3, false);
    Sha1Digest(b, reinterpret_cast<const uint8_t*>("abc"), 3, true);
    EXPECT_EQ(Hex(a), Hex(b));
    Sha1Digest(a, reinterpret_cast<const uint8_t*>("abc"), 3, false);
    EXPECT_NE(Hex(a), Hex(b));
}

// The keystream computed independently: the digest of the counter bytes,
// used least significant byte first, one block per 20 buffer bytes.
std::vector<uint8_t> ReferenceStream(const char* key, int length)
{
    Sha1State k;
    Sha1Digest(k, reinterpret_cast<const uint8_t*>(key), static_cast<long long>(std::strlen(key)), true);
    std::vector<uint8_t> stream;
    while (static_cast<int>(stream.size()) < length) {
        uint8_t counter[20];
        for (int w = 0; w < 5; ++w)
            for (int b = 0; b < 4; ++b)
                counter[4 * w + b] = static_cast<uint8_t>(k.h[w] >> (8 * b));
        Sha1State d;
        Sha1Digest(d, counter, 20, true);
        for (int w = 0; w < 5; ++w)
            for (int b = 0; b < 4; ++b)
                stream.push_back(static_cast<uint8_t>(d.h[w] >> (8 * b)));
        unsigned long long carry = 1;
        for (int w = 0; w < 5 && carry; ++w) {
            const unsigned long long sum = static_cast<unsigned long long>(k.h[w]) + carry;
            k.h[w] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
    }
    stream.resize(static_cast<size_t>(length));
    return stream;
}

TEST(Sha1Keystream, XorsTheCounterStreamAndUndoesItself)
{
    for (int length : {0, 1, 20, 45}) {
        std::vector<uint8_t> buffer(static_cast<size_t>(length) + 4, 0x5A);
        Sha1Keystream(buffer.data(), length, "key text");
        const std::vector<uint8_t> stream = ReferenceStream("key text", length);
        for (int j = 0; j < length; ++j)
            ASSERT_EQ(buffer[static_cast<size_t>(j)], stream[static_cast<size_t>(j)] ^ 0x5A) << length << " at " << j;
        for (int j = length; j < length + 4; ++j)
            EXPECT_EQ(buffer[static_cast<size_t>(j)], 0x5A) << "past the length";
        Sha1Keystream(buffer.data(), length, "key text");
        EXPECT_EQ(buffer, std::vector<uint8_t>(buffer.size(), 0x5A));
    }
}

TEST(Sha1Keystream, BlocksDifferAndKeysMatter)
{
    std::vector<uint8_t> a(40, 0), b(40, 0);
    Sha1Keystream(a.data(), 40, "k1");
    Sha1Keystream(b.data(), 40, "k2");
    EXPECT_NE(a, b);
    EXPECT_NE(std::vector<uint8_t>(a.begin(), a.begin() + 20), std::vector<uint8_t>(a.begin() + 20, a.end()));
    std::vector<uint8_t> untouched(8, 7);
    Sha1Keystream(untouched.data(), -3, "k1");
    EXPECT_EQ(untouched, std::vector<uint8_t>(8, 7));
}

} // namespace
