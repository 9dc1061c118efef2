// Zones from the system's tz database, turned into yearly rules.
//
// The database gives the offset in force over intervals of UTC time. For
// each local year the changes of offset are read: a year with exactly two
// offsets, one change up and one change back, becomes a daylight-saving
// rule (standard offset = the lower one) valid from 1 January; any other
// year becomes plain rules, one from each change. Consecutive equal rules
// are kept once, and the newest rule goes on into later years (the
// database lists its changes only up to 2037).
#include <date/tz.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "TimeZones.h"
#include "WindowsZoneNames.h"

namespace {

constexpr int kDayOfEpoch = 719162; // 1 January 1970
constexpr int kLastListedYear = 2037;

struct OffsetChange {
    int64_t utcSeconds;
    int before; // minutes east of UTC
    int after;
};

DateTimeVal LocalValue(int64_t utcSeconds, int minutes)
{
    const int64_t local = utcSeconds + static_cast<int64_t>(minutes) * 60;
    const int64_t days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
    const int64_t ms = (local - days * 86400) * 1000;
    const int64_t day = days + kDayOfEpoch;
    if (day < 0 || day > DateTimeVal::kMaxDay)
        return DateTimeVal::NA();
    return DateTimeVal::Date(static_cast<int32_t>(day), static_cast<int32_t>(ms));
}

int YearOf(const DateTimeVal& value)
{
    int year = 0, dayOfYear = 0;
    DayToYearDay(value.day, year, dayOfYear);
    return year;
}

// The transition at a local value: the last occurrence of its weekday in
// the month when it is one, else the n-th.
DstRule RuleAt(const DateTimeVal& local)
{
    int year = 0, month = 0, dayOfMonth = 0;
    DayToYmd(local.day, year, month, dayOfMonth);
    const bool last = dayOfMonth + 7 > DaysInMonth(year, month);
    return DstRule{month, WeekdayOfDay(local.day), last ? -1 : (dayOfMonth - 1) / 7 + 1, local.ms};
}

int Minutes(std::chrono::seconds offset)
{
    return static_cast<int>(std::lround(static_cast<double>(offset.count()) / 60.0));
}

class RuleBuilder {
public:
    explicit RuleBuilder(TimeZone& zone) : m_zone(zone) {}

    void Plain(const DateTimeVal& from, int minutes)
    {
        TimeZoneRule rule;
        rule.standardMinutes = minutes;
        rule.validFrom = from;
        Add(rule);
    }
    void Add(const TimeZoneRule& rule)
    {
        if (rule.validFrom.IsNA() || (m_hasLast && m_last.SameRulesAs(rule)))
            return;
        m_zone.InsertRule(rule);
        m_last = rule;
        m_hasLast = true;
    }

private:
    TimeZone& m_zone;
    TimeZoneRule m_last;
    bool m_hasLast = false;
};

// One local year's changes (all with the same local year).
void AddYear(RuleBuilder& builder, int year, const OffsetChange* changes, int count)
{
    int january = -1;
    YmdToDay(year, 1, 1, false, january);
    const int low = std::min(changes[0].before, changes[0].after);
    const int high = std::max(changes[0].before, changes[0].after);
    const bool twoWay = count == 2 && changes[0].before == changes[1].after && changes[0].after == changes[1].before;
    if (twoWay && january >= 0) {
        const OffsetChange& up = changes[0].after == high ? changes[0] : changes[1];
        const OffsetChange& down = changes[0].after == high ? changes[1] : changes[0];
        TimeZoneRule rule;
        rule.standardMinutes = low;
        rule.daylightMinutes = high - low;
        // The start is read on the standard clock, the end on the daylight clock.
        rule.period.start = RuleAt(LocalValue(up.utcSeconds, low));
        rule.period.end = RuleAt(LocalValue(down.utcSeconds, high));
        rule.period.southern = down.utcSeconds < up.utcSeconds;
        rule.validFrom = DateTimeVal::Date(january, 0);
        builder.Add(rule);
        return;
    }
    if (january >= 0)
        builder.Plain(DateTimeVal::Date(january, 0), changes[0].before);
    for (int i = 0; i < count; ++i)
        builder.Plain(LocalValue(changes[i].utcSeconds, changes[i].after), changes[i].after);
}

} // namespace

bool TimeZone::LoadFromDatabase(const char* tzName)
{
    if (!tzName || !*tzName)
        return false;
    const date::time_zone* zone = nullptr;
    try {
        zone = date::locate_zone(tzName);
    } catch (const std::exception&) {
        return false;
    }
    // The offset changes up to the last one the database lists.
    const auto limit = date::sys_days{date::year{kLastListedYear + 1} / 1 / 1};
    std::vector<OffsetChange> changes;
    date::sys_info info = zone->get_info(date::sys_days{date::year{1800} / 1 / 1});
    const int base = Minutes(info.offset);
    int current = base;
    while (info.end < limit) {
        info = zone->get_info(info.end);
        const int next = Minutes(info.offset);
        if (next != current)
            changes.push_back({std::chrono::duration_cast<std::chrono::seconds>(info.begin.time_since_epoch()).count(),
                               current, next});
        current = next;
    }
    *this = TimeZone(tzName, base);
    AddAlias(tzName);
    RuleBuilder builder(*this);
    size_t i = 0;
    int lastYear = 0;
    while (i < changes.size()) {
        const int year = YearOf(LocalValue(changes[i].utcSeconds, changes[i].before));
        size_t j = i + 1;
        while (j < changes.size() && YearOf(LocalValue(changes[j].utcSeconds, changes[j].before)) == year)
            ++j;
        if (year > 0)
            AddYear(builder, year, &changes[i], static_cast<int>(j - i));
        lastYear = year;
        i = j;
    }
    // A zone whose changes stop before the end of the list keeps its last
    // offset from then on.
    int nextJanuary = -1;
    if (!changes.empty() && lastYear < kLastListedYear && YmdToDay(lastYear + 1, 1, 1, false, nextJanuary))
        builder.Plain(DateTimeVal::Date(nextJanuary, 0), current);
    return true;
}

std::string ProcessZoneName()
{
    const char* tz = std::getenv("TZ");
    if (tz && *tz) {
        if (*tz == ':')
            ++tz;
        constexpr const char* kZoneFolder = "/usr/share/zoneinfo/";
        if (std::strncmp(tz, kZoneFolder, std::strlen(kZoneFolder)) == 0)
            tz += std::strlen(kZoneFolder);
        try {
            return date::locate_zone(tz)->name();
        } catch (const std::exception&) {
            // not a zone name: fall back to the machine's zone
        }
    }
    try {
        return date::current_zone()->name();
    } catch (const std::exception&) {
        return "UTC";
    }
}

void TimeZoneTable::LoadNamedZones()
{
    int count = 0;
    const WindowsZoneName* names = WindowsZoneNames(count);
    m_zones.reserve(static_cast<size_t>(count) + 600);
    for (int k = 0; k < count; ++k) {
        TimeZone zone;
        if (!zone.LoadFromDatabase(names[k].tzName))
            continue;
        const int offset = zone.Rules().empty() ? zone.BaseMinutes() : zone.Rules().front().standardMinutes;
        char prefix[16] = "";
        int n = 0;
        WriteUtcOffset(offset, prefix, sizeof prefix, &n);
        TimeZone named(std::string("(UTC") + prefix + ") " + names[k].displayText, zone.BaseMinutes());
        for (const TimeZoneRule& rule : zone.Rules())
            named.InsertRule(rule);
        named.AddAlias(names[k].windowsName);
        named.AddAlias(names[k].tzName);
        m_zones.push_back(std::move(named));
    }
    try {
        const date::tzdb& db = date::get_tzdb();
        for (const date::time_zone& z : db.zones) {
            TimeZone zone;
            if (zone.LoadFromDatabase(z.name().c_str()))
                m_zones.push_back(std::move(zone));
        }
    } catch (const std::exception&) {
        // without the database list only the Windows names are there
    }
}
