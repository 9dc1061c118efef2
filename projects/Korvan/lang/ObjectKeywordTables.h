#pragma once

// The view, procedure and data-member words of every object type and the
// codes they stand for. The codes, not the words, are what an object's
// handlers switch on.
//
// A view and procedure table gives each word one code: 0 to 199 are views,
// 200 and up procedures; it ends with a row without name and code -1.
// Several words may share a code. An object hands its table out through
// its class information record (ClassInfoRecord::views); the object base
// looks a word up there first and then in the common commands every named
// object knows (DEFAULT, LAST, LABEL, ...), and a word neither holds fails
// with error 187 "is not a valid view for".
//
// A member table carries the member class (the scanner's token of the
// member word: 263, 264, 265 or 298) in the token field and the member code
// the object's member operations receive in the code field; it ends with a
// row whose name is null and whose token and code are 0. An object hands it
// out as its ClassMemberTable; a type without one answers the common member
// table (@NAME, @TYPE, ...).
//
// Flags are read only by the command-reference builder: 0 listed, 1 and 2
// left out (accepted words, synonyms), 12 a graph-type word listed with the
// shared page of graph types. Lookups ignore them.
//
// All tables are constant data, complete before the first command runs.

#include "KeywordRecord.h"
#include "LanguageTables.h"

// A view or procedure row.
constexpr ViewKeyword ViewWord(const char* name, int code, int flags = kHelpListed)
{
    return ViewKeyword{name, code, flags};
}

// The end rows: a word no row holds answers view code -1, member class 0.
constexpr ViewKeyword kViewTableEnd{nullptr, -1, kHelpListed};
constexpr KeywordRecord kMemberTableEnd{nullptr, 0, 0, kHelpListed};

// A link series answers this word (upper case only) with this code before
// its table is searched.
constexpr const char* kLinkToWord = "LINKTO";
constexpr int kLinkToCode = 300;

// ---- data objects ----

// Series (series, seriesProxy, ModSeries) and link series (seriesLink).
extern const ViewKeyword SeriesViewKeywords[];
// Series, link series and alpha series.
extern const KeywordRecord SeriesMemberKeywords[];
// Alpha series (seriesAlpha).
extern const ViewKeyword AlphaViewKeywords[];
// Groups (series_list) and the pool's series lists (PoolList).
extern const ViewKeyword GroupViewKeywords[];
extern const KeywordRecord GroupMemberKeywords[];
// Sample objects (sample, FFsample).
extern const ViewKeyword SampleViewKeywords[];
extern const KeywordRecord SampleMemberKeywords[];
// Value maps (ValMap), scalars (Scalar), strings (StringObj) and string
// vectors (vecAlpha): the common members only.
extern const ViewKeyword ValMapViewKeywords[];
extern const ViewKeyword ScalarViewKeywords[];
extern const ViewKeyword StringViewKeywords[];
extern const ViewKeyword SVectorViewKeywords[];
// Every matrix-like object (Matrix, Vector with its row form,
// TriangularMatrix and the results derived from them).
extern const ViewKeyword MatrixViewKeywords[];
// Matrix and the matrices derived from it.
extern const KeywordRecord MatrixMemberKeywords[];
// Vector, the row vector and the vector-based results.
extern const KeywordRecord VectorMemberKeywords[];
// Coefficient vectors (coefficient, SimulationCoef): the matrix rows
// without SETCOLLABELS and with IMPORT left out of the reference.
extern const ViewKeyword* const CoefViewKeywords;
extern const KeywordRecord CoefMemberKeywords[];
// Database objects (krvDatabase).
extern const ViewKeyword DatabaseViewKeywords[];

// ---- output objects ----

// Graphs (Graph and its derived classes): graph-type words are procedures
// (230 to 255) that change the graph's type.
extern const ViewKeyword GraphViewKeywords[];
// Auto-updating graphs (LiveGraph): graph-type words are views (70 to 89).
extern const ViewKeyword LiveGraphViewKeywords[];
// Graphs and auto-updating graphs.
extern const KeywordRecord GraphMemberKeywords[];
// Tables (Table and the table and spreadsheet classes derived from it).
extern const ViewKeyword TableViewKeywords[];
extern const KeywordRecord TableMemberKeywords[];
// Text objects (TextObject) and the program and log texts derived from it;
// their member codes start at 100001.
extern const ViewKeyword TextViewKeywords[];
extern const KeywordRecord TextMemberKeywords[];
// Spools (SpoolViewObject).
extern const ViewKeyword SpoolViewKeywords[];
extern const KeywordRecord SpoolMemberKeywords[];
// Geomaps (ShapefileObj).
extern const ViewKeyword GeomapViewKeywords[];
extern const KeywordRecord GeomapMemberKeywords[];
// Dependency graph views of models (DirectedGraphView, ModelGraphView).
extern const ViewKeyword DigraphViewKeywords[];

// ---- binding of object classes to their tables ----

struct ObjectKeywordBinding {
    // The object class.
    const char* className;
    // Its view and procedure table; null for a class whose class
    // information record has none.
    const ViewKeyword* views;
    // Its member table; null when the class answers the common member
    // table alone.
    const KeywordRecord* members;
};

// One row per object class that answers keyword tables, ending with a row
// whose class name is null. (A function, so that it is complete whenever it
// is asked for, start-up included.)
const ObjectKeywordBinding* ObjectKeywordBindings();

// The row of a class (names compare exactly), or null when no row names it.
const ObjectKeywordBinding* FindObjectKeywords(const char* className);
