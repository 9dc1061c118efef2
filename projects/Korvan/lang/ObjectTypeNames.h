#pragma once

// The object types that the declaration commands and the New Object dialog
// offer, in their fixed order: the position of a name in the list is the
// type index by which a declaration chooses what it makes. A type word
// picks the first name it begins, so that a short word selects the earlier
// entry ("S" Sample, "SER" Series, "V" ValMap, "VAR" VAR).

#include "vstring.h"

enum ObjectTypeIndex : int {
    kObjEquation = 0,
    kObjFactor = 1,
    kObjGeoMap = 2,
    kObjGraph = 3,
    kObjGroup = 4,
    kObjLogL = 5,
    kObjMatrix = 6,
    kObjModel = 7,
    kObjPool = 8,
    kObjSample = 9,
    kObjScalar = 10,
    kObjSeries = 11,
    kObjSeriesLink = 12,
    kObjSeriesAlpha = 13,
    kObjSpool = 14,
    kObjSSpace = 15,
    kObjString = 16,
    kObjSVector = 17,
    kObjSystem = 18,
    kObjTable = 19,
    kObjText = 20,
    kObjValMap = 21,
    kObjVAR = 22,
    kObjUserObj = 23,
    kObjWorkfile = 24,
    kObjProgram = 25,
    // A user-object class chosen in the New Object dialog; the class number
    // goes beside it.
    kObjUserClass = 26,
    kObjNone = -1,
};

// Number of entries of the list.
constexpr int kObjectTypeNameCount = 26;

// The list, in type-index order.
const char* const* ObjectTypeNames();
// The name of a type index, null outside 0 to 25.
const char* ObjectTypeName(int index);

// The type index a declaration's type word selects: the first name of the
// list that, upper-cased and cut to the word's length, equals the word
// (upper case); "ALPHA" always selects Series Alpha; without a match
// "MATRIX", "VECTOR", "COEF", "SYM" and "ROWVECTOR" select the matrix
// family, "STATESPACE" SSpace and "LINK" Series Link. kObjNone for an
// empty word or one that selects nothing.
int ObjectTypeFromWord(const vstring& word);
