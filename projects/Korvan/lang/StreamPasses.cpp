// Passes over a finished opcode stream: the fusion of common sequences
// into single opcodes and the model markers around a model variable.
//
// Both passes rewrite the stream from word 5 up to the end code and its
// two trailer words, and keep header words 0 (index of the end code) and 1
// (word count) in step.

#include <vector>

#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNequation.h"

namespace {

constexpr int kBodyStart = 5;
constexpr int kTrailerWords = 2;
// "is not a variable in the model"
constexpr int kErrNotModelVariable = 1011;

// Writes `body` (the opcodes from word 5, then the end code and trailer)
// over the stream and sets the header.
void WriteBody(int32_t* words, const std::vector<int32_t>& body)
{
    for (size_t k = 0; k < body.size(); ++k)
        words[kBodyStart + k] = body[k];
    const int total = kBodyStart + static_cast<int>(body.size());
    words[0] = total - 1 - kTrailerWords;
    words[1] = total;
}

} // namespace

bool RPNequation::SameSeries(int a, int b) const
{
    const std::vector<SeriesMember>& group = SeriesGroup();
    const int n = static_cast<int>(group.size());
    if (a < 0 || b < 0 || a >= n || b >= n)
        return false;
    const SeriesMember& x = group[static_cast<size_t>(a)];
    const SeriesMember& y = group[static_cast<size_t>(b)];
    if (x.object || y.object)
        return x.object == y.object;
    return x.values.data == y.values.data && x.text == y.text;
}

void RPNequation::Optimise()
{
    if (ErrorCode() != 0 || m_parent || DataBytes() < 4 * (kBodyStart + 1))
        return;
    int32_t* w = reinterpret_cast<int32_t*>(Data());
    if (w[kBodyStart] == 0)
        return;
    const int end = w[0];
    const int words = DataBytes() / 4;
    if (end < kBodyStart || end + kTrailerWords >= words || w[end] != RPN_END)
        return;

    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(end - kBodyStart + 1 + kTrailerWords));
    auto emit = [&out](std::initializer_list<int32_t> codes) { out.insert(out.end(), codes); };

    int i = kBodyStart;
    while (i < end) {
        const int code = w[i];
        if (code == RPN_SERIES) {
            const int s = w[i + 1];
            const int next = w[i + 2];
            if (next == RPN_SERIES && w[i + 4] == RPN_DIV && w[i + 5] == RPN_LOG) {
                emit({RPN_SERIES_LOGRATIO, s, w[i + 3]});
                i += 6;
                continue;
            }
            if (next == RPN_LOG && w[i + 3] == RPN_SERIES && w[i + 5] == RPN_LOG && w[i + 6] == RPN_SUB) {
                emit({RPN_SERIES_LOGDIFF, s, w[i + 4]});
                i += 7;
                continue;
            }
            if (next == RPN_LOG) {
                emit({RPN_SERIES_LOG, s});
                i += 3;
                continue;
            }
            if (next == RPN_ADD) {
                emit({RPN_SERIES_ADD, s});
                i += 3;
                continue;
            }
            if (next == RPN_MUL && w[i + 3] == RPN_ADD) {
                emit({RPN_SERIES_MULADD, s});
                i += 4;
                continue;
            }
            if (next == RPN_MUL) {
                emit({RPN_SERIES_MUL, s});
                i += 3;
                continue;
            }
            if (next == RPN_DIV) {
                emit({RPN_SERIES_DIV, s});
                i += 3;
                continue;
            }
        } else if (code == RPN_SCALAR || code == RPN_COEF) {
            if (w[i + 2] == RPN_SERIES && w[i + 4] == RPN_MUL && w[i + 5] == RPN_ADD) {
                emit({code == RPN_SCALAR ? RPN_SCALAR_SERIES_MULADD : RPN_COEF_SERIES_MULADD, w[i + 1], w[i + 3]});
                i += 6;
                continue;
            }
        } else if (code == RPN_CONST) {
            if (w[i + 3] == RPN_MUL) {
                emit({RPN_MULCONST, w[i + 1], w[i + 2]});
                i += 4;
                continue;
            }
            if (w[i + 3] == RPN_NEG) {
                // The sign bit lives in the high word.
                emit({RPN_CONST, w[i + 1], static_cast<int32_t>(static_cast<uint32_t>(w[i + 2]) ^ 0x80000000u)});
                i += 4;
                continue;
            }
        } else if (code == RPN_ADDFACTOR_ADD && w[i + 1] == RPN_ADDFACTOR2_ADD) {
            emit({RPN_ADDFACTOR_EITHER_ADD});
            i += 2;
            continue;
        } else if (code == RPN_MUL && w[i + 1] == RPN_ADD) {
            emit({RPN_MULADD});
            i += 2;
            continue;
        }
        const int length = 1 + OpcodeOperandWords(code);
        for (int k = 0; k < length; ++k)
            out.push_back(w[i + k]);
        i += length;
    }
    for (int k = 0; k <= kTrailerWords; ++k)
        out.push_back(w[end + k]);

    const int oldTotal = w[1];
    WriteBody(w, out);
    // The words the stream gave up are cleared.
    for (int k = w[1]; k < oldTotal && k < words; ++k)
        w[k] = 0;
    m_writeIndex = w[1];
    m_cost = -1;
}

void RPNequation::InsertModelMarkers(const nobject* variable, bool quiet)
{
    if (ErrorCode() != 0 || m_parent)
        return;
    const std::vector<SeriesMember>& group = SeriesGroup();
    if (group.empty() && !variable)
        return;

    // The variable's member: the first one that is the variable at lag 0.
    int member = -1;
    for (int k = 0; k < static_cast<int>(group.size()) && member < 0; ++k) {
        const SeriesMember& m = group[static_cast<size_t>(k)];
        if (m.lag != 0)
            continue;
        if (variable ? m.object == variable : SameSeries(k, 0))
            member = k;
    }
    if (member < 0) {
        if (!variable) {
            SetErrorText(kErrNotModelVariable, group[0].object ? group[0].object->NameString() : vstring(), vstring());
            return;
        }
        if (quiet)
            return;
    }
    if (DataBytes() < 4 * (kBodyStart + 1))
        return;

    int32_t* w = reinterpret_cast<int32_t*>(Data());
    const int end = w[0];
    if (end < kBodyStart || w[end] != RPN_END)
        return;

    // Where 25188 goes: after each occurrence of the variable.
    std::vector<int> after;
    if (member >= 0) {
        for (int at = FindSeriesOccurrence(member, kBodyStart); at > 0; at = FindSeriesOccurrence(member, at + 2))
            after.push_back(at + 2);
    }
    bool markEnd = false;
    if (m_chained == this) {
        for (int i = kBodyStart; i >= 0 && i < end; i = NextOpcodeIndex(i)) {
            if (w[i] == RPN_ADDFACTOR_ADD)
                w[i] = RPN_ADDFACTOR_SUB;
            else if (w[i] == RPN_ADDFACTOR_SUB)
                w[i] = RPN_ADDFACTOR_ADD;
        }
    } else {
        markEnd = !quiet;
    }
    if (after.empty() && !markEnd)
        return;

    std::vector<int32_t> body;
    body.reserve(static_cast<size_t>(end - kBodyStart + 1 + kTrailerWords) + after.size() + 1);
    size_t next = 0;
    for (int i = kBodyStart; i < end; ++i) {
        while (next < after.size() && after[next] == i) {
            body.push_back(RPN_ADDFACTOR2_SUB);
            ++next;
        }
        body.push_back(w[i]);
    }
    // An occurrence just before the end code.
    for (; next < after.size(); ++next)
        body.push_back(RPN_ADDFACTOR2_SUB);
    if (markEnd)
        body.push_back(RPN_ADDFACTOR2_ADD);
    for (int k = 0; k <= kTrailerWords; ++k)
        body.push_back(w[end + k]);

    const int needed = 4 * (kBodyStart + static_cast<int>(body.size()));
    if (DataBytes() < needed && !ResizeDataPart(needed))
        return;
    w = reinterpret_cast<int32_t*>(Data());
    WriteBody(w, body);
    m_writeIndex = w[1];
    m_cost = -1;
    if (m_code)
        m_code = w + kBodyStart;
}
