#pragma once

// JSON descriptions of workbooks, pages, their indexes and their objects,
// built as jsoncpp values.
//
// A page: {"_name", "_frequency", "_obs_count", "_last_update",
// "_obj_count", "_objects"}; `_objects` holds the index description first
// (with includeIndex), then each listed object's own description in name
// order, and ends with a time-out text when the time limit passed.
// The index of a page without identifiers: {"_name": "@DATE", "_type":
// "INDEX", "_data_type": "integer" (undated) or "date", "_obs_min",
// "_obs_max", and with includeData "_values"}; of an indexed page the
// identifier names, their data types and (with includeData) one row of
// identifier values per observation.
// A workbook: {"_name": its path, "_pages": [page, ...]}.
//
// Failures (a user break, an object that cannot describe itself) answer
// false; the time limit is not a failure.

#include <string>

#include <json/value.h>

#include "PageJsonOptions.h"

class nobject;
class workfile;

// The page's description.
bool WriteJsonIndex(workfile& page, Json::Value& out, const JsonInfoOptions& options);
// The description of the page's index.
bool WriteJsonSeriesInfo(workfile& page, Json::Value& out, const JsonInfoOptions& options);
// An object's own description: name, type keyword, last update, its
// non-empty attributes among Display_name, Description, Convert_hilo,
// Convert_lohi, Remarks and its custom attributes (at most 25 names in
// all), and for a series with includeData its values (null for NA).
bool WriteObjectJsonInfo(nobject& object, Json::Value& out, const JsonInfoOptions& options);
// A workbook (its pages that the page name and number select) or a lone
// page wrapped the same way.
bool WriteWorkbookJsonInfo(workfile& target, Json::Value& out, const JsonInfoOptions& options);

// The JSON export: the workbook's description with the export options,
// written as styled text indented by tabs, replacing the file only once it
// is complete. A workbook that gives no document fails silently.
bool SaveWorkfileJson(workfile& target, const std::string& path);
