// The declaration commands run through the dispatcher: choosing the type
// from the type word, splitting the object name from its procedure, and
// what each type that this program has does with the name and the rest of
// the line.
#include <gtest/gtest.h>

#include <string>

#include "CompiledConditionEvaluator.h"
#include "DataCommandFixture.h"
#include "DeclareObjectCommand.h"
#include "DenseSheet.h"
#include "NamedObject.h"
#include "ObjectExpressionCommands.h"
#include "ObjectTypeNames.h"
#include "ObjectTypes.h"
#include "Sample.h"
#include "Series.h"
#include "SeriesList.h"
#include "SplitObjectProcedure.h"

namespace {

// Compiled formulas evaluate sample conditions and formulas while it lives.
class CompiledFormulasScope {
public:
    CompiledFormulasScope() { InstallCompiledConditionEvaluator(); }
    ~CompiledFormulasScope() { InstallConditionEvaluator(nullptr); }
    CompiledFormulasScope(const CompiledFormulasScope&) = delete;
    CompiledFormulasScope& operator=(const CompiledFormulasScope&) = delete;
};

TEST(ObjectTypeNamesTest, ATypeWordPicksTheFirstNameItBegins)
{
    const struct {
        const char* word;
        int index;
    } cases[] = {
        {"EQUATION", kObjEquation}, {"E", kObjEquation},      {"S", kObjSample},         {"SER", kObjSeries},
        {"SERIES", kObjSeries},     {"V", kObjValMap},        {"VAR", kObjVAR},          {"G", kObjGeoMap},
        {"GR", kObjGraph},          {"GROUP", kObjGroup},     {"T", kObjTable},          {"TEXT", kObjText},
        {"SSPACE", kObjSSpace},     {"STATESPACE", kObjSSpace}, {"LINK", kObjSeriesLink}, {"ALPHA", kObjSeriesAlpha},
        {"MATRIX", kObjMatrix},     {"M", kObjMatrix},        {"VECTOR", kObjMatrix},    {"COEF", kObjMatrix},
        {"SYM", kObjMatrix},        {"ROWVECTOR", kObjMatrix}, {"SY", kObjSystem},       {"W", kObjWorkfile},
        {"string", kObjString},     {"SV", kObjSVector},      {"", kObjNone},            {"XYZ", kObjNone},
        {"SERIESES", kObjNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectTypeFromWord(c.word), c.index) << c.word;
    EXPECT_STREQ(ObjectTypeName(kObjSeriesAlpha), "Series Alpha");
    EXPECT_STREQ(ObjectTypeName(kObjProgram), "Program");
    EXPECT_EQ(ObjectTypeName(kObjectTypeNameCount), nullptr);
}

TEST(SplitObjectProcedureTest, TheDotBeforeALetterSeparatesTheProcedure)
{
    const struct {
        const char* word;
        int dot;
    } cases[] = {
        {"EQ1.LS", 4},
        {"EQ1.LS(COV=WHITE)", 4},
        {"A.B.C", 4},          // the rightmost dot counts
        {"X1.5", 0},           // a decimal point
        {"1.5E+3", 0},         // a signed exponent stays a number
        {"1.5e-3", 0},
        {"1.5E3", 2},          // without a sign the letter ends the digits
        {"F(X.Y)", 0},         // dots inside parentheses belong to arguments
        {"G(1.5).SHEET", 7},
        {".LS", 1},
        {"NAME", 0},
        {"X.", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectProcedureDot(c.word), c.dot) << c.word;
}

class DeclareObjectCommandTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        RegisterObjectCommands();
    }
    void WithWorkfile() { RunAll({"wfcreate a 1990 1999"}); }
    int TypeOf(const char* name) const
    {
        nobject* object = FindInPage(name);
        return object ? object->TypeCode() : -1;
    }
    series* Series(const char* name) const { return dynamic_cast<series*>(FindInPage(name)); }

    CompiledFormulasScope formulas;
};

TEST_F(DeclareObjectCommandTest, SplitsNameProcedureAndOptionsOfBothRemainders)
{
    CommandContext& context = TheCommandContext();
    context.text = "equation eq1.ls(cov=White, n) y c x";
    SplitCommandLine(context);
    context.options[0] = "KEPT";
    SplitObjectProcedure(context);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(context.objectName, vstring("EQ1"));
    EXPECT_EQ(context.procName, vstring("LS"));
    EXPECT_EQ(context.options[0], vstring("COV=WHITE"));
    EXPECT_EQ(context.options[1], vstring("N"));
    EXPECT_EQ(context.rawOptions[0], vstring("cov=White"));
    EXPECT_EQ(vstring(context.args.Remainder()), vstring("Y C X"));
    EXPECT_EQ(vstring(context.rawArgs.Remainder()), vstring("y c x"));

    // Without a procedure the options stay as they were.
    context.text = "equation eq2 y";
    SplitCommandLine(context);
    context.options[0] = "KEPT";
    SplitObjectProcedure(context);
    EXPECT_EQ(context.objectName, vstring("EQ2"));
    EXPECT_TRUE(context.procName.isNull());
    EXPECT_EQ(context.options[0], vstring("KEPT"));

    // A final line feed of the typed line does not move the typed word.
    context.text = "do eq3.ls(Cov=White) y\n";
    SplitCommandLine(context);
    SplitObjectProcedure(context);
    EXPECT_EQ(context.objectName, vstring("EQ3"));
    EXPECT_EQ(context.rawOptions[0], vstring("Cov=White"));

    context.text = "equation .ls y";
    SplitCommandLine(context);
    SplitObjectProcedure(context);
    EXPECT_EQ(ErrorCode(), kErrNoObjectForProcedure);
    ClearError();
}

TEST_F(DeclareObjectCommandTest, NeedsAWorkfileForObjectsOfAPage)
{
    EXPECT_EQ(Run("series x = 1"), 20);
    EXPECT_EQ(Run("group g"), 20);
    EXPECT_EQ(Run("equation eq1"), 20);
    EXPECT_EQ(Run("new scalar k"), 20);
}

TEST_F(DeclareObjectCommandTest, SeriesDeclarationsMakeAndGenerate)
{
    WithWorkfile();
    RunAll({"series x = 5", "series y", "series z = x * 2"});
    ASSERT_NE(Series("X"), nullptr);
    EXPECT_EQ(Series("X")->ValueAt(0), 5.0);
    EXPECT_EQ(Series("X")->ValueAt(9), 5.0);
    ASSERT_NE(Series("Y"), nullptr);
    EXPECT_TRUE(ISNA(Series("Y")->ValueAt(3)));
    EXPECT_EQ(Series("Z")->ValueAt(4), 10.0);
    // An existing series is generated again.
    RunAll({"series x = 7"});
    EXPECT_EQ(Series("X")->ValueAt(2), 7.0);
    // Comments are no part of the declaration.
    RunAll({"series w = 3 ' three"});
    EXPECT_EQ(Series("W")->ValueAt(0), 3.0);
    // A text before "=" that is no name makes the line a generate command,
    // which solves for the series inside it.
    RunAll({"series log(w) = 0"});
    EXPECT_EQ(Series("W")->ValueAt(1), 1.0);
    // After NEW the type word is no part of the assignment either.
    RunAll({"new series v = x + 1", "new ser u"});
    EXPECT_EQ(Series("V")->ValueAt(5), 8.0);
    EXPECT_NE(Series("U"), nullptr);
}

TEST_F(DeclareObjectCommandTest, SeriesDeclarationFailures)
{
    WithWorkfile();
    RunAll({"new scalar k"});
    const struct {
        const char* line;
        int error;
    } cases[] = {
        {"series a b", 14},       // two plain words
        {"series = 5", 14},       // nothing before the "="
        {"series k = 1", 83},     // the name holds a scalar
        {"series k", 83},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.line, true), c.error) << c.line << ": " << Message();
    EXPECT_EQ(TypeOf("K"), kTypeScalar);
    // A first generation that fails leaves no new series behind.
    EXPECT_NE(Run("series bad = nosuchseries + 1", true), 0);
    EXPECT_EQ(FindInPage("BAD"), nullptr);
}

TEST_F(DeclareObjectCommandTest, NewTakesTheTypeFromTheNextWord)
{
    WithWorkfile();
    const struct {
        const char* line;
        const char* name;
        int type;
    } cases[] = {
        {"new ser s1", "S1", kTypeSeries},      {"new s", "SMPL1", kTypeSample},  {"new scalar k", "K", kTypeScalar},
        {"new string t", "T", kTypeStringObj},   {"new group g", "G", kTypeGroup}, {"sample", "SMPL2", kTypeSample},
        {"new table(3, 4) tab", "TAB", kTypeTable}, {"new table small", "SMALL", kTypeTable},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(c.line, true), 0) << c.line << ": " << Message();
        EXPECT_EQ(TypeOf(c.name), c.type) << c.line;
    }
    auto* table = dynamic_cast<Table*>(FindInPage("TAB"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RowCount(), 3);
    EXPECT_EQ(table->ColumnCount(), 4);
    auto* small = dynamic_cast<Table*>(FindInPage("SMALL"));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->RowCount(), 1);
    EXPECT_EQ(small->ColumnCount(), 1);
}

TEST_F(DeclareObjectCommandTest, SampleDeclarationsTakeTheirSpecification)
{
    WithWorkfile();
    RunAll({"sample s1 1995 1998", "sample"});
    auto* s1 = dynamic_cast<sample*>(FindInPage("S1"));
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->included, 4);
    auto* unnamed = dynamic_cast<sample*>(FindInPage("SMPL1"));
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->included, 10);
    // A specification that fails leaves no sample behind.
    EXPECT_NE(Run("sample s2 1995 nonsense"), 0);
    EXPECT_EQ(FindInPage("S2"), nullptr);
}

TEST_F(DeclareObjectCommandTest, GroupDeclarationsTakeAndReplaceMembers)
{
    WithWorkfile();
    RunAll({"series x1 = 1", "series x2 = 2", "group g x1 x2"});
    auto* group = dynamic_cast<series_list*>(FindInPage("G"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Count(), 2);
    RunAll({"group g x2"});
    EXPECT_EQ(group->Count(), 1);
    EXPECT_EQ(Run("group x1 x2", true), 83);
    // The member prompt of an unnamed group is a dialog.
    EXPECT_EQ(Run("group"), 80);
}

TEST_F(DeclareObjectCommandTest, TypesThisProgramDoesNotHaveAreRefusedByName)
{
    WithWorkfile();
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"geomap m", "GeoMap objects are not available in this build."},
        {"valmap v", "ValMap objects are not available in this build."},
        {"statespace ss", "SSpace objects are not available in this build."},
        {"link l", "Series Link objects are not available in this build."},
        {"alpha a = \"x\"", "Series Alpha objects are not available in this build."},
        {"new v m", "ValMap objects are not available in this build."},
    };
    for (const auto& c : cases) {
        EXPECT_NE(Run(c.line, true), 0) << c.line;
        EXPECT_EQ(Message(), c.text) << c.line;
    }
    EXPECT_EQ(FindInPage("M"), nullptr);
}

TEST_F(DeclareObjectCommandTest, NewWithoutATypeCreatesAWorkfileOrNeedsTheDialog)
{
    // No workfile: the workfile creation runs on the rest of the line.
    RunAll({"new workfile wf1 a 2000 2010"});
    ASSERT_NE(CurrentPage(), nullptr);
    // With a workfile open the New Object dialog would open.
    EXPECT_EQ(Run("new"), 80);
    EXPECT_EQ(Run("new nosuchtype x"), 80);
}

TEST_F(DeclareObjectCommandTest, EquationDeclarationMakesTheEquation)
{
    WithWorkfile();
    RunAll({"equation eq1"});
    EXPECT_EQ(TypeOf("EQ1"), kTypeEquation);
    EXPECT_EQ(Run("series eq1 = 1", true), 83);
    EXPECT_EQ(Run("equation .ls y c", true), kErrNoObjectForProcedure);
}

} // namespace
