#include "MatrixElementFunctions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ErrorState.h"
#include "MatrixTestSupport.h"
#include "ScalarFunctionCodes.h"
#include "SymMatrix.h"
#include "Vector.h"

using namespace matrixtest;

namespace {

const double NA = dNA;

class MatrixElementFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// A row of the values' length holding them.
std::unique_ptr<Matrix> Row(const std::vector<double>& values)
{
    auto m = std::make_unique<Matrix>(static_cast<int>(values.size()), 1, false);
    std::copy(values.begin(), values.end(), m->Values());
    return m;
}

TEST_F(MatrixElementFunctionsTest, ArgumentFormsOnATableWithNA)
{
    std::unique_ptr<Matrix> pa = Row({-3, 0, NA});
    std::unique_ptr<Matrix> pb = Row({3, 2, 1});
    Matrix& a = *pa;
    Matrix& b = *pb;
    struct Case {
        const char* what;
        std::vector<double> start;
        std::function<void(Matrix&)> apply;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"abs in place", {-1, NA, 2}, [&](Matrix& t) { ApplyElementFunction(t, kFnAbs, true); }, {1, NA, 2}},
        {"abs of A", {9, 9, 9}, [&](Matrix& t) { ApplyElementFunction(t, kFnAbs, false, a); }, {3, 0, NA}},
        {"t / A", {6, 6, 6}, [&](Matrix& t) { ApplyElementFunction(t, kFnEdiv, true, a); }, {-2, NA, NA}},
        {"A / B", {0, 0, 0}, [&](Matrix& t) { ApplyElementFunction(t, kFnEdiv, false, a, b); }, {-1, 0, NA}},
        {"max (t, x)", {1, 5, 4}, [&](Matrix& t) { ApplyElementFunction(t, kFnEmax, true, 3.0); }, {3, 5, 4}},
        {"x / A", {0, 0, 0}, [&](Matrix& t) { ApplyElementFunction(t, kFnEdiv, false, 12.0, b); }, {4, 6, 12}},
        {"A / x", {0, 0, 0}, [&](Matrix& t) { ApplyElementFunction(t, kFnEdiv, false, b, 2.0); }, {1.5, 1, 0.5}},
        {"x / y", {0, 0, 0}, [&](Matrix& t) { ApplyElementFunction(t, kFnEdiv, false, 1.0, 4.0); }, {0.25, 0.25, 0.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Matrix> t = Row(c.start);
        c.apply(*t);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_TRUE(SameValues(ValuesOf(*t), c.expected));
        ClearError();
    }
}

TEST_F(MatrixElementFunctionsTest, SymmetricArgumentServesBothTriangles)
{
    Matrix t(2, 2, false);
    SetValues(t, {1, 2, 3, 4}); // [[1 3] [2 4]]
    TriangularMatrix s(2);
    SetValues(s, {1, 2, 3}); // [[1 2] [2 3]]
    ApplyElementFunction(t, kFnEmult, true, s);
    EXPECT_EQ(ValuesOf(t), (std::vector<double>{1, 4, 6, 12}));

    // A packed target reads a full argument at its own positions.
    TriangularMatrix packed(2);
    Matrix full(2, 2, false);
    SetValues(full, {1, 2, 99, 4});
    ApplyElementFunction(packed, kFnAbs, false, full);
    EXPECT_EQ(ValuesOf(packed), (std::vector<double>{1, 2, 4}));
}

TEST_F(MatrixElementFunctionsTest, ShapesAndCodesAreChecked)
{
    std::unique_ptr<Matrix> pt = Row({1, 2, 3});
    std::unique_ptr<Matrix> shorter = Row({1, 2});
    Matrix& t = *pt;
    ApplyElementFunction(t, kFnAbs, false, *shorter);
    EXPECT_EQ(ErrorCode(), 127);
    EXPECT_EQ(ValuesOf(t), (std::vector<double>{1, 2, 3}));
    ClearError();

    ApplyElementFunction(t, kFnAbs, true, 1.0, 2.0, 0);
    EXPECT_EQ(ErrorCode(), 281);
    EXPECT_STREQ(CurrentError().suffix.optr(), "distribution 700");
    ClearError();
    ApplyElementFunction(t, 99999, true);
    EXPECT_EQ(ErrorCode(), 281);
}

} // namespace
