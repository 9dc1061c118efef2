#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DeferredUpdates.h"
#include "DependencySpec.h"
#include "ErrorState.h"
#include "FormulaEvaluation.h"
#include "FormulaSpec.h"
#include "FormulaTestSupport.h"
#include "Matrix.h"
#include "PhantomDep.h"
#include "Series.h"
#include "ThreadedTaskOmp.h"

namespace {

using formulatest::AllNA;
using formulatest::FirstValues;
using formulatest::FormulaPage;
using formulatest::SumEvaluator;

std::vector<double> Counting(int n, double from)
{
    std::vector<double> values;
    for (int i = 0; i < n; ++i)
        values.push_back(from + i);
    return values;
}

std::vector<std::string> WaitingNames(const phantomDep& phantom)
{
    std::vector<std::string> names;
    for (const nobject* object : phantom.Waiting())
        names.emplace_back(object->Name());
    return names;
}

class FormulaSeriesTest : public ::testing::Test {
protected:
    SumEvaluator evaluator;
    FormulaPage p;
};

TEST_F(FormulaSeriesTest, AChangeRecomputesAChainOfDependants)
{
    series* x = p.Series("X", Counting(44, 1));
    series* y = p.Formula("Y", "x + 1");
    series* z = p.Formula("Z", "y + 10");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(y->kind, kSeriesFormula);
    EXPECT_STREQ(DefinitionTextOf(*y).optr(), "X+1");
    EXPECT_EQ(FirstValues(*y, 3), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(FirstValues(*z, 3), (std::vector<double>{12, 13, 14}));
    EXPECT_EQ(DependentCount(*x), 1);
    EXPECT_EQ(PrecedentCount(*z), 1);
    EXPECT_STREQ(DependsText(*z).optr(), "X");

    // A change over a sample recomputes every dependant.
    x->SetValuesOver(p.PageSample(), Counting(44, 100));
    EXPECT_EQ(FirstValues(*y, 2), (std::vector<double>{101, 102}));
    EXPECT_EQ(FirstValues(*z, 2), (std::vector<double>{111, 112}));

    // One observation: only what reads it is evaluated again, down the
    // chain, at the observation its lag moves it to.
    series* lagged = p.Formula("W", "x(-1)");
    EXPECT_TRUE(lagged->IsNAAt(0));
    evaluator.evaluations = 0;
    x->SetValueAt(5, -1);
    EXPECT_EQ(y->Data()[5], 0.0);
    EXPECT_EQ(z->Data()[5], 10.0);
    EXPECT_EQ(lagged->Data()[6], -1.0);
    EXPECT_EQ(lagged->Data()[5], 104.0);
    EXPECT_EQ(evaluator.evaluations.load(), 3);

    // A formula series cannot be written.
    y->SetValueAt(1, 0);
    EXPECT_EQ(ErrorCode(), 481);
    ClearError();
}

TEST_F(FormulaSeriesTest, DeferredChangesWaitForTheEndOfThePageOperation)
{
    series* x = p.Series("X", Counting(44, 1));
    series* y = p.Formula("Y", "X+1");
    {
        DeferredUpdates scope;
        x->SetValuesOver(p.PageSample(), {50});
        EXPECT_EQ(y->Data()[0], 2.0);
    }
    EXPECT_EQ(y->Data()[0], 51.0);
}

TEST_F(FormulaSeriesTest, UpdatesRunInTheFormulasPageAndPutTheCurrentPageBack)
{
    series* x = p.Series("X", Counting(44, 1));
    series* y = p.Formula("Y", "X+1");
    FormulaPage other(kFreqAnnual, "2001", "2010");
    ASSERT_EQ(CurrentWorkfile(), other.page);
    x->SetValuesOver(p.PageSample(), {7});
    EXPECT_EQ(y->Data()[0], 8.0);
    EXPECT_EQ(evaluator.currentAtBegin, p.page);
    EXPECT_EQ(CurrentWorkfile(), other.page);
}

TEST_F(FormulaSeriesTest, ACycleIsRefusedAndTheSeriesKeepsItsValues)
{
    series* x = p.Series("X", Counting(44, 1));
    series* y = p.Formula("Y", "X+1");
    x->SetDefinitionText("Y+1");
    EXPECT_EQ(ErrorCode(), kErrCircularReference);
    EXPECT_STREQ(CurrentError().suffix.optr(), "for X");
    ClearError();
    EXPECT_EQ(x->kind, kSeriesNumeric);
    EXPECT_TRUE(DefinitionTextOf(*x).IsEmpty());
    EXPECT_EQ(FirstValues(*x, 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(PrecedentCount(*x), 0);

    // A reference to itself is refused the same way.
    x->SetDefinitionText("X+1");
    EXPECT_EQ(ErrorCode(), kErrCircularReference);
    ClearError();
    EXPECT_EQ(FirstValues(*x, 2), (std::vector<double>{1, 2}));

    // A formula that had a definition keeps it.
    series* z = p.Formula("Z", "X+5");
    z->SetDefinitionText("Z+1");
    EXPECT_EQ(ErrorCode(), kErrCircularReference);
    ClearError();
    EXPECT_STREQ(DefinitionTextOf(*z).optr(), "X+5");
    EXPECT_EQ(z->Data()[0], 6.0);

    // The links still work.
    x->SetValueAt(0, 10);
    EXPECT_EQ(y->Data()[0], 11.0);
    EXPECT_EQ(z->Data()[0], 15.0);
}

TEST_F(FormulaSeriesTest, DeletingOrRenamingAPrecedentLeavesAPhantomThatTheNameResolves)
{
    series* y = p.Formula("Y", "X+1");
    // The name is not defined: the definition stays, waiting on a phantom.
    EXPECT_EQ(ErrorCode(), kErrNameNotDefined);
    EXPECT_STREQ(CurrentError().prefix.optr(), "X");
    ClearError();
    EXPECT_STREQ(DefinitionTextOf(*y).optr(), "X+1");
    EXPECT_TRUE(AllNA(*y));
    phantomDep* phantom = FindPhantom(p.page, "X");
    ASSERT_NE(phantom, nullptr);
    EXPECT_EQ(phantom->TypeCode(), kTypePhantom);
    EXPECT_EQ(WaitingNames(*phantom), (std::vector<std::string>{"Y"}));

    // Making X resolves it.
    series* x = p.Series("X", Counting(44, 1));
    EXPECT_EQ(FindPhantom(p.page, "X"), nullptr);
    EXPECT_EQ(FirstValues(*y, 2), (std::vector<double>{2, 3}));

    // Deleting X: Y keeps its text, becomes NA and waits on X again.
    ASSERT_EQ(p.page->DeleteObject("X", 0, true), 1);
    EXPECT_STREQ(DefinitionTextOf(*y).optr(), "X+1");
    EXPECT_TRUE(AllNA(*y));
    ASSERT_NE(FindPhantom(p.page, "X"), nullptr);
    x = p.Series("X", Counting(44, 10));
    EXPECT_EQ(FirstValues(*y, 2), (std::vector<double>{11, 12}));

    // Renaming X: the name Y reads is gone, so Y waits for it; the name
    // given back reconnects.
    ASSERT_EQ(x->RenameIn(nullptr, "X2", true, true), 1);
    EXPECT_TRUE(AllNA(*y));
    phantom = FindPhantom(p.page, "X");
    ASSERT_NE(phantom, nullptr);
    EXPECT_EQ(WaitingNames(*phantom), (std::vector<std::string>{"Y"}));
    ASSERT_EQ(x->RenameIn(nullptr, "X", true, true), 1);
    EXPECT_EQ(FindPhantom(p.page, "X"), nullptr);
    EXPECT_EQ(FirstValues(*y, 2), (std::vector<double>{11, 12}));
    EXPECT_EQ(DependentCount(*x), 1);

    // A dependant that goes away takes the phantom with it.
    p.page->DeleteObject("X", 0, true);
    ASSERT_NE(FindPhantom(p.page, "X"), nullptr);
    p.page->DeleteObject("Y", 0, true);
    EXPECT_EQ(FindPhantom(p.page, "X"), nullptr);
}

TEST_F(FormulaSeriesTest, NamesThatPhantomsHoldRefuseOtherTypesAndCycles)
{
    p.Formula("Y", "Q+1");
    ClearError();
    auto* matrix = new Matrix("Q", 2, 2, true, true, true);
    EXPECT_EQ(ErrorCode(), kErrPhantomTypeConflict);
    EXPECT_STREQ(FormatErrorMessage().optr(),
                 "You may not name a matrix Q while other objects depend on a series named Q.");
    ClearError();
    EXPECT_STREQ(matrix->Name(), "");
    delete matrix;

    // Y waits on Q: Y may not take the name Q itself.
    series* y = p.Find("Y");
    EXPECT_EQ(y->RenameIn(nullptr, "Q", true, true), 0);
    EXPECT_EQ(ErrorCode(), kErrRenameCircular);
    EXPECT_STREQ(CurrentError().suffix.optr(), "for Q");
    ClearError();
    EXPECT_STREQ(y->Name(), "Y");
}

TEST_F(FormulaSeriesTest, ClearingADefinitionKeepsTheValues)
{
    p.Series("X", Counting(44, 1));
    series* y = p.Formula("Y", "X+1");
    y->SetDefinitionText("@clear");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(y->kind, kSeriesNumeric);
    EXPECT_EQ(y->lastKind, kSeriesFormula);
    EXPECT_EQ(PrecedentCount(*y), 0);
    p.Find("X")->SetValueAt(0, 100);
    EXPECT_EQ(y->Data()[0], 2.0);
    EXPECT_TRUE(y->IsEditable());
}

TEST_F(FormulaSeriesTest, AnUnnamedFormulaKeepsEvaluationErrorsInItsValues)
{
    p.Series("X", Counting(44, 1));
    series unnamed(kDefinitionStrict, vstring("X+ERR"));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(unnamed.IsUnnamedDerived(), 1);
    uint64_t bits = 0;
    std::memcpy(&bits, unnamed.Data() + 3, sizeof bits);
    EXPECT_EQ(bits, (uint64_t{0x7FF80000u} << 32) | 66u);
    const auto* spec = dynamic_cast<const RpnDepSpec*>(DependencySpecOf(unnamed));
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->deferredError, 66);
}

TEST_F(FormulaSeriesTest, AnUnnamedFormulaIsNamedByItsDefinition)
{
    p.Series("X", Counting(44, 1));
    p.Series("Z", Counting(44, 1));
    series unnamed(kDefinitionStrict, vstring("X(-1)+Z+1"));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(unnamed.NameString().optr(), "X(-1)+Z+1");
    EXPECT_STREQ(unnamed.NameFor(0, 0, false).optr(), "X(-1)+Z+1");
    EXPECT_STREQ(unnamed.NameFor(-1, 0, false).optr(), "X(-2)+Z(-1)+1");
    EXPECT_STREQ(unnamed.NameFor(0, 1, false).optr(), "D(X(-1)+Z+1)");
    EXPECT_STREQ(unnamed.NameFor(2, 2, false).optr(), "D(X(1)+Z(2)+1,2)");
}

TEST(FormulaPartsTest, LongFormulasAreSplitIntoParts)
{
    EXPECT_TRUE(FormulaRunsInParts(4, 301, 200));
    EXPECT_FALSE(FormulaRunsInParts(4, 300, 200));
    EXPECT_FALSE(FormulaRunsInParts(1, 5000, 200));
    EXPECT_FALSE(FormulaRunsInParts(4, 5000, 9));

    const FormulaParts four = PlanFormulaParts(302, 400, 4);
    ASSERT_EQ(four.count, 4);
    EXPECT_EQ((std::vector<int>{four.first[0], four.first[1], four.first[2], four.first[3]}),
              (std::vector<int>{0, 76, 152, 228}));
    EXPECT_EQ((std::vector<int>{four.last[0], four.last[1], four.last[2], four.last[3]}),
              (std::vector<int>{75, 151, 227, 301}));
    // The work allows fewer parts than threads.
    EXPECT_EQ(PlanFormulaParts(302, 100, 8).count, 2);
    EXPECT_EQ(PlanFormulaParts(100000, 1000, 16).count, 8);
    // Parts never start past the end.
    const FormulaParts many = PlanFormulaParts(10, 100000, 8);
    EXPECT_EQ(many.last[many.count - 1], 9);
    for (int i = 1; i < many.count; ++i)
        EXPECT_EQ(many.first[i], many.last[i - 1] + 1);
}

TEST(FormulaPartsTest, APartedRecomputeGivesTheSerialValues)
{
    SumEvaluator evaluator;
    StartThreadSettings(4);
    {
        FormulaPage p(kFreqUndated, "1", "1000");
        series* x = p.Series("X", Counting(1000, 0));
        series* y = p.Formula("Y", "X(-1)+@WIDE+1");
        ASSERT_EQ(ErrorCode(), 0);
        EXPECT_TRUE(y->IsNAAt(0));
        for (int i = 1; i < 1000; ++i)
            ASSERT_EQ(y->Data()[i], i) << i;
        x->SetValuesOver(p.PageSample(), Counting(1000, 5));
        EXPECT_EQ(y->Data()[999], 1004.0);
    }
    StopThreadSettings();
}

} // namespace
