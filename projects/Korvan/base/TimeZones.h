#pragma once

// Time zones and daylight saving: conversion of date-times between UTC,
// the process's local zone and named zones, and the text form of a zone's
// rules.
//
// A zone is a base offset plus yearly rules, newest first. A rule has a
// standard offset (minutes east of UTC), a daylight delta (0 = none) and a
// daylight period from a start transition to an end transition, each a
// date rule (month, weekday, n as in DateRules.h) and a local clock time:
// the start in standard time, the end in daylight time. Text form:
//
//   +01:00 +01:00 Mar-1Sun 2:00 to Oct-1Sun 3:00
//   @2007 -05:00 +01:00 Mar2Sun 2:00 to Nov1Sun 2:00 @1987 ... @ -05:00
//
// (standard offset, delta and period; "@year" before each rule of a zone
// with several; "@ " and the base offset when the oldest rule does not
// start in year 1).
//
// Named zones come from the system's tz database: the standard Windows list
// (WindowsZoneNames.h) under its display names, then every zone of the
// database under its own name. The local zone is the process's (TZ, else
// /etc/localtime). Nothing here sets the error record: a failed lookup or
// rule text gives NA.

#include <cstdint>
#include <string>
#include <vector>

#include "DateTimeVal.h"

// The answer of TimeZoneTable::IndexOf for a name that is not found.
constexpr int kZoneNotFound = INT32_MIN;
constexpr int kZoneLocal = -1;
constexpr int kZoneUtc = -2;
// ParseUtcOffset's answer for text that is no offset.
constexpr int kNoUtcOffset = INT32_MIN;

// One transition: month 1..12, weekday 1..7 with n 1..5 or -1 (last), or
// weekday 0 with n the day of the month; the local clock time in ms.
struct DstRule {
    int month = 0;
    int weekday = 0;
    int n = 0;
    int timeMs = 0;

    // Where a local value lies against the transition, the rule's time moved
    // by `shiftMs` when that is negative: -1 before, 1 after; 0 on the
    // transition day within |shiftMs| of that time.
    int Compare(const DateTimeVal& value, int shiftMs) const;
    // The transition in a year (day number, -1 when the year has none).
    int DayInYear(int year) const;

    friend bool operator==(const DstRule&, const DstRule&) = default;
};

struct DstPeriod {
    DstRule start; // daylight time begins (standard clock)
    DstRule end;   // daylight time ends (daylight clock)
    bool southern = false; // the end comes earlier in the year than the start

    // 0 standard time, 1 inside the hour skipped at the start, 2 daylight
    // time, 3 inside the hour repeated at the end.
    int Classify(const DateTimeVal& value, int deltaMs) const;
    // Sets `southern` from the two rules as they fall in the year 2000.
    void SetSouthernFromRules();

    friend bool operator==(const DstPeriod&, const DstPeriod&) = default;
};

struct TimeZoneRule {
    int standardMinutes = 0;
    int daylightMinutes = 0; // 0: no daylight saving
    DstPeriod period;
    DateTimeVal validFrom = DateTimeVal::Date(0, 0);

    bool SameRulesAs(const TimeZoneRule& other) const
    {
        return standardMinutes == other.standardMinutes && daylightMinutes == other.daylightMinutes &&
               (daylightMinutes == 0 || period == other.period);
    }
};

class TimeZone {
public:
    TimeZone() = default;
    TimeZone(std::string displayName, int baseMinutes);

    const std::string& DisplayName() const { return m_displayName; }
    // The display name without a leading parenthesised group, lower case.
    const std::string& SearchName() const { return m_searchName; }
    // Further names the zone answers to (Windows key name, tz name), lower case.
    const std::vector<std::string>& Aliases() const { return m_aliases; }
    void AddAlias(const std::string& name);
    int BaseMinutes() const { return m_baseMinutes; }
    const std::vector<TimeZoneRule>& Rules() const { return m_rules; }

    // UTC to local clock; `daylight` (may be null) gets 1 in daylight time,
    // -1 in standard time of a zone with daylight saving, else 0. A value
    // with a negative day or time comes back unchanged.
    bool UtcToLocal(DateTimeVal& out, const DateTimeVal& value, int* daylight) const;
    // Local clock to UTC. A time skipped by the spring change gives NA; one
    // that occurs twice is daylight time for `choice` 1, standard time for
    // -1, NA otherwise.
    bool LocalToUtc(DateTimeVal& out, const DateTimeVal& value, int choice) const;

    // The text form, rules separated by `separator`, " to " between the two
    // transitions when asked. False when the room runs out.
    bool RulesText(char* buffer, int room, int* outLength, bool withTo, const char* separator) const;
    // Reads rules in the text form; without `consumed` the whole text must
    // be used.
    bool ParseRules(const char* text, int length, int* consumed);
    // One rule without its "@year".
    bool AddRuleFromText(int year, const char* text, int length, int* consumed);
    // Rules from a zone of the tz database; false when it has no such zone.
    bool LoadFromDatabase(const char* tzName);
    // Links a rule in by its valid-from; a rule from the beginning of time
    // sets the base offset (and is dropped when it has no daylight saving).
    void InsertRule(const TimeZoneRule& rule);

private:
    // The newest rule valid at the value, or null.
    const TimeZoneRule* RuleAt(const DateTimeVal& value) const;
    void SetDisplayName(std::string name);

    std::string m_displayName;
    std::string m_searchName;
    std::vector<std::string> m_aliases;
    int m_baseMinutes = 0;
    std::vector<TimeZoneRule> m_rules; // newest valid-from first
};

// The built-in zone "UTC": offset 0, no rules.
const TimeZone& UtcZone();

class TimeZoneTable {
public:
    // The local zone from `localZone` (a tz name; null or empty: the
    // process's zone); with `load` also every named zone.
    explicit TimeZoneTable(bool load, const char* localZone = nullptr);
    void Clear();

    const TimeZone& Local() const { return m_local; }
    int Count() const { return static_cast<int>(m_zones.size()); }
    const TimeZone* At(int index) const;

    // kZoneLocal for no name, kZoneUtc for "utc", else the first zone
    // whose search name contains the lower-cased text (remembered results
    // first), then the first whose alias (Windows key or tz name) equals it,
    // then the first whose alias contains it; kZoneNotFound otherwise.
    // With `remember` a found index takes a free remembered slot.
    int IndexOf(const char* name, bool remember);
    const TimeZone* Find(const char* name, bool remember);

    // Conversions through a zone given by name or as inline rule text
    // (starting with "+", "-", "@" or a digit). NA for an unknown zone or
    // bad rules; values with a negative day or time come back unchanged.
    bool UtcToLocal(DateTimeVal& out, const DateTimeVal& value, int* daylight, const char* zone);
    bool LocalToUtc(DateTimeVal& out, const DateTimeVal& value, int choice, const char* zone);
    // Local time of one zone to local time of another.
    bool Convert(DateTimeVal& out, const DateTimeVal& value, int choice, int* daylight, const char* fromZone,
                 const char* toZone);

private:
    static constexpr int kRemembered = 8;

    // The zone a text names: `scratch` receives inline rules.
    const TimeZone* Resolve(const char* zone, TimeZone& scratch);
    void LoadNamedZones();

    int m_remembered[kRemembered];
    TimeZone m_local;
    std::vector<TimeZone> m_zones;
};

// The process-wide table with every named zone, built on first use.
TimeZoneTable& GlobalTimeZones();

// The tz name of the process's zone: TZ (without a leading ":"), else the
// zone /etc/localtime names; "UTC" when neither names a zone.
std::string ProcessZoneName();

// "+05:30", "-0800", "+1", "- 5:00": minutes east of UTC, kNoUtcOffset
// when the text is no offset (or |offset| is a day or more).
int ParseUtcOffset(const char* text, int length, int* consumed);
// "+hh:mm" or "-hh:mm" (and a NUL when room is left); needs a room above 5
// and |minutes| below a day.
bool WriteUtcOffset(int minutes, char* buffer, int room, int* outLength);
