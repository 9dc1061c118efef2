#pragma once

// The options record handed down through every JSON description of one
// request (a web data request, the JSON export, snapshot metadata). The
// web server's request keys are the field names.

#include "vstring.h"

struct JsonInfoOptions {
    // List only alpha series, series and links among a page's objects.
    int seriesOnly = 0;
    // The workbook describes its pages.
    int includePages = 0;
    // Values are included (the index's `_values`, object values).
    int includeData = 0;
    // Seconds allowed for the objects of one page; 0 = no limit.
    int timeLimit = 0;
    // A page without a name shows its progress as "Page " and its number.
    int progressLabel = 0;
    vstring pageName;
    int pageNumber = 0;
    // Name patterns of the objects to list, upper case; "*" for all.
    vstring objectName;
    // Date format of date texts.
    vstring dateFormat;
    vstring furtherText;
    // The page puts the description of its index first in `_objects`.
    int includeIndex = 0;

    // Every text trimmed, objectName upper-cased ("*" when empty) and the
    // date format defaulted: "DD/MM/YYYY HH:MI" under the day-first
    // setting, else "MM/DD/YYYY HH:MI".
    JsonInfoOptions(int seriesOnly, int includePages, int includeData, int timeLimit, int progressLabel,
                    const vstring& pageName, int pageNumber, const vstring& objectName, const vstring& dateFormat,
                    const vstring& furtherText, int includeIndex);

    // The options of the JSON export of a workfile: series only, pages,
    // data and the index, the progress label, every object, no time limit,
    // the default date format.
    static JsonInfoOptions ForExport();
};
