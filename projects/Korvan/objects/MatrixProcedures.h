#pragma once

// The procedures of matrix objects and series that change how the object
// shows in its spreadsheet (justification, indentation, number format,
// column width), that replace the row or column labels of a matrix, and
// that copy values between a vector and the page's default coefficient
// vector. Each reports its failure through the error record and then
// changes nothing.

#include "vstring.h"

class nvMatrix;
class BaseMatrix;

// The codes a matrix object's view and procedure words carry.
enum MatrixViewCode : int {
    kMatViewSheet = 0,
    kMatViewStats = 4,
    kMatViewCovarianceDialog = 5,
    kMatViewPcomp = 6,
    kMatProcMakePcomp = 7,
    kMatViewEigen = 8,
    kMatProcGetGlobalC = 9,
    kMatProcSetGlobalC = 10,
    kMatMenuImport = 20,
    kMatMenuWrite = 21,
    kMatViewGraph = 52,
    kMatViewGraphDialog = 53,
    kMatViewCorrelations = 91,
    kMatViewCovariance = 92,
    kMatProcRead = 201,
    kMatProcWrite = 202,
    kMatProcFill = 203,
    kMatProcSetJust = 204,
    kMatProcSetIndent = 205,
    kMatProcSetFormat = 206,
    kMatProcSetWidth = 207,
    kMatProcSetColLabels = 208,
    kMatProcSetRowLabels = 209,
    kMatProcImport = 210,
};

// Error codes of these procedures.
constexpr int kErrInvalidJustification = 109;
constexpr int kErrNotForThisObject = 1324;
constexpr int kErrInvalidIndentation = 1501;
constexpr int kErrInvalidDisplayFormat = 1502;
constexpr int kErrInvalidColumnWidth = 1506;
constexpr int kErrUnnecessaryArguments = 1510;

// Largest indentation and column width (in characters) a procedure takes.
constexpr int kMaxSheetSetting = 200;

// The number of a command's option words: null, or up to 25 words ended by
// the first empty one.
int OptionWordCount(const vstring* options);

// The procedures take the command's option words (null, or up to 25 words
// ended by the first empty one) and its argument text. Any option word is
// error 1510 with the option text and ", specified" after the message.
// "LEFT"/"L", "RIGHT"/"R", "CENTER"/"C", "AUTO"/"A" give 0, 2, 4, 1; else
// error 109.
void SetJustProc(nvMatrix& object, const vstring* options, const vstring& text);
// A number from 0 to 200; else error 1501.
void SetIndentProc(nvMatrix& object, const vstring* options, const vstring& text);
// The first word read as a display format code into the code of the
// format's value class; no text is error 1502; a text the reader refuses
// keeps its error.
void SetFormatProc(nvMatrix& object, const vstring* options, const vstring& text);
// A number x from 0 to 200 sets the width to x * 10 tenths (rounded); else
// error 1506 with " Value must be >0 and <200" after the message.
void SetWidthProc(nvMatrix& object, const vstring* options, const vstring& text);

// The row (rows) or column label text becomes a copy of the text (an
// empty text restores the default labels); a symmetric matrix keeps both
// lists equal.
void SetLabelsProc(BaseMatrix& object, bool rows, const vstring& text);

// Copies between a vector or coefficient vector (else error 156) and the
// current page's default coefficient vector: with toGlobal from the object
// into it, else from it into the object; min of the two lengths values.
// Nothing when the object is that vector itself or there is none.
void GlobalCoefCopy(BaseMatrix& object, bool toGlobal);
