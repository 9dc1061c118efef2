// The stack-machine interpreter of compiled expressions: the evaluator of
// every expression without native code, and of those whose lags must be
// checked one access at a time.
//
// One loop runs the whole stream: a switch over the opcodes that linear
// equations and common functions are made of (series, coefficients,
// constants, the fused multiply-adds, the arithmetic operators, logarithms,
// exponentials, the plain trigonometric functions) with the stack top kept
// in a local, and one out-of-line step for every other code. The loop
// comes in two forms: without a range check the lag-shifted series
// pointers are read at obs directly, so the owner must only evaluate
// observations where every lag exists; with it every series access first
// tests the lagged observation and reads NA when it does not exist.

#include <array>
#include <cmath>

#include "ErrorState.h"
#include "ExpressionArithmetic.h"
#include "MathErrors.h"
#include "OpcodeHandlers.h"
#include "Opcodes.h"
#include "SampleEvaluation.h"

namespace {

using HandlerTable = std::array<OpcodeRun, kLastStreamCode - kFirstStreamCode + 1>;

HandlerTable BuildHandlerTable()
{
    HandlerTable table{};
    for (const std::span<const OpcodeHandler> family :
         {NumericFunctionHandlers(), StringFunctionHandlers(), DateFunctionHandlers(), RandomDrawHandlers(),
          WindowFunctionHandlers()}) {
        for (const OpcodeHandler& handler : family)
            table[static_cast<size_t>(handler.code - kFirstStreamCode)] = handler.run;
    }
    return table;
}

OpcodeRun HandlerOf(int code)
{
    static const HandlerTable table = BuildHandlerTable();
    return table[static_cast<size_t>(code - kFirstStreamCode)];
}

double AddFactor(const double* values, int obs) { return values ? values[obs] : kNaValue; }

// The model add factors: what the top gains (sign 1) or loses (sign -1).
void ApplyAddFactors(EvalFrame& f, int code)
{
    const RPNequation& e = f.expression;
    const double sign = code == RPN_ADDFACTOR_SUB || code == RPN_ADDFACTOR2_SUB ? -1.0 : 1.0;
    if (e.AddFactorsOn()) {
        const double* chosen = nullptr;
        if (code == RPN_ADDFACTOR_ADD || code == RPN_ADDFACTOR_SUB)
            chosen = e.AddFactor1();
        else if (code == RPN_ADDFACTOR2_ADD || code == RPN_ADDFACTOR2_SUB)
            chosen = e.AddFactor2();
        else
            chosen = e.AddFactor2() ? e.AddFactor2() : e.AddFactor1();
        const double value = AddFactor(chosen, f.obs);
        if (!ISNA(value))
            f.Top() += sign * value;
    }
    const bool withScalar = code == RPN_ADDFACTOR_ADD || code == RPN_ADDFACTOR_SUB || code == RPN_ADDFACTOR_EITHER_ADD;
    if (withScalar && e.ScalarAddFactor())
        f.Top() += sign * *e.ScalarAddFactor();
}

// Runs a code the main loop does not handle itself: the codes with inline
// operands and the function opcodes; false (error 500 set) for a code
// without an entry.
template <bool Check>
bool OtherStep(EvalFrame& f, const int32_t*& pc);

// Runs the stream from pc to the end code; false when it met a code it
// cannot run (error 500 set). One switch over every code the hot loop of
// linear equations and common functions needs, with the stack top in a
// local; any other code goes through OtherStep with the frame brought up
// to date.
template <bool Check>
bool Execute(EvalFrame& f, const int32_t* pc)
{
    const RPNequation& e = f.expression;
    const std::vector<SeriesMember>& group = e.SeriesGroup();
    const size_t members = group.size();
    const double* const* data = e.SeriesData();
    const int obs = f.obs;
    StackCell* top = f.top;

    // Series k at obs (its pointer is already shifted by its lag).
    const auto series = [&](int k) -> double {
        if (k < 0 || static_cast<size_t>(k) >= members)
            return kNaValue;
        if constexpr (Check) {
            if (!e.LagInRange(obs, group[static_cast<size_t>(k)].lag))
                return kNaValue;
        }
        const double* values = data[k];
        return values ? values[obs] : kNaValue;
    };

    for (;;) {
        const int code = pc[0];
        switch (code) {
        case RPN_SERIES:
            (++top)->value = series(pc[1]);
            pc += 2;
            continue;
        case RPN_SERIES_MULADD: {
            const double t = (top--)->value;
            top->value += t * series(pc[1]);
            pc += 2;
            continue;
        }
        case RPN_SERIES_LOG:
            (++top)->value = CheckedLog(series(pc[1]));
            pc += 2;
            continue;
        case RPN_SERIES_ADD:
            top->value += series(pc[1]);
            pc += 2;
            continue;
        case RPN_SERIES_MUL:
            top->value *= series(pc[1]);
            pc += 2;
            continue;
        case RPN_SERIES_DIV:
            top->value = ExprDivide<true>(top->value, series(pc[1]));
            pc += 2;
            continue;
        case RPN_SCALAR:
            (++top)->value = ExprCellValue(e, pc[1]);
            pc += 2;
            continue;
        case RPN_COEF:
            (++top)->value = ExprCoefficient(e, pc[1]);
            pc += 2;
            continue;
        case RPN_CONST:
            (++top)->value = ExprImmediateDouble(pc + 1);
            pc += 3;
            continue;
        case RPN_MULCONST:
            top->value *= ExprImmediateDouble(pc + 1);
            pc += 3;
            continue;
        case RPN_SCALAR_SERIES_MULADD:
            top->value += series(pc[2]) * ExprCellValue(e, pc[1]);
            pc += 3;
            continue;
        case RPN_COEF_SERIES_MULADD:
            top->value += series(pc[2]) * ExprCoefficient(e, pc[1]);
            pc += 3;
            continue;
        case RPN_SERIES_LOGDIFF: {
            const double a = series(pc[1]);
            const double b = series(pc[2]);
            (++top)->value = ISNA(a) || ISNA(b) ? kNaValue : ExprLogDifference<true>(a, b);
            pc += 3;
            continue;
        }
        case RPN_SERIES_LOGRATIO: {
            const double a = series(pc[1]);
            (++top)->value = ExprLogRatio<true>(a, series(pc[2]));
            pc += 3;
            continue;
        }
        case RPN_NEG:
            top->value = ExprNegate(top->value);
            ++pc;
            continue;
        case RPN_LOG:
            top->value = CheckedLog(top->value);
            ++pc;
            continue;
        case RPN_SQR:
            top->value = CheckedSqrt(top->value);
            ++pc;
            continue;
        case RPN_ABS:
            top->value = std::fabs(top->value);
            ++pc;
            continue;
        case RPN_EXP:
            top->value = CheckedExp(top->value);
            ++pc;
            continue;
        // The plain trigonometric functions, as the scalar function table
        // computes them (no argument checks, no error), answered here
        // without the table search.
        case RPN_SIN:
            top->value = std::sin(top->value);
            ++pc;
            continue;
        case RPN_COS:
            top->value = std::cos(top->value);
            ++pc;
            continue;
        case RPN_TAN:
            top->value = std::tan(top->value);
            ++pc;
            continue;
        case RPN_ATAN:
            top->value = std::atan(top->value);
            ++pc;
            continue;
        case RPN_ADDFACTOR_ADD:
        case RPN_ADDFACTOR_SUB:
        case RPN_ADDFACTOR2_ADD:
        case RPN_ADDFACTOR2_SUB:
        case RPN_ADDFACTOR_EITHER_ADD:
            f.top = top;
            ApplyAddFactors(f, code);
            ++pc;
            continue;
        case RPN_ADD: {
            const double t = (top--)->value;
            top->value += t;
            ++pc;
            continue;
        }
        case RPN_SUB: {
            const double t = (top--)->value;
            top->value -= t;
            ++pc;
            continue;
        }
        case RPN_RSUB: {
            const double t = (top--)->value;
            top->value = t - top->value;
            ++pc;
            continue;
        }
        case RPN_MUL: {
            const double t = (top--)->value;
            top->value *= t;
            ++pc;
            continue;
        }
        case RPN_DIV: {
            const double t = (top--)->value;
            top->value = ExprDivide<true>(top->value, t);
            ++pc;
            continue;
        }
        case RPN_RDIV: {
            const double t = (top--)->value;
            top->value = ExprDivide<true>(t, top->value);
            ++pc;
            continue;
        }
        case RPN_POWER: {
            const double t = (top--)->value;
            top->value = ExprPower<true>(top->value, t);
            ++pc;
            continue;
        }
        case RPN_MULADD: {
            const double t = (top--)->value;
            const double below = (top--)->value;
            top->value += below * t;
            ++pc;
            continue;
        }
        case RPN_END:
            f.top = top;
            return true;
        case RPN_NONE:
            top->value = kNaValue;
            ++pc;
            continue;
        default:
            f.top = top;
            if (!OtherStep<Check>(f, pc))
                return false;
            top = f.top;
            continue;
        }
    }
}

bool ObservationExists(const EvalFrame& f, int64_t offset) { return f.expression.LagInRange(f.obs, static_cast<int>(offset)); }

const IPanelPositions* Panel(const EvalFrame& f) { return f.expression.Shape().panel; }

// The position of an observation for the trend functions: its period index
// on a panel page, else the observation itself.
double TrendPosition(const EvalFrame& f, int observation)
{
    const IPanelPositions* panel = Panel(f);
    return panel ? panel->PeriodIndex(observation) : observation;
}

template <class T>
const T* Member(const std::vector<T>& list, int index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

// An opcode with inline operands, or one of the data opcodes; false when the
// code is none of them.
template <bool Check>
bool OperandStep(EvalFrame& f, const int32_t*& pc)
{
    const RPNequation& e = f.expression;
    const int code = pc[0];
    const int a = pc[1];
    switch (code) {
    case RPN_SPECIALFN: {
        const SpecialFunctionRecord* r = Member(e.SpecialFunctions(), a);
        if (!r)
            return false;
        if (!r->data)
            f.Push(r->value);
        else
            f.Push(ObservationExists(f, r->lag) ? r->data[f.obs + r->lag] : kNaValue);
        break;
    }
    case RPN_SPECIALFN_STR: {
        const SpecialFunctionRecord* r = Member(e.SpecialFunctions(), a);
        if (!r)
            return false;
        vstring& text = f.PushNewText();
        text = r->text && ObservationExists(f, r->lag) ? r->text->TextAt(f.obs + r->lag) : "";
        break;
    }
    case RPN_LOADREG:
        if (a < 0 || a >= kExpressionRegisters)
            return false;
        f.Push(f.context.registers[a]);
        break;
    case RPN_STOREREG:
        if (a < 0 || a >= kExpressionRegisters)
            return false;
        f.context.registers[a] = f.Pop();
        break;
    case RPN_ALPHA: {
        const SeriesMember* m = Member(e.SeriesGroup(), a);
        if (!m)
            return false;
        const bool exists = !Check || ObservationExists(f, m->lag);
        vstring& text = f.PushNewText();
        text = m->text && exists ? m->text->TextAt(f.obs + m->lag) : "";
        break;
    }
    case RPN_STRCONST: {
        const vstring* s = Member(e.StringConstants(), a);
        if (!s)
            return false;
        f.PushNewText() = *s;
        break;
    }
    case RPN_SAMPLEFLAG: {
        const FlagMember* m = Member(e.FlagList(), a);
        if (!m)
            return false;
        f.Push(m->flags && ObservationExists(f, m->lag) ? m->flags[f.obs + m->lag] : 0.0);
        break;
    }
    case RPN_OBJREF:
    case RPN_SERIESREF: {
        const void* operand = nullptr;
        int lag = 0;
        if (code == RPN_OBJREF) {
            const FlagMember* m = Member(e.FlagList(), a);
            operand = m;
            lag = m ? m->lag : 0;
        } else {
            const SeriesMember* m = Member(e.SeriesGroup(), a);
            operand = m;
            lag = m ? m->lag : 0;
        }
        if (!operand)
            return false;
        (++f.top)->operand = operand;
        (++f.top)->lag = lag;
        break;
    }
    case RPN_CELLID: {
        const IPanelPositions* panel = Panel(f);
        const int at = f.obs + a - 1;
        if (!ObservationExists(f, a - 1))
            f.Push(kNaValue);
        else
            f.Push(panel ? panel->PeriodIndex(at) + 1.0 : f.obs + a);
        break;
    }
    case RPN_OBSID: {
        const IPanelPositions* panel = Panel(f);
        if (!ObservationExists(f, a - 1))
            f.Push(kNaValue);
        else
            f.Push(panel ? panel->PositionInCrossSection(f.obs) + a : f.obs + a);
        break;
    }
    case RPN_OBSNUM:
        f.Push(static_cast<double>(f.obs) + a);
        break;
    case RPN_TREND:
    case RPN_TRENDBR: {
        const int lag = pc[2];
        if (!ObservationExists(f, lag)) {
            f.Push(kNaValue);
            break;
        }
        double value = TrendPosition(f, f.obs + lag) + a;
        if (code == RPN_TRENDBR && value < 0)
            value = 0;
        f.Push(value);
        break;
    }
    case RPN_CROSSID: {
        const IPanelPositions* panel = Panel(f);
        f.Push(panel ? panel->CrossSectionOf(f.obs) + 1.0 : 1.0);
        break;
    }
    case RPN_OBSRANGE:
        f.Push(e.Shape().page.observations);
        break;
    case RPN_OBSVECTOR: {
        const ObservationVector& v = e.GetObservationVector();
        if (!v.values)
            f.Push(0.0);
        else
            f.Push(f.obs >= v.first && f.obs <= v.last ? v.values[f.obs] : kNaValue);
        break;
    }
    default:
        if (!PageCalendarStep(f, pc))
            return false;
        break;
    }
    pc += 1 + OpcodeOperandWords(code);
    return true;
}

template <bool Check>
bool OtherStep(EvalFrame& f, const int32_t*& pc)
{
    const int code = pc[0];
    if (code < kFirstStreamCode || code > kLastStreamCode) {
        SetInvalidOpcodeError();
        return false;
    }
    if (OperandStep<Check>(f, pc))
        return true;
    const OpcodeRun run = HandlerOf(code);
    if (!run) {
        SetInvalidOpcodeError();
        return false;
    }
    run(f, code);
    pc += 1 + OpcodeOperandWords(code);
    return true;
}

// The value left on the stack at the end code; `error` is the calling
// thread's record.
double EndOfStream(EvalFrame& f, const ErrorState& error)
{
    if (f.expression.TargetKind() == kTargetAlpha)
        return BoxString(f.top->text);
    const double result = f.Top();
    if (error.code.load(std::memory_order_relaxed) != 0) {
        if (!ISNA(result))
            ClearError();
        return result;
    }
    if (std::isinf(result)) {
        SetError(kErrOverflow);
        return kNaValue;
    }
    return result;
}

} // namespace

void SetInvalidOpcodeError() { SetErrorText(kErrBadOpcode, vstring("invalid opcode"), vstring()); }

double InterpretWith(RPNequation& expression, EvaluationContext& context, const ErrorState& error, int obs)
{
    if (error.code.load(std::memory_order_relaxed) != 0)
        return kNaValue;
    const int32_t* code = expression.Code();
    if (!code) {
        SetInvalidOpcodeError();
        return kNaValue;
    }
    EvalFrame frame{expression, context, context.Stack(), obs};
    const bool finished =
        expression.RangeCheckMode() ? Execute<true>(frame, code) : Execute<false>(frame, code);
    return finished ? EndOfStream(frame, error) : kNaValue;
}

double RPNequation::Interpret(int obs) { return InterpretWith(*this, CurrentEvaluationContext(), CurrentError(), obs); }

double RPNequation::InterpretEntry(RPNequation* expression, int obs) { return expression->Interpret(obs); }
