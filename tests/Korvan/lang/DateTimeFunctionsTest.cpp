// The date and time functions run as program statements: date numbers
// written and read as texts, the argument-count errors of the family, time
// zones, the dates of page observations and of the sample, the clock texts
// and the build date.
//
// Date numbers count days from 0001-01-01 (day 0); the expected day
// numbers are proleptic Gregorian ordinals less one, computed outside the
// test (Python: date(2000, 1, 1).toordinal() - 1 = 730119).
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include "DateTimeFunctions.h"
#include "ExprNode.h"
#include "DateFormat.h"
#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "ObjectExpressionCommands.h"
#include "StatementFixture.h"
#include "Scalar.h"
#include "StringObj.h"

namespace {

const double NA = std::numeric_limits<double>::quiet_NaN();

constexpr double kJan1st2000 = 730119;
constexpr double kMar15th2020 = 737498;

class DateTimeFunctionsTest : public StatementTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        RegisterObjectCommands();
        m_dates = CurrentDateTextSettings();
        RunAll({"wfcreate a 1990 1999"});
    }
    void TearDown() override
    {
        SetDateTextSettings(m_dates);
        DataCommandTest::TearDown();
    }

    // True when the line showed a message holding `text`.
    bool FailsWith(const std::string& line, const char* text)
    {
        const std::string shown = Line(line);
        return shown.find(text) != std::string::npos;
    }


private:
    DateTextSettings m_dates;
};

struct ValueCase {
    const char* expression;
    double expected;
};

struct TextCase {
    const char* expression;
    const char* expected;
};

TEST_F(DateTimeFunctionsTest, DateValReadsTextsFreelyOrByFormat)
{
    const ValueCase cases[] = {
        {"@dateval(\"1/1/2000\")", kJan1st2000},
        {"@dateval(\"2000-01-01\")", kJan1st2000},
        {"@dateval(\"03/15/2020 12:00\")", kMar15th2020 + 0.5},
        {"@dateval(\"15/03/2020\", \"DD/MM/YYYY\")", kMar15th2020},
        {"@dateval(\"2020 15 03\", \"YYYY DD MM\")", kMar15th2020},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Value(c.expression), c.expected) << c.expression << ": " << message;
    EXPECT_TRUE(std::isnan(Value("@dateval(\"not a date\")"))) << message;
    EXPECT_EQ(error, 0);
}

TEST_F(DateTimeFunctionsTest, DateValFollowsTheDayFirstSetting)
{
    SetDateTextSettings({true, true});
    EXPECT_DOUBLE_EQ(Value("@dateval(\"15/03/2020\")"), kMar15th2020) << message;
    SetDateTextSettings({false, true});
    EXPECT_DOUBLE_EQ(Value("@dateval(\"03/15/2020\")"), kMar15th2020) << message;
}

TEST_F(DateTimeFunctionsTest, DateStrWritesDateNumbers)
{
    const TextCase cases[] = {
        // The default texts write the month and day without a leading zero.
        {"@datestr(730119)", "1/1/2000"},
        {"@datestr(730119.5)", "1/1/2000 12:00"},
        {"@datestr(737498, \"YYYY-MM-DD\")", "2020-03-15"},
        {"@datestr(@dateval(\"2020-03-15\"), \"DD/MM/YYYY\")", "15/03/2020"},
        // Past the last day of year 9999 the value is the invalid date.
        {"@datestr(3652059)", "?"},
        {"@datestr(na)", "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.expression), c.expected) << c.expression << ": " << message;
    SetDateTextSettings({true, true});
    EXPECT_EQ(Text("@datestr(737498)"), "15/3/2020") << message;
}

// Counts the grammar lets through to the evaluator.
TEST_F(DateTimeFunctionsTest, ArgumentCountsAreChecked)
{
    const char* const kMore = "More arguments required";
    const char* const kTooMany = "Too many arguments";
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"string t = @strnow(\"yyyy\", 1)", kTooMany},
        {"string t = @datestr(1, \"yyyy\", 2)", kTooMany},
        {"scalar s = @dateval(\"1/1/2000\", \"MM/DD/YYYY\", 1)", kTooMany},
        {"scalar s = @utc(1, \"utc\", \"utc\")", kTooMany},
        {"scalar s = @localt(1, \"utc\", \"utc\")", kTooMany},
        {"scalar s = @tz(1, \"utc\")", kMore},
        {"scalar s = @tz(1, \"utc\", \"utc\", 4)", kTooMany},
        {"string t = @tzspec(\"utc\", 1)", kTooMany},
        {"string t = @otod(1, 2)", kTooMany},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(FailsWith(c.line, c.message)) << c.line << ": " << host.LastText();
}

// Counts the grammar refuses before evaluation (a name without its
// parentheses, an argument list on a text value), checked on the nodes.
TEST_F(DateTimeFunctionsTest, NodeArgumentCountsAreChecked)
{
    const struct {
        int code;
        int arguments;
        int error;
    } cases[] = {
        {1366, 0, kErrMoreArguments},    // @STRNOW
        {1705, 1, kErrTooManyArguments}, // @NOW
        {1725, 1, kErrTooManyArguments}, // @TZLIST
        {1726, 0, kErrMoreArguments},    // @TZSPEC
    };
    for (const auto& c : cases) {
        auto node = ExprNode::Make(c.code);
        for (int i = 0; i < c.arguments; ++i)
            node->AppendChild(ExprNode::MakeNumber(1));
        ClearError();
        ObjectRef result = EvalDateTimeFamily(*node);
        EXPECT_EQ(result.target, nullptr) << c.code;
        EXPECT_EQ(ErrorCode(), c.error) << c.code;
        ClearError();
    }
}

// Tokyo keeps +09:00 all year; New York is -05:00 in January and -04:00
// (daylight time) in July.
TEST_F(DateTimeFunctionsTest, TimeZonesConvert)
{
    const double noon = kJan1st2000 + 0.5;
    const double july = 730301 + 0.5; // 2000-07-01 12:00
    const ValueCase cases[] = {
        {"@localt(730119.5, \"Asia/Tokyo\")", noon + 9.0 / 24},
        {"@utc(730119.5, \"Asia/Tokyo\")", noon - 9.0 / 24},
        {"@utc(730119.5, \"America/New_York\")", noon + 5.0 / 24},
        {"@utc(730301.5, \"America/New_York\")", july + 4.0 / 24},
        {"@tz(730119.5, \"America/New_York\", \"Asia/Tokyo\")", noon + 14.0 / 24},
        {"@tz(730119.5, \"utc\", \"utc\")", noon},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Value(c.expression), c.expected, 1e-9) << c.expression << ": " << message;
    EXPECT_TRUE(std::isnan(Value("@utc(730119.5, \"No/Such_Zone_Anywhere\")"))) << message;
}

TEST_F(DateTimeFunctionsTest, ZoneListAndSpecification)
{
    const std::string list = Text("@tzlist");
    EXPECT_NE(list.find("Asia/Tokyo"), std::string::npos) << message;
    EXPECT_EQ(Text("@tzspec(\"No/Such_Zone_Anywhere\")"), "");
    EXPECT_EQ(error, 0);
    const std::string tokyo = Text("@tzspec(\"Asia/Tokyo\")");
    EXPECT_NE(tokyo.find("+09:00"), std::string::npos) << tokyo;
}

TEST_F(DateTimeFunctionsTest, ObservationDatesOfThePageAndTheSample)
{
    const TextCase cases[] = {
        {"@otod(1)", "1990"}, {"@otod(10)", "1999"}, {"@otod(11)", "2000"}, {"@otod(0)", ""},
        {"@otods(1)", "1990"}, {"@otods(0)", ""},   {"@otods(11)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.expression), c.expected) << c.expression << ": " << message;
    EXPECT_DOUBLE_EQ(Value("@dtoo(\"1995\")"), 6) << message;

    ASSERT_EQ(Line("smpl 1992 1995"), "");
    EXPECT_EQ(Text("@otods(1)"), "1992");
    EXPECT_EQ(Text("@otods(4)"), "1995");
    EXPECT_EQ(Text("@otods(5)"), "");
    EXPECT_EQ(Text("@otod(1)"), "1990");
}

TEST_F(DateTimeFunctionsTest, ObservationDatesNeedAPage)
{
    CloseAllWorkfiles();
    SetCurrentWorkfile(nullptr);
    for (const char* line : {"%s = @otod(1)", "%s = @otods(1)", "!n = @dtoo(\"1995\")"})
        EXPECT_TRUE(FailsWith(line, "No workfile exists")) << line << ": " << host.LastText();
}

// True when the text has the shape, '9' standing for any digit.
bool HasShape(const std::string& text, const std::string& shape)
{
    if (text.size() != shape.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '9' ? !digit : text[i] != shape[i])
            return false;
    }
    return true;
}

// Today's date and time by the C library, written as the clock functions
// must; a test run across midnight may see the day change.
std::string Today(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, format, &local);
    return text;
}

TEST_F(DateTimeFunctionsTest, ClockTexts)
{
    EXPECT_EQ(Text("@date"), Today("%m/%d/%y"));
    SetDateTextSettings({true, true});
    EXPECT_EQ(Text("@date"), Today("%d/%m/%y"));
    EXPECT_TRUE(HasShape(Text("@time"), "99:99"));
    EXPECT_EQ(Text("@strnow(\"YYYY-MM-DD\")"), Today("%Y-%m-%d")) << message;
    EXPECT_EQ(Text("@datestr(@now, \"YYYY-MM-DD\")"), Today("%Y-%m-%d")) << message;
}

TEST_F(DateTimeFunctionsTest, BuildDateIsAnIsoDate)
{
    const std::string built = Text("@builddate");
    EXPECT_TRUE(HasShape(built, "9999-99-99")) << built;
    EXPECT_EQ(Text("@builddatestr"), built);
}

} // namespace
