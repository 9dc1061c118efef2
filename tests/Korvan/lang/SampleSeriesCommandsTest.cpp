// SMPL, FRML and GENR run through the dispatcher on a quarterly workfile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompiledConditionEvaluator.h"
#include "DataCommandFixture.h"
#include "NamedObject.h"
#include "PlaceObject.h"
#include "Sample.h"
#include "Series.h"

namespace {

// Compiled formulas evaluate sample conditions and formulas while it lives.
class CompiledFormulas {
public:
    CompiledFormulas() { InstallCompiledConditionEvaluator(); }
    ~CompiledFormulas() { InstallConditionEvaluator(nullptr); }
    CompiledFormulas(const CompiledFormulas&) = delete;
    CompiledFormulas& operator=(const CompiledFormulas&) = delete;
};

class SampleSeriesCommandsTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        RunAll({"wfcreate q 1990q1 2000q4"});
    }

    sample& PageSample() const { return *dynamic_cast<sample*>(CurrentPage()->SampleObject()); }
    // A named numeric series with values from the first observation on.
    series* Series(const char* name, const std::vector<double>& values) const
    {
        auto* made = new series(name, true, true, kSeriesNumeric);
        made->SetValuesOver(PageSample(), values);
        return made;
    }
    static std::vector<double> FirstValues(const series& s, int n) { return {s.Data(), s.Data() + n}; }
    series* Find(const char* name) const { return dynamic_cast<series*>(FindInPage(name)); }

    CompiledFormulas compiled;
};

TEST_F(SampleSeriesCommandsTest, SmplSetsThePageSample)
{
    RunAll({"smpl 1995q1 @last"});
    EXPECT_EQ(PageSample().included, 24);
    EXPECT_EQ(PageSample().first, 20);
    RunAll({"smpl @first 1990q4 1999q1 1999q2"});
    EXPECT_EQ(PageSample().included, 6);
}

TEST_F(SampleSeriesCommandsTest, SmplFailuresKeepTheSample)
{
    RunAll({"smpl 1995q1 @last"});
    // Without a specification the command is incomplete, typed or not.
    EXPECT_EQ(Run("smpl"), 80);
    EXPECT_EQ(Run("smpl", true), 80);
    EXPECT_EQ(Run("smpl 1995q1 nonsense"), 1054);
    EXPECT_EQ(PageSample().included, 24);
    EXPECT_EQ(PageSample().SpecText(0), vstring("1995Q1 @LAST"));
}

TEST_F(SampleSeriesCommandsTest, SmplOfASampleObjectSetsItsOwnSample)
{
    nobject* own = AddToCurrentPage(new sample(CurrentPage(), "@ALL"), "S", false, true, vstring(), nullptr, false,
                                    vstring());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Run("smpl 1990q1 1990q4", false, own), 0) << Message();
    EXPECT_EQ(dynamic_cast<sample*>(own)->included, 4);
    EXPECT_EQ(PageSample().included, 44);
}

TEST_F(SampleSeriesCommandsTest, FrmlAttachesAndRemovesFormulas)
{
    Series("X", {1, 2, 3, 4});
    RunAll({"frml z = x + 1"});
    series* z = Find("Z");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->kind, kSeriesFormula);
    EXPECT_EQ(FirstValues(*z, 4), (std::vector<double>{2, 3, 4, 5}));
    // Without an expression the formula goes and the values stay.
    RunAll({"frml z"});
    EXPECT_EQ(z->kind, kSeriesNumeric);
    EXPECT_EQ(FirstValues(*z, 4), (std::vector<double>{2, 3, 4, 5}));
}

TEST_F(SampleSeriesCommandsTest, FrmlErrors)
{
    Series("X", {1, 2, 3, 4});
    series* locked = Series("LOCKED", {1});
    locked->SetHeaderFlag(kProtectionOptionByte, 4);
    RunAll({"matrix(2,2) m"});
    const struct {
        const char* line;
        int code;
        const char* message;
    } cases[] = {
        {"frml", 14, "Syntax error"},
        {"frml nosuch", 1747, "NOSUCH not found and no expression specified."},
        {"frml m = x + 1", 83, "M already exists and is of the wrong type."},
        {"frml locked = x + 1", 481, "LOCKED can not be modified."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.line), c.code) << c.line;
        EXPECT_EQ(Message(), c.message) << c.line;
    }
    EXPECT_EQ(locked->kind, kSeriesNumeric);
}

TEST_F(SampleSeriesCommandsTest, FrmlDropsANewSeriesThatGotNoFormula)
{
    Series("X", {1, 2, 3, 4});
    // A formula that does not compile, and one that reads its own series.
    EXPECT_EQ(Run("frml bad = x +"), 14);
    EXPECT_EQ(FindInPage("BAD"), nullptr);
    EXPECT_EQ(Run("frml w = w + 1"), 1055);
    EXPECT_EQ(FindInPage("W"), nullptr);
    // An existing series keeps its values when its new formula fails.
    RunAll({"frml z = x + 1"});
    EXPECT_EQ(Run("frml z = x +"), 14);
    ASSERT_NE(Find("Z"), nullptr);
    EXPECT_EQ(FirstValues(*Find("Z"), 4), (std::vector<double>{2, 3, 4, 5}));
}

TEST_F(SampleSeriesCommandsTest, GenrFillsTheSeriesOverTheSample)
{
    Series("X", std::vector<double>(44, 3.0));
    RunAll({"smpl 1995q1 @last", "genr y = 2*x"});
    series* y = Find("Y");
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->IsNAAt(19));
    EXPECT_EQ(y->ValueAt(20), 6.0);
    EXPECT_EQ(y->ValueAt(43), 6.0);
    EXPECT_EQ(host.status, "Y = 2*X successfully computed.");
    // The sample option limits this command alone.
    RunAll({"genr(1990q1 1990q4) y = x"});
    EXPECT_EQ(y->ValueAt(3), 3.0);
    EXPECT_TRUE(y->IsNAAt(4));
    EXPECT_EQ(y->ValueAt(20), 6.0);
    EXPECT_EQ(PageSample().included, 24);
}

TEST_F(SampleSeriesCommandsTest, GenrWithRComputesFromTheEnd)
{
    std::vector<double> values(44, kNaValue);
    values[43] = 0;
    Series("Z", values);
    RunAll({"genr(r, 1990q1 2000q3) z = z(+1) + 1"});
    EXPECT_EQ(Find("Z")->ValueAt(42), 1.0);
    EXPECT_EQ(Find("Z")->ValueAt(0), 43.0);
}

TEST_F(SampleSeriesCommandsTest, GenrErrors)
{
    EXPECT_EQ(Run("genr"), 80);
    EXPECT_EQ(Run("genr", true), 80);
    EXPECT_EQ(Run("genr(1990q1 nonsense) y = 1"), 1054);
    EXPECT_EQ(FindInPage("Y"), nullptr);
}

TEST_F(SampleSeriesCommandsTest, SmplWithACondition)
{
    std::vector<double> values(44);
    for (int i = 0; i < 44; ++i)
        values[static_cast<size_t>(i)] = i;
    Series("X", values);
    RunAll({"smpl @all if x >= 40"});
    EXPECT_EQ(PageSample().included, 4);
    EXPECT_EQ(PageSample().first, 40);
}

} // namespace
