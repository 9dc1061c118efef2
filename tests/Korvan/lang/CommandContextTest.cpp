#include "CommandContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandOptions.h"
#include "ErrorState.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

std::vector<std::string> Filled(const vstring* places)
{
    std::vector<std::string> out;
    int last = -1;
    for (int i = 0; i < kCommandOptionCount; ++i)
        if (!places[i].isNull())
            last = i;
    for (int i = 0; i <= last; ++i)
        out.emplace_back(places[i].optr());
    return out;
}

void SetOptions(vstring* places, const std::vector<const char*>& values, int count = kCommandOptionCount)
{
    for (int i = 0; i < count; ++i)
        places[i] = i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : "";
}

class CommandContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The command reader reports its errors through the main program's
        // host into the thread's error record.
        krvcommon_initialize(&TheKrvCommonCallback());
        ClearError();
        context.SetFromProgram(0);
    }
    void TearDown() override
    {
        ClearError();
        TheCommandContext().SetFromProgram(0);
    }

    void Parse(const char* line) { ParseCommandLine(context, vstring(line)); }

    CommandContext context;
};

TEST_F(CommandContextTest, SplitsWordOptionsAndRest)
{
    struct Case {
        const char* line;
        const char* word;
        std::vector<std::string> options;
        std::vector<std::string> rawOptions;
        const char* args;
        const char* rawArgs;
    };
    const Case cases[] = {
        {"equation(w=wt, \"a,b\") eq1.ls y c x", "EQUATION", {"W=WT", "\"A,B\""}, {"w=wt", "\"a,b\""},
         "EQ1.LS Y C X", "eq1.ls y c x"},
        {"plot(o)", "PLOT", {"O"}, {"o"}, "", ""},
        {"plot ( o )", "PLOT", {}, {}, "( O )", "( o )"},
        {"  ls(cov=white,  h )   y c x", "LS", {"COV=WHITE", "H"}, {"cov=white", "h"}, "Y C X", "y c x"},
        // Commas inside nested parentheses and quotes stay in their item;
        // a quoted parenthesis does not count.
        {"graph(f(1,2), \"x)y\", g) g1", "GRAPH", {"F(1,2)", "\"X)Y\"", "G"}, {"f(1,2)", "\"x)y\"", "g"}, "G1", "g1"},
        // An empty item keeps its place.
        {"cmd(a,,b)", "CMD", {"A", "", "B"}, {"a", "", "b"}, "", ""},
        // Quoted text of the rest keeps its case; a final line feed goes
        // from args only.
        {"text t1 \"Hello World\" more\n", "TEXT", {}, {}, "T1 \"Hello World\" MORE",
         "t1 \"Hello World\" more\n"},
        // A group that is not at the end of the word stays in the word.
        {"x(1)+y = 2", "X(1)+Y", {}, {}, "= 2", "= 2"},
        // Bytes of UTF-8 text pass unchanged.
        {"label(d) \xC3\xA9t\xC3\xA9", "LABEL", {"D"}, {"d"}, "\xC3\xA9T\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        Parse(c.line);
        EXPECT_EQ(ErrorCode(), 0) << c.line;
        EXPECT_STREQ(context.word.optr(), c.word) << c.line;
        EXPECT_EQ(Filled(context.options), c.options) << c.line;
        EXPECT_EQ(Filled(context.rawOptions), c.rawOptions) << c.line;
        EXPECT_STREQ(context.args.optr(), c.args) << c.line;
        EXPECT_STREQ(context.rawArgs.optr(), c.rawArgs) << c.line;
        EXPECT_STREQ(context.text.optr(), c.line) << c.line;
    }
}

TEST_F(CommandContextTest, TextReadsOnAfterTheWord)
{
    context.initialView = 4;
    Parse("show(t) a b");
    EXPECT_STREQ(context.text.Remainder().optr(), "a b");
    EXPECT_EQ(context.initialView, 0);
}

TEST_F(CommandContextTest, UnbalancedLinesReportAndKeepTheWord)
{
    struct Case {
        const char* line;
        int code;
        const char* word;
    };
    const Case cases[] = {
        {"ls(", 23, "LS("},
        {"ls(a, b y c", 23, "LS(A, B Y C"},
        {"show(\"a) x", 102, "SHOW(\"A) X"},
    };
    for (const Case& c : cases) {
        ClearError();
        Parse(c.line);
        EXPECT_EQ(ErrorCode(), c.code) << c.line;
        EXPECT_STREQ(context.word.optr(), c.word) << c.line;
        EXPECT_TRUE(Filled(context.options).empty()) << c.line;
    }
}

TEST_F(CommandContextTest, TheTwentySixthOptionIsRefused)
{
    std::string line = "cmd(";
    for (int i = 1; i <= 26; ++i)
        line += (i > 1 ? "," : "") + std::string("o") + std::to_string(i);
    line += ") rest";
    Parse(line.c_str());
    EXPECT_EQ(ErrorCode(), 216);
    const std::string word = line.substr(0, line.size() - 5);
    EXPECT_STREQ(FormatErrorMessage().optr(), ("Too many arguments in " + word + ".").c_str());
    EXPECT_STREQ(context.word.optr(), "CMD");
    EXPECT_STREQ(context.options[0].optr(), "O1");
    EXPECT_STREQ(context.options[24].optr(), "O25");
}

TEST_F(CommandContextTest, OptionValuesAndLetters)
{
    Parse("ls(W = \"wt x\" , q, h=3, s) y c");
    EXPECT_TRUE(context.HasOption("q"));
    EXPECT_FALSE(context.HasOption("W"));
    // The context's value is upper case and unquoted; the typed list keeps
    // case and, when asked, the quotes.
    EXPECT_STREQ(context.GetOptionValue("w").optr(), "WT X");
    EXPECT_STREQ(GetOptionValue("w", context.rawOptions, kCommandOptionCount, false).optr(), "\"wt x\"");
    EXPECT_STREQ(GetOptionValue("q", context.options, kCommandOptionCount, true).optr(), "");
    EXPECT_STREQ(GetOptionValue("z", context.options, kCommandOptionCount, true).optr(), "");
    EXPECT_STREQ(GetOptionValue("w", nullptr, kCommandOptionCount, true).optr(), "");

    EXPECT_STREQ(context.GetOptionByLetter('H').optr(), "3");
    EXPECT_STREQ(context.GetOptionByLetter('S').optr(), "");  // no "="
    EXPECT_STREQ(GetOptionByLetter('h', context.options, kCommandOptionCount).optr(), "");  // letter exact
    EXPECT_TRUE(HasOptionLetter('s', context.options, kCommandOptionCount));
    EXPECT_FALSE(HasOptionLetter('x', context.options, kCommandOptionCount));
}

TEST_F(CommandContextTest, ClearingTheFirstOptionHidesTheRest)
{
    Parse("cmd(a, b, a) x");
    EXPECT_FALSE(ClearOption(context, "a"));  // exact comparison
    EXPECT_TRUE(ClearOption(context, "A"));
    EXPECT_TRUE(context.options[2] == "A");
    EXPECT_FALSE(context.HasOption("A"));
    EXPECT_FALSE(context.HasOption("B"));
    EXPECT_TRUE(HasOption("B", context.options + 1, kCommandOptionCount - 1));
}

TEST_F(CommandContextTest, RemovingOptionsClosesTheLastGap)
{
    vstring options[kCommandOptionCount];
    SetOptions(options, {"smpl=@all", "SMPL", "X", "SMPL = 1990 1995", "Y"});
    EXPECT_TRUE(RemoveOption("SMPL=1990 2000", options, kCommandOptionCount));
    EXPECT_EQ(Filled(options), (std::vector<std::string>{"", "SMPL", "X", "Y"}));

    EXPECT_TRUE(RemoveOption("smpl", options, kCommandOptionCount));
    EXPECT_EQ(Filled(options), (std::vector<std::string>{"", "X", "Y"}));
    EXPECT_FALSE(RemoveOption("Z", options, kCommandOptionCount));
}

TEST_F(CommandContextTest, FreeSlots)
{
    vstring options[3];
    SetOptions(options, {"A", "", "B"}, 3);
    EXPECT_EQ(FindFreeOptionSlot(options, 3), 1);
    options[1] = "C";
    EXPECT_EQ(FindFreeOptionSlot(options, 3), -1);
    EXPECT_EQ(FindFreeOptionSlot(nullptr, 3), -1);
    options[1].clear();
    SetError(14);
    EXPECT_EQ(FindFreeOptionSlot(options, 3), -1);
}

TEST_F(CommandContextTest, RestoringUpperOptionsKeepsQuotedCase)
{
    Parse("cmd(t=\"Ab c\", x) y");
    EXPECT_STREQ(context.options[0].optr(), "T=\"AB C\"");
    RestoreUpperOptions(context);
    EXPECT_STREQ(context.options[0].optr(), "T=\"Ab c\"");
    EXPECT_STREQ(context.options[1].optr(), "X");
}

TEST_F(CommandContextTest, SignedLettersAndWords)
{
    struct LetterCase {
        std::vector<const char*> options;
        int expected;
    };
    const LetterCase letters[] = {
        {{"-L", "S"}, -1}, {{"S", "+L"}, 1}, {{"L"}, 1}, {{"LX"}, 0}, {{"l"}, 0}, {{"--L"}, 0}, {{}, 0},
    };
    vstring options[kCommandOptionCount];
    for (const LetterCase& c : letters) {
        SetOptions(options, c.options);
        EXPECT_EQ(SignedOptionLetter('L', options, kCommandOptionCount), c.expected);
    }

    vstring items[3] = {" + X", "", "- Y"};
    EXPECT_EQ(SignedListWord("X", items, 3), 1);
    EXPECT_EQ(SignedListWord("Y", items, 3), -1);
    EXPECT_EQ(SignedListWord("y", items, 3), 0);
}

TEST_F(CommandContextTest, CallsInLists)
{
    vstring items[4] = {"lagx(9)", "lag(1)", "LAG(2,(3))", "lag"};
    EXPECT_STREQ(ListItemArgument("lag", items, 4, 1).optr(), "1");
    EXPECT_STREQ(ListItemArgument("Lag", items, 4, 2).optr(), "2,(3)");
    EXPECT_STREQ(ListItemArgument("lag", items, 4, 3).optr(), "");
    EXPECT_TRUE(ListHasCall("LAGX", items, 4));
    EXPECT_FALSE(ListHasCall("la", items, 4));
}

TEST_F(CommandContextTest, PromptingFollowsTheProgramFlag)
{
    CommandContext& global = TheCommandContext();
    vstring prompt[kCommandOptionCount];
    SetOptions(prompt, {"x", "prompt"});

    global.SetFromProgram(0);
    EXPECT_TRUE(ShouldPrompt(nullptr));
    global.SetFromProgram(1);
    EXPECT_FALSE(ShouldPrompt(nullptr));
    EXPECT_TRUE(ShouldPrompt(prompt));
    // Outside a dispatched command no dialog is due.
    EXPECT_FALSE(ShouldPromptNow(prompt));

    EXPECT_EQ(PromptForArguments(global, 40004, 200, vstring("x"), nullptr), 2);
    EXPECT_EQ(ErrorCode(), 80);
}

} // namespace
