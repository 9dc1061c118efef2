#include "FlowValues.h"

#include "ExpressionEvaluation.h"
#include "krvcommon.h"

bool IsNaValue(double value) { return ISNA(value) != 0; }

ObjectRef ChildResult(ExprNode& tree, int i, bool required) { return tree.EvalArg(i, required ? 1 : 0); }

double ChildNumber(ExprNode& tree, int i, double fallback, bool required)
{
    return tree.ArgNumber(i, fallback, required ? 1 : 0);
}

vstring& ChildText(ExprNode& tree, int i) { return tree.ArgString(i, 0); }
