#pragma once

// The views of matrix objects and series that print as tables: the
// spreadsheet (the values under their column labels, beside their row or
// observation labels) and the descriptive statistics of each column.

class BaseMatrix;
class Table;
class series;
class sample;
class vstring;

// Width of the spreadsheet's columns, tenths of a character.
constexpr int kSheetColumnWidth = 100;

// The sheet of a matrix: row 0 holds the column labels, column 0 the row
// labels, cell (j + 1, i + 1) element (i, j). Owned by the caller.
Table* NewMatrixSheet(BaseMatrix& matrix);
// The sheet of a series: its name over the values of every observation of
// its page, each beside the observation's label; transposed, the labels
// run along row 0 and the name and values along row 1.
Table* NewSeriesSheet(series& s, bool transposed);

// The statistics table of the columns: a header of the column labels in
// row 2 (or `names` when given, one per column), the statistics in rows 3
// to 17. Columns of a series run over the sample's observations, other
// objects over every row. Null with the error of a failing column; the
// command text, when given, becomes the object's name and ".stats".
Table* NewStatsView(BaseMatrix& matrix, const sample* over, vstring* commandText);
