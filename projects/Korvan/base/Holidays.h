#pragma once

// Movable feasts: the day numbers of Easter Sunday and of Chinese New Year
// in a given year. Both answer -1 for a year they cannot place.

// Kinds of movable feast, as date rules name them.
constexpr int kFeastEaster = 1;
constexpr int kFeastChineseNewYear = 2;

// Easter Sunday: the Sunday strictly after the Gregorian paschal full moon
// (a full moon on a Sunday moves Easter a week). The full moons come from
// the 19-year cycle table, exact for 1900 to 2199.
int EasterDay(int year);
// The first day of the first lunar month, for 1645 to 2644; -1 outside.
int ChineseNewYearDay(int year);
// kFeastEaster or kFeastChineseNewYear; -1 for any other kind.
int MovableFeastDay(int kind, int year);
