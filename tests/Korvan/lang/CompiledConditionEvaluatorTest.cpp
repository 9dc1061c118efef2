#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CompiledConditionEvaluator.h"
#include "CompiledPageFixture.h"

namespace {

const double NA = kNaValue;

class CompiledConditionEvaluatorTest : public CompiledPageFixture {
protected:
    void SetUp() override
    {
        InstallCompiledConditionEvaluator();
        MakePage(8);
        x = MakeSeries("X", {1, -2, 0, NA, 5, 6, -7, 8});
    }
    void TearDown() override
    {
        InstallConditionEvaluator(nullptr);
        CompiledPageFixture::TearDown();
    }

    series* x = nullptr;
};

TEST_F(CompiledConditionEvaluatorTest, SampleConditionKeepsWhereItHolds)
{
    sample positive(page, "@all if x > 0");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    const unsigned char* mask = positive.Mask();
    const std::vector<int> kept(mask, mask + 8);
    EXPECT_EQ(kept, (std::vector<int>{1, 0, 0, 0, 1, 1, 0, 1}));
    EXPECT_EQ(positive.included, 4);

    // A lag: the first observation has no X(-1) and is left out.
    sample rising(page, "@all if x > x(-1)");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    const std::vector<int> up(rising.Mask(), rising.Mask() + 8);
    EXPECT_EQ(up, (std::vector<int>{0, 0, 1, 0, 0, 1, 0, 1}));

    // A condition that does not compile is the sample's error.
    sample broken(page, "@all if x >");
    EXPECT_NE(ErrorCode(), 0);
    ClearError();
}

TEST_F(CompiledConditionEvaluatorTest, CompiledFormulaAnswersItsReferences)
{
    MakeSeries("Z", {1, 2, 3, 4, 5, 6, 7, 8});
    std::unique_ptr<CompiledCondition> c =
        CurrentConditionEvaluator()->Compile(vstring("x(-2) + z(1) * 2"), vstring(), page, 0);
    ASSERT_TRUE(c) << FormatErrorMessage().optr();
    EXPECT_EQ(c->LargestLag(), -2);
    EXPECT_EQ(c->LargestLead(), 1);
    EXPECT_EQ(c->ResultKind(), kColumnNumeric);
    ASSERT_EQ(c->References().size(), 2u);
    EXPECT_STREQ(c->References()[0].name.optr(), "X");
    EXPECT_EQ(c->References()[0].lag, -2);
    EXPECT_STREQ(c->References()[1].name.optr(), "Z");
    EXPECT_EQ(c->References()[1].lag, 1);
    ASSERT_EQ(c->Series().size(), 2u);
    EXPECT_EQ(c->Series()[0].column, x);
    c->BeginEvaluation();
    EXPECT_DOUBLE_EQ(c->Evaluate(4), 0 + 6 * 2);
    c->EndEvaluation();

    std::unique_ptr<CompiledCondition> text =
        CurrentConditionEvaluator()->Compile(vstring("\"a\" + \"b\""), vstring(), page, 0);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->ResultKind(), kColumnAlpha);

    EXPECT_FALSE(CurrentConditionEvaluator()->Compile(vstring("x +"), vstring(), page, 0));
    EXPECT_EQ(ErrorCode(), 14);
    ClearError();
}

TEST_F(CompiledConditionEvaluatorTest, FormulaSeriesFollowsItsPrecedent)
{
    series* y = MakeSeries("Y", {});
    y->SetDefinitionText("x * 2 + x(-1)");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_TRUE(ISNA(y->Data()[0]));
    EXPECT_DOUBLE_EQ(y->Data()[1], -4 + 1);
    EXPECT_TRUE(ISNA(y->Data()[3]));
    EXPECT_TRUE(ISNA(y->Data()[4]));
    EXPECT_DOUBLE_EQ(y->Data()[7], 16 - 7);

    // A new value of X is carried into Y.
    x->SetValueAt(3, 10);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_DOUBLE_EQ(y->Data()[3], 20 + 0);
    EXPECT_DOUBLE_EQ(y->Data()[4], 10 + 10);
}

} // namespace
