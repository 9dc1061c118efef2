#pragma once

// Checks special functions against the reference tables in
// tests/data/distributions, made outside the tests by the mpmath scripts
// beside them. A table line is NAME CLASS ARG... EXPECTED; CLASS is "b" for
// the body of a function and "t" for its tails (or a region where its method
// is known to lose digits). Each failure prints the call with its arguments
// to 17 digits, the result, the expected value and the relative error.
//
// Also the shared frame of the special-function tests: a fixture that keeps
// the thread's error record empty around each test, and tables of single
// calls with the result and error code each must give.

#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "ErrorState.h"

struct ReferenceFunction {
    const char* name;
    int arity;
    double (*evaluate)(const double* args);
    // Largest relative error allowed in the body and in the tails.
    double bodyTolerance;
    double tailTolerance;
};

// Every line of the table must name one of `functions`, and every function
// must have at least one line.
void CheckReferenceTable(const char* fileName, std::span<const ReferenceFunction> functions);

// The usual targets: 1e-13 in the body, 1e-10 in the tails.
constexpr double kBodyTolerance = 1e-13;
constexpr double kTailTolerance = 1e-10;

class SpecialFunctionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetErrorRecord(CurrentError()); }
    void TearDown() override { ResetErrorRecord(CurrentError()); }
};

// One call and what it must give: NA (any NaN or infinity) when `na`, else
// `value` to within 4 units in the last place; and the code pending
// afterwards. The error record is emptied before each call.
struct CallCase {
    const char* call;
    std::function<double()> f;
    bool na;
    double value;
    int code;
};

void ExpectCalls(std::span<const CallCase> cases);
