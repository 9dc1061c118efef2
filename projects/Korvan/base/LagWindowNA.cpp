#include "LagWindowNA.h"

#include <algorithm>

#include "ObservationFilters.h"
#include "krvcommon.h"

namespace {

// Marks the entries whose window holds a missing row, then compacts unless
// `mark`. `missingRow(r)` tells whether row r (inside 0 .. rows - 1) holds a
// missing value. The window of t is scanned downwards from its top; the
// highest missing row found is kept, so that a later observation whose
// window still covers it is dropped without scanning again.
template <class MissingRow>
int DropByWindow(IntVector& observations, int rows, int firstOffset, int lastOffset, bool mark,
                 MissingRow&& missingRow)
{
    const int lo = std::min(firstOffset, lastOffset), hi = std::max(firstOffset, lastOffset);
    int dropped = 0;
    long knownMissing = -1;   // highest row seen missing (-1: none)
    long cleanFrom = 1, cleanTo = 0; // a run of rows seen clean (empty at start)
    for (int i = 0; i < observations.Length(); ++i) {
        const int t = observations[i];
        if (t == kMissingObservation)
            continue;
        const long top = static_cast<long>(t) + hi, bottom = static_cast<long>(t) + lo;
        bool drop = bottom < 0 || top >= rows || (knownMissing >= bottom && knownMissing <= top);
        long r = top;
        while (!drop && r >= bottom) {
            if (r >= cleanFrom && r <= cleanTo) {
                r = cleanFrom - 1;
                continue;
            }
            if (missingRow(static_cast<int>(r))) {
                knownMissing = std::max(knownMissing, r);
                drop = true;
            }
            --r;
        }
        if (!drop) {
            cleanFrom = bottom;
            cleanTo = top;
        } else {
            observations[i] = kMissingObservation;
            ++dropped;
        }
    }
    if (!mark)
        CompactMissing(observations, nullptr, nullptr);
    return dropped;
}

} // namespace

int DropNAInLagWindow(IntVector& observations, const DblVector& series, int firstOffset, int lastOffset, bool mark)
{
    if (!series.Readable())
        return 0;
    return DropByWindow(observations, series.Length(), firstOffset, lastOffset, mark,
                        [&](int r) { return ISNA(series[r]) != 0; });
}

int DropNAInLagWindowGroup(IntVector& observations, const GroupMatrix& x, int firstOffset, int lastOffset,
                           bool mark)
{
    return DropByWindow(observations, x.Rows(), firstOffset, lastOffset, mark, [&](int r) {
        for (int j = 0; j < x.Cols(); ++j)
            if (x.Column(j) && ISNA(x(r, j)))
                return true;
        return false;
    });
}
