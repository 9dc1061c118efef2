// The string and word functions of expression trees: the member tables,
// argument counting and reading, and the text operations they map to.
#include "StringWords.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "CommandContext.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "FunctionResults.h"
#include "NumberFormatSpec.h"
#include "NumberText.h"
#include "StringObject.h"
#include "TextFileWords.h"
#include "TextFormatting.h"
#include "command.h"
#include "krvcommon.h"

namespace {

// Error codes of the family.
constexpr int kErrIllegalCall = 5;         // "Illegal function call"
constexpr int kErrInvalidArgument = 194;   // "Invalid argument"
constexpr int kErrInvalidString = 2110;    // "Invalid string argument"
constexpr int kErrArgumentCount = 2111;    // "Incorrect number of arguments"

// Codes of the members.
enum Code : int {
    kStr = 1340,
    kChr = 1341,
    kAsc = 1342,
    kLeft = 1372,
    kLen = 1373,
    kMid = 1374,
    kRight = 1375,
    kWLeft = 1376,
    kWMid = 1377,
    kWRight = 1378,
    kWord = 1379,
    kWordQ = 1380,
    kVal = 1385,
    kWCount = 1386,
    kStripParens = 1387,
    kStripQuotes = 1388,
    kAddQuotes = 1389,
    kWKeep = 1390,
    kWDrop = 1391,
    kWReplace = 1392,
    kWIntersect = 1393,
    kWUnion = 1394,
    kWUnique = 1395,
    kWNotIn = 1396,
    kWSort = 1397,
    kWDelim = 1398,
    kWInterleave = 1399,
    kLTrim = 1706,
    kRTrim = 1707,
    kTrim = 1708,
    kUpper = 1709,
    kLower = 1710,
    kWCross = 1754,
    kWLookup = 1758,
    kWDir = 1759,
    kWRead = 1762,
    kStripCommas = 1766,
    kEqualOption = 1767,
    kOption = 1769,
    kWQuery = 1782,
    kRInstr = 1784,
    kAttrNames = 1816,
    kAttrVals = 1817,
    kWfAttrNames = 1818,
    kWfAttrVals = 1819,
};

// The members with a text and further arguments: their argument counts.
struct WordsMember {
    int code;
    int minArgs;
    int maxArgs;
    // The name for a member whose service this build lacks, else null.
    const char* unavailable;
};

// Sorted by code.
constexpr WordsMember kWordsMembers[] = {
    {kLeft, 2, 2, nullptr},
    {kMid, 2, 3, nullptr},
    {kRight, 2, 2, nullptr},
    {kWLeft, 2, 2, nullptr},
    {kWMid, 2, 3, nullptr},
    {kWRight, 2, 2, nullptr},
    {kWord, 2, 2, nullptr},
    {kWordQ, 2, 2, nullptr},
    {kWKeep, 2, 2, nullptr},
    {kWDrop, 2, 2, nullptr},
    {kWReplace, 3, 3, nullptr},
    {kWIntersect, 2, 2, nullptr},
    {kWUnion, 2, 2, nullptr},
    {kWNotIn, 2, 2, nullptr},
    {kWSort, 1, 2, nullptr},
    {kWDelim, 3, 3, nullptr},
    {kWInterleave, 2, 4, nullptr},
    {kWCross, 2, 3, nullptr},
    {kWLookup, 1, 4, "@WLOOKUP"},
    {kWRead, 1, 2, nullptr},
    {kWQuery, 1, 3, "@WQUERY"},
    {kAttrNames, 1, 3, "@ATTRNAMES"},
    {kAttrVals, 1, 3, "@ATTRVALS"},
    {kWfAttrNames, 1, 4, "@WFATTRNAMES"},
    {kWfAttrVals, 1, 4, "@WFATTRVALS"},
};

constexpr int kUnaryCodes[] = {kStripParens, kStripQuotes, kAddQuotes, kWUnique, kLTrim,       kRTrim,
                               kTrim,        kUpper,       kLower,     kWDir,    kStripCommas, kEqualOption};

const WordsMember* WordsMemberOf(int code)
{
    const auto* end = std::end(kWordsMembers);
    const auto* row = std::lower_bound(std::begin(kWordsMembers), end, code,
                                       [](const WordsMember& m, int c) { return m.code < c; });
    return row != end && row->code == code ? row : nullptr;
}

bool IsUnary(int code) { return std::find(std::begin(kUnaryCodes), std::end(kUnaryCodes), code) != std::end(kUnaryCodes); }

// A number read as a count or position: its integer part, NA counting as
// 0, kept within the int range.
int ToCount(double x)
{
    if (ISNA(x))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(x), -2147483648.0, 2147483647.0));
}

int CountArg(ExprNode& node, int i, int fallback)
{
    return ToCount(node.ArgNumber(i, static_cast<double>(fallback), 0));
}

// Service members this build has no service for answer as the tree's
// evaluator does for a family without one.
ObjectRef Unavailable(const char* name)
{
    vstring text(name);
    text += " is not available in this build";
    SetErrorText(kErrTextOnly, text, vstring());
    return ObjectRef{};
}

// ---- a text and further arguments ----

ObjectRef EvalStringWords(ExprNode& node)
{
    const WordsMember* member = WordsMemberOf(node.code);
    if (!member) {
        SetError(kErrIllegalCall);
        return ObjectRef{};
    }
    const int count = node.ChildCount();
    if (count < member->minArgs || count > member->maxArgs) {
        SetError(kErrArgumentCount);
        return ObjectRef{};
    }
    if (member->unavailable)
        return Unavailable(member->unavailable);

    const int maxLength = _psTempBufLen2();
    int n = 0;
    int m = 0;
    int k2 = 1;
    vstring second;
    vstring third;
    switch (node.code) {
    case kLeft:
    case kRight:
    case kWLeft:
    case kWRight:
    case kWord:
    case kWordQ:
        n = CountArg(node, 1, 0);
        break;
    case kMid:
    case kWMid:
        n = CountArg(node, 1, 1);
        m = CountArg(node, 2, maxLength);
        break;
    case kWInterleave:
        second = node.ArgString(1, 1);
        n = CountArg(node, 2, 1);
        k2 = CountArg(node, 3, 1);
        break;
    case kWReplace:
    case kWDelim:
        second = node.ArgString(1, 1);
        third = node.ArgString(2, 1);
        break;
    case kWCross:
        second = node.ArgString(1, 1);
        third = node.ArgString(2, 0);
        break;
    case kWSort:
    case kWRead:
        second = node.ArgString(1, 0);
        break;
    default:
        second = node.ArgString(1, 1);
        break;
    }
    vstring s(node.ArgString(0, 1));
    if (ErrorCode() != 0)
        return ObjectRef{};

    switch (node.code) {
    case kLeft:
        return TextResult(s.trunc(n));
    case kMid:
        return TextResult(s.mid(n, m));
    case kRight:
        return TextResult(s.right(n));
    case kWLeft:
        return TextResult(s.WLeft(n));
    case kWMid:
        return TextResult(s.WMid(n, m));
    case kWRight:
        return TextResult(s.WRight(n));
    case kWord:
        return TextResult(s.Word(n));
    case kWordQ:
        return TextResult(s.WordQ(n));
    case kWKeep:
        return TextResult(s.WKeep(second));
    case kWDrop:
        return TextResult(s.WDrop(second));
    case kWReplace:
        return TextResult(s.WReplace(second, third));
    case kWIntersect:
        return TextResult(s.WIntersect(second));
    case kWUnion:
        return TextResult(s.WUnion(second));
    case kWNotIn:
        return TextResult(s.WNotIn(second));
    case kWSort:
        return TextResult(vstring_krv(&s).SortWords(second));
    case kWDelim:
        return TextResult(s.WDelim(second, third));
    case kWInterleave:
        return TextResult(s.WInterleave(second, n, k2));
    case kWCross:
        return TextResult(s.WCross(second, third));
    case kWRead: {
        vstring words;
        if (!ReadTextWords(words, s, second))
            return ObjectRef{};
        return TextResult(words);
    }
    default:
        SetError(kErrIllegalCall);
        return ObjectRef{};
    }
}

// ---- one text ----

// Trimmed of blanks and control characters, then one leading comma and one
// trailing comma dropped.
vstring StripCommas(vstring s)
{
    s.itrim();
    vstring out(s);
    if (out.len() > 0 && out[0] == ',')
        out = vstring(out.optr() + 1, out.len() - 1);
    if (out.len() > 0 && out[out.len() - 1] == ',')
        out.trunc(out.len() - 1);
    return out;
}

ObjectRef EvalStringUnary(ExprNode& node)
{
    if (node.ChildCount() > 1) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    vstring s(node.ArgString(0, 1));
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kStripParens:
        return TextResult(s.StripParens());
    case kStripQuotes:
        return TextResult(s.StripQuotesEx());
    case kAddQuotes:
        return TextResult(s.AddQuotesEx());
    case kWUnique:
        return TextResult(s.WUnique());
    case kLTrim:
        return TextResult(s.ltrim());
    case kRTrim:
        return TextResult(s.rtrim());
    case kTrim:
        return TextResult(s.itrim());
    case kUpper:
        return TextResult(s.upr());
    case kLower:
        return TextResult(s.lwr());
    case kWDir:
        return TextResult(vstring_krv(&s).ListFiles());
    case kStripCommas:
        return TextResult(StripCommas(s));
    case kEqualOption:
        return TextResult(TheCommandContext().GetOptionValue(s.optr()));
    default:
        SetError(kErrIllegalCall);
        return ObjectRef{};
    }
}

// ---- @LEN, @ASC, @WCOUNT ----

ObjectRef EvalOneArg(ExprNode& node)
{
    if (node.ChildCount() > 1) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    ObjectRef arg = node.EvalArg(0, 1);
    vstring s;
    if (ErrorCode() == 0)
        s = ResultToString(arg);
    ReleaseObjectRef(arg);
    if (ErrorCode() == kErrNotAString) {
        ClearError();
        SetError(kErrInvalidString);
    }
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kLen:
        return NumberResult(s.len());
    case kAsc:
        return NumberResult(static_cast<signed char>(s[0]));
    case kWCount:
        return NumberResult(s.WCount());
    default:
        SetError(kErrIllegalCall);
        return ObjectRef{};
    }
}

// ---- @RINSTR ----

ObjectRef EvalRinstr(ExprNode& node)
{
    if (node.ChildCount() > 4) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    vstring s(node.ArgString(0, 1));
    vstring t(node.ArgString(1, 1));
    const int n = CountArg(node, 2, 1);
    const int start = CountArg(node, 3, 0);
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (start < 0) {
        SetError(kErrInvalidArgument);
        return ObjectRef{};
    }
    // A count below 1 names no occurrence; the search would read it as a
    // huge unsigned count.
    if (n < 1)
        return NumberResult(0);
    return NumberResult(s.rinstr(t, static_cast<unsigned>(n), static_cast<unsigned>(start)));
}

// ---- @STR, @CHR, @OPTION ----

ObjectRef EvalNumberToText(ExprNode& node)
{
    if (node.ChildCount() >= 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    const double x = node.ArgNumber(0, 1.0, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kStr: {
        vstring format("g.10");
        if (node.ChildCount() == 2)
            format = node.ArgString(1, 1);
        if (ErrorCode() != 0)
            return ObjectRef{};
        return TextResult(vstring(FormatNumberText(x, format.optr())));
    }
    case kChr: {
        if (ISNA(x) || !(x > 0.0 && x <= 255.0))
            return TextResult(vstring());
        const char byte = static_cast<char>(static_cast<unsigned char>(static_cast<int>(x)));
        return TextResult(vstring(&byte, 1));
    }
    case kOption: {
        const int n = ToCount(x);
        if (n < 1 || n > kCommandOptionCount)
            return TextResult(vstring());
        vstring value(TheCommandContext().options[n - 1]);
        return TextResult(value.StripQuotesEx());
    }
    default:
        SetError(kErrIllegalCall);
        return ObjectRef{};
    }
}

// ---- @VAL ----

ObjectRef EvalTextToNumber(ExprNode& node)
{
    if (node.ChildCount() >= 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    vstring s(node.ArgString(0, 1));
    NumberFormatSpec format;
    format.kind = 'c';
    format.flags = 0;
    format.decimals = kDecimalsNotGiven;
    if (node.ChildCount() == 2) {
        vstring formatText(node.ArgString(1, 1));
        if (ErrorCode() != 0)
            return ObjectRef{};
        format = NumberFormatSpec{};
        // A text that is no format reads nothing: the cleared kind makes
        // every text NA rather than reading it by a half-parsed record.
        if (!ParseNumberFormatSpec(formatText.optr(), format, 0))
            format.kind = 0;
    }
    if (ErrorCode() != 0)
        return ObjectRef{};
    double value = 0.0;
    int detail = 0;
    ParseNumberText(format, s.optr(), s.len(), nullptr, &value, &detail);
    return NumberResult(value);
}

} // namespace

ObjectRef EvalStringWordsFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kLen:
    case kAsc:
    case kWCount:
        return EvalOneArg(node);
    case kRInstr:
        return EvalRinstr(node);
    case kStr:
    case kChr:
    case kOption:
        return EvalNumberToText(node);
    case kVal:
        return EvalTextToNumber(node);
    default:
        break;
    }
    if (IsUnary(node.code))
        return EvalStringUnary(node);
    return EvalStringWords(node);
}

void InstallStringWords() { InstallFunctionFamily(FunctionFamily::StringWords, &EvalStringWordsFamily); }

int SplitSignedWord(const char* text, const char*& rest, vstring& word, int& positive)
{
    if (!text || !*text)
        return 0;
    command reader(text);
    vstring read(reader.word(0));
    positive = read.len() > 0 && read[0] == '-' ? 0 : 1;
    if (read.len() > 0 && (read[0] == '-' || read[0] == '+'))
        read = vstring(read.optr() + 1, read.len() - 1);
    word = read;
    // The reader stands past the blanks after the word; rest starts at
    // the word's end.
    const char* end = text + reader.GetOffset();
    while (end > text && static_cast<unsigned char>(end[-1]) >= 1 && static_cast<unsigned char>(end[-1]) <= 32)
        --end;
    rest = end;
    return 1;
}
