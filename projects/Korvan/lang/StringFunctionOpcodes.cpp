// String opcodes: the string operators (concatenation, comparisons, the NA
// forms), the text functions of the language and the list tests. Strings
// live in the thread's string pool (OpcodeHandlers.h): a result goes into
// the slot of the first string argument, and each further string consumed
// releases its slot. A count or position argument that is NA or below 1
// makes a string result empty.

#include <algorithm>
#include <cmath>

#include "ListTests.h"
#include "NumberText.h"
#include "ObjectNames.h"
#include "OpcodeHandlers.h"
#include "Opcodes.h"
#include "StringObject.h"
#include "TextFormatting.h"
#include "krvcommon.h"

namespace {

// Word counts of the open-ended forms.
constexpr int kAllWords = 999999;
constexpr int kAllReplacements = 999999;

// A count or position: -1 when it is NA or below 1, else its integer part
// (at most INT32_MAX).
int Count(double x)
{
    if (ISNA(x) || x < 1.0)
        return -1;
    return static_cast<int>(std::min(std::trunc(x), 2147483647.0));
}

double Truth(bool b) { return b ? 1.0 : 0.0; }

// The top string := a ring result, swapped in.
void Put(vstring& target, vstring& result) { target.swap(result); }

// ---- operators ----

void Concat(EvalFrame& f, int)
{
    const vstring& right = f.PopText();
    f.TopText().cat(right);
}

template <bool (*Holds)(double order)>
void CompareTexts(EvalFrame& f, int code)
{
    const vstring& b = f.PopText();
    const vstring& a = f.TopText();
    double result;
    if (a.IsEmpty() || b.IsEmpty())
        result = kNaValue;
    else if (code == RPN_EQ_STR || code == RPN_NE_STR)
        result = Truth((a == b) == (code == RPN_EQ_STR));
    else
        result = Truth(Holds(CompareStringsLocale(a, b, 1)));
    f.TextToNumber(result);
}

bool Unused(double) { return false; }
bool After(double order) { return order > 0; }
bool Before(double order) { return order < 0; }
bool NotBefore(double order) { return order >= 0; }
bool NotAfter(double order) { return order <= 0; }

void EqualOrBothEmpty(EvalFrame& f, int code)
{
    const vstring& b = f.PopText();
    const bool equal = f.TopText() == b;
    f.TextToNumber(Truth(code == RPN_EQNA_STR ? equal : !equal));
}

void RecodeText(EvalFrame& f, int)
{
    vstring& no = f.PopText();
    vstring& yes = f.PopTextKept();
    const double condition = f.Top();
    if (ISNA(condition))
        yes.clear();
    else if (condition == 0.0)
        yes.swap(no);
    f.top->text = &yes;
}

// ---- strings to numbers ----

void IsEmpty(EvalFrame& f, int) { f.TextToNumber(Truth(f.TopText().IsEmpty())); }

void Asc(EvalFrame& f, int) { f.TextToNumber(static_cast<signed char>(f.TopText()[0])); }

void Length(EvalFrame& f, int) { f.TextToNumber(f.TopText().len()); }

void WordCount(EvalFrame& f, int) { f.TextToNumber(f.TopText().WCount()); }

double ReadNumber(const vstring& text, const NumberFormatSpec& format)
{
    double value = kNaValue;
    int detail = 0;
    const int status = ParseNumberText(format, text.optr(), text.len(), nullptr, &value, &detail);
    return IsParsedNumber(status) ? value : kNaValue;
}

void Val(EvalFrame& f, int) { f.TextToNumber(ReadNumber(f.TopText(), NumberFormatSpec{})); }

void ValWithFormat(EvalFrame& f, int)
{
    const vstring& formatText = f.PopText();
    NumberFormatSpec format;
    if (!ParseNumberFormatSpec(formatText.optr(), format, 0))
        format = NumberFormatSpec{};
    f.TextToNumber(ReadNumber(f.TopText(), format));
}

void WordFind(EvalFrame& f, int code)
{
    const vstring& word = f.PopText();
    const int at = f.TopText().WFind(word, code == RPN_WFINDNC ? 1 : 0, nullptr);
    f.TextToNumber(at);
}

// @INSTR and @RINSTR: the position of the occurrence (the first, or the
// c-th), 0 when there is none.
void Find(EvalFrame& f, int code)
{
    int occurrence = 1;
    if (code == RPN_INSTR3 || code == RPN_RINSTR3) {
        occurrence = Count(f.Pop());
        if (occurrence < 0) {
            f.PopText();
            f.TextToNumber(0);
            return;
        }
    }
    const vstring& pattern = f.PopText();
    const vstring& text = f.TopText();
    const bool reverse = code == RPN_RINSTR || code == RPN_RINSTR3;
    const unsigned k = static_cast<unsigned>(occurrence);
    f.TextToNumber(reverse ? text.rinstr(pattern, k, 0) : text.instr(pattern, k, 1));
}

void NumberInList(EvalFrame& f, int)
{
    const vstring& list = f.PopText();
    f.Top() = NumInList(f.Top(), list);
}

void TextInList(EvalFrame& f, int)
{
    const vstring& list = f.PopText();
    f.TextToNumber(StrInList(f.TopText(), list));
}

// ---- numbers to strings ----

void Chr(EvalFrame& f, int)
{
    const double x = f.Pop();
    vstring& out = f.PushNewText();
    if (ISNA(x) || x < -128.0 || x > 255.0) {
        out.clear();
        return;
    }
    const char byte = static_cast<char>(static_cast<unsigned char>(static_cast<int>(x) & 0xFF));
    out = vstring(&byte, 1);
}

void Str(EvalFrame& f, int)
{
    const double x = f.Pop();
    vstring& out = f.PushNewText();
    out = FormatNumberTextLong(x, nullptr);
}

void StrWithFormat(EvalFrame& f, int)
{
    vstring& out = f.PopTextKept();
    Put(out, FormatNumberTextLong(f.Top(), out.optr()));
    f.top->text = &out;
}

// ---- strings to strings ----

template <vstring& (vstring::*Transform)() const>
void ConstTransform(EvalFrame& f, int)
{
    vstring& s = f.TopText();
    Put(s, (s.*Transform)());
}

template <vstring& (vstring::*Transform)()>
void InPlace(EvalFrame& f, int)
{
    (f.TopText().*Transform)();
}

void Trim(EvalFrame& f, int)
{
    vstring& s = f.TopText();
    Put(s, s.trim(1));
}

void SortWords(EvalFrame& f, int code)
{
    vstring order;
    if (code == RPN_WSORT2)
        order = f.PopText();
    vstring& s = f.TopText();
    Put(s, vstring_krv(&s).SortWords(order));
}

void ValidName(EvalFrame& f, int) { MakeValidName(f.TopText(), 0, 1, kMaxObjectNameLength); }

// The string functions with a count or position: @LEFT, @RIGHT, @MID and
// the word forms.
void Slice(EvalFrame& f, int code)
{
    int length = 0;
    if (code == RPN_MID3 || code == RPN_WMID3)
        length = Count(f.Pop());
    const int n = Count(f.Pop());
    vstring& s = f.TopText();
    if (n < 0 || ((code == RPN_MID3 || code == RPN_WMID3) && length < 0)) {
        s.clear();
        return;
    }
    switch (code) {
    case RPN_LEFT:
        Put(s, s.left(n));
        break;
    case RPN_RIGHT:
        Put(s, s.right(n));
        break;
    case RPN_MID:
        Put(s, s.mid(n, _psTempBufLen2()));
        break;
    case RPN_MID3:
        Put(s, s.mid(n, length));
        break;
    case RPN_WLEFT:
        Put(s, s.WLeft(n));
        break;
    case RPN_WRIGHT:
        Put(s, s.WRight(n));
        break;
    case RPN_WORD:
        Put(s, s.Word(n));
        break;
    case RPN_WORDQ:
        Put(s, s.WordQ(n));
        break;
    case RPN_WMID:
        Put(s, s.WMid(n, kAllWords));
        break;
    case RPN_WMID3:
        Put(s, s.WMid(n, length));
        break;
    default:
        break;
    }
}

// The word-list operations with a second list, and @DROPCHARS.
void WithList(EvalFrame& f, int code)
{
    const vstring& other = f.PopText();
    vstring& s = f.TopText();
    switch (code) {
    case RPN_WKEEP:
        Put(s, s.WKeep(other));
        break;
    case RPN_WDROP:
        Put(s, s.WDrop(other));
        break;
    case RPN_WUNION:
        Put(s, s.WUnion(other));
        break;
    case RPN_WINTERSECT:
        Put(s, s.WIntersect(other));
        break;
    case RPN_WNOTIN:
        Put(s, s.WNotIn(other));
        break;
    case RPN_DROPCHARS:
        Put(s, s.dropchars(other));
        break;
    default:
        break;
    }
}

void Insert(EvalFrame& f, int)
{
    const int position = Count(f.Pop());
    const vstring& inserted = f.PopText();
    vstring& s = f.TopText();
    if (position < 0)
        s.clear();
    else
        s.insert(inserted, position);
}

void Replace(EvalFrame& f, int code)
{
    int count = kAllReplacements;
    if (code == RPN_REPLACE4)
        count = Count(f.Pop());
    const vstring& replacement = f.PopText();
    const vstring& pattern = f.PopText();
    vstring& s = f.TopText();
    if (count < 0)
        s.clear();
    else
        s.replace_mult(pattern, replacement, count, 0);
}

void WordReplace(EvalFrame& f, int)
{
    const vstring& destination = f.PopText();
    const vstring& source = f.PopText();
    vstring& s = f.TopText();
    Put(s, s.WReplace(source, destination));
}

const OpcodeHandler kHandlers[] = {
    {RPN_CONCAT, Concat},
    {RPN_EQ_STR, CompareTexts<Unused>},
    {RPN_NE_STR, CompareTexts<Unused>},
    {RPN_GT_STR, CompareTexts<After>},
    {RPN_LT_STR, CompareTexts<Before>},
    {RPN_GE_STR, CompareTexts<NotBefore>},
    {RPN_LE_STR, CompareTexts<NotAfter>},
    {RPN_EQNA_STR, EqualOrBothEmpty},
    {RPN_NEQNA_STR, EqualOrBothEmpty},
    {RPN_RECODE_STR, RecodeText},
    {RPN_ISEMPTY, IsEmpty},
    {RPN_ASC, Asc},
    {RPN_CHR, Chr},
    {RPN_LEN, Length},
    {RPN_LENGTH, Length},
    {RPN_VAL, Val},
    {RPN_VAL2, ValWithFormat},
    {RPN_STR, Str},
    {RPN_STR2, StrWithFormat},
    {RPN_LTRIM, ConstTransform<&vstring::ltrim>},
    {RPN_RTRIM, ConstTransform<&vstring::rtrim>},
    {RPN_TRIM, Trim},
    {RPN_UPPER, InPlace<&vstring::upr>},
    {RPN_LOWER, InPlace<&vstring::lwr>},
    {RPN_STRIPQUOTES, InPlace<&vstring::StripQuotesEx>},
    {RPN_STRIPPARENS, InPlace<&vstring::StripParens>},
    {RPN_WCOUNT, WordCount},
    {RPN_WUNIQUE, ConstTransform<&vstring::WUnique>},
    {RPN_WSORT, SortWords},
    {RPN_WSORT2, SortWords},
    {RPN_MAKEVALIDNAME, ValidName},
    {RPN_LEFT, Slice},
    {RPN_RIGHT, Slice},
    {RPN_MID, Slice},
    {RPN_MID3, Slice},
    {RPN_WLEFT, Slice},
    {RPN_WRIGHT, Slice},
    {RPN_WORD, Slice},
    {RPN_WORDQ, Slice},
    {RPN_WMID, Slice},
    {RPN_WMID3, Slice},
    {RPN_WFIND, WordFind},
    {RPN_WFINDNC, WordFind},
    {RPN_WKEEP, WithList},
    {RPN_WDROP, WithList},
    {RPN_WUNION, WithList},
    {RPN_WINTERSECT, WithList},
    {RPN_WNOTIN, WithList},
    {RPN_DROPCHARS, WithList},
    {RPN_INSTR, Find},
    {RPN_INSTR3, Find},
    {RPN_RINSTR, Find},
    {RPN_RINSTR3, Find},
    {RPN_INSERT, Insert},
    {RPN_REPLACE, Replace},
    {RPN_REPLACE4, Replace},
    {RPN_WREPLACE, WordReplace},
    {RPN_INLIST, NumberInList},
    {RPN_STRINLIST, TextInList},
};

} // namespace

std::span<const OpcodeHandler> StringFunctionHandlers() { return kHandlers; }
