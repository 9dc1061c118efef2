#pragma once

// The table of the standard estimation output: a dense table of five
// columns (variable, coefficient, standard error, statistic, p-value), or
// six when the equation shows lag distributions, with a narrow spacer as
// column 2 so that the lag-distribution graph can use the room of the
// first column. Widths are tenths of a character: the label column is
// wide, the p-value column narrow. Builders fill it row by row
// (Equation::MakeResultsTable); it has no state beyond its cells.

#include "DenseTable.h"

class Equation;

class ExtendedRegTable : public DenseTable {
public:
    // Geometry from the equation's estimates: the column count and the
    // estimated row count plus `extraRows`.
    ExtendedRegTable(const Equation& equation, int extraRows);

    // The widths (tenths of a character) of a table of 5 or 6 columns.
    static int DefaultColumnWidth(int column, int columns);

    static constexpr int kLabelWidth = 190;
    static constexpr int kCoefficientWidth = 100;
    static constexpr int kOtherWidth = 110;
    static constexpr int kLastWidth = 90;
    static constexpr int kSpacerWidth = 20;
};
