#include "RndGenMTwister.h"

#include <new>

namespace {

constexpr int N = RndGenMTwister::kWords;
constexpr int M = 397;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7fffffffu;
constexpr uint32_t kMatrix = 0x9908b0dfu;

inline uint32_t Mix(uint32_t upper, uint32_t lower, uint32_t far)
{
    const uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return far ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}

} // namespace

std::unique_ptr<RndGen> RndGenMTwister::Clone() const
{
    return std::unique_ptr<RndGen>(new (std::nothrow) RndGenMTwister(*this));
}

int RndGenMTwister::Type() const { return kRndGenMTwister; }

uint32_t RndGenMTwister::DefaultSeed() const { return 4357u; }

// The 1998 procedure: each word takes the high halves of two successive
// values of x -> 69069 x + 1.
void RndGenMTwister::SeedWords(uint32_t seed)
{
    uint32_t x = seed;
    for (uint32_t& word : m_words) {
        word = (x & 0xffff0000u) | ((69069u * x + 1u) >> 16);
        x = 475559465u * x + 69070u; // two steps: 69069^2 x + 69069 + 1
    }
    m_index = N;
}

void RndGenMTwister::Seed(int seed)
{
    SeedWords(static_cast<uint32_t>(seed));
    EmptyNormalCache();
}

void RndGenMTwister::Twist()
{
    int k = 0;
    for (; k < N - M; ++k)
        m_words[k] = Mix(m_words[k], m_words[k + 1], m_words[k + M]);
    for (; k < N - 1; ++k)
        m_words[k] = Mix(m_words[k], m_words[k + 1], m_words[k + M - N]);
    m_words[N - 1] = Mix(m_words[N - 1], m_words[0], m_words[M - 1]);
    m_index = 0;
}

uint32_t RndGenMTwister::NextWord()
{
    if (m_index >= N) {
        if (m_index > N)
            SeedWords(DefaultSeed());
        Twist();
    }
    uint32_t y = m_words[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

double RndGenMTwister::Uniform() { return NextWord() * 0x1p-32; }

std::unique_ptr<RndGen> RndGenMTwister02::Clone() const
{
    return std::unique_ptr<RndGen>(new (std::nothrow) RndGenMTwister02(*this));
}

int RndGenMTwister02::Type() const { return kRndGenMTwister02; }

uint32_t RndGenMTwister02::DefaultSeed() const { return 5489u; }

void RndGenMTwister02::SeedWords(uint32_t seed)
{
    m_words[0] = seed;
    for (uint32_t i = 1; i < static_cast<uint32_t>(N); ++i)
        m_words[i] = 1812433253u * (m_words[i - 1] ^ (m_words[i - 1] >> 30)) + i;
    m_index = N;
}
