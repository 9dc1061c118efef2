// The command-text reader's expression side: tokens, argument counts,
// parenthesised groups and the blank-free rewrite of an expression.
#include <cstring>
#include <string>

#include "AsciiText.h"
#include "CommandText.h"
#include "TextHelpers.h"
#include "command.h"
#include "krvcommon.h"

using namespace commandtext;

namespace {

constexpr int kLongestToken = 200;

// Characters that end a run of name or number characters.
bool EndsRun(char c) { return c == 0 || IsCommandBlank(c) || std::strchr("\"'()*+,-/<=>[]^", c) != nullptr; }

bool StartsExponent(char c) { return c == '+' || c == '-' || ascii::IsDigit(c); }

// Keywords that keep a blank on each side in a rewritten expression.
bool IsSpacedKeyword(const vstring& token)
{
    static const char* const kKeywords[] = {"AND", "NOT", "OR"};
    for (const char* keyword : kKeywords) {
        if (token.caselessEqual(keyword))
            return true;
    }
    return false;
}

} // namespace

void command::eqword(vstring& token)
{
    if (HostErrorCode()) {
        token.clear();
        return;
    }
    const char* t = optr();
    const int n = len();
    m_backup = Cursor();
    const int start = SkipBlanks(m_backup);
    int p = start;
    while (p < n && !EndsRun(t[p]))
        ++p;

    if (p == start) {
        // No run: the end, a comment, a string or one operator character.
        m_offset = p;
        if (p >= n || t[p] == '\'') {
            token.clear();
            return;
        }
        if (t[p] != '"') {
            m_offset = p + 1;
            token = vstring(t + p, 1);
            return;
        }
        int q = p + 1;
        bool closed = false;
        while (q < n) {
            if (t[q] == '"') {
                if (q + 1 < n && t[q + 1] == '"') {
                    q += 2;
                    continue;
                }
                ++q;
                closed = true;
                break;
            }
            ++q;
        }
        m_offset = q;
        if (!closed) {
            HostSetErrorCode(kErrUnmatchedQuotes);
            token.clear();
            return;
        }
        token = vstring(t + p, q - p);
        return;
    }

    std::string run(t + start, static_cast<size_t>(p - start));
    if (run.size() >= 2 && run.ends_with("::") && p < n && t[p] == '"') {
        // A database-qualified name in quotes: the quoted part belongs to
        // the token, quotes included.
        int q = p + 1;
        while (q < n && t[q] != '"')
            ++q;
        if (q < n)
            ++q;
        run.append(t + p, static_cast<size_t>(q - p));
        p = q;
    } else {
        // A lone "@" stays a token so that it does not read as the end.
        if (run.size() > 1 && run.back() == '@')
            run.pop_back();
        const bool number = ascii::IsDigit(run[0]) || (run[0] == '.' && run.size() > 1 && ascii::IsDigit(run[1]));
        if (number) {
            // Exponents carry across signs and blanks: 1.5e-3, 1.5 E -3, 2D+4.
            const int q = SkipBlanks(p);
            const char last = run.back();
            int signAt = -1;
            if (q < n && t[q] == 'E' && (ascii::IsDigit(last) || last == '.')) {
                const int r = SkipBlanks(q + 1);
                if (r < n && StartsExponent(t[r])) {
                    run.push_back('E');
                    signAt = r;
                }
            } else if ((last == 'E' || last == 'e' || last == 'D') && q < n && StartsExponent(t[q])) {
                run.back() = 'E';
                signAt = q;
            }
            if (signAt >= 0) {
                run.push_back(t[signAt]);
                p = signAt + 1;
                while (p < n && !EndsRun(t[p]))
                    run.push_back(t[p++]);
            }
        }
    }
    m_offset = p;
    if (static_cast<int>(run.size()) > kLongestToken) {
        HostSetErrorCode(kErrSyntax);
        token.clear();
        return;
    }
    token = run.c_str();
}

vstring& command::eqword()
{
    vstring& token = NextTempString();
    eqword(token);
    return token;
}

int command::eqCountArgs()
{
    const char* t = optr();
    const int n = len();
    int p = SkipBlanks(Cursor());
    if (p >= n || t[p] != '(')
        return 0;
    int level = 1;
    int count = 0;
    bool counted = false;
    bool inQuotes = false;
    for (++p; p < n; ++p) {
        const char c = t[p];
        if (IsQuoteChar(c)) {
            // An argument made only of a quoted stretch counts at its close.
            if (inQuotes && !counted) {
                ++count;
                counted = true;
            }
            inQuotes = !inQuotes;
            continue;
        }
        if (inQuotes)
            continue;
        if (c == '(') {
            ++level;
        } else if (c == ')') {
            if (--level == 0)
                return count;
        } else if (c == ',' && level == 1) {
            counted = false;
        } else if (!IsCommandBlank(c) && static_cast<unsigned char>(c) <= 127 && !counted) {
            ++count;
            counted = true;
        }
    }
    HostSetErrorCode(inQuotes ? kErrUnmatchedQuotes : kErrUnmatchedParenthesis);
    return count;
}

vstring& command::get_between_parens()
{
    vstring& result = NextTempString();
    result.clear();
    if (HostErrorCode())
        return result;
    const char* t = optr();
    const int n = len();
    const int from = Cursor();
    int p = SkipBlanks(from);
    if (p >= n || t[p] != '(')
        return result;
    m_backup = from;
    std::string group;
    int level = 0;
    bool inQuotes = false;
    while (p < n) {
        const char c = t[p];
        if (IsQuoteChar(c)) {
            inQuotes = !inQuotes;
        } else if (!inQuotes) {
            if (c == ' ' && (std::strncmp(t + p, " OR ", 4) == 0 || std::strncmp(t + p, " AND ", 5) == 0)) {
                const int width = t[p + 1] == 'O' ? 4 : 5;
                group.append(t + p, static_cast<size_t>(width));
                p += width;
                continue;
            }
            if (IsCommandBlank(c)) {
                ++p;
                continue;
            }
            if (c == '(') {
                ++level;
            } else if (c == ')' && --level == 0) {
                group.push_back(c);
                ++p;
                break;
            }
        }
        group.push_back(c);
        ++p;
    }
    m_offset = p;
    if (level != 0)
        HostSetErrorCode(kErrSyntax);
    result = group.c_str();
    return result;
}

void command::eqRemoveWhiteSpace()
{
    if (HostErrorCode())
        return;
    std::string rewritten;
    vstring token;
    for (;;) {
        eqword(token);
        if (token.len() == 0)
            break;
        const char next = optr()[Cursor()];
        const bool spaced = IsSpacedKeyword(token) || (token.caselessEqual("IF") && IsCommandBlank(next));
        if (spaced)
            rewritten.push_back(' ');
        rewritten += token.optr();
        if (spaced)
            rewritten.push_back(' ');
    }
    *this = rewritten.c_str();
}
