// Time zones: inline rules, conversions across daylight-saving changes in
// zones of the tz database, lookups and the text form. Every test names
// its zones, so nothing depends on the machine's own zone.
#include <gtest/gtest.h>

#include <string>

#include "CivilDays.h"
#include "TimeZones.h"

namespace {

constexpr int kHour = 3600000;
constexpr int kMinute = 60000;

DateTimeVal AtTime(int y, unsigned m, unsigned d, int hours, int minutes = 0)
{
    return At(y, m, d, hours * kHour + minutes * kMinute);
}

// A table with every named zone and the local zone fixed to New York.
TimeZoneTable& Table()
{
    static TimeZoneTable table(true, "America/New_York");
    return table;
}

constexpr const char* kCentralEurope = "+01:00 +01:00 Mar-1Sun 2:00 to Oct-1Sun 3:00";

TEST(TimeZones, InlineRulesAcrossTheSpringChange)
{
    DateTimeVal local;
    int daylight = 0;
    ASSERT_TRUE(Table().UtcToLocal(local, AtTime(2024, 3, 31, 0, 59), &daylight, kCentralEurope));
    EXPECT_EQ(local, AtTime(2024, 3, 31, 1, 59));
    EXPECT_EQ(daylight, -1);
    ASSERT_TRUE(Table().UtcToLocal(local, AtTime(2024, 3, 31, 1, 0), &daylight, kCentralEurope));
    EXPECT_EQ(local, AtTime(2024, 3, 31, 3, 0));
    EXPECT_EQ(daylight, 1);
    // 02:30 local does not exist that night.
    DateTimeVal utc;
    EXPECT_FALSE(Table().LocalToUtc(utc, AtTime(2024, 3, 31, 2, 30), 1, kCentralEurope));
    EXPECT_TRUE(utc.IsNA());
}

TEST(TimeZones, InlineRulesInTheRepeatedHour)
{
    DateTimeVal utc;
    ASSERT_TRUE(Table().LocalToUtc(utc, AtTime(2024, 10, 27, 2, 30), 1, kCentralEurope));
    EXPECT_EQ(utc, AtTime(2024, 10, 27, 0, 30));
    ASSERT_TRUE(Table().LocalToUtc(utc, AtTime(2024, 10, 27, 2, 30), -1, kCentralEurope));
    EXPECT_EQ(utc, AtTime(2024, 10, 27, 1, 30));
    EXPECT_FALSE(Table().LocalToUtc(utc, AtTime(2024, 10, 27, 2, 30), 0, kCentralEurope));
    EXPECT_TRUE(utc.IsNA());
}

TEST(TimeZones, OffsetsAndSouthernRules)
{
    DateTimeVal local;
    int daylight = 0;
    ASSERT_TRUE(Table().UtcToLocal(local, AtTime(2024, 6, 1, 12), &daylight, "-05:00"));
    EXPECT_EQ(local, AtTime(2024, 6, 1, 7));
    EXPECT_EQ(daylight, 0);
    int used = 0;
    EXPECT_EQ(ParseUtcOffset("+0530", -1, &used), 330);
    EXPECT_EQ(used, 5);
    EXPECT_EQ(ParseUtcOffset(" - 9:30", -1, nullptr), -570);
    EXPECT_EQ(ParseUtcOffset("+5", -1, nullptr), 300);
    EXPECT_EQ(ParseUtcOffset("+2400", -1, nullptr), kNoUtcOffset);
    EXPECT_EQ(ParseUtcOffset("+05:75", -1, nullptr), kNoUtcOffset);
    EXPECT_EQ(ParseUtcOffset("x", -1, nullptr), kNoUtcOffset);

    const char* southern = "+10:00 +01:00 Oct1Sun 2:00 to Apr1Sun 3:00";
    ASSERT_TRUE(Table().UtcToLocal(local, AtTime(2024, 1, 15, 0), &daylight, southern));
    EXPECT_EQ(local, AtTime(2024, 1, 15, 11));
    EXPECT_EQ(daylight, 1);
    ASSERT_TRUE(Table().UtcToLocal(local, AtTime(2024, 7, 15, 0), &daylight, southern));
    EXPECT_EQ(local, AtTime(2024, 7, 15, 10));
    EXPECT_EQ(daylight, -1);
}

TEST(TimeZones, BadZonesGiveNA)
{
    const char* bad[] = {"+01:00 +01:00 Mar-1Sun", "+01:00 +01:00 Mar-1Sun 2:00 to Xyz", "+01:00 junk", "@",
                         "no such zone anywhere"};
    for (const char* zone : bad) {
        DateTimeVal out;
        EXPECT_FALSE(Table().UtcToLocal(out, AtTime(2024, 1, 1, 0), nullptr, zone)) << zone;
        EXPECT_TRUE(out.IsNA()) << zone;
    }
    // Values without a date-time pass through unchanged.
    DateTimeVal out;
    Table().UtcToLocal(out, DateTimeVal::Raw(42), nullptr, "+01:00");
    EXPECT_EQ(out, DateTimeVal::Raw(42));
}

struct DatabaseCase {
    const char* zone;
    DateTimeVal utc;
    DateTimeVal local;
    int daylight;
};

TEST(TimeZones, DatabaseZonesAcrossTheirChanges)
{
    const DatabaseCase cases[] = {
        // New York springs forward at 2:00 EST (07:00 UTC) on 10 March 2024.
        {"America/New_York", AtTime(2024, 3, 10, 6, 59), AtTime(2024, 3, 10, 1, 59), -1},
        {"America/New_York", AtTime(2024, 3, 10, 7, 0), AtTime(2024, 3, 10, 3, 0), 1},
        {"America/New_York", AtTime(2024, 11, 3, 5, 30), AtTime(2024, 11, 3, 1, 30), 1},
        {"America/New_York", AtTime(2024, 11, 3, 6, 30), AtTime(2024, 11, 3, 1, 30), -1},
        // Before 2007 the US rules were April to October.
        {"America/New_York", AtTime(2006, 3, 20, 12), AtTime(2006, 3, 20, 7), -1},
        {"America/New_York", AtTime(2006, 4, 2, 7), AtTime(2006, 4, 2, 3), 1},
        // Past the end of the database's list the newest rule goes on.
        {"America/New_York", AtTime(2050, 7, 1, 12), AtTime(2050, 7, 1, 8), 1},
        {"Europe/London", AtTime(2024, 3, 31, 0, 59), AtTime(2024, 3, 31, 0, 59), -1},
        {"Europe/London", AtTime(2024, 3, 31, 1, 0), AtTime(2024, 3, 31, 2, 0), 1},
        {"Europe/London", AtTime(2024, 10, 27, 0, 30), AtTime(2024, 10, 27, 1, 30), 1},
        {"Europe/London", AtTime(2024, 10, 27, 1, 30), AtTime(2024, 10, 27, 1, 30), -1},
        // Sydney: daylight time over the new year, ending 7 April 2024.
        {"Australia/Sydney", AtTime(2024, 1, 10, 0), AtTime(2024, 1, 10, 11), 1},
        {"Australia/Sydney", AtTime(2024, 4, 6, 15, 30), AtTime(2024, 4, 7, 2, 30), 1},
        {"Australia/Sydney", AtTime(2024, 4, 6, 16, 30), AtTime(2024, 4, 7, 2, 30), -1},
        {"Australia/Sydney", AtTime(2024, 10, 5, 16, 0), AtTime(2024, 10, 6, 3, 0), 1},
        // Half-hour and three-quarter-hour zones.
        {"Asia/Kolkata", AtTime(2024, 1, 1, 0), AtTime(2024, 1, 1, 5, 30), 0},
        {"Asia/Kathmandu", AtTime(2024, 1, 1, 0), AtTime(2024, 1, 1, 5, 45), 0},
        {"Australia/Adelaide", AtTime(2024, 1, 1, 0), AtTime(2024, 1, 1, 10, 30), 1},
    };
    for (const DatabaseCase& c : cases) {
        DateTimeVal local;
        int daylight = 0;
        ASSERT_TRUE(Table().UtcToLocal(local, c.utc, &daylight, c.zone)) << c.zone;
        EXPECT_EQ(local, c.local) << c.zone << " day " << c.utc.day << " ms " << c.utc.ms;
        EXPECT_EQ(daylight, c.daylight) << c.zone << " day " << c.utc.day << " ms " << c.utc.ms;
        // Back to UTC, choosing the side of a repeated hour by the flag.
        DateTimeVal utc;
        ASSERT_TRUE(Table().LocalToUtc(utc, local, c.daylight > 0 ? 1 : -1, c.zone)) << c.zone;
        EXPECT_EQ(utc, c.utc) << c.zone;
    }
    DateTimeVal utc;
    EXPECT_FALSE(Table().LocalToUtc(utc, AtTime(2024, 3, 10, 2, 30), 1, "America/New_York"));
    EXPECT_FALSE(Table().LocalToUtc(utc, AtTime(2024, 3, 31, 1, 30), 1, "Europe/London"));
    EXPECT_FALSE(Table().LocalToUtc(utc, AtTime(2024, 11, 3, 1, 30), 0, "America/New_York"));
}

TEST(TimeZones, LookupsByDisplayWindowsAndTzNames)
{
    EXPECT_EQ(Table().IndexOf("", false), kZoneLocal);
    EXPECT_EQ(Table().IndexOf(nullptr, false), kZoneLocal);
    EXPECT_EQ(Table().IndexOf("utc", false), kZoneUtc);
    EXPECT_EQ(Table().Find("utc", false), &UtcZone());
    const TimeZone* pacific = Table().Find("pacific", true);
    ASSERT_NE(pacific, nullptr);
    EXPECT_EQ(pacific->DisplayName(), "(UTC-08:00) Pacific Time (US & Canada)");
    const TimeZone* eastern = Table().Find("Eastern Standard Time", false);
    ASSERT_NE(eastern, nullptr);
    EXPECT_EQ(eastern->SearchName(), "eastern time (us & canada)");
    const TimeZone* india = Table().Find("Asia/Kolkata", false);
    ASSERT_NE(india, nullptr);
    EXPECT_EQ(india->DisplayName(), "Asia/Kolkata");
    // Earlier conversions through "Asia/Kolkata" remembered that zone, so a
    // display-name word the tz name lacks finds the Windows entry.
    const TimeZone* kolkata = Table().Find("mumbai", false);
    ASSERT_NE(kolkata, nullptr);
    EXPECT_EQ(kolkata->DisplayName(), "(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi");
    EXPECT_EQ(Table().IndexOf("no such zone anywhere", true), kZoneNotFound);

    // The local zone is the one the table was given.
    DateTimeVal local;
    ASSERT_TRUE(Table().UtcToLocal(local, AtTime(2024, 7, 1, 12), nullptr, ""));
    EXPECT_EQ(local, AtTime(2024, 7, 1, 8));
    DateTimeVal tokyo;
    ASSERT_TRUE(Table().Convert(tokyo, AtTime(2024, 7, 1, 8), 1, nullptr, "", "Tokyo"));
    EXPECT_EQ(tokyo, AtTime(2024, 7, 1, 21));
}

TEST(TimeZones, RulesTextRoundTrips)
{
    TimeZone zone;
    const char* text = "@2007 -05:00 +01:00 Mar2Sun 2:00 to Nov1Sun 2:00 "
                       "@1987 -05:00 +01:00 Apr1Sun 2:00 to Oct-1Sun 2:00 @ -05:00";
    ASSERT_TRUE(zone.ParseRules(text, -1, nullptr));
    ASSERT_EQ(zone.Rules().size(), 2u);
    char buffer[200];
    int length = 0;
    ASSERT_TRUE(zone.RulesText(buffer, sizeof buffer, &length, true, " "));
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(length)), text);
    EXPECT_FALSE(zone.RulesText(buffer, 20, &length, true, " "));

    TimeZone plain;
    ASSERT_TRUE(plain.ParseRules("+05:30", -1, nullptr));
    ASSERT_TRUE(plain.RulesText(buffer, sizeof buffer, &length, false, " "));
    EXPECT_EQ(std::string(buffer), "+05:30");

    // The zones read from the database write the same language and read
    // back to the same conversions.
    const TimeZone* london = Table().Find("Europe/London", false);
    ASSERT_NE(london, nullptr);
    std::string written(4096, '\0');
    ASSERT_TRUE(london->RulesText(written.data(), static_cast<int>(written.size()), &length, true, " "));
    written.resize(static_cast<size_t>(length));
    EXPECT_NE(written.find("@1996 +00:00 +01:00 Mar-1Sun 1:00 to Oct-1Sun 2:00"), std::string::npos) << written;
    TimeZone reread;
    ASSERT_TRUE(reread.ParseRules(written.c_str(), -1, nullptr));
    DateTimeVal a, b;
    ASSERT_TRUE(london->UtcToLocal(a, AtTime(2024, 10, 27, 0, 30), nullptr));
    ASSERT_TRUE(reread.UtcToLocal(b, AtTime(2024, 10, 27, 0, 30), nullptr));
    EXPECT_EQ(a, b);
}

} // namespace
