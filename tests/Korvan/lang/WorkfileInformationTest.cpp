// The workfile and environment information texts run as program
// statements: the workfile's name and folder, the page's range and sample,
// the type of the object "_THIS" stands for, the temporary folder and the
// names that yield no object.
#include <gtest/gtest.h>

#include <string>

#include "CompiledConditionEvaluator.h"
#include "DataCommandFixture.h"
#include "ExecuteCommandText.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "KorvanIni.h"
#include "ObjectExpressionCommands.h"
#include "StringObj.h"
#include "WorkfileInformation.h"

namespace {

class WorkfileInformationTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        RegisterObjectCommands();
        InstallCompiledConditionEvaluator();
        ini.tempFolder = "/var/tmp/korvan";
        pKorvanIni = &ini;
    }
    void TearDown() override
    {
        pKorvanIni = nullptr;
        InstallConditionEvaluator(nullptr);
        DataCommandTest::TearDown();
    }

    std::string Line(const std::string& line)
    {
        ClearError();
        host.shown.clear();
        ExecuteCommandText(vstring(line.c_str()), 0);
        error = ErrorCode();
        return host.LastText();
    }

    // The text "string t = expression" stores; "<error>" when it fails.
    std::string Text(const std::string& expression)
    {
        message = Line("string t = " + expression);
        if (!message.empty() || error != 0)
            return "<error>";
        auto* t = dynamic_cast<StringObj*>(FindInPage("T"));
        return t ? t->Text().optr() : "<no object>";
    }

    int error = 0;
    std::string message;
    TKorvanIni ini;
};

TEST_F(WorkfileInformationTest, WithoutAWorkfile)
{
    EXPECT_EQ(Line("%s = @wfname"), "");
    for (const char* line : {"%s = @wfpath", "%s = @pagerange", "%s = @pagesmpl"})
        EXPECT_NE(Line(line).find("No workfile exists"), std::string::npos) << line;
    for (const char* line : {"%s = @getthistype", "%s = @temppath"})
        EXPECT_EQ(Line(line), "") << line;
}

TEST_F(WorkfileInformationTest, NameAndFolderOfTheWorkfile)
{
    RunAll({"wfcreate(page=p1) m a 1990 1999"});
    EXPECT_EQ(Text("@wfname"), "M") << message;
    ASSERT_NE(Book(), nullptr);
    Book()->SetWindowFileName("/data/projects/m.kwf");
    EXPECT_EQ(Text("@wfpath"), "/data/projects/") << message;
    Book()->SetWindowFileName("m.kwf");
    EXPECT_EQ(Text("@wfpath"), "") << message;
}

TEST_F(WorkfileInformationTest, RangeAndSampleOfThePage)
{
    RunAll({"wfcreate a 1990 1999", "series x = @trend"});
    EXPECT_EQ(Text("@pagerange"), "1990 1999") << message;
    EXPECT_EQ(Text("@pagesmpl"), "@ALL") << message;
    RunAll({"smpl 1992 1995"});
    EXPECT_EQ(Text("@pagesmpl"), "1992 1995") << message;
    RunAll({"smpl 1991 1998 if x > 3"});
    EXPECT_EQ(Text("@pagesmpl"), "1991 1998 IF X > 3") << message;
    RunAll({"smpl @all"});
    EXPECT_EQ(Text("@pagesmpl"), "@ALL") << message;
}

TEST_F(WorkfileInformationTest, RangeOfAPanelPage)
{
    RunAll({"wfcreate(page=pnl) a 2001 2004 3"});
    EXPECT_EQ(Text("@pagerange"), "2001 2004 x 3") << message;
}

TEST_F(WorkfileInformationTest, ThisTypeAndTemporaryFolder)
{
    RunAll({"wfcreate a 1990 1999"});
    EXPECT_EQ(Text("@getthistype"), "NONE") << message;
    RunAll({"series x = 1", "matrix(2, 2) m"});
    ASSERT_NE(Book(), nullptr);
    workfile* page = Book()->CurrentPage();
    SetThisObject(FindInPage("X"), page);
    EXPECT_EQ(Text("@getthistype"), "SERIES") << message;
    SetThisObject(FindInPage("M"), page);
    EXPECT_EQ(Text("@getthistype"), "MATRIX") << message;
    // The object of a page that is not shown stands for nothing here.
    RunAll({"pagecreate(page=other) u 4"});
    EXPECT_EQ(Text("@getthistype"), "NONE") << message;
    SetThisObject(nullptr, nullptr);
    EXPECT_EQ(Text("@temppath"), "/var/tmp/korvan") << message;
}

TEST_F(WorkfileInformationTest, ExtensionNamesYieldNoObject)
{
    for (int code : {1430, 1431, 1432, 1433}) {
        auto node = ExprNode::Make(code);
        node->AppendChild(ExprNode::MakeNumber(1));
        ClearError();
        ObjectRef result = EvalWorkfileInformationFamily(*node);
        EXPECT_EQ(result.target, nullptr) << code;
        EXPECT_EQ(ErrorCode(), 0) << code;
    }
}

} // namespace
