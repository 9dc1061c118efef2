#pragma once

// The arithmetic of the interpreter's own opcodes, in two forms that give
// the same value for every argument: with Record, failures set the calling
// thread's error record (division by zero 66, the math errors of
// MathErrors.h) as the stack machine reports them; without, nothing is
// recorded, for the chunk evaluator, which runs the recording form again
// at every observation whose value came out NA. Also here: the operands
// that both read from the stream and the formula's tables.

#include <bit>
#include <cstdint>
#include <vector>

#include "ErrorState.h"
#include "MathErrors.h"
#include "RPNequation.h"

template <bool Record>
inline double ExprDivide(double numerator, double divisor)
{
    if (ISNA(divisor))
        return kNaValue;
    if (divisor == 0.0) {
        if constexpr (Record)
            SetError(kErrDivisionByZero);
        return kNaValue;
    }
    return numerator / divisor;
}

template <bool Record>
inline double ExprLog(double x)
{
    if constexpr (Record)
        return CheckedLog(x);
    else
        return LogValue(x);
}

template <bool Record>
inline double ExprSqrt(double x)
{
    if constexpr (Record)
        return CheckedSqrt(x);
    else
        return SqrtValue(x);
}

template <bool Record>
inline double ExprExp(double x)
{
    if constexpr (Record)
        return CheckedExp(x);
    else
        return ExpValue(x);
}

// x^y with the square as pow gives it.
template <bool Record>
inline double ExprPower(double x, double y)
{
    if constexpr (Record)
        return y == 2.0 ? CheckedSquare(x) : CheckedPow(x, y);
    else
        return y == 2.0 ? SquareValue(x) : PowValue(x, y);
}

// log(a) - log(b) of two values that are not NA, as log(a / b) where that
// is safe.
template <bool Record>
inline double ExprLogDifference(double a, double b)
{
    if (b > 0.0) {
        const double ratio = a / b;
        if (!ISNA(ratio))
            return ExprLog<Record>(ratio);
    }
    return ExprLog<Record>(a) - ExprLog<Record>(b);
}

// log(a / b).
template <bool Record>
inline double ExprLogRatio(double a, double b)
{
    const double ratio = ExprDivide<Record>(a, b);
    return ISNA(ratio) ? kNaValue : ExprLog<Record>(ratio);
}

inline double ExprNegate(double x) { return ISNA(x) ? x : -x; }

// ---- operands ----

// The double of RPN_CONST and RPN_MULCONST: two words, low word first.
inline double ExprImmediateDouble(const int32_t* words)
{
    const uint64_t bits = static_cast<uint64_t>(static_cast<uint32_t>(words[0])) |
                          static_cast<uint64_t>(static_cast<uint32_t>(words[1])) << 32;
    return std::bit_cast<double>(bits);
}

// Coefficient c; NA outside the coefficients.
inline double ExprCoefficient(const RPNequation& e, int c)
{
    return c >= 0 && c < e.CoefficientCount() ? e.Coefficients()[c] : kNaValue;
}

// Where scalar cell `cell` lives; null outside the cells.
inline const double* ExprCell(const RPNequation& e, int cell)
{
    const std::vector<double*>& cells = e.ScalarCells();
    return cell >= 0 && static_cast<size_t>(cell) < cells.size() ? cells[static_cast<size_t>(cell)] : nullptr;
}

inline double ExprCellValue(const RPNequation& e, int cell)
{
    const double* at = ExprCell(e, cell);
    return at ? *at : kNaValue;
}
