#include "StatementScanner.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "ProgramScopeFixture.h"
#include "krvcommon.h"

namespace {

// The text of a string literal's entry without "SLITERAL*" and "*".
std::string LiteralText(const SymbolEntry* e)
{
    const std::string name(e->name.optr());
    return name.substr(9, name.size() - 10);
}

std::string TokenText(int token, const ScanValue& v)
{
    char number[64];
    switch (token) {
    case kTokenNumber:
        if (ISNA(v.value))
            return "num(NA)";
        std::snprintf(number, sizeof number, "num(%g)", v.value);
        return number;
    case kTokenDeclarationWord:
        return "type(" + std::to_string(v.number) + ")";
    case kTokenString:
        return "str(" + LiteralText(v.symbol) + ")";
    case kTokenName:
        return "name(" + std::string(v.symbol->name.optr()) + ")";
    case kTokenScalarMember:
    case kTokenMatrixMember:
    case kTokenIndexedMember:
        return "mem" + std::to_string(token) + "(" + v.symbol->name.optr() + ")";
    case kTokenEndOfLine:
        return "EOL";
    case kTokenDisplay:
        return "display";
    case kTokenGreaterEqual:
        return ">=";
    case kTokenLessEqual:
        return "<=";
    case kTokenEqualEqual:
        return "==";
    case kTokenNotEqual:
        return "<>";
    case kTokenGreater:
        return ">";
    case kTokenLess:
        return "<";
    case kTokenProcedureStatement:
        return "proc(" + std::to_string(v.number) + ")";
    case kTokenError:
        return "error(" + std::to_string(v.number) + ")";
    case kTokenBlockEndWord:
        return "block(" + std::to_string(v.number) + ")";
    case kTokenFunctionCall:
        return "fn(" + std::to_string(v.number) + ")";
    case kTokenBareValue:
        return "val(" + std::to_string(v.number) + ")";
    default:
        break;
    }
    if (token < 256)
        return std::string(1, static_cast<char>(token));
    return "#" + std::to_string(token);
}

class StatementScannerTest : public ProgramScopeFixture {
protected:
    StatementScannerTest()
    {
        AddScalar("X", 1.0);
        AddScalar("Y", 2.0);
    }

    // The tokens of a line up to the end of input, separated by blanks.
    std::string Tokens(const char* line, bool substitute = true)
    {
        MyScan scanner(scope);
        scanner.SetText(line, substitute);
        scanner.Reset();
        std::string out;
        for (int i = 0; i < 100; ++i) {
            const int token = scanner.Scan();
            if (token == kTokenEnd)
                break;
            if (!out.empty())
                out += ' ';
            out += TokenText(token, scanner.Value());
        }
        return out;
    }
};

TEST_F(StatementScannerTest, TokenStreams)
{
    const struct {
        const char* line;
        const char* tokens;
    } cases[] = {
        {"x = 1 + 2*y(-1)", "name(X) = num(1) + num(2) * name(Y) ( - num(1) ) EOL"},
        {"  !i=.5e1", "name(!I) = num(5) EOL"},
        {"matrix(3,3) m", "type(1406) ( num(3) , num(3) ) name(M) EOL"},
        {"scalar s = 1", "type(1414) name(S) = num(1) EOL"},
        {"if !a >= 1 and not !b <> 2 then", "#283 name(!A) >= num(1) #276 #277 name(!B) <> num(2) #286 EOL"},
        {"while !a >< 1 or !a == 2", "#289 name(!A) <> num(1) #275 name(!A) == num(2) EOL"},
        {"for !i = 1 to 10 step 2", "#282 name(!I) = num(1) #287 num(10) #284 num(2) EOL"},
        {"for %a %b 1 2 \"x y\" ' note", "#282 str(%a %b) str(1 2 \"x y\") EOL"},
        {"for %a \"a\"\"b\" c", "#282 str(%a) str(\"a\"\"b\" c) EOL"},
        {"for %a 'values are comments", "#282 str(%a) str() EOL"},
        {"next", "block(1206) EOL"},
        {"call sub1(1, \"a\")", "#281 name(SUB1) ( num(1) , str(a) ) EOL"},
        {"rnd(m)", "proc(640) ( name(M) ) EOL"},
        {"=na + Na + nan", "display num(NA) + num(NA) + name(NAN) EOL"},
        {"@pi * log(2)", "display val(837) * fn(796) ( num(2) ) EOL"},
        {"@pi", "EOL"}, // without the text setup a line starting with "@" is skipped
        {"=@aic + @coefs(2)", "display mem263(@AIC) + mem264(@COEFS) ( num(2) ) EOL"},
        {"%s = \"it's \"\"quoted\"\"\" ' a comment", "name(%S) = str(it's \"quoted\") EOL"},
        {"x = 1 'x = 2", "name(X) = num(1) EOL"},
        {"x == 1", "name(X) == num(1) EOL"},
        // A statement word followed by "=" names an object.
        {"vector(2) = 1", "name(VECTOR) ( num(2) ) = num(1) EOL"},
        {"!x = 5.", "name(!X) = num(5) error(14) EOL"},
    };
    for (const auto& c : cases) {
        const bool substitute = std::string(c.line) != "@pi";
        EXPECT_EQ(Tokens(c.line, substitute), c.tokens) << c.line;
        ClearError();
    }
}

TEST_F(StatementScannerTest, AssignmentToAnUndefinedNameIsAnErrorToken)
{
    EXPECT_EQ(Tokens("nosuch = 1"), "error(169) = num(1) EOL");
    EXPECT_EQ(ErrorCode(), 0) << "the parser reports it as a syntax error";
    EXPECT_EQ(Tokens("!new = 1"), "name(!NEW) = num(1) EOL");
}

TEST_F(StatementScannerTest, MemberAccess)
{
    EXPECT_EQ(Tokens("=eq1.@se(1) + eq1.@coefs + eq1.other(2)"),
              "display name(EQ1) . mem263(@SE) ( num(1) ) + name(EQ1) . mem264(@COEFS) + name(EQ1) . name(OTHER) "
              "( num(2) ) EOL");
    SetCurrentWorkfile(nullptr);
    EXPECT_EQ(Tokens("=eq1.@se"), "display name(EQ1) . error(20) EOL");
    EXPECT_EQ(ErrorCode(), kErrNoWorkfile);
    ClearError();
    SetCurrentWorkfile(page);
}

TEST_F(StatementScannerTest, LineErrors)
{
    const struct {
        const char* line;
        int error;
    } cases[] = {
        {"=(1 + 2", kErrUnmatchedParenthesis},
        {"=1 + 2)", kErrUnmatchedParenthesis},
        {"%s = \"open", kErrUnmatchedQuotes},
        {"=1 # 2", kErrSyntax},
    };
    for (const auto& c : cases) {
        Tokens(c.line);
        EXPECT_EQ(ErrorCode(), c.error) << c.line;
        ClearError();
    }
}

TEST_F(StatementScannerTest, EqualLiteralsShareOneEntry)
{
    MyScan scanner(scope);
    ASSERT_EQ(scanner.StringLiteralSymbol("ab\x05", false, false), kTokenString);
    SymbolEntry* single = scanner.Value().symbol;
    EXPECT_STREQ(single->name.optr(), "SLITERAL*ab\"*");
    ASSERT_EQ(scanner.StringLiteralSymbol("  ab\x05 ", true, true), kTokenString);
    EXPECT_STREQ(scanner.Value().symbol->name.optr(), "SLITERAL*ab\"\"*");
    scanner.StringLiteralSymbol("ab\x05", false, false);
    EXPECT_EQ(scanner.Value().symbol, single);
}

} // namespace
