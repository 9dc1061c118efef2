#include "GroupTransfer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "ErrorState.h"
#include "SplineExpansion.h"
#include "krvcommon.h"

namespace {

enum class WriteMode { None, Replace, Update, Fill };

bool PutsAtLast(int code) { return code == 3 || code == 7 || code == 9; }

// The last position of the span or run that starts at `from`.
int RunEnd(const unsigned char* ends, int from, int n)
{
    if (!ends)
        return from;
    int e = from;
    while (e < n - 1 && !ends[e])
        ++e;
    return e;
}

// The regular span length: the distance between the first two span ends
// (a full period), else the length of the first span.
int RegularSpan(const unsigned char* ends, int n)
{
    if (!ends)
        return 1;
    int first = -1;
    for (int i = 0; i < n; ++i) {
        if (!ends[i])
            continue;
        if (first >= 0)
            return i - first;
        first = i;
    }
    return first >= 0 ? first + 1 : std::max(n, 1);
}

bool MapFits(const int* map, int n, int length)
{
    if (!map)
        return n <= length;
    for (int i = 0; i < n; ++i)
        if (map[i] < 0 || map[i] >= length)
            return false;
    return true;
}

struct NumericSide {
    using Value = double;
    double* dest;
    int destLength;
    const double* source;
    const int* sourceMap;
    const unsigned char* sourceEnds;
    const AggregationSpec& spec;

    double Contract(int s, int e) const
    {
        const bool hadMissing = sourceEnds && (sourceEnds[e] & 0x60);
        return GroupStatistic(e - s + 1, source, sourceMap, spec, s, nullptr, hadMissing);
    }
    static bool Missing(double v) { return std::isnan(v); }
    static double MissingValue() { return dNA; }
    static double Divided(double v, int p) { return std::isnan(v) ? v : v / p; }
    bool TargetMissing(int i) const { return std::isnan(dest[i]); }
    void Write(int i, double v) const { dest[i] = v; }
};

struct AlphaSide {
    using Value = StrnRef;
    const StrnVector& dest;
    const StrnVector& source;
    const int* sourceMap;
    const unsigned char* sourceEnds;
    const AggregationSpec& spec;
    int destLength;

    StrnRef Contract(int s, int e) const
    {
        const bool hadMissing = sourceEnds && (sourceEnds[e] & 0x60);
        return AlphaGroupStatistic(e - s + 1, source, sourceMap, spec, s, hadMissing);
    }
    static bool Missing(const StrnRef& v) { return v.IsEmpty(); }
    static StrnRef MissingValue() { return StrnRef(); }
    static StrnRef Divided(const StrnRef& v, int) { return v; }
    bool TargetMissing(int i) const { return dest.Ref(i).IsEmpty(); }
    void Write(int i, const StrnRef& v) const { dest.Ref(i).Assign(v); }
};

template <class Side>
class StepWalk {
public:
    using Value = typename Side::Value;

    StepWalk(const Side& side, const TransferMapping& m, int nt, int ns, int code, bool interpolates)
        : m_side(side), m_m(m), m_nt(nt), m_ns(ns), m_code(code), m_interpolates(interpolates)
    {
        int flags = m.flags;
        // Without a plan every destination span meets a source run, so an
        // update that writes missing values is a replacement.
        if (!m.plan && (flags & 0x2))
            flags = (flags & ~0x2) | 0x1;
        if (flags & kTransferReplaceMask)
            m_mode = WriteMode::Replace;
        else if (flags & 0x6)
            m_mode = WriteMode::Update;
        else if (flags & 0x8)
            m_mode = WriteMode::Fill;
        m_writeMissing = (flags & 0x2) != 0;
        m_skipMask = 0x40 | ((flags & 0x100) ? 0 : 0x80);
        m_span = RegularSpan(m.destGroupEnds, nt);
    }

    int Run()
    {
        int append = m_m.appendPosition;
        const int steps = m_m.plan ? m_m.planLength : std::max(m_nt, m_ns);
        int t = 0, s = 0;
        int prevChosen = -1;
        int prevStart = -1, prevEnd = -1;
        for (int i = 0; i < steps; ++i) {
            const unsigned b = m_m.plan ? m_m.plan[i] : ((t < m_nt ? 1u : 0u) | (s < m_ns ? 2u : 0u));
            unsigned kind = b & 3u;
            if (t >= m_nt)
                kind &= ~1u;
            if (s >= m_ns)
                kind &= ~2u;
            const bool skip = (b & static_cast<unsigned>(m_skipMask)) != 0;
            int runStart = -1, runEnd = -1;
            if (kind == 3) {
                const int e = RunEnd(m_m.sourceRunEnds, s, m_ns);
                const int l = RunEnd(m_m.destGroupEnds, t, m_nt);
                if (skip) {
                    ClearSpan(t, l);
                } else {
                    const int chosen = Obs(PutsAtLast(m_code) ? l : t);
                    Expand(t, l, s, e, chosen, prevChosen, prevStart, prevEnd, i);
                    prevChosen = chosen;
                }
                runStart = s;
                runEnd = e;
                t = l + 1;
                s = e + 1;
            } else if (kind == 1) {
                const int l = RunEnd(m_m.destGroupEnds, t, m_nt);
                ClearSpan(t, l);
                t = l + 1;
            } else if (kind == 2) {
                const int e = RunEnd(m_m.sourceRunEnds, s, m_ns);
                if (!skip && append >= 0) {
                    if (append < m_side.destLength)
                        m_side.Write(append, m_side.Contract(s, e));
                    ++append;
                }
                runStart = s;
                runEnd = e;
                s = e + 1;
            }
            // A neighbour run counts only after a plain step with a source.
            const bool plainSource = m_m.plan ? (b == 2 || b == 3) : runStart >= 0;
            prevStart = plainSource ? runStart : -1;
            prevEnd = runEnd;
        }
        return append;
    }

private:
    int Obs(int position) const { return m_m.destMap ? m_m.destMap[position] : position; }

    void ClearSpan(int t, int l) const
    {
        if (m_mode != WriteMode::Replace)
            return;
        for (int x = t; x <= l; ++x)
            m_side.Write(Obs(x), Side::MissingValue());
    }

    void Put(int obs, const Value& v) const
    {
        if (obs < 0 || obs >= m_side.destLength)
            return;
        switch (m_mode) {
        case WriteMode::Replace:
            m_side.Write(obs, v);
            break;
        case WriteMode::Update:
            if (m_writeMissing || !Side::Missing(v))
                m_side.Write(obs, v);
            break;
        case WriteMode::Fill:
            if (m_side.TargetMissing(obs))
                m_side.Write(obs, v);
            break;
        case WriteMode::None:
            break;
        }
    }

    // Writes the contraction of source run s .. e over destination span
    // t .. l.
    void Expand(int t, int l, int s, int e, int chosen, int prevChosen, int prevStart, int prevEnd, int step) const
    {
        const Value v = m_side.Contract(s, e);
        const int f = Obs(t), g = Obs(l);
        const bool atLast = PutsAtLast(m_code);
        // A short span is taken as the end of a full period when it comes
        // first, and as the start of one when it comes later.
        int point = chosen;
        if (g - f + 1 < m_span) {
            if (prevChosen >= 0 && atLast)
                point = f + m_span - 1;
            else if (prevChosen < 0 && !atLast)
                point = g - m_span + 1;
        }
        if (m_code == 4 || m_code == 5) {
            const Value w = m_code == 5 ? Side::Divided(v, m_span) : v;
            for (int x = t; x <= l; ++x)
                Put(Obs(x), w);
            return;
        }
        if constexpr (std::is_same_v<Value, double>) {
            if (m_interpolates && (m_code == 6 || m_code == 7)) {
                InterpolateLinear(t, l, s, e, v, point, prevStart, prevEnd, step);
                return;
            }
        }
        for (int x = t; x <= l; ++x) {
            const int obs = Obs(x);
            Put(obs, obs == point ? v : Side::MissingValue());
        }
    }

    void InterpolateLinear(int t, int l, int s, int e, double v, int point, int prevStart, int prevEnd,
                           int step) const
    {
        double other = dNA;
        if (m_code == 6) {
            const bool nextPlain =
                !m_m.plan || (step + 1 < m_m.planLength && (m_m.plan[step + 1] == 2 || m_m.plan[step + 1] == 3));
            if (e + 1 < m_ns && nextPlain)
                other = m_side.Contract(e + 1, RunEnd(m_m.sourceRunEnds, e + 1, m_ns));
        } else if (prevStart >= 0 && prevEnd < s) {
            other = m_side.Contract(prevStart, prevEnd);
        }
        const bool complete = !std::isnan(v) && !std::isnan(other);
        if (m_mode == WriteMode::Fill && !complete)
            return;
        for (int x = t; x <= l; ++x) {
            const int obs = Obs(x);
            double w = dNA;
            if (obs == point)
                w = v;
            else if (complete && m_code == 6)
                w = v + (other - v) / m_span * (obs - point);
            else if (complete)
                w = other + (v - other) / m_span * (m_span + obs - point);
            Put(obs, w);
        }
    }

    const Side& m_side;
    const TransferMapping& m_m;
    int m_nt, m_ns, m_code;
    bool m_interpolates;
    WriteMode m_mode = WriteMode::None;
    bool m_writeMissing = false;
    int m_skipMask = 0xC0;
    int m_span = 1;
};

int DestCount(const TransferMapping& m, int length) { return m.destMap ? m.destMapLength : length; }
int SourceCount(const TransferMapping& m, int length) { return m.sourceMap ? m.sourceMapLength : length; }

} // namespace

int TransferGroupsNumeric(double* dest, int destLength, const double* source, int sourceLength,
                          const TransferMapping& mapping, const AggregationSpec& spec, int expansion, bool splineOnly)
{
    const int nt = DestCount(mapping, destLength);
    const int ns = SourceCount(mapping, sourceLength);
    if (!MapFits(mapping.destMap, nt, destLength) || !MapFits(mapping.sourceMap, ns, sourceLength)) {
        SetError(kErrInternal);
        return mapping.appendPosition;
    }
    const bool quadratic = expansion == kExpandQuadraticAverage || expansion == kExpandQuadraticSum;
    if (expansion == kExpandSplineFirst || expansion == kExpandSplineLast || (quadratic && !splineOnly)) {
        ExpansionInput in;
        in.dest = dest;
        in.destCount = nt;
        in.destMap = mapping.destMap;
        in.destGroupMarks = mapping.destGroupEnds;
        in.source = source;
        in.sourceCount = ns;
        in.sourceMap = mapping.sourceMap;
        in.sourceRunMarks = mapping.sourceRunEnds;
        in.method = expansion;
        in.plan = mapping.plan;
        in.planLength = mapping.planLength;
        in.flags = mapping.flags;
        in.ratio = RegularSpan(mapping.destGroupEnds, nt);
        if (quadratic)
            QuadraticExpansion(in);
        else
            CubicSplineExpansion(in);
        return mapping.appendPosition;
    }
    const NumericSide side{dest, destLength, source, mapping.sourceMap, mapping.sourceRunEnds, spec};
    return StepWalk<NumericSide>(side, mapping, nt, ns, expansion, true).Run();
}

int TransferGroupsAlpha(StrnVector& dest, const StrnVector& source, const TransferMapping& mapping,
                        const AggregationSpec& spec, int expansion, bool quadraticAsPoint)
{
    const int nt = DestCount(mapping, dest.Count());
    const int ns = SourceCount(mapping, source.Count());
    if (!MapFits(mapping.destMap, nt, dest.Count()) || !MapFits(mapping.sourceMap, ns, source.Count())) {
        SetError(kErrInternal);
        return mapping.appendPosition;
    }
    if (expansion == kExpandSplineFirst || expansion == kExpandSplineLast)
        return mapping.appendPosition;
    if ((expansion == kExpandQuadraticAverage || expansion == kExpandQuadraticSum) && !quadraticAsPoint)
        return mapping.appendPosition;
    const AlphaSide side{dest, source, mapping.sourceMap, mapping.sourceRunEnds, spec, dest.Count()};
    return StepWalk<AlphaSide>(side, mapping, nt, ns, expansion, false).Run();
}
