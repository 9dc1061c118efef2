// The option record of ARCH equations: backcast weight and backcasting,
// the covariance choices by error distribution, and the description that
// ends the ARCH method text.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ArchEqObjTransfer.h"
#include "Equation.h"
#include "ErrorState.h"

namespace {

Equation* ArchEquation(int method, std::initializer_list<const char*> words)
{
    auto* equation = new Equation();
    equation->method = method;
    equation->baseMethod = kEqMethodARCH;
    int i = 0;
    for (const char* word : words)
        equation->options[i++] = word;
    return equation;
}

std::vector<std::string> Written(ArchEqObjTransfer& record)
{
    vstring words[kEquationOptionCount];
    const int end = record.WriteOptions(words, 0, true);
    std::vector<std::string> out;
    for (int i = 0; i < end; ++i)
        out.emplace_back(words[i].optr());
    return out;
}

TEST(ArchEqObjTransferTest, BackcastWeightIsKeptInTenths)
{
    const struct {
        std::initializer_list<const char*> words;
        int tenths;
        int backcasting;
        std::vector<std::string> written;
    } cases[] = {
        {{}, 3, 1, {}},
        {{"BACKCAST=0.75"}, 2, 1, {"BACKCAST=0.8"}},
        {{"backcast=1"}, 0, 1, {"BACKCAST=1"}},
        {{"BACKCAST=0.7"}, 3, 1, {}},
        {{"BACKCAST=ABC"}, 3, 1, {}},
        {{"Z"}, 3, 0, {"Z"}},
        {{"BACKCAST=0.5", "Z"}, 5, 0, {"BACKCAST=0.5", "Z"}},
    };
    for (const auto& c : cases) {
        ClearError();
        Equation* equation = ArchEquation(kEqMethodArchNormal, c.words);
        ArchEqObjTransfer record(*equation);
        EXPECT_EQ(record.backcastTenths, c.tenths);
        EXPECT_EQ(record.backcasting, c.backcasting);
        EXPECT_EQ(Written(record), c.written);
        delete equation;
    }
}

TEST(ArchEqObjTransferTest, BollerslevWooldridgeOnlyWithNormalErrors)
{
    const struct {
        int method;
        const char* cov;
        int chosen;
        int info;
    } cases[] = {
        {kEqMethodArchNormal, "COV=BOLLERSLEV", 7, 2},
        {kEqMethodArchT, "COV=BOLLERSLEV", 0, 0},
        {kEqMethodArchGed, "COV=WHITE", 1, 1},
        {kEqMethodArchNormal, "COV=HAC", 0, 0},
    };
    for (const auto& c : cases) {
        ClearError();
        Equation* equation = ArchEquation(c.method, {c.cov});
        ArchEqObjTransfer record(*equation);
        EXPECT_EQ(record.covariance->method, c.chosen) << c.method << " " << c.cov;
        EXPECT_EQ(record.covariance->infoMatrix, c.info) << c.method << " " << c.cov;
        delete equation;
    }
}

TEST(ArchEqObjTransferTest, TheDescriptionNamesTheOptimiser)
{
    Equation* equation = ArchEquation(kEqMethodArchNormal, {"OPTMETHOD=NEWTON", "OPTSTEP=DOGLEG"});
    ArchEqObjTransfer record(*equation);
    EXPECT_STREQ(record.Describe().optr(), " (Newton-Raphson / Dogleg steps)");
    delete equation;
    ClearError();
}

} // namespace
