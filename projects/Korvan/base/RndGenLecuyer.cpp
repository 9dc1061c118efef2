#include "RndGenLecuyer.h"

#include <cstdint>
#include <new>

namespace {

constexpr double m1 = 4294949027.0;
constexpr double m2 = 4294934327.0;
constexpr double kNorm = 1.0 / (m1 + 1.0); // 2.3283163396834614e-10
constexpr uint32_t kCreationSeed = 0x98761234u;

// p reduced into [0, m).
inline double Reduce(double p, double m)
{
    const int k = static_cast<int>(p / m);
    p -= k * m;
    return p < 0.0 ? p + m : p;
}

// One step of a component with state s (oldest first):
// (a s[i] + c s[j] - b s[0]) mod m becomes the latest value. The negative
// term is taken first and offset by c m so that no intermediate value
// leaves the exact range of doubles.
double Advance(double* s, double a, int i, double c, int j, double b, double m)
{
    double p = a * s[i] - b * s[0];
    if (p > 0.0)
        p -= c * m;
    p = Reduce(p + c * s[j], m);
    for (int k = 0; k < 4; ++k)
        s[k] = s[k + 1];
    s[4] = p;
    return p;
}

} // namespace

RndGenLecuyer::RndGenLecuyer() { Seed(static_cast<int>(kCreationSeed)); }

std::unique_ptr<RndGen> RndGenLecuyer::Clone() const
{
    return std::unique_ptr<RndGen>(new (std::nothrow) RndGenLecuyer(*this));
}

int RndGenLecuyer::Type() const { return kRndGenLecuyer; }

void RndGenLecuyer::Seed(int seed)
{
    uint32_t x = static_cast<uint32_t>(seed);
    auto next = [&x] {
        x = 1664525u * x + 1013904223u;
        return x;
    };
    for (double& s : m_s1)
        s = static_cast<double>(next() % 4294949027u);
    for (double& s : m_s2)
        s = static_cast<double>(next() % 4294934327u);
    EmptyNormalCache();
}

double RndGenLecuyer::Uniform()
{
    const double p1 = Advance(m_s1, 1154721.0, 3, 1739991.0, 1, 1108499.0, m1);
    const double p2 = Advance(m_s2, 1776413.0, 4, 865203.0, 2, 1641052.0, m2);
    return p1 <= p2 ? (p1 - p2 + m1) * kNorm : (p1 - p2) * kNorm;
}
