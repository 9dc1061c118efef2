#pragma once

// What both earlier workfile formats share: the page's dates as (count,
// periods per year, start year, start period), the series they store, the
// sample texts built from observation numbers, and whole-file reads and
// safe whole-file writes.
//
// Periods per year p, start year y and period q map to the page:
//   p = 1, y = 1    undated, 1 to n
//   p = 1           annual, y to y + n - 1
//   p = 4           quarterly from y Q q, n observations
//   p = 12          monthly from y M q, n observations
// anything else is error 1709. Writing takes them back from the page
// frequency; pages of any other frequency are written as undated from 1.

#include <string>
#include <vector>

#include "vstring.h"

class series;
class workfile;

struct LegacyPageDates {
    int periodsPerYear = 1;
    int year = 1;
    int period = 0;
    const char* format = "##### ";
    float scale = 1.0f;
};

// Sets the empty current page up for the dates (its lists, axis, sample,
// structure, C and RESID); the start and end texts used are returned when
// asked. False with the error set.
bool SetLegacyPageDates(workfile& page, int n, int p, int y, int q, vstring* startText = nullptr,
                        vstring* endText = nullptr);

// The dates a page is written with.
LegacyPageDates LegacyDatesOfPage(workfile& page);

// The page's series in list (name) order, without RESID and the hidden
// constant.
std::vector<series*> LegacySeriesOfPage(workfile& page);

// The text of 0-based observation obs by the date display settings.
vstring LegacyObsText(workfile& page, int obs);

// Sets the page sample from the text; an empty text keeps every
// observation, and an IF with nothing after it is dropped.
bool SetLegacyPageSample(workfile& page, const vstring& text);

// A new series of the page's length named `name` (upper-cased) and added to
// the page, or, for "RESID", the page's own RESID; null with the error set
// when the name is refused.
series* AddLegacySeries(workfile& page, const vstring& name);

// The last steps of a read: the file name (upper case); an undated page
// is marked unstructured.
void FinishLegacyPage(workfile& page, const std::string& dataPath, bool undated);

// Whole-file reads and writes, shared with the JSON export. The whole
// file; false with error 46 when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes);
// Writes the bytes as the file, replacing it only when all is written.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);
