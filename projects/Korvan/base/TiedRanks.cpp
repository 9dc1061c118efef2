#include "TiedRanks.h"

#include <cstdint>

#include "BitVector.h"
#include "ErrorState.h"
#include "RandomGenerators.h"
#include "SortedRuns.h"
#include "krvcommon.h"

namespace {

// The thread's generator as a bit source for the shuffles: 32 bits from
// each uniform draw in [0, 1).
struct ThreadRandomBits {
    using result_type = uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }
    result_type operator()() { return static_cast<result_type>(generator.Uniform() * 4294967296.0); }
    RndGen& generator;
};

double CountOf(int obs, const DblVector* weights, const IntVector* weightMap)
{
    return weights ? (*weights)[weightMap ? (*weightMap)[obs] : obs] : 1.0;
}

} // namespace

void AssignRanks(DblVector& out, const IntVector* outputMap, IntVector& order, const ByteVector& tieFlags, int rule,
                 const DblVector* weights, const IntVector* weightMap)
{
    if (rule < kTieLowest || rule > kTieNone) {
        SetError(kErrInternal);
        return;
    }
    const int n = order.Length();
    auto put = [&](int obs, double rank) { out[outputMap ? (*outputMap)[obs] : obs] = rank; };
    if (rule == kTieRandom) {
        ThreadRandomBits bits{CurrentRndGen()};
        ShuffleSegments(order, tieFlags, bits);
    } else if (rule == kTiePosition) {
        SortSegments(order, tieFlags, false);
    }
    if (rule >= kTieRandom) {
        double rank = 1.0;
        for (int j = 0; j < n; ++j) {
            put(order[j], rank);
            rank += CountOf(order[j], weights, weightMap);
        }
        return;
    }
    double before = 0.0;
    ForEachFlaggedRun(n, tieFlags, [&](int first, int last) {
        double runCount = 0.0;
        for (int j = first; j <= last; ++j)
            runCount += CountOf(order[j], weights, weightMap);
        const double rank = rule == kTieLowest    ? before + 1.0
                            : rule == kTieHighest ? before + runCount
                                                  : before + (runCount + 1.0) / 2.0;
        for (int j = first; j <= last; ++j)
            put(order[j], rank);
        before += runCount;
    });
}

int SortWithTieFlags(const DblVector& values, IntVector& positions, ByteVector& tieFlags, bool descending)
{
    const int n = positions.Length();
    if (tieFlags.Length() < n)
        tieFlags = ByteVector(n);
    IntVector missing(n);
    if ((!missing.HasValues() || !tieFlags.HasValues()) && n > 0)
        return 0;
    // NA positions go behind the others, both groups keeping their order.
    int valid = 0, naCount = 0;
    for (int j = 0; j < n; ++j) {
        const int obs = positions[j];
        if (ISNA(values[obs]))
            missing[naCount++] = obs;
        else
            positions[valid++] = obs;
    }
    for (int j = 0; j < naCount; ++j)
        positions[valid + j] = missing[j];
    IntVector sorted = positions.SubVector(IndexRange{0, valid - 1, 1});
    SortByValues(sorted, values, descending);
    for (int j = 0; j < n; ++j)
        tieFlags[j] = j >= valid - 1 || values[positions[j]] != values[positions[j + 1]] ? 1 : 0;
    return valid;
}

int Ranks(DblVector& out, const IntVector* outputMap, const DblVector& values, IntVector& positions,
          ByteVector& tieFlags, bool descending, int rule, const DblVector* weights, const IntVector* weightMap)
{
    const int n = positions.Length();
    const int valid = SortWithTieFlags(values, positions, tieFlags, descending);
    if (ErrorCode() != 0)
        return 0;
    int runs = 0;
    for (int j = 0; j < valid; ++j)
        runs += tieFlags[j] != 0 ? 1 : 0;
    for (int j = valid; j < n; ++j)
        out[outputMap ? (*outputMap)[positions[j]] : positions[j]] = kNaValue;
    IntVector sorted = positions.SubVector(IndexRange{0, valid - 1, 1});
    const int useRule = runs == valid && !weights ? kTieNone : rule;
    AssignRanks(out, outputMap, sorted, tieFlags.SubVector(IndexRange{0, valid - 1, 1}), useRule, weights, weightMap);
    return runs;
}

void MultiKeyOrder(IntVector& positions, const DblVector* keys, const bool* descending, int keyCount,
                   ByteVector& tieFlags)
{
    const int n = positions.Length();
    if (keyCount <= 0)
        return;
    BitVector breaks(n);
    for (int k = 0; k < keyCount; ++k)
        SortSegmentsByValues(positions, breaks, keys[k], (descending[k] ? kSortDescending : 0) | (k > 0 ? kSortWithinRuns : 0));
    if (tieFlags.Length() < n)
        tieFlags = ByteVector(n);
    if (!tieFlags.HasValues())
        return;
    for (int j = 0; j < n; ++j)
        tieFlags[j] = breaks.Test(j) ? 1 : 0;
}

void CountCodes(IntVector& out, const ByteVector& codes, int base, int mask, int skipMask)
{
    const int slots = out.Length();
    for (int i = 0; i < slots; ++i)
        out[i] = 0;
    for (int j = 0; j < codes.Length(); ++j) {
        const int c = codes[j];
        if (skipMask != 0 && (mask & c & skipMask) != 0)
            continue;
        const int slot = (mask & c) - base;
        if (slot >= 0 && slot < slots)
            out[slot] += 1;
    }
}
