#pragma once

// Knuth's floating-point lagged-Fibonacci generator (The Art of Computer
// Programming, Volume 2, 3rd edition, section 3.6): X(n) = frac(X(n-100) +
// X(n-37)) over doubles in [0,1) that are multiples of 2^-52. Numbers are
// made in batches of 1009 of which only the first 100 are handed out.
//
// The two classes differ only in how a seed (its low 30 bits) becomes the
// lag table: RndGenKnuth by Knuth's early procedure, RndGenKnuth02 by his
// revised procedure of 2002 with its ten warm-up fills.

#include "RandomGenerators.h"

class RndGenKnuth : public RndGen {
public:
    static constexpr int kLongLag = 100;
    static constexpr int kShortLag = 37;
    static constexpr int kBatch = 1009;

    RndGenKnuth();
    RndGenKnuth(const RndGenKnuth& other);
    RndGenKnuth& operator=(const RndGenKnuth&) = delete;

    std::unique_ptr<RndGen> Clone() const override;
    int Type() const override;
    // lag[99], lag[98], ..., lag[0] := 100 uniforms of the source, then as
    // Seed after its seeding procedure.
    void SeedFrom(RndGen& source) override;
    // The seeding procedure, then 253 numbers drawn and discarded.
    void Seed(int seed) override;
    double Uniform() override;

protected:
    // The lag table from the seed's low 30 bits.
    virtual void SeedLags(int seed);
    // Knuth's ranf_array: a[0..n) from the lag table, which moves on by n
    // numbers; n must be at least 100.
    void FillArray(double* a, int n);

    double m_lags[kLongLag];

private:
    // Fills the next batch (seeding with 314159 first when never seeded)
    // and returns its first number.
    double NextBatch();
    void DiscardAfterSeeding();

    double m_batch[kBatch];
    // Into m_batch, or at the unseeded or the seeded mark (both -1.0, so
    // that an exhausted batch, a fresh seeding and a missing one are the
    // same single test in Uniform).
    const double* m_cursor;
};

class RndGenKnuth02 final : public RndGenKnuth {
public:
    RndGenKnuth02() = default;
    RndGenKnuth02(const RndGenKnuth02& other) = default;

    std::unique_ptr<RndGen> Clone() const override;
    int Type() const override;

protected:
    void SeedLags(int seed) override;
};
