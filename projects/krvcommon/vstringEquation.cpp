// Equation text: the sides, bracketed term and instruments of an
// equation, chained equalities, wrapping for multiplication, and
// evaluation through the host's expression engine.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "AsciiText.h"
#include "CommandText.h"
#include "krvcommon.h"
#include "vstring.h"
#include "vstringBytes.h"

namespace {

constexpr int kErrOverflow = 65;         // "Overflow or Illegal function call"
constexpr int kErrUnmatchedBracket = 701; // "Unmatched [ ]"
constexpr int kErrBracketSyntax = 702;    // "Illegal syntax for [] term"

// Reports an error in an equation, naming the equation upper-cased outside
// quotes and in quotes.
void ReportEquationError(int code, const vstring& equation)
{
    IKRVCommonCallback* host = KrvCommonHost();
    if (!host)
        return;
    vstring shown(equation);
    shown.uprnq();
    vstring after("in \"");
    after.cat(shown);
    after.cat('"');
    host->SetErrorVText(code, vstring(), after);
}

bool IsDigitsOnly(const char* t, int from, int n) { return std::all_of(t + from, t + n, ascii::IsDigit); }

// One comma-separated item of a compound equality: "a=b=0" becomes
// "a=0,b=0". An "=" in the item's first position does not count.
void ExpandEqualityItem(const char* p, int n, std::string& out)
{
    int last = n - 1;
    while (last >= 1 && p[last] != '=')
        --last;
    if (last < 1) {
        out.append(p, static_cast<size_t>(n));
        return;
    }
    const std::string shared(p + last, static_cast<size_t>(n - last));
    int from = 0;
    for (;;) {
        const void* hit = std::memchr(p + from, '=', static_cast<size_t>(last - from));
        const int at = hit ? static_cast<int>(static_cast<const char*>(hit) - p) : -1;
        if (at < 0 || at == from)
            break;
        out.append(p + from, static_cast<size_t>(at - from));
        out += shared;
        out += ',';
        from = at + 1;
    }
    out.append(p + from, static_cast<size_t>(last - from));
    out += shared;
}

} // namespace

double vstring::evaluate(int* refersToData)
{
    if (IKRVCommonCallback* host = KrvCommonHost())
        return host->EvaluateExpression(*this, refersToData);
    if (refersToData)
        *refersToData = 0;
    return dNA;
}

int vstring::evaluateToInt(int* refersToData)
{
    if (refersToData)
        *refersToData = 0;
    if (isNull() || HostErrorCode())
        return 0;
    const char* t = optr();
    const int n = len();
    int i = 0;
    while (i < n && commandtext::IsCommandBlank(t[i]))
        ++i;
    const int signAt = i;
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    if (IsDigitsOnly(t, i, n))
        return mid(signAt + 1, n).lval();

    const double value = evaluate(refersToData);
    if (HostErrorCode() || ISNA(value))
        return 0;
    if (value < static_cast<double>(INT_MIN) || value > static_cast<double>(INT_MAX)) {
        HostSetErrorCode(kErrOverflow);
        return 0;
    }
    return static_cast<int>(std::floor(value));
}

vstring& vstring::surroundForMult()
{
    const int n = len();
    if (n <= 1)
        return *this;
    const char* t = optr();
    int depth = t[0] == '(' ? 1 : 0;
    for (int i = 1; i < n; ++i) {
        const char c = t[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && ((c != 0 && std::strchr("+-<=>", c)) || std::strncmp(t + i, " AND ", 5) == 0 ||
                                  std::strncmp(t + i, " OR ", 4) == 0)) {
            put("(" + *this + ")");
            break;
        }
    }
    return *this;
}

void vstring::SplitEquation(vstring& lhs, vstring& rhs, vstring& bracket, vstring& instruments)
{
    if (HostErrorCode())
        return;
    // The outputs may be this string itself.
    const vstring equation(*this);
    lhs.clear();
    bracket.clear();
    instruments.clear();
    rhs = equation;

    if (const int at = rhs.instr("@ ")) {
        instruments = rhs.mid(at + 2, rhs.len()).trim(1);
        rhs = rhs.left(at - 1);
    }
    if (const int equals = rhs.instrAssign()) {
        lhs = rhs.left(equals - 1).trim(1);
        rhs = rhs.mid(equals + 1, rhs.len()).trim(1);
    }

    const int n = rhs.len();
    if (n == 0 || rhs[n - 1] != ']')
        return;
    int open = -1;
    for (int i = n - 1, depth = 0; i >= 0 && open < 0; --i) {
        if (rhs[i] == ']')
            ++depth;
        else if (rhs[i] == '[' && --depth == 0)
            open = i;
    }
    if (open < 0) {
        ReportEquationError(kErrUnmatchedBracket, equation);
        return;
    }
    bracket = rhs.mid(open + 2, n - open - 2).trim(1);
    int before = open - 1;
    while (before >= 0 && static_cast<unsigned char>(rhs[before]) <= 32)
        --before;
    if ((before >= 0 && rhs[before] != '+') || bracket.isNull()) {
        ReportEquationError(kErrBracketSyntax, equation);
        return;
    }
    if (before < 0)
        rhs.clear();
    else
        rhs = rhs.left(before).trim(1);
}

vstring& vstring::ConvertFromCompoundEquality()
{
    const char* t = optr();
    const int n = len();
    std::string out;
    for (int start = 0;;) {
        const void* hit = std::memchr(t + start, ',', static_cast<size_t>(n - start));
        const int comma = hit ? static_cast<int>(static_cast<const char*>(hit) - t) : n;
        ExpandEqualityItem(t + start, comma - start, out);
        if (comma == n)
            break;
        out += ',';
        start = comma + 1;
    }
    AssignBytes(*this, out.data(), static_cast<int>(out.size()));
    return *this;
}

vstring& vstring::ExpandOptionRangeNames() const { return TempFromBytes(optr(), len()); }
