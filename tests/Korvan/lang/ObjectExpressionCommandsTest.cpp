// DO, SHOW, FREEZE and PRINT of object expressions, and the shortcuts that
// address the page's default equation, run through the dispatcher with
// object windows that record what they were asked to show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NamedObject.h"
#include "ObjectCommandFixture.h"
#include "ObjectExpressionCommands.h"
#include "ObjectTypes.h"
#include "ObjectWindows.h"
#include "Table.h"

namespace {

// Object windows as the console has them: nothing stays open; each shown
// object is recorded with its kind, its name and, for a table, its text.
struct RecordingWindows : ObjectWindows {
    struct Shown {
        int type;
        std::string name;
        std::string text;
    };
    bool Open(nobject& object) override
    {
        Shown entry{object.TypeCode(), object.Name() ? object.Name() : "", ""};
        if (auto* table = dynamic_cast<Table*>(&object))
            entry.text = table->RenderAsText(-1, -1, -1, -1, true).optr();
        shown.push_back(entry);
        return true;
    }
    void Refresh(nobject&) override {}
    void Close(nobject&) override {}

    std::vector<Shown> shown;
};

class ObjectExpressionCommandsTest : public ObjectCommandTest {
protected:
    void SetUp() override
    {
        ObjectCommandTest::SetUp();
        InstallObjectWindows(&windows);
        RunAll({"wfcreate a 1990 1999", "series x1 = @trend", "series x2 = x1 * x1", "series k2 = 4",
                "new scalar k"});
    }
    void TearDown() override
    {
        InstallObjectWindows(nullptr);
        ObjectCommandTest::TearDown();
    }

    RecordingWindows windows;
};

TEST_F(ObjectExpressionCommandsTest, ShowPrintsTheViewOfOneObject)
{
    RunAll({"show x1"});
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].type, kTypeTable);
    EXPECT_NE(windows.shown[0].text.find("X1"), std::string::npos) << windows.shown[0].text;
    // The view shown is no page object.
    EXPECT_EQ(CurrentPage()->FindObject("X1")->TypeCode(), kTypeSeries);
}

TEST_F(ObjectExpressionCommandsTest, ShowOfSeveralSeriesShowsATemporaryGroup)
{
    RunAll({"show x1 x2"});
    ASSERT_EQ(windows.shown.size(), 1u);
    // Nothing of the command stays in the page.
    EXPECT_EQ(FindInPage("GROUP01"), nullptr);
}

TEST_F(ObjectExpressionCommandsTest, ObjectResolutionFailures)
{
    const struct {
        const char* line;
        bool fromProgram;
        int error;
    } cases[] = {
        {"show nothere", false, kErrObjectNotDefined},
        {"show x1 k", false, kErrMixedObjectList},
        {"show", false, 80},
        {"show", true, kErrNoObjectSpecified},
        {"show k.nosuchview", true, 187},
        {"do .sheet", true, 189},
        {"show mydb::", false, kErrNotOpenDatabase},
        {"freeze(mode=bad) x1", false, kErrInvalidFreezeMode},
        {"wald c(1)=0", true, kErrObjectNotDefined},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.line, c.fromProgram), c.error) << c.line << ": " << Message();
    }
    EXPECT_TRUE(windows.shown.empty());
    EXPECT_EQ(Run("wald c(1)=0", true), kErrObjectNotDefined);
    EXPECT_EQ(Message(), "DefaultEq is not defined.");
    // A series view typed before the series goes to the series named.
    EXPECT_EQ(Run("hist(5) nothere", true), kErrObjectNotDefined);
    EXPECT_EQ(Message(), "NOTHERE is not defined.");
    EXPECT_EQ(Run("hist"), 80);
}

TEST_F(ObjectExpressionCommandsTest, FreezeCopiesTheViewIntoANamedTable)
{
    RunAll({"freeze(tab1) x1.sheet"});
    EXPECT_EQ(TypeOf("TAB1"), kTypeTable);
    EXPECT_TRUE(windows.shown.empty());
    // Another view under the same name replaces the table only when asked.
    RunAll({"freeze(mode=overwrite, tab1) x2.sheet"});
    auto* table = dynamic_cast<Table*>(FindInPage("TAB1"));
    ASSERT_NE(table, nullptr);
    EXPECT_NE(std::string(table->RenderAsText(-1, -1, -1, -1, true).optr()).find("X2"), std::string::npos);
    // Without a name the frozen table is shown and not kept.
    RunAll({"freeze x1.sheet"});
    EXPECT_EQ(windows.shown.size(), 1u);
}

TEST_F(ObjectExpressionCommandsTest, DoRunsProceduresWithoutShowing)
{
    // A program's "object.procedure" line runs as DO_.
    RunAll({"do_ k2.label(d) quarterly data", "do k2.sheet"});
    EXPECT_TRUE(windows.shown.empty());
    EXPECT_EQ(vstring(FindInPage("K2")->Attribute("Description")), vstring("QUARTERLY DATA"));
    // A view asked for by DO_ is shown.
    RunAll({"do_ k2.sheet"});
    EXPECT_EQ(windows.shown.size(), 1u);
}

TEST_F(ObjectExpressionCommandsTest, EquationRoadEstimatesShowsAndFreezes)
{
    RunAll({"series y = 3 + 2 * x1 + (x1 - 4) * (x1 - 4)", "equation eq1.ls y c x1"});
    ASSERT_EQ(TypeOf("EQ1"), kTypeEquation);
    RunAll({"show eq1"});
    ASSERT_EQ(windows.shown.size(), 1u);
    const std::string& text = windows.shown[0].text;
    EXPECT_NE(text.find("Dependent Variable: Y"), std::string::npos) << text;
    EXPECT_NE(text.find("Method: Least Squares"), std::string::npos) << text;

    RunAll({"freeze(out1) eq1.output"});
    EXPECT_EQ(TypeOf("OUT1"), kTypeTable);
    // The estimation procedure runs without showing anything.
    windows.shown.clear();
    RunAll({"do_ eq1.ls y c x1 x2"});
    EXPECT_TRUE(windows.shown.empty());
    EXPECT_EQ(FindInPage("EQ1")->CoefficientCount(), 3);
    // The page's default equation answers to "DefaultEq".
    RunAll({"show defaulteq.output"});
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_NE(windows.shown[0].text.find("X2"), std::string::npos) << windows.shown[0].text;
}

} // namespace
