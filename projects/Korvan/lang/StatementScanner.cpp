#include "StatementScanner.h"

#include <cctype>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "NumberText.h"
#include "ObjectTypes.h"
#include "Substitution.h"
#include "SymbolTable.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

// The rules of the scanner in priority order: a longer match wins, and
// among matches of one length the rule with the lower number. "Start"
// rules count only at the start of a line.
enum ScanRule : int {
    kRuleAtLine = 0,         // start: blanks, "@" and the rest of the line: skipped
    kRuleComment = 1,        // an apostrophe: the rest of the line is skipped
    kRuleLoopEnd = 2,        // end of line after the names or values of a string loop
    kRuleEndOfLine = 4,      // end of line
    kRuleQuote = 6,          // a double quote: a string literal follows
    kRuleStringLoop = 7,     // start: FOR and blanks, followed by "%"
    kRuleLoopNames = 8,      // after such a FOR: "%" names separated by blanks
    kRuleLoopValues = 9,     // after the names: the rest of the line
    kRuleParenthesis = 10,   // "(" or ")": counted, then a character token
    kRuleDisplay = 12,       // start: "="
    kRuleComparison = 13,    // ">=" ">" "<=" "<" "==" "<>" "><"
    kRuleNA = 20,            // NA in any case, not followed by a name character
    kRuleTarget = 21,        // start: a name followed (after blanks) by "="
    kRuleFirstWord = 24,     // start: a name
    kRuleMemberDot = 27,     // member position: "."
    kRuleMember = 28,        // member position: a name, or "@" and a name
    kRuleMemberObject = 30,  // a name followed by "."
    kRuleWord = 34,          // a name, or "@" and a name
    kRuleNumber = 38,        // digits with an optional fraction, or ".5"; optional exponent
    kRuleCharacter = 39,     // one of ( ) * + , - / ^
    kRuleEquals = 40,        // "="
    kRuleBlanks = 41,        // blanks and tabs
    kRuleOther = 42,         // any other character: a lexical error
};

constexpr char kDoubledQuote = 5;

// The forms a name takes.
enum class NameForm { None, Plain, Embedded, Prefixed, At };

bool IsNameStart(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsNameTail(int c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '!' || c == '%';
}

bool IsBlank(int c) { return c == ' ' || c == '\t'; }

vstring UpperWord(const std::string& chars, size_t from, int length)
{
    vstring word(chars.data() + from, length);
    word.upr();
    return word;
}

std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    size_t end = text.size();
    while (first < end && IsBlank(text[first]))
        ++first;
    while (end > first && IsBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The length of the number at `p`: digits with an optional fraction, or a
// fraction alone, then an optional exponent ("e" or "E", a sign, digits);
// a "." must have a digit after it, so "5." is the number 5 and a ".".
int NumberAt(const std::string& s, size_t p)
{
    auto at = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : -1; };
    size_t q = p;
    while (IsDigit(at(q)))
        ++q;
    if (at(q) == '.' && IsDigit(at(q + 1))) {
        q += 2;
        while (IsDigit(at(q)))
            ++q;
    }
    if (q == p)
        return 0;
    if (at(q) == 'e' || at(q) == 'E') {
        size_t e = q + 1;
        if (at(e) == '+' || at(e) == '-')
            ++e;
        if (IsDigit(at(e))) {
            while (IsDigit(at(e)))
                ++e;
            q = e;
        }
    }
    return static_cast<int>(q - p);
}

// The text before an apostrophe that stands outside double quotes.
std::string WithoutComment(const std::string& text)
{
    bool inQuotes = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            inQuotes = !inQuotes;
        else if (text[i] == '\'' && !inQuotes)
            return text.substr(0, i);
    }
    return text;
}

} // namespace

MyScan::MyScan(SymbolScope& scope) : m_scope(scope) { Reset(); }

int MyScan::SetText(const vstring& text, bool substitute)
{
    m_text = text;
    const int held = PrepareStatementText(m_text, substitute);
    Decode();
    return held;
}

void MyScan::Reset()
{
    Decode();
    m_condition = kNormal;
    m_lineStart = true;
    m_parens = 0;
    m_memberObject = nullptr;
    m_value = ScanValue{};
    SetScannerNameFlag(1);
}

void MyScan::Decode()
{
    m_chars.clear();
    bool inQuotes = false;
    for (int i = 0; i < m_text.len(); ++i) {
        const char c = m_text[i];
        if (c == '"' && inQuotes && i + 1 < m_text.len() && m_text[i + 1] == '"') {
            m_chars += kDoubledQuote;
            ++i;
            continue;
        }
        if (c == '"')
            inQuotes = !inQuotes;
        m_chars += c;
    }
    m_chars += '\n';
    m_pos = 0;
}

int MyScan::At(size_t i) const { return i < m_chars.size() ? static_cast<unsigned char>(m_chars[i]) : -1; }

// ---- matching ----

namespace {

// The length of the name at `p` and its form; 0 when none starts there.
int NameAt(const std::string& s, size_t p, NameForm& form)
{
    form = NameForm::None;
    auto at = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : -1; };
    size_t q = p;
    if (IsNameStart(at(q))) {
        ++q;
        bool embedded = false;
        while (IsNameTail(at(q))) {
            embedded = embedded || at(q) == '!' || at(q) == '%';
            ++q;
        }
        form = embedded ? NameForm::Embedded : NameForm::Plain;
    } else if (at(q) == '!' || at(q) == '%') {
        ++q;
        while (IsNameTail(at(q)))
            ++q;
        form = NameForm::Prefixed;
    } else if (at(q) == '@' && IsNameStart(at(q + 1))) {
        q += 2;
        while (IsNameTail(at(q)))
            ++q;
        form = NameForm::At;
    }
    return static_cast<int>(q - p);
}

} // namespace

MyScan::Match MyScan::BestMatch() const
{
    Match best;
    auto offer = [&best](int rule, int length, int head) {
        if (length > best.length) {
            best.rule = rule;
            best.length = length;
            best.head = head;
        }
    };
    const size_t p = m_pos;
    const int c = At(p);
    const size_t lineEnd = m_chars.find('\n', p);
    const int rest = static_cast<int>((lineEnd == std::string::npos ? m_chars.size() : lineEnd) - p);

    if (m_lineStart) {
        size_t q = p;
        while (IsBlank(At(q)))
            ++q;
        if (At(q) == '@')
            offer(kRuleAtLine, rest, rest);
    }
    if (c == '\'')
        offer(kRuleComment, 1, 1);
    if (c == '\n' && (m_condition == kLoopNames || m_condition == kLoopValues))
        offer(kRuleLoopEnd, 1, 1);
    if (c == '\n')
        offer(kRuleEndOfLine, 1, 1);
    if (c == '"')
        offer(kRuleQuote, 1, 1);
    if (m_lineStart && std::toupper(c) == 'F' && std::toupper(At(p + 1)) == 'O' && std::toupper(At(p + 2)) == 'R' &&
        IsBlank(At(p + 3))) {
        size_t q = p + 3;
        while (IsBlank(At(q)))
            ++q;
        if (At(q) == '%')
            offer(kRuleStringLoop, static_cast<int>(q - p) + 1, static_cast<int>(q - p));
    }
    if (m_condition == kLoopNames && c == '%') {
        size_t q = p;
        while (At(q) == '%') {
            ++q;
            while (IsNameTail(At(q)) && At(q) != '%')
                ++q;
            while (IsBlank(At(q)))
                ++q;
        }
        offer(kRuleLoopNames, static_cast<int>(q - p), static_cast<int>(q - p));
    }
    if (m_condition == kLoopValues && rest > 0)
        offer(kRuleLoopValues, rest, rest);
    if (c == '(' || c == ')')
        offer(kRuleParenthesis, 1, 1);
    if (m_lineStart && c == '=')
        offer(kRuleDisplay, 1, 1);
    if (c == '>' || c == '<' || c == '=') {
        const int d = At(p + 1);
        const bool pair = (c == '>' && (d == '=' || d == '<')) || (c == '<' && (d == '=' || d == '>')) ||
                          (c == '=' && d == '=');
        if (pair)
            offer(kRuleComparison, 2, 2);
        else if (c != '=')
            offer(kRuleComparison, 1, 1);
    }
    if (std::toupper(c) == 'N' && std::toupper(At(p + 1)) == 'A' && !IsNameTail(At(p + 2)))
        offer(kRuleNA, At(p + 2) < 0 ? 2 : 3, 2);

    NameForm form = NameForm::None;
    const int name = NameAt(m_chars, p, form);
    if (name > 0) {
        if (m_lineStart && form != NameForm::At) {
            size_t q = p + static_cast<size_t>(name);
            while (IsBlank(At(q)))
                ++q;
            if (At(q) == '=')
                offer(kRuleTarget, static_cast<int>(q - p) + 1, name);
            offer(kRuleFirstWord, name, name);
        }
        if (m_condition == kMemberPosition)
            offer(kRuleMember, name, name);
        if (At(p + static_cast<size_t>(name)) == '.')
            offer(kRuleMemberObject, name + 1, name);
        offer(kRuleWord, name, name);
    }
    if (m_condition == kMemberPosition && c == '.')
        offer(kRuleMemberDot, 1, 1);
    if (const int number = NumberAt(m_chars, p))
        offer(kRuleNumber, number, number);
    if (c == '(' || c == ')' || c == '*' || c == '+' || c == ',' || c == '-' || c == '/' || c == '^')
        offer(kRuleCharacter, 1, 1);
    if (c == '=')
        offer(kRuleEquals, 1, 1);
    if (IsBlank(c)) {
        size_t q = p;
        while (IsBlank(At(q)))
            ++q;
        offer(kRuleBlanks, static_cast<int>(q - p), static_cast<int>(q - p));
    }
    offer(kRuleOther, 1, 1);
    return best;
}

// ---- scanning ----

int MyScan::Scan()
{
    for (;;) {
        m_value = ScanValue{};
        if (m_pos >= m_chars.size())
            return kTokenEnd;
        if (m_condition == kInString)
            return StringBody();
        const Match match = BestMatch();
        int token = kTokenEnd;
        if (Act(match, token))
            return token;
    }
}

bool MyScan::Act(const Match& match, int& token)
{
    const size_t start = m_pos;
    m_pos += static_cast<size_t>(match.head);
    if (match.rule != kRuleBlanks && match.rule != kRuleEndOfLine && match.rule != kRuleLoopEnd)
        m_lineStart = false;
    switch (match.rule) {
    case kRuleAtLine:
    case kRuleComment:
        SkipLine();
        return false;
    case kRuleLoopEnd:
        token = EndOfLine(false);
        return true;
    case kRuleEndOfLine:
        token = EndOfLine(true);
        return true;
    case kRuleQuote:
        m_condition = kInString;
        return false;
    case kRuleStringLoop:
        m_condition = kLoopNames;
        token = IntToken(kTokenForWord, kTokenForWord);
        return true;
    case kRuleLoopNames:
        m_condition = kLoopValues;
        token = StringLiteralSymbol(m_chars.substr(start, static_cast<size_t>(match.head)), true, false);
        return true;
    case kRuleLoopValues:
        m_condition = kNormal;
        token = StringLiteralSymbol(WithoutComment(m_chars.substr(start, static_cast<size_t>(match.head))), true, true);
        return true;
    case kRuleParenthesis:
        m_parens += At(start) == '(' ? 1 : -1;
        token = IntToken(At(start), At(start));
        return true;
    case kRuleDisplay:
        SetScannerNameFlag(0);
        token = IntToken(kTokenDisplay, kTokenDisplay);
        return true;
    case kRuleComparison: {
        const int c = At(start);
        const int d = match.head == 2 ? At(start + 1) : 0;
        int t = c == '>' ? kTokenGreater : kTokenLess;
        if (c == '=')
            t = kTokenEqualEqual;
        else if (d == '=')
            t = c == '>' ? kTokenGreaterEqual : kTokenLessEqual;
        else if (d != 0)
            t = kTokenNotEqual;
        token = IntToken(t, t);
        return true;
    }
    case kRuleNA:
        m_value.kind = ScanValue::kDouble;
        m_value.value = kNaValue;
        token = kTokenNumber;
        return true;
    case kRuleTarget:
        token = AssignmentTarget(UpperWord(m_chars, start, match.head));
        return true;
    case kRuleFirstWord:
        token = FirstWord(UpperWord(m_chars, start, match.head));
        if (token == kTokenError)
            SkipLine();
        return true;
    case kRuleMemberDot:
    case kRuleCharacter:
        token = IntToken(At(start), At(start));
        return true;
    case kRuleMember:
        token = MemberLookup(UpperWord(m_chars, start, match.head));
        m_condition = kNormal;
        return true;
    case kRuleMemberObject:
        token = WordLookup(UpperWord(m_chars, start, match.head), true);
        m_memberObject = !ErrorCode() && m_value.kind == ScanValue::kSymbol ? m_value.symbol : nullptr;
        m_condition = kMemberPosition;
        return true;
    case kRuleWord:
        token = WordLookup(UpperWord(m_chars, start, match.head), true);
        return true;
    case kRuleNumber:
        m_value.kind = ScanValue::kDouble;
        ReadDecimal(m_chars.data() + start, match.head, &m_value.value);
        token = kTokenNumber;
        return true;
    case kRuleEquals:
        SetScannerNameFlag(0);
        token = IntToken('=', '=');
        return true;
    case kRuleBlanks:
        return false;
    default:
        Error("Illegal character");
        token = ErrorToken();
        return true;
    }
}

int MyScan::StringBody()
{
    size_t q = m_pos;
    while (At(q) != '"' && At(q) != '\n' && At(q) >= 0)
        ++q;
    const std::string text = m_chars.substr(m_pos, q - m_pos);
    m_pos = q;
    m_lineStart = false;
    const int token = StringLiteralSymbol(text, false, false);
    const ScanValue value = m_value;
    if (At(m_pos) == '"')
        ++m_pos;
    else if (!ErrorCode())
        SetError(kErrUnmatchedQuotes);
    m_condition = kNormal;
    m_value = value;
    return token;
}

int MyScan::EndOfLine(bool checkParentheses)
{
    if (checkParentheses && m_parens != 0 && !ErrorCode())
        SetError(kErrUnmatchedParenthesis);
    m_parens = 0;
    m_condition = kNormal;
    m_lineStart = true;
    m_memberObject = nullptr;
    SetScannerNameFlag(1);
    return IntToken(kTokenEndOfLine, kTokenEndOfLine);
}

int MyScan::IntToken(int token, int number)
{
    m_value.kind = ScanValue::kInt;
    m_value.number = number;
    return token;
}

int MyScan::SymbolToken(int token, SymbolEntry* symbol)
{
    m_value.kind = ScanValue::kSymbol;
    m_value.symbol = symbol;
    return token;
}

int MyScan::ErrorToken() { return IntToken(kTokenError, ErrorCode()); }

// ---- words ----

int MyScan::WordLookup(const vstring& word, bool withKeywords)
{
    int kind = 0;
    if (withKeywords) {
        int code = 0;
        const int token = FindKeyword(FunctionKeywords, word, &code);
        if (token)
            return IntToken(token, code);
        kind = FindKeyword(EquationStatKeywords, word, &code);
    }
    SymbolEntry* e = m_scope.FindOrAddSymbol(word, kind);
    if (ErrorCode())
        return ErrorToken();
    if (kind == kTokenScalarMember || kind == kTokenMatrixMember || kind == kTokenIndexedMember)
        return SymbolToken(kind, e);
    return SymbolToken(kTokenName, e);
}

// True when "=" (and not "==") comes next after blanks, once a
// parenthesised group there is passed over. The group is searched for at
// most 255 characters that are not blanks and is given up at an "@".
bool MyScan::EqualsFollows(size_t from) const
{
    constexpr int kLookLimit = 255;
    size_t q = from;
    while (IsBlank(At(q)))
        ++q;
    if (At(q) == '(') {
        int depth = 0;
        int seen = 0;
        for (;; ++q) {
            const int c = At(q);
            if (c < 0 || c == '\n' || c == '@' || seen > kLookLimit)
                return false;
            if (!IsBlank(c))
                ++seen;
            if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                break;
        }
        ++q;
        while (IsBlank(At(q)))
            ++q;
    }
    return At(q) == '=' && At(q + 1) != '=';
}

int MyScan::FirstWord(const vstring& word)
{
    int code = 0;
    const int token = FindKeyword(ProgramStatementKeywords, word, &code);
    if (token == 0 || EqualsFollows(m_pos))
        return WordLookup(word, true);
    return IntToken(token, code);
}

int MyScan::AssignmentTarget(const vstring& word)
{
    SymbolEntry* e = m_scope.FindOrAddSymbol(word, 0);
    if (ErrorCode())
        return ErrorToken();
    const bool undefined = e->kind == kSymbolUndefined ||
                           (e->kind == kSymbolSubstituted && e->resolvedKind == kSymbolUndefined);
    if (!undefined)
        return SymbolToken(kTokenName, e);
    if (const int pending = ErrorCode())
        SetErrorText(pending, word, vstring());
    return IntToken(kTokenError, kErrNotDefinedOrIllegal);
}

int MyScan::MemberLookup(const vstring& word)
{
    SymbolEntry* object = m_memberObject;
    m_memberObject = nullptr;
    workfile* page = CurrentPage();
    if (!page) {
        SetError(kErrNoWorkfile);
        return ErrorToken();
    }
    int memberClass = 0;
    if (object) {
        vstring name(object->name);
        if (HasSubstitutableName(name, true)) {
            SubstituteBraces(name, 0);
            SubstituteProgramVariables(name);
            name.uprnq();
        }
        nobject* found = ErrorCode() ? nullptr : page->FindObject(name.optr(), kTypeAll, false);
        if (found) {
            int code = 0;
            memberClass = found->LookupMember(word, code);
        }
    }
    if (!memberClass || ErrorCode())
        memberClass = FindKeyword(EquationStatKeywords, word);
    if (!memberClass)
        memberClass = kTokenName;
    SymbolEntry* e = m_scope.FindOrAddSymbol(word, memberClass);
    if (ErrorCode())
        return ErrorToken();
    if (memberClass == kTokenScalarMember || memberClass == kTokenMatrixMember || memberClass == kTokenIndexedMember)
        return SymbolToken(memberClass, e);
    return SymbolToken(kTokenName, e);
}

int MyScan::StringLiteralSymbol(const std::string& text, bool trim, bool doubleQuotes)
{
    const std::string body = trim ? Trimmed(text) : text;
    std::string name(kStringLiteralPrefix);
    for (const char c : body) {
        if (c == kDoubledQuote)
            name += doubleQuotes ? "\"\"" : "\"";
        else
            name += c;
    }
    name += '*';
    SymbolEntry* e = m_scope.FindOrAddSymbol(vstring(name.data(), static_cast<long>(name.size())), kSymbolStringLiteral);
    if (ErrorCode())
        return ErrorToken();
    return SymbolToken(e->kind, e);
}

// ---- errors ----

void MyScan::Error(const char*)
{
    m_parens = 0;
    if (!ErrorCode())
        SetError(kErrSyntax);
    SkipLine();
}

void MyScan::SkipLine()
{
    const size_t end = m_chars.find('\n', m_pos);
    m_pos = end == std::string::npos ? m_chars.size() : end;
}
