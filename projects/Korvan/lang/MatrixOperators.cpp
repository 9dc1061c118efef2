// Matrix operands of the expression operators, handed to the matrix
// objects' arithmetic.
#include "MatrixOperators.h"

#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "LogicalFunctions.h"
#include "Matrix.h"
#include "MatrixArithmetic.h"
#include "MatrixReshape.h"
#include "MatrixStatistics.h"
#include "OperandClasses.h"
#include "TypeErrors.h"
#include "krvcommon.h"

namespace {

// Relations of the whole-object comparison by comparison node code.
struct Relation {
    int code;
    int relation;
};

constexpr Relation kRelations[] = {
    {kNodeEqualRewritten, 0}, {kNodeNotEqualRewritten, 0}, {kNodeGreater, 1},
    {kNodeGreaterEqual, 2},   {kNodeLess, 3},              {kNodeLessEqual, 4},
};

ObjectRef Owned(BaseMatrix* result)
{
    if (ErrorCode() != 0) {
        delete result;
        return ObjectRef{};
    }
    return ObjectRef{result, result ? 1 : 0};
}

} // namespace

ObjectRef MatrixWithNumber(const Operand& matrix, double number, int op)
{
    const char scalarOp = op == kOpKronecker ? '*' : static_cast<char>(op);
    return Owned(ScalarOp(*matrix.ref.target, number, nullptr, scalarOp));
}

ObjectRef MatrixWithMatrix(const Operand& left, const Operand& right, int op)
{
    if (op != kOpKronecker)
        return Owned(BinaryOp(*left.ref.target, right.ref.target, nullptr, static_cast<char>(op)));
    auto* a = dynamic_cast<BaseMatrix*>(left.ref.target);
    if (!a) {
        RaiseTypeError(op, left.kind, right.kind, left.Name(), right.Name());
        return ObjectRef{};
    }
    return Owned(Kronecker(*a, *right.ref.target, nullptr));
}

bool MatrixHoldsNA(const Operand& matrix)
{
    auto* values = dynamic_cast<BaseMatrix*>(matrix.ref.target);
    return values && values->CheckNoNA() != 0;
}

double MatrixRelation(const Operand& left, const Operand& right, int code)
{
    auto* a = dynamic_cast<BaseMatrix*>(left.ref.target);
    auto* b = dynamic_cast<BaseMatrix*>(right.ref.target);
    int relation = -1;
    for (const Relation& row : kRelations)
        if (row.code == code)
            relation = row.relation;
    if (!a || relation < 0 || (right.matrix && !b)) {
        SetError(kErrEvalInternal);
        return dNA;
    }
    const int holds = b ? CompareAll(*a, *b, relation) : CompareAllWithScalar(*a, right.number, relation);
    if (ErrorCode() != 0)
        return dNA;
    // "<>" holds when "=" does not.
    if (code == kNodeNotEqualRewritten)
        return holds ? 0.0 : 1.0;
    return holds ? 1.0 : 0.0;
}

int FindMatrixLabel(object& matrix, const vstring& text, bool row)
{
    auto* labelled = dynamic_cast<BaseMatrix*>(&matrix);
    if (!labelled)
        return -1;
    return row ? FindRowLabel(*labelled, text) : FindColumnLabel(*labelled, text);
}
