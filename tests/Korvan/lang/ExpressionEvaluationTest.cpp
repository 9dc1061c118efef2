// The tree evaluator's entry, its argument readers, the ring of temporary
// scalars and the type-error report.
#include <memory>
#include <string>

#include "CommandContext.h"
#include "EvaluationFixture.h"
#include "FunctionFamilies.h"
#include "Scalar.h"
#include "TypeErrors.h"

namespace {

using ArgumentsTest = EvaluationFixture;

std::unique_ptr<ExprNode> NodeWithNumbers(int code, std::initializer_list<double> values)
{
    auto node = ExprNode::Make(code);
    for (double v : values)
        node->AppendChild(ExprNode::MakeNumber(v));
    return node;
}

TEST(TempScalarTest, TheRingWrapsAfter64)
{
    Scalar* first = TempScalar(1.0);
    for (int i = 1; i < 64; ++i)
        EXPECT_NE(TempScalar(2.0), first);
    EXPECT_EQ(TempScalar(3.0), first);
    EXPECT_EQ(first->Value(), 3.0);
    EXPECT_EQ(IsTempScalar(first), 1);
    Scalar other(0.0);
    EXPECT_EQ(IsTempScalar(&other), 0);
}

TEST_F(ArgumentsTest, ArgIntTruncatesAndChecksTheRange)
{
    const double NA = dNA;
    auto node = NodeWithNumbers(kNodeEmpty, {2147483647.9, -3.7, 2147483648.0, NA});
    EXPECT_EQ(node->ArgInt(0, 0, 1), 2147483647);
    EXPECT_EQ(node->ArgInt(1, 0, 1), -3);
    EXPECT_EQ(node->ArgInt(2, 7, 1), 7);
    EXPECT_EQ(ErrorCode(), kErrIntegerRange);
    EXPECT_STREQ(CurrentError().prefix.optr(), "2147483648");
    ClearError();
    EXPECT_EQ(node->ArgInt(3, 7, 1), 7);
    EXPECT_STREQ(CurrentError().prefix.optr(), "NA");
    ClearError();
    // A missing optional argument is the default; a missing required one
    // is error 214 naming its number.
    EXPECT_EQ(node->ArgInt(4, 9, 0), 9);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(node->ArgNumber(4, 9, 1), 9);
    EXPECT_EQ(ErrorCode(), kErrArgumentMissing);
    EXPECT_STREQ(CurrentError().prefix.optr(), "Required argument 5");
}

TEST_F(ArgumentsTest, NumbersAndTextsFromObjects)
{
    ASSERT_EQ(Run("matrix mm"), 0);
    const ExpressionCase cases[] = {
        {"@iif(1, \"12.5\", 0) + 0", 12.5, 0, nullptr},
        {"@between(\"12.5\", 12, 13)", 1, 0, nullptr},
        {"@between(\"word\", 1, 2)", 0, 193, "Non numeric argument"},
        {"@between(mm, 1, 2)", 0, 193, "Non numeric argument MM."},
        {"@inlist(mm, \"1\")", 0, 283, "MM cannot be converted to a string."},
    };
    for (const ExpressionCase& c : cases)
        ExpectNumber(c);
}

TEST_F(ArgumentsTest, NodeCodesOutsideEveryFamily)
{
    auto empty = ExprNode::Make(kNodeEmpty);
    ObjectRef result = EvaluateNode(*empty);
    EXPECT_EQ(result.target, nullptr);
    EXPECT_EQ(ErrorCode(), 0);

    auto unknown = ExprNode::Make(9999);
    result = EvaluateNode(*unknown);
    EXPECT_EQ(result.target, nullptr);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Matrix parse tree contains invalid node - node type(9999).");
    ClearError();

    // A function whose family is not part of the build says so (the
    // family is taken out for the while).
    const FamilyEvaluator installed = InstallFunctionFamily(FunctionFamily::DescriptiveStatistics, nullptr);
    auto mean = NodeWithNumbers(1597, {1});
    result = EvaluateNode(*mean);
    InstallFunctionFamily(FunctionFamily::DescriptiveStatistics, installed);
    EXPECT_EQ(result.target, nullptr);
    EXPECT_STREQ(FormatErrorMessage().optr(), "@MEAN is not available in this build.");
}

TEST_F(ArgumentsTest, CopiesOfValueObjects)
{
    ASSERT_EQ(Run("rowvector(3) rv = 2"), 0) << message;
    ObjectRef source{page->FindObject("RV"), 0};
    ObjectRef copy = CopyValueObject(source);
    ASSERT_NE(copy.target, nullptr);
    EXPECT_EQ(copy.owned, 1);
    EXPECT_NE(copy.target, source.target);
    auto* values = dynamic_cast<BaseMatrix*>(copy.target);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->ColumnCount(), 3);
    EXPECT_FALSE(values->IsColumnVector());
    EXPECT_EQ(values->GetElementValue(2, 0), 2);
    ReleaseObjectRef(copy);
    copy = CopyValueObject(ScalarResult(1));
    EXPECT_EQ(copy.target, nullptr);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Scalar sent to function which operates on a matrix.");
}

TEST_F(ArgumentsTest, WindowsUpdateInQuietProgramsOnlyForErrors)
{
    EXPECT_EQ(CanUpdateWindows(), 0);
    SetError(14);
    EXPECT_EQ(CanUpdateWindows(), 1);
    ClearError();
    TheCommandContext().SetFromProgram(0);
    EXPECT_EQ(CanUpdateWindows(), 1);
    TheCommandContext().SetFromProgram(1);
}

TEST(TypeErrorTest, MessagesNameTheKinds)
{
    const struct {
        int op;
        int got;
        int expected;
        const char* name;
        const char* extra;
        const char* message;
    } cases[] = {
        {'(', 44, 41, "X", "", "Series X sent to function which operates on a matrix."},
        {')', 35, 2, "", "", "Scalar sent to a function which is expecting a svector."},
        {'-', 41, 35, "M", "", "Scalar subtracted from matrix m."},
        {'-', 35, 41, "S", "M", "Matrix m subtracted from scalar s."},
        {'+', 5, -1, "T", "", "Table T added to."},
        {1300, 50, 41, "", "", "String multiplied by matrix."},
        {'^', 41, 35, "", "", "Matrix raised to scalar."},
        {270, 50, 35, "", "", "String compared with scalar."},
        {604, 40, 38, "", "", "Sym converted to group."},
    };
    for (const auto& c : cases) {
        ClearError();
        RaiseTypeError(c.op, c.got, c.expected, vstring(c.name), vstring(c.extra));
        EXPECT_STREQ(FormatErrorMessage().optr(), c.message) << c.op;
    }
    ClearError();
    // An operator without a message leaves the record alone.
    RaiseTypeError('%', 41, 35, vstring(), vstring());
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
