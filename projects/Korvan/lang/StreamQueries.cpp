// Questions a compiled formula answers without being evaluated: whether it
// may be forecast, whether it is linear in its coefficients, whether it is
// one coefficient alone, how its value displays, how it reads its own
// target at other lags, and its text with the coefficient values written
// in.

#include <algorithm>
#include <cstring>
#include <vector>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNequation.h"
#include "Scalar.h"
#include "StreamWalk.h"
#include "TextFormatting.h"
#include "ThreadState.h"
#include "Workfile.h"

namespace {

constexpr int kBodyStart = 5;

// "Observation specific lags not allowed in forecasting" and its kin.
constexpr int kErrForecastLag = 1784;
constexpr int kErrForecastIndex = 1785;
constexpr int kErrForecastWindow = 1786;
// "Unable to normalize equation": not a reason to refuse a forecast.
constexpr int kErrNormalise = 426;

// Opcodes whose value displays as a date, and as a date with its time.
constexpr int kDateResults[] = {RPN_DATE,     RPN_ENDDATE,  RPN_DATEVAL,    RPN_DATEVAL2,
                                RPN_MAKEDATE, RPN_DATEFLOOR, RPN_DATEADD,   RPN_MAKEDATE3,
                                RPN_DATEFLOOR3, RPN_MAKEDATE4, RPN_DATEADD4};
constexpr int kDateTimeResults[] = {RPN_NOW, RPN_UTC, RPN_LOCALT, RPN_UTC2, RPN_LOCALT2, RPN_TZ};

template <size_t N>
bool Contains(const int (&codes)[N], int code)
{
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// The words that collect into a pending operator of the rebuilt text.
bool IsJoiningOperator(const vstring& word)
{
    static const char* const kWords[] = {"+", "-", "=", ">", "<", "AND", "OR", "NOT"};
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* w) { return std::strcmp(word.optr(), w) == 0; });
}

// The value a word stands for when it is a number or names a scalar of
// the current page; false otherwise.
bool WordValue(const vstring& word, double& value)
{
    if (word.IsEmpty())
        return false;
    if (word.IsNumberStrict()) {
        value = word.number();
        return true;
    }
    workfile* page = CurrentPage();
    if (!page)
        return false;
    const auto* scalar = dynamic_cast<const Scalar*>(page->FindObject(word.optr(), 0, false));
    if (!scalar)
        return false;
    value = scalar->Value();
    return true;
}

// Whether a member after the first reads member 0's series at a smaller
// (side -1) or larger (side 1) lag than member 0; 1 for either side when
// each observation is propagated at once.
int ReadsTargetAtLag(const RPNequation& e, int side)
{
    if (e.PropagateEachObservation())
        return 1;
    const std::vector<SeriesMember>& group = e.SeriesGroup();
    for (int k = 1; k < static_cast<int>(group.size()); ++k) {
        const int difference = group[static_cast<size_t>(k)].lag - group[0].lag;
        if (e.SameSeries(k, 0) && difference * side > 0)
            return 1;
    }
    return 0;
}

} // namespace

int RPNequation::CheckForecastable() const
{
    if (m_propertyFlags & kPropObservationLag)
        SetError(kErrForecastLag);
    else if (m_propertyFlags & kPropObservationIndex)
        SetError(kErrForecastIndex);
    else if (m_propertyFlags & kPropSkippingWindow)
        SetError(kErrForecastWindow);
    const int code = ErrorCode();
    return code == kErrNormalise ? 0 : code;
}

int RPNequation::IsNonlinearInCoefficients() const
{
    if (ErrorCode() != 0)
        return 1;
    if (ScalarCells().empty())
        return 0;
    const int32_t* w = Stream();
    const int words = StreamCapacity();
    // The coefficient dependence of each stack value (0: independent).
    std::vector<int> stack;
    auto top = [&stack]() -> int& { return stack.back(); };
    for (int i = kBodyStart; w && i >= 0 && i < words && w[i] != RPN_END; i = NextOpcodeIndex(i)) {
        const int code = w[i];
        switch (code) {
        case RPN_SCALAR:
        case RPN_COEF:
            stack.push_back(1);
            continue;
        case RPN_SERIES_ADD:
        case RPN_SERIES_MUL:
        case RPN_SERIES_DIV:
        case RPN_MULCONST:
        case RPN_NEG:
            continue;
        case RPN_SCALAR_SERIES_MULADD:
        case RPN_COEF_SERIES_MULADD:
            if (!stack.empty())
                top() = 1;
            continue;
        default:
            break;
        }
        const StackEffect effect = StackEffectOf(code);
        if (static_cast<int>(stack.size()) < effect.pops)
            return 1;
        if (effect.pops == 0) {
            if (effect.pushes)
                stack.push_back(0);
            continue;
        }
        const int last = stack.back();
        const int before = effect.pops >= 2 ? stack[stack.size() - 2] : 0;
        if (code == RPN_SERIES_MULADD || code == RPN_ADD || code == RPN_SUB) {
            // Sums: the dependence adds up.
            stack.pop_back();
            top() += last;
            continue;
        }
        if (code == RPN_MUL) {
            if (last && before)
                return 1;
            stack.pop_back();
            top() += last;
            continue;
        }
        if (code == RPN_MULADD) {
            // below + before x last
            if (last && before)
                return 1;
            stack.pop_back();
            stack.pop_back();
            if (stack.empty())
                return 1;
            top() += last + before;
            continue;
        }
        if (code == RPN_DIV) {
            if (last)
                return 1;
            stack.pop_back();
            continue;
        }
        // Every other operator or function of a dependent argument.
        for (int k = 0; k < effect.pops; ++k) {
            if (stack.back())
                return 1;
            stack.pop_back();
        }
        if (effect.pushes)
            stack.push_back(0);
    }
    return 0;
}

int RPNequation::IsSingleCoefficient() const
{
    if (ErrorCode() != 0 || ScalarCells().empty())
        return 0;
    const int32_t* w = Stream();
    if (!w || StreamCapacity() <= 7)
        return 0;
    return w[kBodyStart] == RPN_SCALAR && w[7] == RPN_END ? 1 : 0;
}

int RPNequation::ResultDateKind() const
{
    const int32_t* w = Stream();
    const int words = StreamCapacity();
    if (ErrorCode() != 0 || !w || words <= kBodyStart)
        return 0;
    const int end = w[0];
    if (end <= 2 || end >= words || w[end] != RPN_END)
        return 0;
    // The last opcode before the end code, found by walking the stream so
    // that operand words are never taken for opcodes.
    int last = 0;
    for (int i = kBodyStart; i >= 0 && i < end; i = NextOpcodeIndex(i))
        last = w[i];
    if (Contains(kDateResults, last))
        return 1;
    if (Contains(kDateTimeResults, last))
        return 2;
    return 0;
}

vstring& RPNequation::TextWithCoefficients(const char* format) const
{
    vstring& out = NextRingString();
    if (m_coefCount == 0 && !format) {
        out = m_text;
        return out;
    }
    command reader(m_text);
    reader.reset();
    vstring text;
    vstring pending;
    auto writeWord = [&](const char* word) {
        if (!pending.IsEmpty()) {
            text += " ";
            text += pending;
            text += " ";
            pending.clear();
        }
        text += word;
    };
    for (;;) {
        const vstring word(reader.eqword());
        if (word.IsEmpty())
            break;
        if (IsJoiningOperator(word)) {
            pending += word;
            continue;
        }
        if (std::strcmp(word.optr(), "@COEF") == 0) {
            // "(", i, ")"
            const vstring open(reader.eqword());
            const vstring index(reader.eqword());
            const vstring close(reader.eqword());
            const int i = index.ival();
            if (i < 1 || i > m_coefCount || !m_coefficients) {
                writeWord("0");
                continue;
            }
            const double value = m_coefficients[i - 1];
            if (ISNA(value)) {
                writeWord("NA");
                continue;
            }
            // A sign joins a pending "+" or "-"; elsewhere the value keeps
            // its own sign.
            const bool plus = "+" == pending;
            if (value < 0 && (plus || "-" == pending)) {
                pending = plus ? "-" : "+";
                writeWord(vstring(FormatNumberText(-value, "g.15")).optr());
            } else {
                writeWord(vstring(FormatNumberText(value, "g.15")).optr());
            }
            continue;
        }
        double value = 0;
        if (format && !word.isInteger() && WordValue(word, value) && !ISNA(value)) {
            writeWord(vstring(FormatNumberPrintf(value, format)).optr());
            continue;
        }
        writeWord(word.optr());
    }
    if (!pending.IsEmpty()) {
        text += " ";
        text += pending;
    }
    out = text;
    return out;
}

int RPNequation::ReadsTargetBefore() const { return ReadsTargetAtLag(*this, -1); }

int RPNequation::ReadsTargetAfter() const { return ReadsTargetAtLag(*this, 1); }

int RPNequation::MaxTargetLag() const
{
    const std::vector<SeriesMember>& group = SeriesGroup();
    if (ErrorCode() != 0 || group.empty())
        return 0;
    int deepest = 0;
    for (int k = 1; k < static_cast<int>(group.size()); ++k)
        if (SameSeries(k, 0))
            deepest = std::max(deepest, -group[static_cast<size_t>(k)].lag);
    return deepest;
}
