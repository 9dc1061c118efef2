#pragma once

// Assignment of one data object to another: the engine behind every
// matrix, vector and series assignment and behind the copying
// constructors. Objects of the same matrix kind, or of the full matrix
// kinds (matrix, vector, coefficient vector), copy their doubles in
// storage order; a symmetric and a full matrix convert; a series and a
// matrix or vector convert over a sample; groups, alpha series and string
// vectors convert through the page data classes (PageDataAssignments).
//
// Every step does nothing while an error is pending on the calling thread.

#include <vector>

class BaseMatrix;
class Matrix;
class nobject;
class object;
class sample;
class vmatrix;

// Error codes of assignment and conversion.
enum AssignmentError : int {
    kAsgErrTooFewObs = 29,       // "Insufficient number of observations"
    kAsgErrNeedSeries = 75,      // "Procedure requires a Series or Group"
    kAsgErrNoResize = 116,       // "Matrix resize not allowed in assignment"
    kAsgErrAppendRows = 125,     // "Matrix size error"
    kAsgErrSampleLength = 129,   // "is not the same length as the sample"
    kAsgErrTwoDimensional = 134, // "Matrix is two dimensional and cannot be converted to a vector"
    kAsgErrSeriesLag = 135,      // "Leads / lags not allowed during a conversion to a series"
    kAsgErrNoSource = 158,       // "No source passed to assign"
    kAsgErrKinds = 174,          // "assigned to": source keyword before, target keyword after
    kAsgErrNotModifiable = 481,  // "can not be modified"
};

// What assignment needs of the page data classes that are not matrices:
// groups, alpha series and string vectors, and the making of a new series.
// The series and group code installs one; until then these conversions
// are refused like any pair of kinds that cannot be assigned (error 174),
// and a series is not made (error 174 with "SERIES" after it).
class PageDataAssignments {
public:
    // A new unnamed numeric series of the current page, every observation
    // NA; null with the error pending when it cannot be made.
    virtual BaseMatrix* NewSeries() = 0;
    // The matrix's columns into the group's member series over the sample
    // (column i into member i).
    virtual void MatrixToGroup(Matrix& source, object& group, const sample& s) = 0;
    // A string vector's strings into an alpha series over the sample,
    // written at observation + targetLag.
    virtual void StringsToAlphaSeries(object& source, object& target, const sample& s, int targetLag) = 0;
    // The strings of a string vector or alpha series over the sample (read
    // at observation + sourceLag) replace a string vector's strings.
    virtual void StringsToStringVector(object& source, object& target, const sample& s, int sourceLag) = 0;
    // The member series of a group, in order.
    virtual std::vector<nobject*> GroupMemberSeries(object& group) = 0;

protected:
    ~PageDataAssignments() = default;
};

// The installed page data classes, or null.
void InstallPageDataAssignments(PageDataAssignments* assignments);
PageDataAssignments* CurrentPageDataAssignments();

// The current page's sample, null without a current page.
sample* CurrentPageSample();

// 1 when the object may be changed; otherwise 0 and error 481 with the
// object's name before the message.
int CheckModifiable(object& target);

// Copies the source data object into the target.
//   allowResize  the target may take the source's shape;
//   s            the sample of conversions between series and matrices
//                (null: the current page's sample);
//   sourceLag    the lag at which a series source is read;
//   targetLag    the lag of a series target (which must be 0);
//   excludeNA    a series or group source drops the observations at
//                which a member is NA.
// No source is error 158; a source that is the target does nothing; a
// target that may not change is error 481; other shapes without
// allowResize are error 116, and with it a non-square source for a
// symmetric target is error 124 and a two-dimensional source for a vector
// error 134; a pair of kinds that cannot be assigned is error 174.
void AssignFrom(object& target, object* source, bool allowResize, sample* s, int sourceLag, int targetLag,
                bool excludeNA);
// AssignFrom over the current page's sample, both lags 0, excludeNA set
// and allowResize off.
void AssignFromDefault(object& target, object* source);

// The columns of a series or group source over the sample into the
// target (Matrix::MatrixFromGroup), each column read at its own lag plus
// extraLag; a series source is one column.
void FillMatrixFromColumns(Matrix& target, object& source, sample& s, bool append, bool keepNA, int extraLag);

// With automatic history on: "Converted from the matrix/vector " and the
// source's name ("Converted from a matrix or vector" for an unnamed
// source) is added with the sample's text to the history of a series
// target, or of every member series of a group target.
void AddConversionNote(object* source, object* target, sample* s);

// Element i of the vector into column i of the group (member series i) at
// observation + that column's lag; columns outside the group, and
// observations outside a column's rows, are not written.
void PutIntoGroupRow(vmatrix& group, BaseMatrix& vector, int observation);
