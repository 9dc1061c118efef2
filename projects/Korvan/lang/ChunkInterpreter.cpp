#include "ChunkInterpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ExpressionArithmetic.h"
#include "Opcodes.h"

namespace {

// The deepest stream the chunk stack holds (a row of 256 doubles each).
constexpr int kMostRows = 32;

// What an opcode the chunk form runs needs on the stack and what it leaves
// there: it takes `needs` values at least and changes the depth by `change`.
struct ChunkEffect {
    bool runs = false;
    int needs = 0;
    int change = 0;
};

ChunkEffect EffectOf(int code)
{
    switch (code) {
    case RPN_SERIES:
    case RPN_SERIES_LOG:
    case RPN_SCALAR:
    case RPN_COEF:
    case RPN_CONST:
    case RPN_SERIES_LOGDIFF:
    case RPN_SERIES_LOGRATIO:
        return {true, 0, 1};
    case RPN_SERIES_ADD:
    case RPN_SERIES_MUL:
    case RPN_SERIES_DIV:
    case RPN_MULCONST:
    case RPN_SCALAR_SERIES_MULADD:
    case RPN_COEF_SERIES_MULADD:
    case RPN_NEG:
    case RPN_LOG:
    case RPN_SQR:
    case RPN_ABS:
    case RPN_EXP:
    case RPN_SIN:
    case RPN_COS:
    case RPN_TAN:
    case RPN_ATAN:
        return {true, 1, 0};
    case RPN_SERIES_MULADD:
    case RPN_ADD:
    case RPN_SUB:
    case RPN_RSUB:
    case RPN_MUL:
    case RPN_DIV:
    case RPN_RDIV:
    case RPN_POWER:
        return {true, 2, -1};
    case RPN_MULADD:
        return {true, 3, -2};
    case RPN_END:
        return {true, 1, 0};
    default:
        return {};
    }
}

void Fill(double* row, int count, double value) { std::fill(row, row + count, value); }

// Applies f to every value of a row in place.
template <class F>
void Each(double* row, int count, F f)
{
    for (int i = 0; i < count; ++i)
        row[i] = f(row[i]);
}

// below := f(below, top) for the two top rows.
template <class F>
void Combine(double* below, const double* top, int count, F f)
{
    for (int i = 0; i < count; ++i)
        below[i] = f(below[i], top[i]);
}

} // namespace

ChunkInterpreter::ChunkInterpreter(const RPNequation& formula) : m_formula(formula)
{
    const int32_t* pc = formula.Code();
    if (!pc || formula.TargetKind() == kTargetAlpha || formula.Entry() != &RPNequation::InterpretEntry)
        return;
    int depth = 0;
    int deepest = 0;
    for (;;) {
        const int code = *pc;
        const ChunkEffect effect = EffectOf(code);
        if (!effect.runs || depth < effect.needs)
            return;
        if (code == RPN_END)
            break;
        depth += effect.change;
        deepest = std::max(deepest, depth);
        if (deepest >= kMostRows)
            return;
        pc += 1 + OpcodeOperandWords(code);
    }
    m_depth = deepest;
    // Rows 0..deepest and the operand row.
    m_rows.assign(static_cast<size_t>(deepest + 2) * kObservations, 0.0);
    m_usable = true;
}

bool ChunkInterpreter::ReadsOutput(const double* output, int first, int last) const
{
    if (!m_usable || !output || last < first)
        return false;
    const auto address = [](const double* p, int obs) {
        return reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(static_cast<intptr_t>(obs) * 8);
    };
    const uintptr_t low = address(output, first);
    const uintptr_t high = address(output, last);
    const auto inside = [&](uintptr_t at) { return at >= low && at <= high; };
    const double* const* data = m_formula.SeriesData();
    const size_t members = m_formula.SeriesGroup().size();
    for (const int32_t* pc = m_formula.Code(); *pc != RPN_END; pc += 1 + OpcodeOperandWords(*pc)) {
        const int code = *pc;
        int series[2] = {-1, -1};
        int cell = -1;
        int coefficient = -1;
        switch (code) {
        case RPN_SERIES:
        case RPN_SERIES_LOG:
        case RPN_SERIES_ADD:
        case RPN_SERIES_MUL:
        case RPN_SERIES_DIV:
        case RPN_SERIES_MULADD:
            series[0] = pc[1];
            break;
        case RPN_SERIES_LOGDIFF:
        case RPN_SERIES_LOGRATIO:
            series[0] = pc[1];
            series[1] = pc[2];
            break;
        case RPN_SCALAR:
            cell = pc[1];
            break;
        case RPN_COEF:
            coefficient = pc[1];
            break;
        case RPN_SCALAR_SERIES_MULADD:
            cell = pc[1];
            series[0] = pc[2];
            break;
        case RPN_COEF_SERIES_MULADD:
            coefficient = pc[1];
            series[0] = pc[2];
            break;
        default:
            break;
        }
        for (const int k : series) {
            if (k < 0 || static_cast<size_t>(k) >= members || !data[k] || data[k] == output)
                continue;
            // The same observation of the output is read before it is
            // written in either form; any other overlap is not.
            if (address(data[k], first) <= high && address(data[k], last) >= low)
                return true;
        }
        if (const double* at = ExprCell(m_formula, cell); at && inside(reinterpret_cast<uintptr_t>(at)))
            return true;
        if (coefficient >= 0 && coefficient < m_formula.CoefficientCount() &&
            inside(reinterpret_cast<uintptr_t>(m_formula.Coefficients() + coefficient)))
            return true;
    }
    return false;
}

void ChunkInterpreter::LoadSeries(int k, int first, int count, double* row) const
{
    const double* values =
        k >= 0 && static_cast<size_t>(k) < m_formula.SeriesGroup().size() ? m_formula.SeriesData()[k] : nullptr;
    if (!values) {
        std::fill(row, row + count, kNaValue);
        return;
    }
    if (!m_formula.RangeCheckMode()) {
        std::copy(values + first, values + first + count, row);
        return;
    }
    // A lagged observation that does not exist reads NA and is not touched.
    const int lag = m_formula.SeriesGroup()[static_cast<size_t>(k)].lag;
    for (int i = 0; i < count; ++i)
        row[i] = m_formula.LagInRange(first + i, lag) ? values[first + i] : kNaValue;
}

void ChunkInterpreter::Run(int first, int count, double* values)
{
    const RPNequation& e = m_formula;
    const int n = count;
    double* const base = m_rows.data();
    double* const operand = base + static_cast<size_t>(m_depth + 1) * kObservations;
    double* top = base;
    const auto push = [&]() { return top += kObservations; };
    const auto pop = [&]() {
        double* row = top;
        top -= kObservations;
        return row;
    };

    for (const int32_t* pc = e.Code();;) {
        const int code = pc[0];
        switch (code) {
        case RPN_SERIES:
            LoadSeries(pc[1], first, n, push());
            break;
        case RPN_SERIES_LOG: {
            double* row = push();
            LoadSeries(pc[1], first, n, row);
            Each(row, n, [](double x) { return ExprLog<false>(x); });
            break;
        }
        case RPN_SERIES_ADD:
            LoadSeries(pc[1], first, n, operand);
            Combine(top, operand, n, [](double t, double s) { return t + s; });
            break;
        case RPN_SERIES_MUL:
            LoadSeries(pc[1], first, n, operand);
            Combine(top, operand, n, [](double t, double s) { return t * s; });
            break;
        case RPN_SERIES_DIV:
            LoadSeries(pc[1], first, n, operand);
            Combine(top, operand, n, [](double t, double s) { return ExprDivide<false>(t, s); });
            break;
        case RPN_SERIES_MULADD: {
            // below := below + top x series
            const double* t = pop();
            LoadSeries(pc[1], first, n, operand);
            for (int i = 0; i < n; ++i)
                top[i] += t[i] * operand[i];
            break;
        }
        case RPN_SCALAR: {
            const double value = ExprCellValue(e, pc[1]);
            Fill(push(), n, value);
            break;
        }
        case RPN_COEF: {
            const double value = ExprCoefficient(e, pc[1]);
            Fill(push(), n, value);
            break;
        }
        case RPN_CONST: {
            const double value = ExprImmediateDouble(pc + 1);
            Fill(push(), n, value);
            break;
        }
        case RPN_MULCONST: {
            const double value = ExprImmediateDouble(pc + 1);
            Each(top, n, [value](double x) { return x * value; });
            break;
        }
        case RPN_SCALAR_SERIES_MULADD:
        case RPN_COEF_SERIES_MULADD: {
            const double factor =
                code == RPN_SCALAR_SERIES_MULADD ? ExprCellValue(e, pc[1]) : ExprCoefficient(e, pc[1]);
            LoadSeries(pc[2], first, n, operand);
            for (int i = 0; i < n; ++i)
                top[i] += operand[i] * factor;
            break;
        }
        case RPN_SERIES_LOGDIFF:
        case RPN_SERIES_LOGRATIO: {
            double* a = push();
            LoadSeries(pc[1], first, n, a);
            LoadSeries(pc[2], first, n, operand);
            if (code == RPN_SERIES_LOGDIFF)
                Combine(a, operand, n, [](double x, double y) {
                    return ISNA(x) || ISNA(y) ? kNaValue : ExprLogDifference<false>(x, y);
                });
            else
                Combine(a, operand, n, [](double x, double y) { return ExprLogRatio<false>(x, y); });
            break;
        }
        case RPN_NEG:
            Each(top, n, [](double x) { return ExprNegate(x); });
            break;
        case RPN_LOG:
            Each(top, n, [](double x) { return ExprLog<false>(x); });
            break;
        case RPN_SQR:
            Each(top, n, [](double x) { return ExprSqrt<false>(x); });
            break;
        case RPN_ABS:
            Each(top, n, [](double x) { return std::fabs(x); });
            break;
        case RPN_EXP:
            Each(top, n, [](double x) { return ExprExp<false>(x); });
            break;
        case RPN_SIN:
            Each(top, n, [](double x) { return std::sin(x); });
            break;
        case RPN_COS:
            Each(top, n, [](double x) { return std::cos(x); });
            break;
        case RPN_TAN:
            Each(top, n, [](double x) { return std::tan(x); });
            break;
        case RPN_ATAN:
            Each(top, n, [](double x) { return std::atan(x); });
            break;
        case RPN_ADD: {
            const double* t = pop();
            Combine(top, t, n, [](double b, double a) { return b + a; });
            break;
        }
        case RPN_SUB: {
            const double* t = pop();
            Combine(top, t, n, [](double b, double a) { return b - a; });
            break;
        }
        case RPN_RSUB: {
            const double* t = pop();
            Combine(top, t, n, [](double b, double a) { return a - b; });
            break;
        }
        case RPN_MUL: {
            const double* t = pop();
            Combine(top, t, n, [](double b, double a) { return b * a; });
            break;
        }
        case RPN_DIV: {
            const double* t = pop();
            Combine(top, t, n, [](double b, double a) { return ExprDivide<false>(b, a); });
            break;
        }
        case RPN_RDIV: {
            const double* t = pop();
            Combine(top, t, n, [](double b, double a) { return ExprDivide<false>(a, b); });
            break;
        }
        case RPN_POWER: {
            const double* t = pop();
            Combine(top, t, n, [](double b, double a) { return ExprPower<false>(b, a); });
            break;
        }
        case RPN_MULADD: {
            // below := below + before x top
            const double* t = pop();
            const double* before = pop();
            for (int i = 0; i < n; ++i)
                top[i] += before[i] * t[i];
            break;
        }
        case RPN_END:
        default:
            // The constructor let no other code through.
            std::copy(top, top + n, values);
            return;
        }
        pc += 1 + OpcodeOperandWords(code);
    }
}
