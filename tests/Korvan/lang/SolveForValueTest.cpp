#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNequation.h"
#include "SolveForValue.h"
#include "krvcommon.h"

namespace {

const double NA = kNaValue;

// A function of the unknown cell, recording where it was evaluated; an NA
// answer may come with an error, as an evaluation would leave it.
class FunctionOfCell : public LineSearcher {
public:
    FunctionOfCell(std::function<double(double)> f, double start) : m_f(std::move(f)), cell(start) {}

    double Value(int t) override
    {
        EXPECT_EQ(7, t);
        points.push_back(cell);
        const double y = m_f(cell);
        if (ISNA(y) && errorOnNA)
            SetError(61);
        return y;
    }

    bool Interval(double& low, double& high) { return FindInterval(low, high, &cell, 7); }
    bool Solve()
    {
        double low, high;
        return FindInterval(low, high, &cell, 7) && FindRoot(low, high, &cell, 7, 0);
    }

    std::function<double(double)> m_f;
    double cell;
    std::vector<double> points;
    bool errorOnNA = false;
};

class SolveForValueTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(SolveForValueTest, SolvesMonotoneAndNonMonotoneFunctions)
{
    const struct {
        const char* name;
        std::function<double(double)> f;
        double start;
        double root;
    } cases[] = {
        {"increasing", [](double x) { return x * x * x + x - 10; }, 1.0, 2.0},
        {"decreasing", [](double x) { return 3 - std::exp(x); }, 5.0, std::log(3.0)},
        {"root below a negative start", [](double x) { return x + 40; }, -2.0, -40},
        {"start at zero", [](double x) { return 2 * x - 1; }, 0.0, 0.5},
        {"parabola from inside", [](double x) { return x * x - 4; }, 1.0, 2.0},
        {"parabola from outside", [](double x) { return x * x - 4; }, -9.0, -2.0},
        {"steep and far", [](double x) { return std::atan(x - 1e4); }, 3.0, 1e4},
    };
    for (const auto& c : cases) {
        FunctionOfCell f(c.f, c.start);
        ASSERT_TRUE(f.Solve()) << c.name;
        EXPECT_NEAR(c.root, f.cell, 1e-12 * std::max(1.0, std::fabs(c.root))) << c.name;
        EXPECT_EQ(0, ErrorCode()) << c.name;
    }
}

TEST_F(SolveForValueTest, FirstIntervalSurroundsTheStart)
{
    FunctionOfCell atZero([](double x) { return x - 5e-5; }, 0.0);
    double low, high;
    ASSERT_TRUE(atZero.Interval(low, high));
    EXPECT_EQ(0.0, low);
    EXPECT_EQ(1e-4, high);

    FunctionOfCell negative([](double x) { return x + 100; }, -100.0);
    ASSERT_TRUE(negative.Interval(low, high));
    EXPECT_DOUBLE_EQ(-100.01, low);
    EXPECT_DOUBLE_EQ(-99.99, high);
}

TEST_F(SolveForValueTest, EndMovesShrinkWhileTheFunctionIsNA)
{
    // NA everywhere above the start, increasing below it with no root: the
    // high end moves out by 1.6, 0.4, 0.1 and 0.025 widths, then the search
    // by size starts again from the start value.
    FunctionOfCell f([](double x) { return x > 10.002 ? NA : x - 20; }, 10.0);
    f.errorOnNA = true;
    double low, high;
    EXPECT_FALSE(f.Interval(low, high));
    ASSERT_GE(f.points.size(), 6u);
    const double width = 10.001 - 9.999;
    const double expected[] = {9.999, 10.001, 10.001 + 1.6 * width, 10.001 + 2.0 * width, 10.001 + 2.1 * width,
                               10.001 + 2.125 * width, 9.999};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(expected[i], f.points[i], 1e-12) << i;
    EXPECT_EQ(1007, ErrorCode());
    EXPECT_TRUE(ISNA(low) && ISNA(high) && ISNA(f.cell));
    // The evaluation error that stopped the search follows the message.
    EXPECT_NE(std::string(CurrentError().suffix.optr()).find("\r\n"), std::string::npos);
}

TEST_F(SolveForValueTest, NoSignChangeGivesNoInterval)
{
    FunctionOfCell f([](double x) { return 1 + std::atan(x) * std::atan(x); }, 3.0);
    double low, high;
    EXPECT_FALSE(f.Interval(low, high));
    EXPECT_EQ(1007, ErrorCode());
    EXPECT_TRUE(ISNA(f.cell));
    // Each strategy gives up after its 500 moves.
    EXPECT_EQ(2u * (2 + 500), f.points.size());
    EXPECT_TRUE(CurrentError().suffix.IsEmpty());
}

TEST_F(SolveForValueTest, NothingRunsWhileAnErrorIsPending)
{
    FunctionOfCell f([](double x) { return x - 1; }, 3.0);
    SetError(66);
    double low = 0, high = 0;
    EXPECT_FALSE(f.Interval(low, high));
    EXPECT_FALSE(f.FindRoot(0, 2, &f.cell, 7, 0));
    EXPECT_TRUE(f.points.empty());
    EXPECT_EQ(66, ErrorCode());
    EXPECT_EQ(3.0, f.cell);
}

TEST_F(SolveForValueTest, RootAtAnIntervalEndIsFoundAtOnce)
{
    FunctionOfCell f([](double x) { return x - 2; }, 0.0);
    EXPECT_TRUE(f.FindRoot(0, 2, &f.cell, 7, 0));
    EXPECT_EQ(2.0, f.cell);
    EXPECT_EQ(2u, f.points.size());
    f.points.clear();
    EXPECT_TRUE(f.FindRoot(2, 5, &f.cell, 7, 0));
    EXPECT_EQ(2.0, f.cell);
    EXPECT_EQ(2u, f.points.size());
}

TEST_F(SolveForValueTest, RootFinderFailures)
{
    // NA inside the bracket: the finder cannot step past it.
    FunctionOfCell holed([](double x) { return std::fabs(x) < 0.5 ? NA : x; }, 0.0);
    holed.errorOnNA = true;
    EXPECT_FALSE(holed.FindRoot(-1, 2, &holed.cell, 7, 0));
    EXPECT_EQ(1031, ErrorCode());
    EXPECT_TRUE(ISNA(holed.cell));
    EXPECT_NE(std::string(CurrentError().suffix.optr()).find("\r\n"), std::string::npos);
    ClearError();

    // Ends that do not bracket a root are refused rather than answered.
    FunctionOfCell same([](double x) { return x * x + 1; }, 0.0);
    EXPECT_FALSE(same.FindRoot(-1, 2, &same.cell, 7, 0));
    EXPECT_EQ(1031, ErrorCode());
    EXPECT_TRUE(ISNA(same.cell));
}

// x^3 - 2 with its derivative, optionally refusing arguments above
// `ceiling`.
class Cubic : public ScalarFunction {
public:
    explicit Cubic(bool analytic, double ceiling = 1e300) : m_analytic(analytic), m_ceiling(ceiling) {}
    bool Evaluate(double& value, double x) override
    {
        ++evaluations;
        if (x > m_ceiling)
            return true;
        m_x = x;
        value = x * x * x - 2;
        return false;
    }
    bool HasDerivative() const override { return m_analytic; }
    bool Derivative(double& value) override
    {
        value = 3 * m_x * m_x;
        return true;
    }
    int evaluations = 0;

private:
    bool m_analytic;
    double m_ceiling;
    double m_x = 0;
};

TEST_F(SolveForValueTest, ScalarRootSolverWithAndWithoutDerivative)
{
    for (bool analytic : {true, false}) {
        Cubic f(analytic);
        ScalarRootSolver solver;
        solver.Init(&f);
        ASSERT_TRUE(solver.Solve(5.0)) << analytic;
        EXPECT_NEAR(std::cbrt(2.0), solver.Root(), 1e-12) << analytic;
        EXPECT_NEAR(0, solver.Value(), 1e-10);
        EXPECT_LE(solver.Iterations(), 100);
    }
    // A function refused above 2: Newton's first step from 0.5 lands at 3,
    // and the halved steps bring it back where it can be evaluated.
    Cubic bounded(true, 2.0);
    ScalarRootSolver solver;
    solver.Init(&bounded);
    ASSERT_TRUE(solver.Solve(0.5));
    EXPECT_NEAR(std::cbrt(2.0), solver.Root(), 1e-12);
    // Refused at the start, or too few iterations.
    EXPECT_FALSE(solver.Solve(2.5));
    Cubic slow(true);
    solver.Init(&slow);
    solver.SetMaxIterations(2);
    EXPECT_FALSE(solver.Solve(50.0));
}

// Hand-built streams over two series on a page of three observations:
// y (member 0, the target) and x (member 1).
class CompiledEquationTest : public SolveForValueTest {
protected:
    std::vector<double> y = {NA, 2.5, 0.0};
    std::vector<double> x = {1.0, 6.0, 0.0};

    void Prepare(RPNequation& e, std::initializer_list<int32_t> body)
    {
        e.SetPageShape(PageShape{WindowPage{3, nullptr, 1}, nullptr});
        e.AddSeriesMember(SeriesMember{WindowSeries{y.data(), false}, nullptr, 0});
        e.AddSeriesMember(SeriesMember{WindowSeries{x.data(), false}, nullptr, 0});
        e.BeginStream(false);
        for (int32_t word : body)
            ASSERT_TRUE(e.EmitWord(word));
        e.EndStream(kTargetSeries, 0);
        e.BindData(false);
    }
};

TEST_F(CompiledEquationTest, ExpressionSolvesForItsOwnTarget)
{
    // y = y * y - x. At x = 6 the roots are 3 and -2: from 2.5 the search
    // finds 3. At x = 1 the target is NA, so the search starts from 0 and
    // moves down to the root (1 - sqrt 5) / 2.
    RPNequation e;
    Prepare(e, {RPN_SERIES, 0, RPN_SERIES, 0, RPN_MUL, RPN_SERIES, 1, RPN_SUB});
    ASSERT_TRUE(SolveForOwnTarget(&e, 1));
    EXPECT_NEAR(3.0, y[1], 1e-14);
    EXPECT_EQ(0, ErrorCode());

    ASSERT_TRUE(SolveForOwnTarget(&e, 0));
    EXPECT_NEAR((1 - std::sqrt(5.0)) / 2, y[0], 1e-14);

    // y = y * y + 1 has no real root.
    x[2] = -1;
    EXPECT_FALSE(SolveForOwnTarget(&e, 2));
    EXPECT_EQ(1007, ErrorCode());
    EXPECT_TRUE(ISNA(y[2]));
}

TEST_F(CompiledEquationTest, ScalarFunctionOfTheResidualForm)
{
    // A formula without "=" is its own residual form: y * y - x, with the
    // derivative 2 y in a second equation.
    RPNequation residual;
    Prepare(residual, {RPN_SERIES, 0, RPN_SERIES, 0, RPN_MUL, RPN_SERIES, 1, RPN_SUB});
    residual.SetChainedEquation(&residual);
    RPNequation slope;
    Prepare(slope, {RPN_SERIES, 0, RPN_CONST, 0, 0x40000000, RPN_MUL});
    slope.SetChainedEquation(&slope);

    for (RPNequation* derivative : {&slope, static_cast<RPNequation*>(nullptr)}) {
        y[1] = 5.0;
        RPNScalarFunction f(&residual, nullptr, derivative, 1, true);
        EXPECT_EQ(derivative != nullptr, f.HasDerivative());
        ScalarRootSolver solver;
        solver.Init(&f);
        ASSERT_TRUE(solver.Solve(5.0));
        EXPECT_NEAR(std::sqrt(6.0), solver.Root(), 1e-12);
        EXPECT_EQ(solver.Root(), y[1]);
    }

    // Without a residual form nothing is evaluated.
    RPNequation bare;
    Prepare(bare, {RPN_SERIES, 0});
    RPNScalarFunction none(&bare, nullptr, nullptr, 1, true);
    double value = 0;
    EXPECT_TRUE(none.Evaluate(value, 1.0));
    EXPECT_EQ(500, ErrorCode());
}

} // namespace
