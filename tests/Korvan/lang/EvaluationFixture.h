#pragma once

// Statement lines run through the scanner, the parser and the installed
// expression evaluator, in a program's view of the world (a symbol scope,
// the command context marked as coming from a program, a current page).

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "ExpressionEvaluation.h"
#include "MatrixObject.h"
#include "NodeEvaluation.h"
#include "ProgramScopeFixture.h"
#include "StatementParser.h"
#include "StatementScanner.h"
#include "StringObject.h"
#include "krvcommon.h"

// A number that may be NA, for tables of expected values.
inline bool SameNumber(double a, double b) { return (ISNA(a) && ISNA(b)) || a == b; }

// An expression and what it gives: its value (NA matching NA), or the
// error it leaves (0: none) and, when given, that error's message.
struct ExpressionCase {
    const char* expression;
    double value;
    int error;
    const char* message;
};

inline void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << c.expression; }

class EvaluationFixture : public ProgramScopeFixture {
protected:
    // Names cache the objects they found: the cache goes before the page.
    ~EvaluationFixture() override { scope.ForgetWorkbook(*page); }

    // Runs the line; the error code it leaves (0 for none), its message in
    // `message`. The error stays pending for the caller to inspect.
    int Run(const std::string& line)
    {
        ClearError();
        message.clear();
        MyScan scanner(scope);
        scanner.SetText(line.c_str(), true);
        scanner.Reset();
        StatementParser parser;
        if (parser.ParseStatement(scanner) == 0) {
            std::unique_ptr<ExprNode> tree = parser.TakeResult();
            ObjectRef result = EvaluateNode(*tree);
            ReleaseObjectRef(result);
        }
        message = FormatErrorMessage().optr();
        return ErrorCode();
    }

    // The number an expression gives (through "!result"), NA on error.
    double Number(const std::string& expression)
    {
        if (Run("!result = " + expression) != 0)
            return dNA;
        ObjectRef value = scope.FindSymbol(vstring("!RESULT"))->value;
        return ResultScalarValue(value);
    }

    // The text an expression gives (through "%result").
    std::string Text(const std::string& expression)
    {
        if (Run("%result = " + expression) != 0)
            return "<error>";
        return ProgramStringText(scope.FindSymbol(vstring("%RESULT"))->value.target)->optr();
    }

    // Runs the line and checks the error it leaves and, when given, the
    // error's message.
    void ExpectError(const std::string& line, int error, const char* expected)
    {
        EXPECT_EQ(Run(line), error) << line << ": " << message;
        if (expected) {
            EXPECT_EQ(message, expected) << line;
        }
    }

    void ExpectNumber(const ExpressionCase& c)
    {
        const double result = Number(c.expression);
        EXPECT_EQ(ErrorCode(), c.error) << c.expression << ": " << message;
        if (c.error == 0) {
            EXPECT_TRUE(SameNumber(result, c.value)) << c.expression << " gave " << result;
        } else if (c.message) {
            EXPECT_EQ(message, c.message) << c.expression;
        }
    }

    BaseMatrix* MatrixNamed(const char* name) { return dynamic_cast<BaseMatrix*>(page->FindObject(name)); }

    std::string message;
};
