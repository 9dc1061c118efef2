#include "ExtendedRegTable.h"

#include "Equation.h"
#include "ErrorState.h"

ExtendedRegTable::ExtendedRegTable(const Equation& equation, int extraRows)
    : DenseTable(equation.ResultsTableColumns(), extraRows + equation.ResultsTableRowEstimate(), kOtherWidth, false)
{
    if (ErrorCode())
        return;
    const int columns = ColumnCount();
    for (int column = 0; column < columns; ++column)
        SetColumnWidth(column, DefaultColumnWidth(column, columns));
}

int ExtendedRegTable::DefaultColumnWidth(int column, int columns)
{
    if (column == 0)
        return kLabelWidth;
    if (column == 1)
        return kCoefficientWidth;
    if (column == columns - 1)
        return kLastWidth;
    // In the six-column form the spacer sits before the standard error,
    // whose column then keeps the width of the last column.
    if (columns == 6 && column == 2)
        return kSpacerWidth;
    if (columns == 6 && column == 3)
        return kLastWidth;
    return kOtherWidth;
}
