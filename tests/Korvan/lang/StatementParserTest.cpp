#include "StatementParser.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "ProgramScopeFixture.h"
#include "StatementScanner.h"
#include "krvcommon.h"

namespace {

const char* OperatorName(int code)
{
    switch (code) {
    case kNodeElement:
        return "elem";
    case kNodeNegate:
        return "neg";
    case kNodeNot:
        return "not";
    case kNodeOr:
        return "or";
    case kNodeAnd:
        return "and";
    case kNodeGreaterEqual:
        return ">=";
    case kNodeLessEqual:
        return "<=";
    case kNodeEqual:
        return "==";
    case kNodeNotEqual:
        return "<>";
    case kNodeGreater:
        return ">";
    case kNodeLess:
        return "<";
    case kNodeSizedDeclaration:
        return "sized";
    case kNodeFor:
        return "for";
    case kNodeIf:
        return "if";
    case kNodeWhile:
        return "while";
    case kNodeEmpty:
        return "empty";
    case kNodeDisplay:
        return "display";
    case kNodeElse:
        return "else";
    case kNodeEndif:
        return "endif";
    case kNodeNext:
        return "next";
    default:
        return nullptr;
    }
}

// A tree as text: numbers and names as themselves, a string literal in
// quotes, a declared name in brackets with its type unless that is 261,
// and every other node as (operator children...); members show their
// member name, calls their routine, functions "#" and their code.
std::string TreeText(const ExprNode* node)
{
    if (!node)
        return "null";
    const std::string symbol = node->symbol ? node->symbol->name.optr() : "";
    std::string head;
    switch (node->code) {
    case kNodeNumber: {
        if (ISNA(node->value))
            return "NA";
        char text[32];
        std::snprintf(text, sizeof text, "%g", node->value);
        return text;
    }
    case kNodeString:
        return "\"" + symbol.substr(9, symbol.size() - 10) + "\"";
    case kNodeName:
        if (!node->declare)
            return symbol;
        return "[" + symbol + (node->declType == kNodeName ? "" : " " + std::to_string(node->declType)) + "]";
    case kNodeScalarMember:
    case kNodeMatrixMember:
    case kNodeIndexedMember:
        head = "m" + std::to_string(node->code) + " " + symbol;
        break;
    case kNodeCall:
        head = "call " + symbol;
        break;
    default:
        if (node->code < 256)
            head = std::string(1, static_cast<char>(node->code));
        else if (const char* name = OperatorName(node->code))
            head = name;
        else
            head = "#" + std::to_string(node->code);
    }
    std::string out = "(" + head;
    for (int i = 0; i < node->ChildCount(); ++i)
        out += " " + TreeText(node->Child(i));
    return out + ")";
}

class StatementParserTest : public ProgramScopeFixture {
protected:
    // The tree of a line, or "failed"; the error stays pending.
    std::string Parse(const std::string& line, bool substitute = true)
    {
        MyScan scanner(scope);
        scanner.SetText(line.c_str(), substitute);
        scanner.Reset();
        StatementParser parser;
        if (parser.ParseStatement(scanner) != 0) {
            EXPECT_EQ(parser.Result(), nullptr);
            return "failed";
        }
        return TreeText(parser.TakeResult().get());
    }
};

TEST_F(StatementParserTest, Trees)
{
    AddScalar("X", 0.0);
    const struct {
        const char* line;
        const char* tree;
    } cases[] = {
        {"x = 1 + 2*y(-1)", "(= [X] (+ 1 (* 2 (elem Y (neg 1)))))"},
        {"x = a + b * c ^ 2", "(= [X] (+ A (* B (^ C 2))))"},
        {"x = a - b - c", "(= [X] (- (- A B) C))"},
        {"x = 2 ^ 3 ^ 2", "(= [X] (^ (^ 2 3) 2))"},
        {"x = -a^2 + -b*c", "(= [X] (+ (- 0 (^ A 2)) (* (neg B) C)))"},
        {"x = 2^-3", "(= [X] (^ 2 (neg 3)))"},
        {"x = +a", "(= [X] A)"},
        {"x = not a = b", "(= [X] (== (not A) B))"},
        {"x = a < b and c >= d or e <> f", "(= [X] (or (and (< A B) (>= C D)) (<> E F)))"},
        {"x = a + 1 > b * 2", "(= [X] (> (+ A 1) (* B 2)))"},
        {"x = (a + b)(2) - m(1, 2)", "(= [X] (- (elem (+ A B) 2) (elem M 1 2)))"},
        {"x = @abs(-1) + @pi + @pi(1) + log(y)(2)", "(= [X] (+ (+ (+ (#700 (neg 1)) (#837)) (elem (#837) 1)) (elem (#796 Y) 2)))"},
        {"x = @max(a, b, c) + rnd", "(= [X] (+ (#1595 A B C) (#1319)))"},
        {"x = na", "(= [X] NA)"},
        {"%s = \"abc\" + %t", "(= [%S] (+ \"abc\" %T))"},
        {"m(1,2) = 5", "(= [M] 5 1 2)"},
        {"m(3) = 5", "(= [M] 5 3)"},
        {"matrix(3,3) m", "(sized [M 1406] 3 3)"},
        {"vector(n) v = 1", "(= (sized [V 1402] N) 1)"},
        {"matrix m = 1", "(= [M 1406] 1)"},
        {"string s", "[S 1428]"},
        {"x", "[X]"},
        {"", "(empty)"},
        {"  ' only a comment", "(empty)"},
        {"=1+1", "(display (+ 1 1))"},
        {"@pi", "(display (#837))"},
        {"for !i = 1 to 10", "(for !I 1 10)"},
        {"for !i = !a to !b + 1 step -2", "(for !I !A (+ !B 1) (neg 2))"},
        {"for %a %b x y z", "(for \"%a %b\" \"x y z\")"},
        {"if !i > 1 then", "(if (> !I 1))"},
        {"while not !done", "(while (not !DONE))"},
        {"else", "(else)"},
        {"endif", "(endif)"},
        {"next", "(next)"},
        {"call f", "(call F)"},
        {"call f(1, \"two\", x + 3)", "(call F 1 \"two\" (+ X 3))"},
        {"rnd(m)", "(#640 M)"},
        {"setcell(t, 1, 2, \"v\")", "(#631 T 1 2 \"v\")"},
        {"=eq.@se", "(display (m263 @SE EQ))"},
        {"=eq.@se(2) + eq.@coefs(1)", "(display (+ (m263 @SE EQ 2) (elem (m264 @COEFS EQ) 1)))"},
        {"=eq.other(3)", "(display (m263 OTHER EQ 3))"},
        {"=@r2 * 2", "(display (* (m263 @R2) 2))"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.line), c.tree) << c.line;
        EXPECT_EQ(ErrorCode(), 0) << c.line;
        ClearError();
    }
}

TEST_F(StatementParserTest, LeadingMinusBeforeAPowerWithoutTextSetup)
{
    AddScalar("X", 0.0);
    EXPECT_EQ(Parse("x = -2^2", false), "(= [X] (^ (neg 2) 2))");
    EXPECT_EQ(Parse("x = -2^2", true), "(= [X] (- 0 (^ 2 2)))");
    EXPECT_EQ(Parse("x = (-2)^2", true), "(= [X] (^ (neg 2) 2))");
}

TEST_F(StatementParserTest, ForMarksItsControlVariableAssigned)
{
    Parse("for !k = 1 to 3");
    SymbolEntry* e = FindProgramVariable("!k");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->valueFlags & kSymbolAssigned);
}

TEST_F(StatementParserTest, SyntaxErrors)
{
    AddScalar("X", 0.0);
    const std::string deep = "=" + std::string(200, '(') + "1" + std::string(200, ')');
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"if !i > 1", "Syntax error"},
        {"x == 1", "Syntax error"},
        {"x = 1 +", "Syntax error"},
        {"x = 1 2", "Syntax error"},
        {"x = @max()", "Syntax error"},
        {"x = m(1, 2, 3)", "Syntax error"},
        {"=eq.other", "Syntax error"},
        {"=eq.@se(1, 2)", "Syntax error"},
        {"call", "Syntax error"},
        {"next !i", "Syntax error"},
        {"for !i = 1", "Syntax error"},
        {"matrix(2)", "Syntax error"},
        {"!x = 5.", "Syntax error"},
        // The scanner refuses the target; the handler names the word.
        {"undefined = 1", "Syntax error"},
        {deep, "Syntax error"},
        {"=(1 + 2", "Unmatched parenthesis"},
        {"=1 + log(2", "Unmatched parenthesis"},
        {"=eq.@se", "No workfile exists - Use NEW or OPEN to create or load a workfile."},
    };
    for (const auto& c : cases) {
        if (c.line == "=eq.@se")
            SetCurrentWorkfile(nullptr);
        EXPECT_EQ(Parse(c.line), "failed") << c.line;
        EXPECT_STREQ(FormatErrorMessage().optr(), c.message) << c.line;
        ClearError();
    }
    SetCurrentWorkfile(page);
}

TEST_F(StatementParserTest, UnclosedStringLeavesTheQuoteErrorPending)
{
    EXPECT_EQ(Parse("%s = \"abc"), "(= [%S] \"abc\")");
    EXPECT_EQ(ErrorCode(), kErrUnmatchedQuotes);
}

} // namespace
