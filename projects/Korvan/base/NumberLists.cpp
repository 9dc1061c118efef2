#include "NumberLists.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "AsciiText.h"
#include "NamePatterns.h"
#include "NumberText.h"
#include "krvcommon.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
using ascii::IsDigit;

// Room for a growing list before the first doubling.
constexpr int kInitialRoom = 50;
// A repetition may not make a list longer than a vector can be.
constexpr long long kMaxValues = INT_MAX / 8;

// The values read so far: into a fixed vector up to its size, or into a
// growing buffer copied out at the end.
class ValueSink {
public:
    explicit ValueSink(DblVector& target) : m_target(target), m_growing(target.Length() <= 0)
    {
        if (m_growing)
            m_buffer.reserve(kInitialRoom);
    }

    int Count() const { return m_count; }
    bool Full() const { return !m_growing && m_count >= m_target.Length(); }
    // Whether a repetition may add values (growing, or room for more than
    // one value).
    bool MayRepeat() const { return m_growing || m_target.Length() > 1; }
    double At(int i) const { return m_growing ? m_buffer[static_cast<size_t>(i)] : m_target[i]; }

    bool Add(double value)
    {
        if (Full() || m_count >= kMaxValues)
            return false;
        if (m_growing)
            m_buffer.push_back(value);
        else if (m_target.HasValues())
            m_target[m_count] = value;
        ++m_count;
        return true;
    }

    void Finish()
    {
        if (!m_growing)
            return;
        DblVector result(m_count);
        if (result.HasValues())
            std::copy(m_buffer.begin(), m_buffer.end(), result.Data());
        m_target = result;
    }

private:
    DblVector& m_target;
    bool m_growing;
    std::vector<double> m_buffer;
    int m_count = 0;
};

int SkipBlanks(const char* text, int n, int i)
{
    while (i < n && IsBlank(text[i]))
        ++i;
    return i;
}

// Reads one value at offset i; false when the item is not a value.
// `next` receives the offset after the item ("%" and ".." left unread).
bool ReadItem(const char* text, int n, int i, char separator, double& value, int& next)
{
    auto endsItem = [&](int k) {
        return k >= n || IsBlank(text[k]) || (separator && text[k] == separator);
    };
    if (i + 1 < n && (text[i] == 'N' || text[i] == 'n') && (text[i + 1] == 'A' || text[i + 1] == 'a')) {
        int k = i + 2;
        while (!endsItem(k))
            ++k;
        value = kNaValue;
        next = k;
        return true;
    }
    if (text[i] == '.' && (i + 1 >= n || (text[i + 1] != '.' && !IsDigit(text[i + 1])))) {
        value = kDotMissing;
        next = i + 1;
        return true;
    }
    if (text[i] == '#' && (i + 1 >= n || text[i + 1] != '#')) {
        value = kHashMissing;
        next = i + 1;
        return true;
    }
    // The number ends before a separator, a blank, "%" or "..".
    int limit = i;
    while (limit < n && !endsItem(limit) && text[limit] != '%' &&
           !(text[limit] == '.' && limit + 1 < n && text[limit + 1] == '.'))
        ++limit;
    NumberFormatSpec spec;
    spec.kind = 'c';
    int consumed = 0;
    int detail = 0;
    double number = kNaValue;
    const int status = ParseNumberText(spec, text + i, limit - i, &consumed, &number, &detail);
    if (!IsParsedNumber(status) || consumed <= 0)
        return false;
    int k = i + consumed;
    // A repeat mark may follow the number directly.
    if (k < limit && !((text[k] == 'r' || text[k] == 'R') && k + 1 < n && IsDigit(text[k + 1])))
        return false;
    value = number;
    next = k;
    return true;
}

// "r" n or "r" n "(" k ")" at offset i; false when there is none.
bool ReadRepeat(const char* text, int n, int i, long long& times, long long& group, int& next)
{
    if (i + 1 >= n || (text[i] != 'r' && text[i] != 'R') || !IsDigit(text[i + 1]))
        return false;
    int k = i + 1;
    times = 0;
    while (k < n && IsDigit(text[k]))
        times = std::min<long long>(times * 10 + (text[k++] - '0'), kMaxValues + 1);
    group = 1;
    if (k < n && text[k] == '(') {
        int j = k + 1;
        long long size = 0;
        while (j < n && IsDigit(text[j]))
            size = std::min<long long>(size * 10 + (text[j++] - '0'), kMaxValues + 1);
        if (j == k + 1 || j >= n || text[j] != ')')
            return false;
        group = size;
        k = j + 1;
    }
    next = k;
    return true;
}

int TextLength(const char* text, int length) { return length < 0 ? static_cast<int>(std::strlen(text)) : length; }

void FillDot(DblVector& v)
{
    if (v.Length() <= 0)
        v = DblVector(1);
    for (int i = 0; v.HasValues() && i < v.Length(); ++i)
        v[i] = kDotMissing;
}

void FillNA(DblVector& v)
{
    if (v.Length() <= 0)
        v = DblVector(1);
    for (int i = 0; v.HasValues() && i < v.Length(); ++i)
        v[i] = kNaValue;
}

} // namespace

int ParseValues(DblVector& values, const char* text, int length, int* end, char separator)
{
    const int n = text ? TextLength(text, length) : 0;
    ValueSink sink(values);
    int i = SkipBlanks(text, n, 0);
    int stop = i;
    while (i < n && !sink.Full()) {
        double value = 0.0;
        int next = i;
        if (!ReadItem(text, n, i, separator, value, next))
            break;
        sink.Add(value);
        i = SkipBlanks(text, n, next);
        stop = i;
        long long times = 0;
        long long group = 0;
        if (sink.MayRepeat() && ReadRepeat(text, n, i, times, group, next)) {
            // The group's values are written out again until it occurs
            // `times` times in all (or the vector is full).
            const int have = sink.Count();
            if (group >= 1 && group <= have && times >= 1 && have + (times - 1) * group <= kMaxValues) {
                for (long long t = 1; t < times && !sink.Full(); ++t) {
                    for (long long g = 0; g < group; ++g)
                        sink.Add(sink.At(static_cast<int>(have - group + g)));
                }
                i = SkipBlanks(text, n, next);
                stop = i;
            }
        }
        if (separator && i < n) {
            if (text[i] != separator)
                break;
            i = SkipBlanks(text, n, i + 1);
        } else if (i == next && i < n) {
            // Items need a blank between them.
            break;
        }
    }
    sink.Finish();
    if (end) {
        *end = stop;
        return sink.Count();
    }
    return SkipBlanks(text, n, stop) < n ? -1 : sink.Count();
}

int ParseRange(DblVector& low, DblVector& high, const char* text, int length, int* end)
{
    const int n = text ? TextLength(text, length) : 0;
    auto isDots = [&](int k) { return k + 1 < n && text[k] == '.' && text[k + 1] == '.'; };
    auto fail = [&] {
        FillDot(low);
        FillDot(high);
        return -1;
    };
    int i = SkipBlanks(text, n, 0);
    if (isDots(i)) {
        FillDot(low);
    } else {
        int stop = i;
        if (ParseValues(low, text + i, n - i, &stop, 0) <= 0)
            return fail();
        i = SkipBlanks(text, n, i + stop);
    }
    int result = 0;
    if (isDots(i)) {
        result = 1;
        i = SkipBlanks(text, n, i + 2);
        int stop = 0;
        if (i >= n || ParseValues(high, text + i, n - i, &stop, 0) <= 0)
            FillDot(high);
        else
            i = SkipBlanks(text, n, i + stop);
    } else if (low.Length() == 1 && low.HasValues()) {
        if (high.Length() <= 0)
            high = DblVector(1);
        if (high.HasValues())
            high[0] = low[0];
    } else {
        high = DblVector();
    }
    if (end)
        *end = i;
    else if (i < n)
        return fail();
    return result;
}

int ParseValuesInto(double* low, double* high, const char* text, int length, int* end)
{
    DblVector lowView = DblVector::View(low, 1);
    DblVector highView = DblVector::View(high, 1);
    return ParseRange(lowView, highView, text, length, end);
}

int ParseChangeSpec(DblVector& operandLow, DblVector& operandHigh, int* conditionOperator, double* conditionLow,
                    double* conditionHigh, const char* text, int* transformation, int defaultOperator)
{
    FillNA(operandLow);
    FillNA(operandHigh);
    *conditionOperator = 0;
    *conditionLow = *conditionHigh = kNaValue;
    if (!text)
        return 0;
    const int n = static_cast<int>(std::strlen(text));
    int i = 0;
    if (transformation) {
        int wordEnd = 0;
        const int word = TransformationWord(text, n, &wordEnd);
        *transformation = word > 0 ? word : 0;
        if (word > 0)
            i = wordEnd;
    }
    i = SkipBlanks(text, n, i);
    if (i >= n)
        return 0;
    // The operator.
    int op = 0;
    const char c = text[i];
    const char after = i + 1 < n ? text[i + 1] : 0;
    if (std::strchr("=*+-/", c) && after == '_') {
        op = NegatedOperator(c);
        i += 2;
        if (c == '=' && i < n && text[i] == '_')
            ++i;
    } else if (std::strchr("*+-/", c) && after == '=') {
        op = c;
        i += 2;
    } else if (c == '=') {
        op = '=';
        ++i;
    } else {
        op = defaultOperator;
    }
    if (op != 0) {
        i = SkipBlanks(text, n, i);
        if (i < n && (IsDigit(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.')) {
            int stop = 0;
            if (ParseRange(operandLow, operandHigh, text + i, n - i, &stop) < 0)
                return 0;
            i = SkipBlanks(text, n, i + stop);
            if (i < n && text[i] == '%') {
                ++i;
                const bool plus = op == '+' || op == NegatedOperator('+');
                const bool minus = op == '-' || op == NegatedOperator('-');
                auto scale = [&](DblVector& v) {
                    for (int k = 0; v.HasValues() && k < v.Length(); ++k) {
                        if (std::isnan(v[k]))
                            continue;
                        v[k] = plus ? (v[k] + 100.0) / 100.0 : minus ? (100.0 - v[k]) / 100.0 : v[k] / 100.0;
                    }
                };
                scale(operandLow);
                scale(operandHigh);
                if (plus || minus)
                    op = (op == '+' || op == '-') ? '*' : NegatedOperator('*');
            }
        } else if (op == '=') {
            op = '#';
        } else if (op != NegatedOperator('=')) {
            return 0;
        }
    }
    // The condition.
    i = SkipBlanks(text, n, i);
    if (i < n && std::strchr("~#&\\^_*", text[i])) {
        const char k = text[i++];
        int condition = k == '*' ? kConditionAny : k;
        if (k == '_' && i < n && text[i] == '_')
            ++i;
        else if ((k == '^' || k == '~' || k == '&') && i < n && text[i] == '*') {
            condition = NegatedOperator(k);
            ++i;
        }
        *conditionOperator = condition;
        i = SkipBlanks(text, n, i);
        if (i < n) {
            int stop = 0;
            if (ParseValuesInto(conditionLow, conditionHigh, text + i, n - i, &stop) < 0)
                return 0;
            i += stop;
        }
    }
    if (op == 0) {
        if (*conditionOperator == 0)
            return 0;
        op = '#';
    } else if (op != '#' && *conditionOperator == 0) {
        *conditionOperator = '~';
    }
    return SkipBlanks(text, n, i) < n ? 0 : op;
}
