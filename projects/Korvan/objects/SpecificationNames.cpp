#include "SpecificationNames.h"

#include <cstdlib>
#include <vector>

#include "AxisDateParsing.h"
#include "DateFormat.h"
#include "IntToStr.h"
#include "PageSwitch.h"
#include "Workfile.h"

namespace {

constexpr const char* kTrendWord = "@TREND";

// Whether the whole text is an optionally signed integer.
bool ReadInteger(const vstring& text, int& value)
{
    vstring trimmed(text);
    trimmed.itrim();
    const char* p = trimmed.optr();
    if (*p == '+' || *p == '-')
        ++p;
    if (!*p)
        return false;
    for (const char* q = p; *q; ++q)
        if (*q < '0' || *q > '9')
            return false;
    value = std::atoi(trimmed.optr());
    return true;
}

// The arguments of a parenthesised list, split at the commas outside
// parentheses and quotes.
std::vector<vstring> SplitArguments(const vstring& inner)
{
    std::vector<vstring> parts;
    vstring current;
    int depth = 0;
    bool quoted = false;
    for (const char* p = inner.optr(); *p; ++p) {
        if (*p == '"')
            quoted = !quoted;
        else if (!quoted && *p == '(')
            ++depth;
        else if (!quoted && *p == ')')
            --depth;
        if (!quoted && depth == 0 && *p == ',') {
            parts.push_back(current);
            current.clear();
            continue;
        }
        current += *p;
    }
    parts.push_back(current);
    for (vstring& part : parts)
        part.itrim();
    return parts;
}

// The text between the first "(" and the last ")" when the text ends in
// ")", else false.
bool ParenthesisedTail(const vstring& text, int& open, vstring& inner)
{
    const int length = text.len();
    if (length < 2 || text[length - 1] != ')')
        return false;
    open = text.instr('(');
    if (open < 1)
        return false;
    inner = text.mid(open + 1, length - open - 1);
    return true;
}

// The name's lag written after it: "(" lag ")" when not 0.
vstring WithLag(const vstring& name, int lag)
{
    vstring text(name);
    if (lag != 0) {
        text += "(";
        text += IntToStr(lag);
        text += ")";
    }
    return text;
}

// "@TREND(date)" with the base date moved on the page's axis; the text
// unchanged when the page has no axis or the date cannot be read.
vstring ShiftedTrend(const vstring& text, int shift)
{
    workfile* page = CurrentActivePage();
    const basedate* axis = page ? page->BaseDates() : nullptr;
    if (!axis)
        return text;
    const bool dayFirst = CurrentDateTextSettings().dayFirst;
    int obs = 0;
    if (shift != 0) {
        int open = 0;
        vstring inner;
        if (!ParenthesisedTail(text, open, inner))
            return text;
        vstring date(SplitArguments(inner.strip_options())[0]);
        date.StripQuotes();
        obs = ParseObsOnAxis(*axis, date.optr(), true, dayFirst) + shift;
    }
    vstring out(kTrendWord);
    out += "(";
    out += axis->ObsText(obs, 0, false, dayFirst, CurrentDateTextSettings().frequencyLetters);
    out += ")";
    return out;
}

} // namespace

SpecName ParseSpecName(const vstring& text)
{
    SpecName out;
    vstring name(text);
    name.itrim();
    int open = 0;
    vstring inner;
    if (name.len() > 2 && (name[0] == 'D' || name[0] == 'd') && name[1] == '(' &&
        ParenthesisedTail(name, open, inner) && open == 2) {
        const std::vector<vstring> arguments = SplitArguments(inner);
        name = arguments[0];
        if (arguments.size() > 1)
            ReadInteger(arguments[1], out.order);
        if (arguments.size() > 2)
            ReadInteger(arguments[2], out.span);
        if (out.order == 0 && out.span == 0)
            out.order = 1;
    }
    int lag = 0;
    if (ParenthesisedTail(name, open, inner) && ReadInteger(inner, lag)) {
        out.lag = lag;
        name = name.left(open - 1);
        name.itrim();
    }
    out.name = name;
    return out;
}

vstring SpecNameWithLag(const vstring& name, int shift, int differences, int span)
{
    vstring trimmed(name);
    trimmed.itrim();
    if (trimmed.len() >= 6 && vstring(trimmed.optr(), 6).caselessEqual(kTrendWord))
        return ShiftedTrend(trimmed, shift);
    const SpecName parts = ParseSpecName(trimmed);
    const int lag = shift + parts.lag;
    const int order = differences + parts.order;
    const int newSpan = span + parts.span;
    const vstring inner = WithLag(parts.name, lag);
    if (order == 0 && newSpan == 0)
        return inner;
    vstring text("D(");
    text += inner;
    if (order > 1 || newSpan != 0) {
        text += ",";
        text += IntToStr(order);
    }
    if (newSpan != 0) {
        text += ",";
        text += IntToStr(newSpan);
    }
    text += ")";
    return text;
}
