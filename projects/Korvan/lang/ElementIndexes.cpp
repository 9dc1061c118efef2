#include "ElementIndexes.h"

#include <cmath>

#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "MatrixObject.h"
#include "MatrixOperators.h"
#include "krvcommon.h"

namespace {

// Indexes far outside every object stay outside it after the conversion
// (and 1-based texts of them stay within an int).
constexpr double kIndexLimit = 1e9;

int ToIndex(double value)
{
    const double whole = std::trunc(value);
    if (whole < -kIndexLimit)
        return static_cast<int>(-kIndexLimit);
    if (whole > kIndexLimit)
        return static_cast<int>(kIndexLimit);
    return static_cast<int>(whole);
}

// After a non-numeric index: the position of the label the child's text
// names, or false with the error set.
bool LabelIndex(ExprNode& node, int child, object& labelled, bool row, int& index)
{
    ClearError();
    const vstring text(node.ArgString(child, 0));
    if (ErrorCode() != 0)
        return false;
    index = FindMatrixLabel(labelled, text, row);
    return ErrorCode() == 0;
}

bool AssignmentIndex(ExprNode& node, int child, object& target, bool labels, bool row, int& index)
{
    const int value = node.ArgInt(child, 1, 0);
    if (labels && ErrorCode() == kErrNonNumeric)
        return LabelIndex(node, child, target, row, index);
    index = value - 1;
    return ErrorCode() == 0;
}

bool ReferenceIndex(ExprNode& node, int child, int required, object* labelled, bool row, int& index)
{
    const double value = node.ArgNumber(child, 1.0, required);
    if (labelled && ErrorCode() == kErrNonNumeric)
        return LabelIndex(node, child, *labelled, row, index);
    if (ErrorCode() != 0)
        return false;
    if (ISNA(value)) {
        SetError(kErrNAIndex);
        return false;
    }
    index = ToIndex(value - 1);
    return true;
}

} // namespace

bool ReadAssignmentIndexes(ExprNode& node, object& target, int& row, int& col)
{
    const int kind = target.TypeCode();
    const bool labels = kind >= kTypeSym && kind <= kTypeSeries;
    row = 0;
    col = 0;
    if (!AssignmentIndex(node, 2, target, labels, true, row))
        return false;
    return node.ChildCount() < 4 || AssignmentIndex(node, 3, target, labels, false, col);
}

bool ReadReferenceIndexes(ExprNode& node, object* labelled, int& row, int& col)
{
    row = 0;
    col = 0;
    if (!ReferenceIndex(node, 1, 1, labelled, true, row))
        return false;
    return node.ChildCount() < 3 || ReferenceIndex(node, 2, 0, labelled, false, col);
}
