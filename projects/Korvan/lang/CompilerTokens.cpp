// The tokenizer of the expression compiler: operator characters, numbers,
// the fixed words of the language, "@" words (functions by the name table,
// dates, trends, seasons, own coefficients) and the other words (names of
// "->" definitions, quoted strings, object members and page objects).
//
// The text reaches the compiler upper-cased outside quotes, so words are
// compared exactly.

#include <charconv>
#include <cstring>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNCompiler.h"
#include "Workfile.h"

using namespace compilererr;

namespace {

bool IsBlank(char c) { return c != 0 && static_cast<unsigned char>(c) <= ' '; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One of the fixed words, with the code and class it reads as.
struct FixedWord {
    const char* word;
    int code;
    int precedence;
};

constexpr FixedWord kFixedWords[] = {
    {"OR", RPN_OR, 1},    {"NA", RPN_NA, 6},    {"AND", RPN_AND, 1},   {"NOT", RPN_NOT, 5},
    {"RND", RPN_RND, 6},  {"DLOG", RPN_DLOG, 6}, {"NRND", RPN_NRND, 6}, {"D", RPN_D, 6},
};

// The special words among the "@" words that are no function of the name
// table; each is resolved further.
struct SpecialWord {
    const char* word;
    int code;
};

constexpr SpecialWord kTrendWords[] = {
    {"OBSNUM", RPN_OBSNUM}, {"TREND", RPN_TREND}, {"TRENDBR", RPN_TRENDBR},
    {"TRENDC", RPN_TRENDC}, {"CELLID", RPN_CELLID}, {"OBSID", RPN_OBSID},
};

// The text of a quoted word without its quotes, a doubled quote inside
// standing for one.
vstring Unquoted(const vstring& word)
{
    vstring out;
    const char* t = word.optr();
    const int n = word.len();
    for (int i = 1; i < n - 1; ++i) {
        out.cat(t[i]);
        if (t[i] == '"' && t[i + 1] == '"')
            ++i;
    }
    return out;
}

} // namespace

int RPNCompiler::MatchTable(const vstring& word, int first, int last)
{
    for (int code = first; code <= last; ++code) {
        const char* name = OpcodeTableName(code);
        if (name[0] != word[0])
            continue;
        if (std::strcmp(name, word.optr()) == 0)
            return code;
    }
    return 0;
}

void RPNCompiler::NextToken()
{
    m_hadAt = false;
    m_word.clear();
    m_operand = 0;
    m_secondOperand = 0;
    if (ReadOperatorCharacter())
        return;
    vstring word(m_reader->eqword());
    if (ErrorCode() != 0)
        return;
    if (word[0] == '@') {
        m_hadAt = true;
        word = vstring(word.mid(2, word.len()));
    }
    if (word.IsEmpty()) {
        m_token = RPN_END;
        m_class = 1;
        return;
    }
    m_class = 6;
    m_word = word;
    if (ReadNumber(word) || ReadFixedWord(word, m_hadAt))
        return;
    if (m_hadAt)
        ReadAtWord(word);
    else
        ReadOtherWord(word);
}

bool RPNCompiler::ReadOperatorCharacter()
{
    const char* t = m_reader->optr();
    const int n = m_reader->len();
    int p = m_reader->GetOffset();
    while (p < n && IsBlank(t[p]))
        ++p;
    if (p >= n) {
        m_reader->SetOffset(p);
        m_token = RPN_END;
        m_class = 1;
        return true;
    }
    int code = 0;
    int precedence = 1;
    switch (t[p]) {
    case '(':
        code = RPN_LPAREN;
        break;
    case ')':
        code = RPN_RPAREN;
        break;
    case ',':
        code = RPN_COMMA;
        break;
    case '*':
        code = RPN_MUL;
        precedence = 4;
        break;
    case '/':
        code = RPN_DIV;
        precedence = 4;
        break;
    case '+':
        code = m_expectOperand ? RPN_PLUS : RPN_ADD;
        precedence = 3;
        break;
    case '-':
        code = m_expectOperand ? RPN_NEG : RPN_SUB;
        precedence = m_expectOperand ? 5 : 3;
        break;
    case '^':
        code = RPN_POWER;
        precedence = 6;
        break;
    case '[':
        code = RPN_OBSVECTOR;
        precedence = 6;
        break;
    case '<':
    case '>':
    case '=': {
        precedence = 2;
        const char first = t[p];
        int q = p + 1;
        while (q < n && IsBlank(t[q]))
            ++q;
        const char second = q < n ? t[q] : 0;
        const char pair[3] = {first, second, 0};
        if (!std::strcmp(pair, ">=") || !std::strcmp(pair, "=>"))
            code = RPN_GE;
        else if (!std::strcmp(pair, "<=") || !std::strcmp(pair, "=<"))
            code = RPN_LE;
        else if (!std::strcmp(pair, "<>") || !std::strcmp(pair, "><"))
            code = RPN_NE;
        if (code)
            p = q;
        else
            code = first == '=' ? RPN_EQ : first == '>' ? RPN_GT : RPN_LT;
        break;
    }
    default:
        return false;
    }
    m_reader->SetOffset(p + 1);
    m_token = code;
    m_class = precedence;
    return true;
}

bool RPNCompiler::ReadNumber(const vstring& word)
{
    const char* t = word.optr();
    const int n = word.len();
    if (static_cast<unsigned char>(t[0]) > '9')
        return false;
    int i = 0;
    int digits = 0;
    int points = 0;
    for (; i < n && (IsDigit(t[i]) || t[i] == '.'); ++i) {
        if (t[i] == '.')
            ++points;
        else
            ++digits;
    }
    if (digits == 0 || points > 1)
        return false;
    std::string text(t, static_cast<size_t>(i));
    if (i < n) {
        if (!std::strchr("EeDd", t[i]))
            return false;
        text += 'E';
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            text += t[i++];
        const int start = i;
        for (; i < n && IsDigit(t[i]); ++i)
            text += t[i];
        if (i == start || i < n)
            return false;
    }
    double value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size())
        value = kNaValue;
    m_token = RPN_CONST;
    m_constant = value;
    return true;
}

bool RPNCompiler::ReadFixedWord(const vstring& word, bool hadAt)
{
    if (!hadAt) {
        for (const FixedWord& fixed : kFixedWords) {
            if (word == fixed.word) {
                m_token = fixed.code;
                m_class = fixed.precedence;
                return true;
            }
        }
    }
    const int code = MatchTable(word, RPN_LOG, RPN_COS);
    if (!code)
        return false;
    m_token = code;
    ResolveArity();
    return true;
}

void RPNCompiler::ReadAtWord(const vstring& word)
{
    if (word == "COEF") {
        m_token = RPN_COEF;
        ResolveCoef();
        return;
    }
    if (const int code = MatchTable(word, RPN_SQRT, RPN_WEXPAND)) {
        m_token = code;
        ResolveArity();
        return;
    }
    if (const int code = MatchTable(word, RPN_RNORM, RPN_DAYCOUNT0)) {
        m_token = code == RPN_RNORM ? RPN_NRND : code;
        return;
    }
    if (const int code = MatchTable(word, RPN_YEAR, RPN_HOURF)) {
        m_token = code;
        ResolveDatePart(code);
        return;
    }
    for (const SpecialWord& special : kTrendWords) {
        if (word == special.word) {
            m_token = special.code;
            ResolveTrend(special.code);
            return;
        }
    }
    if (word == "CROSSID") {
        m_token = RPN_CROSSID;
        return;
    }
    if (word == "SEAS") {
        m_token = RPN_SEAS;
        ResolveSeas();
        return;
    }
    CurrentObjectMember(word);
}

void RPNCompiler::ReadOtherWord(const vstring& word)
{
    const int definition = DefinitionIndex(word);
    if (definition >= 0) {
        AddSubexpressionReference(definition);
        return;
    }
    if (word[0] == '"') {
        m_token = RPN_STRCONST;
        m_operand = m_target.AddStringConstant(Unquoted(word));
        return;
    }
    const int point = word.instr('.');
    const int database = word.instr("::");
    if (point > 1 && (database == 0 || point > database)) {
        ObjectMember(word);
        return;
    }
    if (RequireCurrentPage(true, true) != 0)
        return;
    ResolveObjectName(word, CurrentPage()->FindObject(word.optr(), 0, false));
}
