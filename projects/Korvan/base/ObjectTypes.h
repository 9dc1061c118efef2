#pragma once

// Kind codes of the object classes and their keywords. Kind filters of
// lookups and object lists use the codes; messages and the @TYPE member use
// the keywords.

#include "vstring.h"

enum ObjectTypeCode : int {
    kTypeAll = 0,
    kTypeSample = 1,
    kTypeSvector = 2,
    kTypeEquation = 3,
    kTypeTable = 5,
    // The string object of a page; kind 50 is a string carried as an object.
    kTypeStringObj = 11,
    kTypeModel = 8,
    kTypePool = 12,
    kTypeAlpha = 15,
    kTypeScalar = 35,
    kTypeCoefList = 37,
    kTypeGroup = 38,
    kTypeVarList = 39,
    kTypeSym = 40,
    kTypeMatrix = 41,
    kTypeVector = 42,
    kTypeCoef = 43,
    kTypeSeries = 44,
    kTypeLink = 45,
    kTypeStringObject = 50,
    kTypeDatabase = 52,
    kTypeWorkfile = 53,
    kTypeUndefined = 55,
    // Answers of the base classes that are no data object.
    kTypePlainObject = 199,
    kTypeListView = 214,
    kTypeViewContainer = 220,
};

// The long or short keyword of a kind code as a ring temporary; the empty
// text for a code without a keyword (the undefined kind 55 among them).
vstring& TypeKeyword(int code, bool shortForm);
// The same as a C string that lives as long as the program.
const char* TypeKeywordText(int code, bool shortForm);
