#pragma once

// Statements over matrix objects run as the command window runs them, on
// an annual page 1990-1999: matrices, vectors and syms filled element by
// element, the message a failing line shows, and the values of a matrix
// result read back in its full form.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CompiledConditionEvaluator.h"
#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "MatrixObject.h"
#include "ObjectExpressionCommands.h"
#include "Scalar.h"
#include "StatementFixture.h"

class MatrixStatementTest : public StatementTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        InstallCompiledConditionEvaluator();
        RegisterObjectCommands();
        RunAll({"wfcreate a 1990 1999"});
    }
    void TearDown() override
    {
        InstallConditionEvaluator(nullptr);
        DataCommandTest::TearDown();
    }

    // Declares `declaration` (as "matrix(3,2) a") and fills the object
    // named `name` row by row from `rows` (NaN stands for NA); for a sym
    // only the lower triangle is written.
    void Fill(const std::string& declaration, const std::string& name, const std::vector<std::vector<double>>& rows,
              bool lowerOnly = false)
    {
        ASSERT_EQ(Line(declaration), "") << declaration;
        for (size_t i = 0; i < rows.size(); ++i) {
            for (size_t j = 0; j < rows[i].size() && (!lowerOnly || j <= i); ++j) {
                const double v = rows[i][j];
                std::string text = std::isnan(v) ? std::string("na") : Number(v);
                const std::string line =
                    name + "(" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ") = " + text;
                ASSERT_EQ(Line(line), "") << line;
            }
        }
    }

    static std::string Number(double v)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        return buffer;
    }

    // The value "scalar s = expression" stores; NaN when the line showed a
    // message.
    double Value(const std::string& expression)
    {
        message = Line("scalar s = " + expression);
        if (!message.empty())
            return std::numeric_limits<double>::quiet_NaN();
        auto* s = dynamic_cast<Scalar*>(FindInPage("S"));
        return s ? s->Value() : std::numeric_limits<double>::quiet_NaN();
    }

    // The full form of a matrix object of the page, row by row.
    std::vector<std::vector<double>> Values(const char* name)
    {
        std::vector<std::vector<double>> rows;
        auto* m = dynamic_cast<BaseMatrix*>(FindInPage(name));
        if (!m)
            return rows;
        for (int i = 0; i < m->RowCount(); ++i) {
            rows.emplace_back();
            for (int j = 0; j < m->ColumnCount(); ++j)
                rows.back().push_back(m->GetElementValue(j, i));
        }
        return rows;
    }

    // Every element of the named object within `tolerance` of `expected`.
    void ExpectValues(const char* name, const std::vector<std::vector<double>>& expected, double tolerance)
    {
        const auto got = Values(name);
        ASSERT_EQ(got.size(), expected.size()) << name;
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(got[i].size(), expected[i].size()) << name << " row " << i + 1;
            for (size_t j = 0; j < expected[i].size(); ++j) {
                if (std::isnan(expected[i][j]))
                    EXPECT_TRUE(std::isnan(got[i][j])) << name << "(" << i + 1 << "," << j + 1 << ")";
                else
                    EXPECT_NEAR(got[i][j], expected[i][j], tolerance)
                        << name << "(" << i + 1 << "," << j + 1 << ")";
            }
        }
    }
};
