#include "Substitution.h"

#include <string>

#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectNames.h"
#include "ObjectTypes.h"
#include "Scalar.h"
#include "StringObj.h"
#include "SymbolTable.h"
#include "TextFormatting.h"
#include "Workfile.h"
#include "command.h"
#include "krvcommon.h"

namespace {

bool g_compatibility = false;

// Characters of a brace name that are stored; the rest is dropped.
constexpr size_t kMaxBraceName = 500;
// Characters of a program-variable name after its sign.
constexpr int kMaxVariableNameChars = 30;
// Values holding braces are substituted again at most this deep.
constexpr int kMaxBraceDepth = 3;
// Passes over nested braces before the text is given up as endlessly
// nested (a value may bring back the braces it replaced).
constexpr int kMaxBracePasses = 64;

// The typographic opening single quote: the byte of the Windows code page,
// and the character in UTF-8.
constexpr unsigned char kTypographicOpenQuote = 145;
constexpr const char* kTypographicOpenQuoteUtf8 = "\xE2\x80\x98";

bool IsVariableNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool FromProgram() { return TheCommandContext().IsFromProgram() != 0 && SymbolScope::Current() != nullptr; }

vstring Quoted(const vstring& text)
{
    vstring quoted(text);
    quoted.MakeQuoted();
    return quoted;
}

// "NA", or the number by "g.15" without surrounding blanks.
vstring NumberText(double value)
{
    if (ISNA(value))
        return vstring("NA");
    return vstring(FormatNumberText(value, "g.15").trim(0));
}

// The value of a "!" variable as text: its number once it was assigned.
bool AssignedNumber(const SymbolEntry& e, vstring& out)
{
    if (!(e.valueFlags & kSymbolAssigned) || !e.value.target || e.value.target->TypeCode() != kTypeScalar)
        return false;
    out = NumberText(static_cast<const Scalar*>(e.value.target)->Value());
    return true;
}

// "X" and the name without its sign form an object name.
bool IsValidRestOfName(const vstring& name)
{
    vstring rest("X");
    if (name.len() > 1)
        rest += vstring(name.optr() + 1, name.len() - 1);
    return CheckObjectName(rest, 0) == 0;
}

// The value of a name written in braces (upper-cased, trailing blanks
// dropped); false with the error set when it has none.
bool BraceValue(const vstring& name, vstring& value)
{
    value.clear();
    const char sign = name.len() ? name[0] : '\0';
    if ((sign == '!' || sign == '%') && FromProgram()) {
        SymbolEntry* e = FindProgramVariable(name);
        if (!e) {
            if (sign == '%' && IsValidRestOfName(name))
                return true;
            SetErrorText(kErrNotStringOrScalarName, name, vstring());
            return false;
        }
        if (e->kind == kSymbolStringVariable) {
            if (const vstring* text = ProgramStringText(e->value.target))
                value = *text;
            return true;
        }
        if (AssignedNumber(*e, value))
            return true;
        SetErrorText(kErrNotDefined, name, vstring());
        return false;
    }
    workfile* page = CurrentPage();
    nobject* found = page ? page->FindObject(name.optr(), kTypeAll, false) : nullptr;
    if (found && found->TypeCode() == kTypeScalar) {
        value = NumberText(static_cast<Scalar*>(found)->Value());
        return true;
    }
    if (found && found->TypeCode() == kTypeStringObj) {
        value = static_cast<StringObj*>(found)->Text();
        return true;
    }
    if (ErrorCode())
        ClearError();
    SetErrorText(kErrNotStringOrScalarName, name, vstring());
    return false;
}

void ReportBraces(int code, const vstring& text) { SetErrorText(code, vstring(), Quoted(text)); }

bool TooLarge(size_t length)
{
    if (length <= static_cast<size_t>(kMaxSubstitutedLength))
        return false;
    SetError(kErrStringTooLarge);
    return true;
}

void SkipBlanks(const char* t, int n, int& i)
{
    while (i < n && (t[i] == ' ' || t[i] == '\t'))
        ++i;
}

// One pass of brace substitution over `text` into `out`. `nested` tells
// whether a "{" was met inside a name. False with the error set on
// failure.
bool BracePass(const vstring& text, int depth, std::string& out, bool& nested)
{
    const char* t = text.optr();
    const int n = text.len();
    bool inQuotes = false;
    nested = false;
    int i = 0;
    while (i < n) {
        const char c = t[i];
        if (c == '"' && !g_compatibility)
            inQuotes = !inQuotes;
        if (inQuotes || (c != '{' && c != '}')) {
            out += c;
            ++i;
            continue;
        }
        if (c == '}') {
            ReportBraces(kErrUnmatchedBraces, text);
            return false;
        }
        // A name in braces; a "{" inside it opens a deeper level, whose
        // name is substituted first.
        ++i;
        SkipBlanks(t, n, i);
        std::string name;
        int open = 0;
        for (;;) {
            if (i >= n) {
                ReportBraces(kErrUnmatchedBraces, text);
                return false;
            }
            const char d = t[i++];
            if (d == '}')
                break;
            if (d == '{') {
                out += '{';
                out += name;
                name.clear();
                ++open;
                nested = true;
                SkipBlanks(t, n, i);
                continue;
            }
            if (name.size() < kMaxBraceName)
                name += d;
        }
        while (!name.empty() && static_cast<unsigned char>(name.back()) >= 1 &&
               static_cast<unsigned char>(name.back()) <= 32)
            name.pop_back();
        vstring key(name.c_str());
        key.upr();
        vstring value;
        if (!BraceValue(key, value))
            return false;
        if (g_compatibility && value.inchar('{')) {
            if (depth > kMaxBraceDepth) {
                ReportBraces(kErrNestedBraces, text);
                return false;
            }
            SubstituteBraces(value, depth + 1);
            if (ErrorCode())
                return false;
        }
        if (TooLarge(out.size() + static_cast<size_t>(value.len())))
            return false;
        out.append(value.optr(), static_cast<size_t>(value.len()));
        while (open > 0) {
            if (i >= n) {
                ReportBraces(kErrUnmatchedBraces, text);
                return false;
            }
            const char d = t[i++];
            out += d;
            if (d == '{')
                ++open;
            else if (d == '}')
                --open;
        }
    }
    return true;
}

} // namespace

bool SubstitutionCompatibility() { return g_compatibility; }

void SetSubstitutionCompatibility(bool on) { g_compatibility = on; }

void SubstituteBraces(vstring& text, int depth)
{
    for (int pass = 0; text.inchar('{'); ++pass) {
        if (pass == kMaxBracePasses) {
            ReportBraces(kErrNestedBraces, text);
            return;
        }
        std::string out;
        bool nested = false;
        if (!BracePass(text, depth, out, nested))
            return;
        text = out.c_str();
        if (!nested)
            return;
        depth = 0;
    }
}

void SubstituteProgramVariables(vstring& text)
{
    if (!FromProgram() || ErrorCode())
        return;
    if (!text.inchar('%') && !text.inchar('!'))
        return;
    const int n = text.len();
    std::string out;
    bool inQuotes = false;
    int i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '"' && !g_compatibility)
            inQuotes = !inQuotes;
        if (inQuotes || (c != '!' && c != '%')) {
            out += c;
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < n && end - (i + 1) < kMaxVariableNameChars && IsVariableNameChar(text[end]))
            ++end;
        vstring name(text.optr() + i, end - i);
        name.upr();
        SymbolEntry* e = FindProgramVariable(name);
        if (!e && end - (i + 1) > 1) {
            vstring shorter(name.optr(), 2);
            if ((e = FindProgramVariable(shorter)) != nullptr) {
                end = i + 2;
                name = shorter;
            }
        }
        const std::string written(text.optr() + i, static_cast<size_t>(end - i));
        vstring value;
        if (!e) {
            if (!(c == '%' && g_compatibility))
                out += written;
        } else if (e->kind == kSymbolStringVariable) {
            if (const vstring* s = ProgramStringText(e->value.target)) {
                value = g_compatibility ? *s : Quoted(*s);
                out.append(value.optr(), static_cast<size_t>(value.len()));
            } else {
                out += written;
            }
        } else if (AssignedNumber(*e, value)) {
            out.append(value.optr(), static_cast<size_t>(value.len()));
        } else {
            out.append(name.optr(), static_cast<size_t>(name.len()));
        }
        if (TooLarge(out.size()))
            return;
        i = end;
    }
    text = out.c_str();
}

void FixUnaryMinusPower(vstring& text)
{
    const int n = text.len();
    std::string out;
    char previous = '\0';
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '-' && (previous == '(' || previous == '=')) {
            int depth = 0;
            int j = i + 1;
            for (; j < n; ++j) {
                const char d = text[j];
                if (d == '(')
                    ++depth;
                else if (d == ')')
                    --depth;
                else if (depth == 0 && (d == '*' || d == '+' || d == '-' || d == '/' || d == '^'))
                    break;
            }
            if (j < n && text[j] == '^')
                out += '0';
        }
        out += c;
        if (static_cast<unsigned char>(c) > 32)
            previous = c;
    }
    text = out.c_str();
}

int PrepareStatementText(vstring& text, bool substitute)
{
    int held = 0;
    if (substitute) {
        if (text.len() && text[0] == '@')
            text = vstring("=") + text;
        else if (text.len() && static_cast<unsigned char>(text[0]) == kTypographicOpenQuote)
            text[0] = '\'';
        else if (text.cmp(kTypographicOpenQuoteUtf8, 3) == 0)
            text = vstring("'") + text.mid(4, text.len());
        held = text.inchar('{') ? 1 : 0;
        const int minus = text.inchar('-');
        const bool powerAfterMinus = minus && text.instr("^", 1, static_cast<unsigned>(minus)) > 0;
        if (held)
            SubstituteBraces(text, 0);
        if (powerAfterMinus)
            FixUnaryMinusPower(text);
    }
    ProgramErrorLimit& limit = ProgramErrorLimit::Instance();
    if (limit.lastErrorNumber != 0) {
        vstring upper(text);
        upper.upr();
        if (!upper.instr("LASTERR"))
            limit.ClearLastError();
    }
    return held;
}

int HasSubstitutableName(const vstring& text, bool withVariables)
{
    command reader(text);
    bool first = true;
    while (!reader.AtEnd()) {
        const int before = reader.GetOffset();
        vstring word(reader.WordToSeperator());
        if (first && ErrorCode() == 23)
            ClearError();
        first = false;
        if (word.inchar('{'))
            return 1;
        if (withVariables && (word.instr("!", 1, 2) || word.instr("%", 1, 2)))
            return 1;
        if (reader.GetOffset() == before)
            break;
    }
    return 0;
}
