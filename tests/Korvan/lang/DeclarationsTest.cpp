// Declarations, sizing and names in statement lines.
#include <string>

#include "CommandContext.h"
#include "EvaluationFixture.h"
#include "RecordingUiHost.h"
#include "Scalar.h"
#include "ThreadState.h"
#include "StringObj.h"
#include "Table.h"

namespace {

using DeclarationsTest = EvaluationFixture;

TEST_F(DeclarationsTest, SizedDeclarationsGiveTheShape)
{
    const struct {
        const char* line;
        const char* name;
        int rows;
        int cols;
    } cases[] = {
        {"matrix(3, 2) m", "M", 3, 2}, {"matrix(3) m1", "M1", 3, 1}, {"matrix m0", "M0", 1, 1},
        {"sym(4) s", "S", 4, 4},       {"rowvector(5) r", "R", 1, 5}, {"vector(2) v", "V", 2, 1},
        {"coef(3) c3", "C3", 3, 1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(c.line), 0) << c.line << ": " << message;
        BaseMatrix* m = MatrixNamed(c.name);
        ASSERT_NE(m, nullptr) << c.line;
        EXPECT_EQ(m->RowCount(), c.rows) << c.line;
        EXPECT_EQ(m->ColumnCount(), c.cols) << c.line;
    }
}

TEST_F(DeclarationsTest, ResizingKeepsValuesAndExistingObjectsStay)
{
    ASSERT_EQ(Run("matrix(2, 2) m = 7"), 0) << message;
    ASSERT_EQ(Run("matrix(3, 3) m"), 0) << message;
    BaseMatrix* m = MatrixNamed("M");
    EXPECT_EQ(m->GetElementValue(1, 1), 7);
    EXPECT_EQ(m->GetElementValue(2, 2), 0);
    // Declaring an existing matrix as a matrix leaves it as it is.
    ASSERT_EQ(Run("matrix m"), 0) << message;
    EXPECT_EQ(MatrixNamed("M"), m);
    EXPECT_EQ(m->RowCount(), 3);
}

TEST_F(DeclarationsTest, OtherKindsAndTypesAreErrors)
{
    AddScalar("X", 1);
    ASSERT_EQ(Run("rowvector(3) rv"), 0);
    const struct {
        const char* line;
        int error;
        const char* message;
    } cases[] = {
        {"matrix x", 72, "X already exists and is a different type."},
        {"vector rv", 72, "RV already exists and is a different type."},
        {"!y = !never + 1", 6, "!NEVER is not defined."},
        {"scalar !z = 1", 17, "!Z is an illegal or reserved name."},
    };
    for (const auto& c : cases)
        ExpectError(c.line, c.error, c.message);
}

TEST_F(DeclarationsTest, TypeWordsThatAreNotCreatedHere)
{
    // Names a statement declares with a type word that only commands
    // create (SERIES, 1415), and names assigned to before they exist
    // without a type word: neither leaves an object behind.
    const struct {
        int type;
        int error;
        const char* message;
    } cases[] = {
        {1415, 178, "S can not be created with the invalid type 1415."},
        {kNodeName, 169, "S is not defined or is an illegal command."},
    };
    for (const auto& c : cases) {
        SymbolEntry* entry = scope.FindOrAddSymbol(vstring("S"), 0);
        auto sized = ExprNode::Make(kNodeSizedDeclaration);
        sized->AppendChild(ExprNode::MakeName(kNodeName, entry, 1, c.type));
        sized->AppendChild(ExprNode::MakeNumber(3));
        ClearError();
        ObjectRef result = EvaluateNode(*sized);
        EXPECT_EQ(result.target, nullptr);
        EXPECT_EQ(ErrorCode(), c.error);
        EXPECT_STREQ(FormatErrorMessage().optr(), c.message);
        EXPECT_EQ(page->FindObject("S"), nullptr);
    }
}

TEST_F(DeclarationsTest, ScalarsStringsAndTablesAreCreated)
{
    ASSERT_EQ(Run("scalar(3) sc"), 0) << message;
    EXPECT_EQ(page->FindObject("SC")->TypeCode(), kTypeScalar);
    ASSERT_EQ(Run("scalar half = 1/2"), 0) << message;
    EXPECT_EQ(static_cast<Scalar*>(page->FindObject("HALF"))->Value(), 0.5);
    ASSERT_EQ(Run("string greeting = \"hi\" + \" there\""), 0) << message;
    EXPECT_STREQ(static_cast<StringObj*>(page->FindObject("GREETING"))->Text().optr(), "hi there");
    EXPECT_EQ(Text("greeting"), "hi there");
    ASSERT_EQ(Run("table(4, 3) t"), 0) << message;
    auto* table = static_cast<Table*>(page->FindObject("T"));
    EXPECT_EQ(table->RowCount(), 4);
    EXPECT_EQ(table->ColumnCount(), 3);
}

TEST_F(DeclarationsTest, TypedStatementsReportOnTheStatusLine)
{
    RecordingUiHost host;
    ScopedUiHost installed(&host);
    const int mayShow = CurrentThreadState().mayShowErrors;
    CurrentThreadState().mayShowErrors = 1;
    // A quiet program shows nothing.
    ASSERT_EQ(Run("matrix quiet"), 0);
    EXPECT_EQ(host.status, "");
    TheCommandContext().SetFromProgram(0);
    const struct {
        const char* line;
        const char* status;
    } cases[] = {
        {"matrix q", "Q successfully created"},
        {"matrix(2, 2) q", "Q successfully sized"},
        {"q = 1", "Q successfully computed"},
        {"!v = 2", "!V successfully computed"},
        {"q(1, 1) = 3", "!V successfully computed"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(c.line), 0) << c.line;
        EXPECT_EQ(host.status, c.status) << c.line;
    }
    TheCommandContext().SetFromProgram(1);
    CurrentThreadState().mayShowErrors = mayShow;
}

TEST_F(DeclarationsTest, ProgramVariablesAreMarkedWhenAssigned)
{
    EXPECT_EQ(Run("!a = !a"), 6);
    ASSERT_EQ(Run("!a = 2"), 0) << message;
    EXPECT_EQ(Number("!a * 3"), 6);
    ASSERT_EQ(Run("%s = \"text\""), 0) << message;
    EXPECT_EQ(Text("%s + \"!\""), "text!");
}

TEST_F(DeclarationsTest, NamesFollowTheCurrentPage)
{
    AddScalar("X", 1);
    EXPECT_EQ(Number("x + 1"), 2);
    // Another page with its own X: the cached object is not used there.
    workfile* other = new workfile();
    other->SetObjects(new objectList(true, 20));
    other->SetLinks(new objectList(false, 20));
    SetCurrentWorkfile(other);
    auto* x = new Scalar(10);
    x->SetNameRaw("X");
    other->AddObject(*x);
    EXPECT_EQ(Number("x + 1"), 11);
    SetCurrentWorkfile(page);
    EXPECT_EQ(Number("x + 1"), 2);
    scope.ForgetWorkbook(*other);
    delete other;
}

} // namespace
