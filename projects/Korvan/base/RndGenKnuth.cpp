#include "RndGenKnuth.h"

#include <algorithm>
#include <new>

namespace {

constexpr int KK = RndGenKnuth::kLongLag;
constexpr int LL = RndGenKnuth::kShortLag;
// Work array of the seeding procedures: 2 KK - 1 numbers.
constexpr int kWork = 2 * KK - 1;
// Squarings done after the seed's bits are used up.
constexpr int kExtraSquarings = 69;
constexpr int kDefaultSeed = 314159;
// Numbers drawn and dropped after a seeding: one batch's first number and
// 252 more.
constexpr int kDiscardAfterSeeding = 252;
constexpr double kUlp = 0x1p-52;

// The cursor's marks, never written: [0] never seeded, [1] seeded, no batch
// made yet. Both hold -1.0 so that Uniform sees an exhausted batch.
const double kMarks[2] = {-1.0, -1.0};
const double* const kUnseeded = &kMarks[0];
const double* const kSeeded = &kMarks[1];

// (x + y) mod 1 for x, y in [0,1).
inline double ModSum(double x, double y)
{
    const double s = x + y;
    return s - static_cast<int>(s);
}

unsigned SeedBits(int seed) { return static_cast<unsigned>(seed) & 0x3fffffffu; }

// Both procedures start alike: u[0..99] is a 51-bit cyclic shift register
// started at (s + 2) 2^-51, and u[1] is made "odd".
void Bootstrap(unsigned s, double* u)
{
    double x = (s + 2.0) * 0x1p-51;
    for (int j = 0; j < KK; ++j) {
        u[j] = x;
        x += x;
        if (x >= 1.0)
            x -= 1.0 - 0x1p-51;
    }
    u[1] += kUlp;
}

// Both square the polynomial held in the work array once per pass and
// multiply it by z in the passes for set bits of the seed, from the lowest
// up; once the bits are used up, 69 more passes square it.
template <class Pass>
void RunPasses(unsigned s, Pass pass)
{
    for (int t = kExtraSquarings; t > 0;) {
        pass((s & 1u) != 0);
        if (s)
            s >>= 1;
        else
            --t;
    }
}

// Both end alike: the work array becomes the lag table.
void StoreLags(const double* u, double* lags)
{
    std::copy(u, u + LL, lags + KK - LL);
    std::copy(u + LL, u + KK, lags);
}

} // namespace

RndGenKnuth::RndGenKnuth() : m_lags(), m_batch(), m_cursor(kUnseeded) {}

RndGenKnuth::RndGenKnuth(const RndGenKnuth& other) : RndGen(other), m_cursor(other.m_cursor)
{
    std::copy(other.m_lags, other.m_lags + KK, m_lags);
    std::copy(other.m_batch, other.m_batch + kBatch, m_batch);
    // A cursor inside the source's batch moves to the same place in ours.
    if (m_cursor >= other.m_batch && m_cursor < other.m_batch + kBatch)
        m_cursor = m_batch + (other.m_cursor - other.m_batch);
}

std::unique_ptr<RndGen> RndGenKnuth::Clone() const
{
    return std::unique_ptr<RndGen>(new (std::nothrow) RndGenKnuth(*this));
}

int RndGenKnuth::Type() const { return kRndGenKnuth; }

double RndGenKnuth::Uniform()
{
    const double value = *m_cursor;
    if (value >= 0.0) {
        ++m_cursor;
        return value;
    }
    return NextBatch();
}

double RndGenKnuth::NextBatch()
{
    if (m_cursor == kUnseeded)
        SeedLags(kDefaultSeed);
    FillArray(m_batch, kBatch);
    m_batch[KK] = -1.0;
    m_cursor = m_batch + 1;
    return m_batch[0];
}

void RndGenKnuth::FillArray(double* a, int n)
{
    n = std::max(n, KK);
    int j = 0;
    for (; j < KK; ++j)
        a[j] = m_lags[j];
    for (; j < n; ++j)
        a[j] = ModSum(a[j - KK], a[j - LL]);
    int i = 0;
    for (; i < LL; ++i, ++j)
        m_lags[i] = ModSum(a[j - KK], a[j - LL]);
    for (; i < KK; ++i, ++j)
        m_lags[i] = ModSum(a[j - KK], m_lags[i - LL]);
}

void RndGenKnuth::DiscardAfterSeeding()
{
    m_cursor = kSeeded;
    NextBatch();
    for (int k = 0; k < kDiscardAfterSeeding; ++k)
        Uniform();
    EmptyNormalCache();
}

void RndGenKnuth::Seed(int seed)
{
    SeedLags(seed);
    DiscardAfterSeeding();
}

void RndGenKnuth::SeedFrom(RndGen& source)
{
    // Drawn first, so that a generator may seed itself.
    double drawn[KK];
    for (double& value : drawn)
        value = source.Uniform();
    for (int i = 0; i < KK; ++i)
        m_lags[KK - 1 - i] = drawn[i];
    DiscardAfterSeeding();
}

// Knuth's early procedure. The work array u holds the seed's polynomial
// power; w marks with ulp the entries that carry the odd bit, which the
// early procedure tracks apart from the values.
void RndGenKnuth::SeedLags(int seed)
{
    double u[kWork] = {};
    double w[kWork] = {};
    const unsigned s = SeedBits(seed);
    Bootstrap(s, u);
    w[1] = kUlp;
    RunPasses(s, [&u, &w](bool odd) {
        for (int j = KK - 1; j > 0; --j) {
            w[j + j] = w[j];
            u[j + j] = u[j];
        }
        for (int j = kWork - 1; j > KK - LL; j -= 2) {
            w[kWork - j] = 0.0;
            u[kWork - j] = u[j] - w[j];
        }
        for (int j = kWork - 1; j >= KK; --j) {
            if (w[j] != 0.0) {
                w[j - (KK - LL)] = kUlp - w[j - (KK - LL)];
                u[j - (KK - LL)] = ModSum(u[j - (KK - LL)], u[j]);
                w[j - KK] = kUlp - w[j - KK];
                u[j - KK] = ModSum(u[j - KK], u[j]);
            }
        }
        if (odd) {
            for (int j = KK; j > 0; --j) {
                w[j] = w[j - 1];
                u[j] = u[j - 1];
            }
            w[0] = w[KK];
            u[0] = u[KK];
            if (w[KK] != 0.0) {
                w[LL] = kUlp - w[LL];
                u[LL] = ModSum(u[LL], u[KK]);
            }
        }
    });
    StoreLags(u, m_lags);
}

std::unique_ptr<RndGen> RndGenKnuth02::Clone() const
{
    return std::unique_ptr<RndGen>(new (std::nothrow) RndGenKnuth02(*this));
}

int RndGenKnuth02::Type() const { return kRndGenKnuth02; }

// Knuth's procedure of 2002 (ranf_start): square the polynomial, multiply
// by z for each set bit of the seed, then ten warm-up fills.
void RndGenKnuth02::SeedLags(int seed)
{
    constexpr int kWarmUpFills = 10;
    double u[kWork] = {};
    const unsigned s = SeedBits(seed);
    Bootstrap(s, u);
    RunPasses(s, [&u](bool odd) {
        for (int j = KK - 1; j > 0; --j) {
            u[j + j] = u[j];
            u[j + j - 1] = 0.0;
        }
        for (int j = kWork - 1; j >= KK; --j) {
            u[j - (KK - LL)] = ModSum(u[j - (KK - LL)], u[j]);
            u[j - KK] = ModSum(u[j - KK], u[j]);
        }
        if (odd) {
            for (int j = KK; j > 0; --j)
                u[j] = u[j - 1];
            u[0] = u[KK];
            u[LL] = ModSum(u[LL], u[KK]);
        }
    });
    StoreLags(u, m_lags);
    for (int k = 0; k < kWarmUpFills; ++k)
        FillArray(u, kWork);
}
