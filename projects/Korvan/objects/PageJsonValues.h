#pragma once

// Two value forms every JSON description shares.
//
// A date {day d, milliseconds m} is the array [d + m / 86,400,000, text]:
// the number lies 1/86,400,000 below d for a date without a time (m = -1),
// and the text is the date in the format with a final " 00:00" removed
// (left out when the date cannot be formatted). A missing date (negative
// day, m = -1) writes nothing: the value stays null.

#include <cstdint>

#include <json/value.h>

#include "DateTimeVal.h"

void JsonDateValue(Json::Value& out, const DateTimeVal& date, const char* dateFormat);

// An update time in whole seconds since 1970, read as a clock value in
// local time and written as a date value; null when it makes no date.
void JsonLastUpdate(Json::Value& out, int64_t seconds, const char* dateFormat);
