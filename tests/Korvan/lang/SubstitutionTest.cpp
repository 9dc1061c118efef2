#include "Substitution.h"

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "ProgramScopeFixture.h"
#include "StringObj.h"
#include "krvcommon.h"

namespace {

class SubstitutionTest : public ProgramScopeFixture {
protected:
    SubstitutionTest()
    {
        AddScalar("X", 3.0);
        AddScalar("N", kNaValue);
        AddScalar("THIRD", 1.0 / 3.0);
        auto* word = new StringObj(vstring("gdp"));
        word->SetNameRaw("WORD");
        page->AddObject(*word);
        SetScalarVariable("!i", 3.0);
        scope.FindOrAddSymbol("!u", 0);
        scope.SetStringVariable("%s", "hello");
        scope.SetStringVariable("%q", "say \"hi\"");
        scope.SetStringVariable("%a1", "z");
        scope.SetStringVariable("%b", "1");
        scope.SetStringVariable("%loop", "{%loop}");
    }
    ~SubstitutionTest() override { SetSubstitutionCompatibility(false); }

    struct Case {
        const char* text;
        const char* expected; // the text after substitution, or null on error
        int error;
    };

    template <class Substitute>
    void Check(const Case* cases, size_t count, Substitute substitute)
    {
        for (size_t i = 0; i < count; ++i) {
            const Case& c = cases[i];
            ClearError();
            vstring text(c.text);
            substitute(text);
            EXPECT_EQ(ErrorCode(), c.error) << c.text;
            EXPECT_STREQ(text.optr(), c.expected ? c.expected : c.text) << c.text;
        }
        ClearError();
    }
};

TEST_F(SubstitutionTest, Braces)
{
    const Case cases[] = {
        {"smpl 1 {x}", "smpl 1 3", 0},
        {"smpl 1 {n}", "smpl 1 NA", 0},
        {"={third}", "=0.333333333333333", 0},
        {"{ x }", "3", 0},
        {"series {word}_2", "series gdp_2", 0},
        {"{!i}", "3", 0},
        {"{%s} and {%S}", "hello and hello", 0},
        {"{%a{%b}}", "z", 0},
        {"\"{x}\" {x}", "\"{x}\" 3", 0},
        {"{%nothing}", "", 0},
        {"no braces", "no braces", 0},
        {"{!u}", nullptr, kErrNotDefined},
        {"{!nothing}", nullptr, kErrNotStringOrScalarName},
        {"{%no-thing}", nullptr, kErrNotStringOrScalarName},
        {"{nothing}", nullptr, kErrNotStringOrScalarName},
        {"a {x", nullptr, kErrUnmatchedBraces},
        {"{x} x}", nullptr, kErrUnmatchedBraces},
        // Text without a "{" is left alone.
        {"a x}", "a x}", 0},
        {"{%a{%b}", nullptr, kErrUnmatchedBraces},
        // A value that brings back the braces it replaced.
        {"{x{%loop}}", nullptr, kErrNestedBraces},
    };
    Check(cases, std::size(cases), [](vstring& text) { SubstituteBraces(text, 0); });
}

TEST_F(SubstitutionTest, BraceErrorsNameTheNameOrTheText)
{
    vstring text("show {!u}");
    SubstituteBraces(text, 0);
    EXPECT_STREQ(CurrentError().prefix.optr(), "!U");
    ClearError();
    text = "show {x";
    SubstituteBraces(text, 0);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Unmatched curly braces in \"show {x\".");
}

TEST_F(SubstitutionTest, ProgramVariables)
{
    const Case cases[] = {
        {"show !i", "show 3", 0},
        {"show %s", "show \"hello\"", 0},
        {"show %q", "show \"say \"\"hi\"\"\"", 0},
        {"!ix", "3x", 0},
        {"%nothing and !nothing", "%nothing and !nothing", 0},
        {"!u", "!U", 0},
        {"\"!i %s\" !i", "\"!i %s\" 3", 0},
        {"50% of !i", "50% of 3", 0},
    };
    Check(cases, std::size(cases), [](vstring& text) { SubstituteProgramVariables(text); });
}

TEST_F(SubstitutionTest, NothingIsSubstitutedOutsidePrograms)
{
    TheCommandContext().SetFromProgram(0);
    const Case cases[] = {
        {"show !i %s", "show !i %s", 0},
        {"{x}", "3", 0},
        {"{%s}", nullptr, kErrNotStringOrScalarName},
    };
    Check(cases, std::size(cases), [](vstring& text) {
        SubstituteProgramVariables(text);
        SubstituteBraces(text, 0);
    });
}

TEST_F(SubstitutionTest, CompatibilityMode)
{
    SetSubstitutionCompatibility(true);
    scope.SetStringVariable("%inner", "{%s}");
    const Case variables[] = {
        {"show %s %nothing.", "show hello .", 0},
        {"\"%s\"", "\"hello\"", 0},
    };
    Check(variables, std::size(variables), [](vstring& text) { SubstituteProgramVariables(text); });
    const Case braces[] = {
        {"\"{x}\"", "\"3\"", 0},
        {"{%inner}", "hello", 0},
        {"{%loop}", nullptr, kErrNestedBraces},
    };
    Check(braces, std::size(braces), [](vstring& text) { SubstituteBraces(text, 0); });
}

TEST(FixUnaryMinusPower, LeadingMinusAppliesToThePower)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"=-2^2", "=0-2^2"},         {"= -x(1)^2", "= 0-x(1)^2"}, {"=(-2)^2", "=(-2)^2"},
        {"y=(-x^2)", "y=(0-x^2)"},   {"=-x*2^2", "=-x*2^2"},      {"=a-2^2", "=a-2^2"},
    };
    for (const auto& c : cases) {
        vstring text(c.text);
        FixUnaryMinusPower(text);
        EXPECT_STREQ(text.optr(), c.expected) << c.text;
    }
}

TEST_F(SubstitutionTest, StatementTextPreparation)
{
    const struct {
        const char* text;
        bool substitute;
        const char* expected;
        int held;
    } cases[] = {
        {"@pi", true, "=@pi", 0},
        {"@pi", false, "@pi", 0},
        {"\x91 note", true, "' note", 0},
        {"\xE2\x80\x98 note", true, "' note", 0},
        {"={x}-2^2", true, "=3-2^2", 1},
        {"=-2^2", true, "=0-2^2", 0},
        {"=-2^2", false, "=-2^2", 0},
    };
    for (const auto& c : cases) {
        vstring text(c.text);
        EXPECT_EQ(PrepareStatementText(text, c.substitute), c.held) << c.text;
        EXPECT_STREQ(text.optr(), c.expected) << c.text;
    }
}

TEST_F(SubstitutionTest, LastErrorSurvivesOnlyALineThatMentionsIt)
{
    ProgramErrorLimit& limit = ProgramErrorLimit::Instance();
    limit.lastErrorNumber = 14;
    limit.lastErrorText = "Syntax error";
    vstring text("%e = @lasterrstr");
    PrepareStatementText(text, true);
    EXPECT_EQ(limit.lastErrorNumber, 14);
    text = "!x = 1";
    PrepareStatementText(text, true);
    EXPECT_EQ(limit.lastErrorNumber, 0);
}

TEST(HasSubstitutableName, BracesAndEmbeddedVariables)
{
    const struct {
        const char* text;
        bool withVariables;
        int expected;
    } cases[] = {
        {"series y{%i} = 1", false, 1}, {"y!i = 1", true, 1}, {"y!i = 1", false, 0},
        {"!i = 1", true, 0},             {"x = 1", true, 0},  {"(a = 1", true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasSubstitutableName(c.text, c.withVariables), c.expected) << c.text;
        ClearError();
    }
}

} // namespace
