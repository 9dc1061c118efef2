// Time-zone rules: transitions, conversions, the text form of a zone and
// the table of named zones.
#include "TimeZones.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AsciiText.h"
#include "DateParser.h"
#include "DateRules.h"

namespace {

constexpr int kMsPerMinute = 60000;
constexpr int kMsPerDay = DateTimeVal::kMsPerDay;

bool Before(const DateTimeVal& a, const DateTimeVal& b)
{
    return a.day < b.day || (a.day == b.day && a.TimeOrMidnight() < b.TimeOrMidnight());
}

bool ShiftMinutes(DateTimeVal& value, int minutes)
{
    return MoveDayAndTime(value, 0, static_cast<int64_t>(minutes) * kMsPerMinute);
}

// Appends text; false when it does not fit in front of a NUL-free room.
struct TextSink {
    char* buffer;
    int room;
    int pos = 0;

    bool Put(const char* text, int n)
    {
        if (n < 0 || n > room - pos)
            return false;
        std::memcpy(buffer + pos, text, static_cast<size_t>(n));
        pos += n;
        return true;
    }
    bool Put(const char* text) { return Put(text, static_cast<int>(std::strlen(text))); }
};

// "h:mm", with ":ss" and ".mmm" only when the time needs them.
int FormatClock(char* out, int timeMs)
{
    int hour = 0, minute = 0, second = 0;
    SplitTimeOfDay(timeMs, hour, minute, second);
    const int milli = timeMs % 1000;
    int n = std::snprintf(out, 16, "%d:%02d", hour, minute);
    if (second != 0 || milli != 0)
        n += std::snprintf(out + n, 16 - n, ":%02d", second);
    if (milli != 0)
        n += std::snprintf(out + n, 16 - n, ".%03d", milli);
    return n;
}

bool WriteTransition(TextSink& sink, const DstRule& rule)
{
    char text[32];
    int n = 0;
    if (!WriteDateRule(text, sizeof text, &n, rule.month, rule.weekday, rule.n, false) || !sink.Put(text, n))
        return false;
    if (rule.timeMs == 0)
        return true;
    char clock[16];
    const int c = FormatClock(clock, rule.timeMs);
    return sink.Put(" ") && sink.Put(clock, c);
}

bool WriteOffset(TextSink& sink, int minutes)
{
    char text[8];
    int n = 0;
    return WriteUtcOffset(minutes, text, sizeof text, &n) && sink.Put(text, n);
}

// A transition: a month rule (kind 0) and, when a digit follows after
// blanks, a clock time. The bytes used, or -1.
int ReadTransition(DstRule& rule, const char* text, int n)
{
    int month = 0, weekday = 0, count = 0, flags = 0, used = 0;
    if (ParseDateRule(month, weekday, count, flags, nullptr, text, n, &used) != kRuleMonth)
        return -1;
    rule = DstRule{month, weekday, count, 0};
    const int next = SkipRuleBlanks(text, n, used);
    if (next < n && ascii::IsDigit(text[next])) {
        int day = -1, ms = -1, clockUsed = 0;
        if (!ParseDateTimeText(day, ms, text + next, n - next, &clockUsed, false, false, nullptr, kDateTimeOfDay) ||
            day != 0 || ms < 0)
            return -1;
        rule.timeMs = ms;
        used = next + clockUsed;
    }
    return used;
}

} // namespace

// ---- transitions ----

int DstRule::DayInYear(int year) const
{
    int day = -1;
    if (!NthWeekdayOfMonth(year, month, weekday, n, day))
        return -1;
    return day;
}

int DstRule::Compare(const DateTimeVal& value, int shiftMs) const
{
    int day = value.day;
    int t = value.TimeOrMidnight() - (shiftMs < 0 ? timeMs + shiftMs : timeMs);
    if (t < 0) {
        --day;
        t += kMsPerDay;
    }
    int year = 0, m = 0, dayOfMonth = 0;
    if (!DayToYmd(day, year, m, dayOfMonth))
        return -1;
    if (m != month)
        return m < month ? -1 : 1;
    const int transition = DayInYear(year);
    if (transition < 0 || day < transition)
        return -1;
    if (day > transition)
        return 1;
    return t < (shiftMs < 0 ? -shiftMs : shiftMs) ? 0 : 1;
}

int DstPeriod::Classify(const DateTimeVal& value, int deltaMs) const
{
    if (!southern) {
        const int s = start.Compare(value, deltaMs);
        if (s < 0)
            return 0;
        if (s == 0)
            return 1;
        const int e = end.Compare(value, -deltaMs);
        return e < 0 ? 2 : e == 0 ? 3 : 0;
    }
    const int e = end.Compare(value, -deltaMs);
    if (e < 0)
        return 2;
    if (e == 0)
        return 3;
    const int s = start.Compare(value, deltaMs);
    return s < 0 ? 0 : s == 0 ? 1 : 2;
}

void DstPeriod::SetSouthernFromRules()
{
    if (end.month != start.month) {
        southern = end.month < start.month;
        return;
    }
    const int endDay = end.DayInYear(2000);
    const int startDay = start.DayInYear(2000);
    southern = endDay < startDay || (endDay == startDay && end.timeMs < start.timeMs);
}

// ---- zones ----

TimeZone::TimeZone(std::string displayName, int baseMinutes) : m_baseMinutes(baseMinutes)
{
    SetDisplayName(std::move(displayName));
}

void TimeZone::SetDisplayName(std::string name)
{
    if (name.size() > 127)
        name.resize(127);
    m_displayName = std::move(name);
    size_t from = 0;
    if (!m_displayName.empty() && m_displayName[0] == '(') {
        const size_t close = m_displayName.find(')');
        if (close != std::string::npos) {
            from = close + 1;
            while (from < m_displayName.size() && ascii::IsWhiteSpace(m_displayName[from]))
                ++from;
        }
    }
    m_searchName = m_displayName.substr(from);
    for (char& c : m_searchName)
        c = ascii::ToLower(c);
}

void TimeZone::AddAlias(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        c = ascii::ToLower(c);
    m_aliases.push_back(std::move(lower));
}

void TimeZone::InsertRule(const TimeZoneRule& rule)
{
    if (rule.validFrom.day <= 0 && rule.validFrom.ms <= 0) {
        m_baseMinutes = rule.standardMinutes;
        if (rule.daylightMinutes == 0)
            return;
    }
    auto at = std::find_if(m_rules.begin(), m_rules.end(), [&](const TimeZoneRule& r) {
        return r.validFrom.day < rule.validFrom.day ||
               (r.validFrom.day == rule.validFrom.day && r.validFrom.ms <= rule.validFrom.ms);
    });
    m_rules.insert(at, rule);
}

const TimeZoneRule* TimeZone::RuleAt(const DateTimeVal& value) const
{
    for (const TimeZoneRule& rule : m_rules)
        if (!Before(value, rule.validFrom))
            return &rule;
    return nullptr;
}

bool TimeZone::UtcToLocal(DateTimeVal& out, const DateTimeVal& value, int* daylight) const
{
    if (daylight)
        *daylight = 0;
    out = value;
    if (value.day < 0 || value.ms < 0)
        return !value.IsNA();
    const TimeZoneRule* rule = RuleAt(value);
    if (!rule)
        return ShiftMinutes(out, m_baseMinutes);
    if (!ShiftMinutes(out, rule->standardMinutes))
        return false;
    if (rule->daylightMinutes == 0)
        return true;
    const int kind = rule->period.Classify(out, rule->daylightMinutes * kMsPerMinute);
    const bool inDaylight = kind == 1 || kind == 2;
    if (daylight)
        *daylight = inDaylight ? 1 : -1;
    return !inDaylight || ShiftMinutes(out, rule->daylightMinutes);
}

bool TimeZone::LocalToUtc(DateTimeVal& out, const DateTimeVal& value, int choice) const
{
    out = value;
    if (value.day < 0 || value.ms < 0)
        return !value.IsNA();
    const TimeZoneRule* rule = RuleAt(value);
    if (!rule)
        return ShiftMinutes(out, -m_baseMinutes);
    if (rule->daylightMinutes != 0) {
        bool inDaylight = false;
        switch (rule->period.Classify(value, rule->daylightMinutes * kMsPerMinute)) {
        case 1:
            out = DateTimeVal::NA(); // skipped by the spring change
            return false;
        case 2:
            inDaylight = true;
            break;
        case 3:
            if (choice != 1 && choice != -1) {
                out = DateTimeVal::NA();
                return false;
            }
            inDaylight = choice == 1;
            break;
        default:
            break;
        }
        if (inDaylight && !ShiftMinutes(out, -rule->daylightMinutes))
            return false;
    }
    return ShiftMinutes(out, -rule->standardMinutes);
}

// ---- text form ----

bool TimeZone::RulesText(char* buffer, int room, int* outLength, bool withTo, const char* separator) const
{
    if (outLength)
        *outLength = 0;
    if (!buffer || room <= 0)
        return false;
    TextSink sink{buffer, room};
    const char* sep = separator ? separator : " ";
    const bool numbered = m_rules.size() > 1;
    bool ok = true;
    for (size_t i = 0; ok && i < m_rules.size(); ++i) {
        const TimeZoneRule& rule = m_rules[i];
        if (i > 0)
            ok = sink.Put(sep);
        if (ok && numbered) {
            int year = 0, dayOfYear = 0;
            DayToYearDay(rule.validFrom.day < 0 ? 0 : rule.validFrom.day, year, dayOfYear);
            char text[16];
            ok = sink.Put(text, std::snprintf(text, sizeof text, "@%d ", year));
        }
        ok = ok && WriteOffset(sink, rule.standardMinutes);
        if (ok && rule.daylightMinutes != 0)
            ok = sink.Put(" ") && WriteOffset(sink, rule.daylightMinutes) && sink.Put(" ") &&
                 WriteTransition(sink, rule.period.start) && sink.Put(withTo ? " to " : " ") &&
                 WriteTransition(sink, rule.period.end);
    }
    if (ok) {
        int oldestYear = 1, dayOfYear = 0;
        if (!m_rules.empty() && m_rules.back().validFrom.day > 0)
            DayToYearDay(m_rules.back().validFrom.day, oldestYear, dayOfYear);
        if (m_rules.empty())
            ok = WriteOffset(sink, m_baseMinutes);
        else if (oldestYear > 1)
            ok = sink.Put(sep) && sink.Put("@ ") && WriteOffset(sink, m_baseMinutes);
    }
    if (!ok)
        return false;
    if (sink.pos < room)
        buffer[sink.pos] = '\0';
    if (outLength)
        *outLength = sink.pos;
    return true;
}

bool TimeZone::ParseRules(const char* text, int length, int* consumed)
{
    if (consumed)
        *consumed = 0;
    const int n = RuleTextLength(text, length);
    int pos = SkipRuleBlanks(text, n, 0);
    bool first = true;
    while (pos < n) {
        int year = 1;
        if (text[pos] == '@') {
            pos = SkipRuleBlanks(text, n, pos + 1);
            int value = 0;
            const int digits = ReadDigits(value, text + pos, std::min(5, n - pos));
            if (digits > 0)
                year = value;
            pos = SkipRuleBlanks(text, n, pos + digits);
        } else if (!first) {
            break;
        }
        int used = 0;
        if (!AddRuleFromText(year, text + pos, n - pos, &used))
            return false;
        pos = SkipRuleBlanks(text, n, pos + used);
        first = false;
    }
    if (first || (!consumed && pos < n))
        return false;
    if (consumed)
        *consumed = pos;
    return true;
}

bool TimeZone::AddRuleFromText(int year, const char* text, int length, int* consumed)
{
    if (consumed)
        *consumed = 0;
    const int n = RuleTextLength(text, length);
    int used = 0;
    TimeZoneRule rule;
    rule.standardMinutes = ParseUtcOffset(text, n, &used);
    if (rule.standardMinutes == kNoUtcOffset)
        return false;
    int pos = SkipRuleBlanks(text, n, used);
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
        rule.daylightMinutes = ParseUtcOffset(text + pos, n - pos, &used);
        if (rule.daylightMinutes == kNoUtcOffset)
            return false;
        pos = SkipRuleBlanks(text, n, pos + used);
        const int startUsed = ReadTransition(rule.period.start, text + pos, n - pos);
        if (startUsed < 0)
            return false;
        pos = SkipRuleBlanks(text, n, pos + startUsed);
        if (n - pos >= 2 && ascii::ToLower(text[pos]) == 't' && ascii::ToLower(text[pos + 1]) == 'o')
            pos = SkipRuleBlanks(text, n, pos + 2);
        const int endUsed = ReadTransition(rule.period.end, text + pos, n - pos);
        if (endUsed < 0)
            return false;
        pos += endUsed;
        rule.period.SetSouthernFromRules();
    } else {
        pos = used;
    }
    if (!consumed && SkipRuleBlanks(text, n, pos) < n)
        return false;
    if (year <= 1 && rule.daylightMinutes == 0) {
        m_baseMinutes = rule.standardMinutes;
    } else {
        int from = 0;
        const int validYear = year < 1 ? 1 : year;
        if (!YmdToDay(validYear, rule.period.southern && validYear > 1 ? 7 : 1, 1, false, from))
            return false;
        rule.validFrom = DateTimeVal::Date(from, 0);
        InsertRule(rule);
    }
    if (consumed)
        *consumed = pos;
    return true;
}

int ParseUtcOffset(const char* text, int length, int* consumed)
{
    if (consumed)
        *consumed = 0;
    const int n = RuleTextLength(text, length);
    int pos = SkipRuleBlanks(text, n, 0);
    bool negative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        pos = SkipRuleBlanks(text, n, pos + 1);
    }
    int value = 0;
    const int digits = ReadDigits(value, text + pos, std::min(4, n - pos));
    if (digits == 0)
        return kNoUtcOffset;
    pos += digits;
    int hours = value;
    int minutes = 0;
    if (digits > 2) {
        hours = value / 100;
        minutes = value % 100;
    } else {
        const int colon = SkipRuleBlanks(text, n, pos);
        if (colon < n && text[colon] == ':') {
            int m = 0;
            const int md = ReadDigits(m, text + colon + 1, std::min(2, n - colon - 1));
            if (md == 0)
                return kNoUtcOffset;
            minutes = m;
            pos = colon + 1 + md;
        }
    }
    // An offset of a day or more, or minutes past the hour, would move
    // values by more than the conversions can carry.
    if (minutes > 59 || hours * 60 + minutes >= 24 * 60)
        return kNoUtcOffset;
    if (consumed)
        *consumed = pos;
    const int total = hours * 60 + minutes;
    return negative ? -total : total;
}

bool WriteUtcOffset(int minutes, char* buffer, int room, int* outLength)
{
    if (outLength)
        *outLength = 0;
    const int magnitude = minutes < 0 ? -minutes : minutes;
    if (!buffer || room <= 5 || magnitude / 60 >= 24)
        return false;
    buffer[0] = minutes < 0 ? '-' : '+';
    buffer[1] = static_cast<char>('0' + magnitude / 600);
    buffer[2] = static_cast<char>('0' + magnitude / 60 % 10);
    buffer[3] = ':';
    buffer[4] = static_cast<char>('0' + magnitude % 60 / 10);
    buffer[5] = static_cast<char>('0' + magnitude % 10);
    if (room > 6)
        buffer[6] = '\0';
    if (outLength)
        *outLength = 6;
    return true;
}

// ---- the table ----

const TimeZone& UtcZone()
{
    static const TimeZone utc("UTC", 0);
    return utc;
}

TimeZoneTable::TimeZoneTable(bool load, const char* localZone)
{
    std::fill(std::begin(m_remembered), std::end(m_remembered), -1);
    const std::string name = localZone && *localZone ? std::string(localZone) : ProcessZoneName();
    if (!m_local.LoadFromDatabase(name.c_str()))
        m_local = TimeZone("UTC", 0);
    if (load)
        LoadNamedZones();
}

void TimeZoneTable::Clear()
{
    m_zones.clear();
    std::fill(std::begin(m_remembered), std::end(m_remembered), -1);
}

const TimeZone* TimeZoneTable::At(int index) const
{
    if (index == kZoneLocal)
        return &m_local;
    if (index == kZoneUtc)
        return &UtcZone();
    return index >= 0 && index < Count() ? &m_zones[static_cast<size_t>(index)] : nullptr;
}

int TimeZoneTable::IndexOf(const char* name, bool remember)
{
    if (!name || !*name)
        return kZoneLocal;
    std::string key(name, std::min<size_t>(std::strlen(name), 127));
    for (char& c : key)
        c = ascii::ToLower(c);
    if (key == "utc")
        return kZoneUtc;
    int found = kZoneNotFound;
    for (int slot : m_remembered) {
        if (slot < 0)
            break;
        if (slot < Count() && m_zones[static_cast<size_t>(slot)].SearchName().find(key) != std::string::npos)
            return slot;
    }
    for (int i = 0; found == kZoneNotFound && i < Count(); ++i)
        if (m_zones[static_cast<size_t>(i)].SearchName().find(key) != std::string::npos)
            found = i;
    // Then the Windows key and tz names: whole names before parts of names.
    for (int pass = 0; pass < 2 && found == kZoneNotFound; ++pass)
        for (int i = 0; found == kZoneNotFound && i < Count(); ++i)
            for (const std::string& alias : m_zones[static_cast<size_t>(i)].Aliases())
                if (pass == 0 ? alias == key : alias.find(key) != std::string::npos) {
                    found = i;
                    break;
                }
    if (found != kZoneNotFound && remember) {
        for (int& slot : m_remembered) {
            if (slot == found)
                break;
            if (slot < 0) {
                slot = found;
                break;
            }
        }
    }
    return found;
}

const TimeZone* TimeZoneTable::Find(const char* name, bool remember)
{
    const int index = IndexOf(name, remember);
    return index == kZoneNotFound ? nullptr : At(index);
}

const TimeZone* TimeZoneTable::Resolve(const char* zone, TimeZone& scratch)
{
    const int n = RuleTextLength(zone, -1);
    const int pos = SkipRuleBlanks(zone, n, 0);
    if (pos < n && (zone[pos] == '+' || zone[pos] == '-' || zone[pos] == '@' || ascii::IsDigit(zone[pos])))
        return scratch.ParseRules(zone + pos, n - pos, nullptr) ? &scratch : nullptr;
    return Find(zone, true);
}

bool TimeZoneTable::UtcToLocal(DateTimeVal& out, const DateTimeVal& value, int* daylight, const char* zone)
{
    if (daylight)
        *daylight = 0;
    if (value.day < 0 || value.ms < 0) {
        out = value;
        return !value.IsNA();
    }
    TimeZone scratch;
    const TimeZone* z = Resolve(zone, scratch);
    if (!z) {
        out = DateTimeVal::NA();
        return false;
    }
    if (!z->UtcToLocal(out, value, daylight)) {
        out = DateTimeVal::NA();
        return false;
    }
    return true;
}

bool TimeZoneTable::LocalToUtc(DateTimeVal& out, const DateTimeVal& value, int choice, const char* zone)
{
    if (value.day < 0 || value.ms < 0) {
        out = value;
        return !value.IsNA();
    }
    TimeZone scratch;
    const TimeZone* z = Resolve(zone, scratch);
    if (!z || !z->LocalToUtc(out, value, choice)) {
        out = DateTimeVal::NA();
        return false;
    }
    return true;
}

bool TimeZoneTable::Convert(DateTimeVal& out, const DateTimeVal& value, int choice, int* daylight,
                            const char* fromZone, const char* toZone)
{
    DateTimeVal utc;
    if (!LocalToUtc(utc, value, choice, fromZone)) {
        if (daylight)
            *daylight = 0;
        out = utc;
        return false;
    }
    return UtcToLocal(out, utc, daylight, toZone);
}

TimeZoneTable& GlobalTimeZones()
{
    static TimeZoneTable table(true);
    return table;
}
