#pragma once

// The Mersenne twister MT19937 of Matsumoto and Nishimura (ACM TOMACS 8,
// 1998). Uniform is the next 32-bit output times 2^-32. The two classes
// differ in how a seed fills the 624 state words: RndGenMTwister by the
// 1998 procedure (two steps of x -> 69069 x + 1 per word), RndGenMTwister02
// by the 2002 procedure (multiplier 1812433253), the one std::mt19937 uses.

#include <cstdint>

#include "RandomGenerators.h"

class RndGenMTwister : public RndGen {
public:
    static constexpr int kWords = 624;

    RndGenMTwister() = default;
    RndGenMTwister(const RndGenMTwister& other) = default;
    RndGenMTwister& operator=(const RndGenMTwister&) = delete;

    std::unique_ptr<RndGen> Clone() const override;
    int Type() const override;
    void Seed(int seed) override;
    double Uniform() override;

protected:
    virtual void SeedWords(uint32_t seed);
    // The seed of a first draw without seeding.
    virtual uint32_t DefaultSeed() const;

    uint32_t m_words[kWords] = {};
    // Next word to hand out; kWords: twist first; kWords + 1: never seeded.
    int m_index = kWords + 1;

private:
    uint32_t NextWord();
    void Twist();
};

class RndGenMTwister02 final : public RndGenMTwister {
public:
    RndGenMTwister02() = default;
    RndGenMTwister02(const RndGenMTwister02& other) = default;

    std::unique_ptr<RndGen> Clone() const override;
    int Type() const override;

protected:
    void SeedWords(uint32_t seed) override;
    uint32_t DefaultSeed() const override;
};
