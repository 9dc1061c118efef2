#pragma once

// L'Ecuyer's combined multiple recursive generator MRG32k5a ("Good
// parameters and implementations for combined multiple recursive random
// number generators", Operations Research 47, 1999), in double arithmetic
// that stays exact below 2^53:
//   x1(n) = (1154721 x1(n-2) + 1739991 x1(n-4) - 1108499 x1(n-5)) mod m1
//   x2(n) = (1776413 x2(n-1) + 865203 x2(n-3) - 1641052 x2(n-5)) mod m2
//   u(n)  = ((x1(n) - x2(n)) mod m1) / (m1 + 1), with m1 in place of 0
// with m1 = 4294949027 and m2 = 4294934327; every number lies in (0,1).

#include "RandomGenerators.h"

class RndGenLecuyer final : public RndGen {
public:
    // Seeded with 0x98761234.
    RndGenLecuyer();
    RndGenLecuyer(const RndGenLecuyer& other) = default;
    RndGenLecuyer& operator=(const RndGenLecuyer&) = delete;

    std::unique_ptr<RndGen> Clone() const override;
    int Type() const override;
    // Ten numbers of the linear congruential generator x -> 1664525 x +
    // 1013904223 (mod 2^32) started at the seed: the first five modulo m1
    // fill the first component, the next five modulo m2 the second.
    void Seed(int seed) override;
    double Uniform() override;

private:
    // Oldest first: s1[4] is the latest value of the first component.
    double m_s1[5];
    double m_s2[5];
};
