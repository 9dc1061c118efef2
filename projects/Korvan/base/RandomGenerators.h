#pragma once

// The uniform random number generators behind every draw of the program,
// the per-part set of generators that parallel work draws from, and each
// thread's current generator.
//
// Five generator types, each a bit-exact function of its seed:
//
//   code  class             keyword  generation                 seeding
//   0     RndGenKnuth       "kn4"    Knuth's lagged Fibonacci    Knuth's early procedure
//   1     RndGenMTwister    "mt4"    MT19937                     1998 (multiplier 69069)
//   2     RndGenLecuyer     "le"     L'Ecuyer's MRG32k5a         linear congruential fill
//   3     RndGenKnuth02     "kn"     as code 0                   Knuth's 2002 procedure
//   4     RndGenMTwister02  "mt"     as code 1                   2002 (multiplier 1812433253)
//
// Type 3 is the default. A generator belongs to one thread at a time; none
// is locked.

#include <memory>

#include "vstring.h"

constexpr int kRndGenKnuth = 0;
constexpr int kRndGenMTwister = 1;
constexpr int kRndGenLecuyer = 2;
constexpr int kRndGenKnuth02 = 3;
constexpr int kRndGenMTwister02 = 4;
constexpr int kRndGenTypeCount = 5;
constexpr int kDefaultRndGenType = kRndGenKnuth02;

class RndGen {
public:
    virtual ~RndGen() = default;

    // A new generator of the same class in the same state: the same future
    // numbers and the same cached normal deviate. Null when memory runs out.
    virtual std::unique_ptr<RndGen> Clone() const = 0;
    // The type code.
    virtual int Type() const = 0;
    // The Knuth types fill their lag table from 100 uniforms of `source`;
    // the other types do nothing and draw nothing.
    virtual void SeedFrom(RndGen& source);
    // Sets the state from a seed and empties the normal cache.
    virtual void Seed(int seed) = 0;
    // The next uniform number: in [0,1), in (0,1) for L'Ecuyer's.
    virtual double Uniform() = 0;

    // The next standard normal deviate by Marsaglia's polar method: each
    // pair is made from uniforms drawn until they fall inside the unit
    // circle; the first is returned, the second kept for the next call.
    double Normal();

protected:
    RndGen() = default;
    RndGen(const RndGen&) = default;
    RndGen& operator=(const RndGen&) = default;

    // Every seeding forgets a cached deviate.
    void EmptyNormalCache() { m_normalCacheEmpty = true; }

private:
    bool m_normalCacheEmpty = true;
    double m_cachedNormal = 0.0;
};

// A new unseeded generator of the type: the Knuth types and the twisters
// seed themselves with their default seed on their first draw (314159,
// 4357 for type 1, 5489 for type 4); L'Ecuyer's starts seeded with
// 0x98761234. Null for any other code or when memory runs out.
std::unique_ptr<RndGen> CreateRndGen(int type);

// The keyword that names a type in command text and the label under which
// dialogs offer it (in code order); null for an unknown code.
const char* RndGenKeyword(int type);
const char* RndGenLabel(int type);

// Recognises a type keyword, in any case and with blanks around it, and
// stores its code; false (type unchanged) for anything else.
bool ParseRndGenType(const vstring& text, int& type);

// A seed from the clock: the low 32 bits of the monotonic clock's tick
// count times 4256657, XOR the calendar time in seconds.
int ClockSeed();

// The process-wide set that parallel work draws from: part i of a divided
// task draws from generator i modulo the count, so that its numbers do not
// depend on which thread runs it. Until the main frame makes the set of
// eight, the set is one unseeded generator of the default type. The set is
// changed only on the user-interface thread outside parallel regions.
constexpr int kPartRndGenCount = 8;

class PartRndGens {
public:
    // The number of generators in the set (1 or 8).
    static int Count();
    // Generator index modulo the count.
    static RndGen& At(int index);
    // Start-up: the set becomes one unseeded generator of the default type,
    // the calling thread's current generator.
    static void Start();
    // Main frame creation: eight generators of the default type, generator
    // 0 the calling thread's current generator, seeded by SeedRndGens from
    // ClockSeed; so each run draws different numbers until RNDSEED is used.
    static void CreateForMainFrame();
};

// Replaces every generator of the set by a new unseeded one of the type and
// makes generator 0 the calling thread's current generator. False (nothing
// changed) for an unknown code.
bool SetRndGenType(int type);
// Seeds generator i of the set with seed + 10 i (32-bit wrap-around).
void SeedRndGens(int seed);

// The calling thread's current generator, through which its draws go. A
// thread that has none takes generator 0 of the set; a thread whose set
// member was replaced since it took it takes the new member of that index.
RndGen& CurrentRndGen();
// The current generator becomes generator index (modulo the count) of the
// set: a worker of a parallel region takes its thread number, a part of a
// divided task its part index, the user-interface thread 0.
void SelectPartRndGen(int index);
// The current generator becomes a private one of the caller's, which must
// outlive its use; null goes back to generator 0 of the set.
void SetCurrentRndGen(RndGen* generator);
