// The catalogue of error texts, sorted by code. Texts are the system's own
// wording and are kept exactly, spelling included; add new codes in order.
#include "ErrorMessages.h"

#include <algorithm>
#include <iterator>

namespace {

struct ErrorMessage {
    int code;
    const char* text;
};

constexpr ErrorMessage kMessages[] = {
    {1, "User Break"},
    {2, "Illegal command"},
    {4, "Out of memory"},
    {6, "is not defined"},
    {7, "Range error"},
    {8, "already exists"},
    {11, "cannot be renamed or deleted"},
    {14, "Syntax error"},
    {15, "Near singular matrix"},
    {16, "Matrix size mismatch"},
    {17, "is an illegal or reserved name"},
    {19, "Matrix size error"},
    {20, "No workfile exists - Use NEW or OPEN to create or load a workfile."},
    {21, "Maximum number of Workfiles are already open"},
    {23, "Unmatched parenthesis"},
    {29, "Insufficient number of observations"},
    {33, "Invalid (or out of range) coefficient or matrix index"},
    {34, "Too many observations\n\nSee '/Options/Advanced System Configuration' to increase max observations"},
    {39, "Illegal date"},
    {40, "Path or file not found"},
    {41, "Illegal sample specification"},
    {52, "Unable to compute due to missing data"},
    {59, "Attempt to set sample outside of workfile range."},
    {60, "Overflow"},
    {61, "Illegal function call - A function (^,SIN,COS,etc.) was given an argument that was out of the legal "
         "range."},
    {63, "Math Error has resulted in loss of precision"},
    {64, "Log of non positive number"},
    {65, "Overflow or Illegal function call"},
    {66, "Division by zero"},
    {67, "Square root of negative number"},
    {68, " function given an out of range argument"},
    {72, "already exists and is a different type"},
    {74, "Data have zero variance"},
    {80, "Incomplete command in batch mode"},
    {102, "Unmatched quotes"},
    {104, "Attempt to call a method of an object without methods"},
    {105, "is not a member or procedure of"},
    {110, "Function argument out of range"},
    {111, "Log or square root of negative number"},
    {119, "Matrix-Vector index is out of range"},
    {127, "Sizes do not match in matrix function"},
    {132, "is not a valid index for"},
    {136, "Table given non positive dimension"},
    {150, "Matrix parse tree contains invalid node"},
    {153, "ENDSUB outside of subroutine"},
    {154, "Nested subroutine"},
    {155, "does not end before the file ends"},
    {157, "Call SetLineStarts before access"},
    {159, "is an illegal or reserved Windows name"},
    {187, "is not a valid view for"},
    {188, "Invalid parameter of"},
    {194, "Invalid argument"},
    {198, "Top execute"},
    {199, "Program break"},
    {210, "Illegal loop counter"},
    {212, "statement unterminated"},
    {213, "found outside of loop or IF statement"},
    {216, "Too many arguments"},
    {218, "is not a defined subroutine"},
    {219, "More than 4000 subroutines"},
    {220, "Internal error - invalid return"},
    {221, "included more than once"},
    {281, "Bad distribution requested"},
    {401, "Too many windows are open. Please close some before proceeding."},
    {412, "Workfile too large for this version of Korvan"},
    {414, "Memory is dangerously low. Delete some objects and save your data."},
    {415, "Illegal path specification"},
    {469, "Complex number contains NA"},
    {471, "Attempt to raise a negative number to a non integer power"},
    {500, "Internal Error"},
    {603, "Positive or non-negative argument to function expected"},
    {605, "Probabilities must be between 0 and 1"},
    {606, "Integer argument expected"},
    {612, "Non-positive likelihood value for observation"},
    {632, "Upper limit parameter must exceed lower limit parameter"},
    {634, "Cannot compute likelihood function"},
    {701, "Unmatched [ ]"},
    {702, "Illegal syntax for [] term"},
    {828, "Invalid wildcard pattern or source and destination patterns are not consistent"},
    {865, "Workfile page name not specified"},
    {866, "page not found"},
    {867, "is an illegal workfile page name"},
    {868, "Workfile has no valid data pages"},
    {1007, "Unable to find an appropriate interval for control variable"},
    {1031, "Unable to find solution"},
    {1054, "Error in Sample:"},
    {1068, "More than one source value with contraction disallowed"},
    {1069, "Contraction method not available with alpha series"},
    {1082, "Bad number format"},
    {1083, "Bad date format"},
    {1096, "Bad specification of random subsample criteria"},
    {1303, "in panel equation estimation."},
    {1343, "Not available"},
    {1520, "Invalid format specified. The setting of pad widths in series and group spreadsheets is not allowed."},
    {1584, "Invalid lower range value (NOTE: the lower range must also be less than the upper range)"},
    {1610, "Unrecognized generator type in rndseed"},
    {1663, "Syntax error in control statement"},
    {1679, "Compare failed:"},
    {1685, "Invalid variable name pattern:"},
    {1690, "Invalid weekday range:"},
    {1691, "Invalid weekday or time of day:"},
    {1692, "Invalid holiday specification:"},
    {1699, "attribute cannot be modified"},
    {1748, "Workfile name or path too long"},
    {1769, "Matrix dimensions too large"},
    {1774, "Alpha series can not be binned"},
    {1988, "Command not allowed under local samples."},
    {2112, "A-Z  0-9  quotes are not legal delimeters"},
    {2115, "Pattern for @WCROSS must contain exactly two question marks ('?')"},
    {2118, "Stack overflow - String expression is too complicated"},
    {2121, "String too large"},
    {2122, "Invalid specification for Intraweek/Intraday range"},
    {2123, "Custom daily fequency 'D' requires specification of intraweek range. For example: D(1,5)\n\nUse D7 "
            "for 7 day and D5 for standard 5 day business week"},
    {2146, "String too long"},
    {2508, "There is no active link"},
    {2525, "Request cloud file download failed"},
    {2526, "Request cloud file upload failed"},
    {2546, "Cloud drive support has been disabled by your administrator."},
    {3102, "A running procedure's invoking object was deleted"},
};

constexpr bool StrictlyAscending()
{
    return std::adjacent_find(std::begin(kMessages), std::end(kMessages),
                              [](const ErrorMessage& a, const ErrorMessage& b) { return a.code >= b.code; }) ==
           std::end(kMessages);
}

static_assert(StrictlyAscending(), "error messages must be sorted by code, each code once");

} // namespace

const char* ErrorMessageText(int code)
{
    const auto* it = std::lower_bound(std::begin(kMessages), std::end(kMessages), code,
                                      [](const ErrorMessage& m, int c) { return m.code < c; });
    return it != std::end(kMessages) && it->code == code ? it->text : nullptr;
}
