// One evaluation loop behind every form of ApplyElementFunction: the
// arguments are listed in order (the target's element first when in
// place), each a matrix read at the target element's position or a
// scalar, and the evaluator for their count is called per element.

#include "MatrixElementFunctions.h"

#include <initializer_list>
#include <vector>

#include "ErrorState.h"
#include "IntToStr.h"
#include "ScalarFunctionDispatch.h"
#include "SymMatrix.h"

namespace {

constexpr int kErrBadDistribution = 281;

// One argument: a matrix (read at each element) or a scalar.
struct Argument {
    BaseMatrix* matrix;
    double scalar;

    Argument(BaseMatrix& m) : matrix(&m), scalar(0.0) {}
    Argument(double x) : matrix(nullptr), scalar(x) {}
};

bool IsPacked(const BaseMatrix& m) { return dynamic_cast<const TriangularMatrix*>(&m) != nullptr; }

void Apply(BaseMatrix& target, int code, bool inPlace, std::initializer_list<Argument> arguments)
{
    if (ErrorCode())
        return;
    for (const Argument& a : arguments) {
        if (a.matrix &&
            (a.matrix->RowCount() != target.RowCount() || a.matrix->ColumnCount() != target.ColumnCount())) {
            SetError(kMatErrSizesDiffer);
            return;
        }
    }
    const bool packed = IsPacked(target);
    double* t = target.Values();
    std::vector<double> x;
    x.reserve(arguments.size() + 1);
    // Element e of the target lies at (row, column); a packed target holds
    // rows column to n - 1 of each column.
    const int rows = target.RowCount();
    const int cols = target.ColumnCount();
    int e = 0;
    for (int column = 0; column < cols && !ErrorCode(); ++column) {
        for (int row = packed ? column : 0; row < rows; ++row, ++e) {
            x.clear();
            if (inPlace)
                x.push_back(t[e]);
            for (const Argument& a : arguments) {
                if (!a.matrix) {
                    x.push_back(a.scalar);
                } else if (IsPacked(*a.matrix) == packed) {
                    x.push_back(a.matrix->Values()[e]);
                } else {
                    const double* value = a.matrix->ElementAddress(column, row);
                    x.push_back(value ? *value : kNaValue);
                }
            }
            const double value = EvaluateScalarFunction(code, x);
            if (ErrorCode())
                break;
            t[e] = value;
        }
    }
    target.Touch();
}

bool RequireBetaIncDerivative(int code)
{
    if (code == kBetaIncDerivativeCode)
        return true;
    vstring suffix("distribution ");
    suffix += IntToStr(code);
    SetErrorText(kErrBadDistribution, vstring(), suffix);
    return false;
}

} // namespace

double EvaluateScalarFunction(int code, const std::vector<double>& x)
{
    switch (x.size()) {
    case 0:
        return EvalScalarFunction0(code);
    case 1:
        return EvalScalarFunction1(x[0], code);
    case 2:
        return EvalScalarFunction2(x[0], x[1], code);
    case 3:
        return EvalScalarFunction3(x[0], x[1], x[2], code);
    default:
        return EvalScalarFunction4(x[0], x[1], x[2], x[3], code);
    }
}

void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace) { Apply(target, code, inPlace, {}); }

void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, BaseMatrix& a)
{
    Apply(target, code, inPlace, {a});
}

void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, BaseMatrix& a, double x)
{
    Apply(target, code, inPlace, {a, x});
}

void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, BaseMatrix& a, double x, double y)
{
    Apply(target, code, inPlace, {a, x, y});
}

void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, double x) { Apply(target, code, inPlace, {x}); }

void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, double x, BaseMatrix& a)
{
    Apply(target, code, inPlace, {x, a});
}

void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, BaseMatrix& a, BaseMatrix& b)
{
    Apply(target, code, inPlace, {a, b});
}

void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, BaseMatrix& a, BaseMatrix& b, double x)
{
    Apply(target, code, inPlace, {a, b, x});
}

void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, double x, double y)
{
    Apply(target, code, inPlace, {x, y});
}

void ApplyElementFunction(BaseMatrix& target, int code, bool, BaseMatrix& a, BaseMatrix& b, BaseMatrix& c)
{
    if (ErrorCode() || !RequireBetaIncDerivative(code))
        return;
    Apply(target, code, true, {a, b, c});
}

void ApplyElementFunction(BaseMatrix& target, int code, bool, double x, double y, int k)
{
    if (ErrorCode() || !RequireBetaIncDerivative(code))
        return;
    Apply(target, code, true, {x, y, static_cast<double>(k)});
}
