// Method codes of the estimation verbs, their refinement by options and
// their families; the iteration options; the cleaning of an equation's
// options after estimation.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "EqEstimates.h"
#include "Equation.h"
#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "EstimationSettings.h"
#include "Matrix.h"

namespace {

// 25 option places from the words given.
struct Options {
    Options(std::initializer_list<const char*> words)
    {
        int i = 0;
        for (const char* word : words)
            slots[i++] = word;
    }
    vstring slots[kEquationOptionCount];
};

std::vector<std::string> Kept(const Equation& equation)
{
    std::vector<std::string> words;
    for (const vstring& option : equation.options)
        words.emplace_back(option.optr());
    while (!words.empty() && words.back().empty())
        words.pop_back();
    return words;
}

TEST(EquationMethodsTest, VerbsGiveTheirRefinedCodes)
{
    const struct {
        const char* verb;
        std::initializer_list<const char*> options;
        int code;
    } cases[] = {
        {"LS", {}, 1},
        {"TSLS", {}, 2},
        {"LOGIT", {}, 3},
        {"PROBIT", {}, 4},
        {"GMM", {}, 6},
        {"TOBIT", {}, 27},
        {"CENSORED", {}, 27},
        {"CENSORED", {"D=L"}, 28},
        {"CENSORED", {"D=X"}, 29},
        {"ORDERED", {"D=L"}, 31},
        {"ORDERED", {"D=N"}, 30},
        {"COUNT", {}, 33},
        {"COUNT", {"D=B", "V=2"}, 37},
        {"COUNT", {"V=2", "D=B"}, 34},
        {"COUNT", {"D=E"}, 35},
        {"COUNT", {"D=N"}, 36},
        {"COUNT", {"D=G"}, 33},
        {"BINARY", {"D=L"}, 3},
        {"BINARY", {"D=N"}, 4},
        {"BINARY", {"D=G"}, 4},
        {"BINARY", {"D=X"}, 26},
        {"BINARY", {"D=Q"}, 4},
        {"ARCH", {}, 38},
        {"ARCH", {"TDIST"}, 39},
        {"ARCH", {"GED=1.5"}, 40},
        {"ARCH", {"TDIST", "GED"}, 40},
        {"ARCH", {"GED", "TDIST=5"}, 39},
        {"THRESHOLD", {}, 45},
        {"THRESHOLD", {"TYPE=SMOOTH"}, 46},
        {"THRESHOLD", {"type=Smooth"}, 46},
        {"EXTREME", {}, 26},
        {"FUNCOEF", {}, 48},
        {"NLS", {}, 0},
        {"EST", {}, 0},
        {"ls", {}, 0},
        {"", {}, 0},
    };
    for (const auto& c : cases) {
        Options options(c.options);
        EXPECT_EQ(EstimationMethodFromVerb(vstring(c.verb), options.slots), c.code) << c.verb;
    }
}

TEST(EquationMethodsTest, BaseMethodsAndVerbs)
{
    const struct {
        int code;
        int base;
        const char* verb;
    } cases[] = {
        {1, 1, "LS"},     {3, 15, "BINARY"},    {4, 15, "BINARY"},    {26, 15, "BINARY"}, {27, 12, "CENSORED"},
        {29, 12, "CENSORED"}, {30, 13, "ORDERED"}, {37, 14, "COUNT"}, {38, 5, "ARCH"},    {40, 5, "ARCH"},
        {42, 11, ""},     {44, 44, "MIDAS"},    {45, 43, "THRESHOLD"}, {46, 43, "THRESHOLD"}, {47, 47, "ENET"},
        {48, 48, "FUNCOEF"}, {7, 7, "EST"},     {10, 10, "EST"},      {11, 11, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BaseEstimationMethod(c.code), c.base) << c.code;
        EXPECT_STREQ(EstimationVerb(c.code), c.verb) << c.code;
    }
}

TEST(EquationMethodsTest, MethodTexts)
{
    Equation equation;
    const struct {
        int method;
        const char* text;
    } cases[] = {
        {1, "Least Squares"},
        {4, "ML - Binary Probit"},
        {27, "ML - Censored Normal (TOBIT)"},
        {37, "QML - Negative Binomial Count"},
        {38, "ML ARCH - Normal distribution (BFGS / Marquardt steps)"},
        {39, "ML ARCH - Student's t distribution (BFGS / Marquardt steps)"},
        {40, "ML ARCH - Generalized error distribution (GED) (BFGS / Marquardt steps)"},
        {46, "Smooth Threshold Regression"},
        {12, ""},
    };
    equation.regressorLabels = new command("C X");
    for (const auto& c : cases) {
        equation.method = c.method;
        equation.baseMethod = BaseEstimationMethod(c.method);
        EXPECT_STREQ(equation.MethodDescription().optr(), c.text) << c.method;
    }
}

TEST(EquationMethodsTest, DetailedLeastSquaresTextNamesTheEstimationForm)
{
    Equation equation;
    // A formula (no regressor labels).
    EXPECT_STREQ(equation.MethodDescription(1).optr(), "Least Squares (Gauss-Newton / Marquardt steps)");
    EXPECT_STREQ(equation.MethodDescription(0).optr(), "Least Squares");
    // A list with ARMA terms whose estimates hold the inverted roots.
    equation.regressorLabels = new command("C X AR(1)");
    auto* estimates = new EqEstimates(&equation, 3, 3);
    estimates->roots = new Matrix(1, 1, true);
    equation.SetEstimates(estimates);
    EXPECT_STREQ(equation.MethodDescription(1).optr(), "ARMA Maximum Likelihood (BFGS)");
    // Without the roots, a list keeps the plain text.
    delete estimates->roots;
    estimates->roots = nullptr;
    EXPECT_STREQ(equation.MethodDescription(1).optr(), "Least Squares");
}

TEST(EquationMethodsTest, CommandTextCarriesTheImpliedDistributionAndTheSecondSpecification)
{
    Equation equation;
    equation.method = 4;
    equation.baseMethod = 15;
    equation.specification = "Y C X";
    EXPECT_STREQ(equation.CommandText().optr(), "BINARY(D=N) Y C X");
    equation.options[0] = "D=N";
    equation.options[1] = "H";
    EXPECT_STREQ(equation.CommandText().optr(), "BINARY(D=N, H) Y C X");

    Equation tsls;
    tsls.method = tsls.baseMethod = 2;
    tsls.specification = "Y C X";
    tsls.instruments = new command("C Z");
    EXPECT_STREQ(tsls.CommandText().optr(), "TSLS Y C X @ C Z");
}

TEST(EquationMethodsTest, IterationOptionsAreClampedAndFallBackToTheSettings)
{
    const EstimationDefaults defaults = EstimationDefaults::FromSettings();
    const struct {
        std::initializer_list<const char*> options;
        int iterations;
        double convergence;
    } cases[] = {
        {{}, defaults.maxIterations, defaults.convergence},
        {{"C=1"}, defaults.maxIterations, 0.2},
        {{"C=1E-30"}, defaults.maxIterations, 1e-24},
        {{"CONV=ABC"}, defaults.maxIterations, 1e-24},
        {{"M=0"}, defaults.maxIterations, defaults.convergence},
        {{"M=-3"}, defaults.maxIterations, defaults.convergence},
        {{"MAXIT=25", "C=0.001"}, 25, 0.001},
        {{"MAXITERS=7.9"}, 7, defaults.convergence},
    };
    for (const auto& c : cases) {
        Options options(c.options);
        ReadIterationOptions(options.slots);
        EXPECT_EQ(CurrentIterationSettings().maxIterations, c.iterations);
        EXPECT_DOUBLE_EQ(CurrentIterationSettings().convergence, c.convergence);
    }
}

TEST(EquationMethodsTest, CleanOptionsDropsUnusableWordsAndPacksTheRest)
{
    const struct {
        std::initializer_list<const char*> options;
        std::vector<std::string> kept;
    } cases[] = {
        {{"C=0", "W=X", "C=NA", "M=-1", "M=0", "H", "ARCHM", "=5"}, {"W=X", "ARCHM", "=5"}},
        {{"C=0.001", "M=100", "COV=HAC", "DERIV", "COEF=B"}, {"C=0.001", "M=100", "COV=HAC"}},
        {{"", "D=N", "", "TDIST=5"}, {"D=N", "TDIST=5"}},
        {{"archm"}, {"archm"}},
    };
    for (const auto& c : cases) {
        Equation equation;
        Options options(c.options);
        for (int i = 0; i < kEquationOptionCount; ++i)
            equation.options[i] = options.slots[i];
        equation.CleanOptions();
        EXPECT_EQ(Kept(equation), c.kept);
    }
}

} // namespace
