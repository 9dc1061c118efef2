// The stack-machine interpreter of compiled expressions: the evaluator of
// every expression without native code, and of those whose lags must be
// checked one access at a time.
//
// Evaluation starts in a fast loop that runs the opcodes linear equations
// are made of (series, coefficients, constants, the fused multiply-adds,
// the arithmetic operators, logarithms and exponentials) and leaves it for
// the general loop at the first other opcode, staying there for the rest of
// the stream. Both loops come in two forms: without a range check the
// lag-shifted series pointers are read at obs directly, so the owner must
// only evaluate observations where every lag exists; with it every series
// access first tests the lagged observation and reads NA when it does not
// exist.

#include <array>
#include <bit>
#include <cmath>

#include "ErrorState.h"
#include "MathErrors.h"
#include "OpcodeHandlers.h"
#include "Opcodes.h"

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

double ImmediateDouble(const int32_t* words)
{
    const uint64_t bits =
        static_cast<uint64_t>(static_cast<uint32_t>(words[0])) | static_cast<uint64_t>(static_cast<uint32_t>(words[1])) << 32;
    return std::bit_cast<double>(bits);
}

double Divide(double numerator, double divisor)
{
    if (ISNA(divisor))
        return kNaValue;
    if (divisor == 0.0) {
        SetError(kErrDivisionByZero);
        return kNaValue;
    }
    return numerator / divisor;
}

// Series k at obs (its pointer is already shifted by its lag).
template <bool Check>
double SeriesValue(const EvalFrame& f, int k)
{
    const RPNequation& e = f.expression;
    const std::vector<SeriesMember>& group = e.SeriesGroup();
    if (k < 0 || static_cast<size_t>(k) >= group.size())
        return kNaValue;
    if constexpr (Check) {
        if (!e.LagInRange(f.obs, group[static_cast<size_t>(k)].lag))
            return kNaValue;
    }
    const double* data = e.SeriesData()[k];
    return data ? data[f.obs] : kNaValue;
}

double CoefficientValue(const RPNequation& e, int c)
{
    return c >= 0 && c < e.CoefficientCount() ? e.Coefficients()[c] : kNaValue;
}

double CellValue(const RPNequation& e, int cell)
{
    const std::vector<double*>& cells = e.ScalarCells();
    return cell >= 0 && static_cast<size_t>(cell) < cells.size() && cells[static_cast<size_t>(cell)]
               ? *cells[static_cast<size_t>(cell)]
               : kNaValue;
}

// log(a) - log(b), as log(a / b) where that is safe.
double LogDifference(double a, double b)
{
    if (b > 0.0) {
        const double ratio = a / b;
        if (!ISNA(ratio))
            return CheckedLog(ratio);
    }
    return CheckedLog(a) - CheckedLog(b);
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

// One opcode of the fast set; false (nothing done) for any other code.
template <bool Check>
inline bool FastStep(EvalFrame& f, const int32_t*& pc)
{
    const RPNequation& e = f.expression;
    switch (pc[0]) {
    case RPN_SERIES:
        f.Push(SeriesValue<Check>(f, pc[1]));
        pc += 2;
        return true;
    case RPN_SERIES_MULADD: {
        const double t = f.Pop();
        f.Top() += t * SeriesValue<Check>(f, pc[1]);
        pc += 2;
        return true;
    }
    case RPN_SERIES_LOG:
        f.Push(CheckedLog(SeriesValue<Check>(f, pc[1])));
        pc += 2;
        return true;
    case RPN_SERIES_ADD:
        f.Top() += SeriesValue<Check>(f, pc[1]);
        pc += 2;
        return true;
    case RPN_SERIES_MUL:
        f.Top() *= SeriesValue<Check>(f, pc[1]);
        pc += 2;
        return true;
    case RPN_SERIES_DIV:
        f.Top() = Divide(f.Top(), SeriesValue<Check>(f, pc[1]));
        pc += 2;
        return true;
    case RPN_SCALAR:
        f.Push(CellValue(e, pc[1]));
        pc += 2;
        return true;
    case RPN_COEF:
        f.Push(CoefficientValue(e, pc[1]));
        pc += 2;
        return true;
    case RPN_CONST:
        f.Push(ImmediateDouble(pc + 1));
        pc += 3;
        return true;
    case RPN_MULCONST:
        f.Top() *= ImmediateDouble(pc + 1);
        pc += 3;
        return true;
    case RPN_SCALAR_SERIES_MULADD:
        f.Top() += SeriesValue<Check>(f, pc[2]) * CellValue(e, pc[1]);
        pc += 3;
        return true;
    case RPN_COEF_SERIES_MULADD:
        f.Top() += SeriesValue<Check>(f, pc[2]) * CoefficientValue(e, pc[1]);
        pc += 3;
        return true;
    case RPN_SERIES_LOGDIFF: {
        const double a = SeriesValue<Check>(f, pc[1]);
        const double b = SeriesValue<Check>(f, pc[2]);
        f.Push(ISNA(a) || ISNA(b) ? kNaValue : LogDifference(a, b));
        pc += 3;
        return true;
    }
    case RPN_SERIES_LOGRATIO: {
        const double a = SeriesValue<Check>(f, pc[1]);
        const double ratio = Divide(a, SeriesValue<Check>(f, pc[2]));
        f.Push(ISNA(ratio) ? kNaValue : CheckedLog(ratio));
        pc += 3;
        return true;
    }
    case RPN_NEG:
        if (!ISNA(f.Top()))
            f.Top() = -f.Top();
        ++pc;
        return true;
    case RPN_LOG:
        f.Top() = CheckedLog(f.Top());
        ++pc;
        return true;
    case RPN_SQR:
        f.Top() = CheckedSqrt(f.Top());
        ++pc;
        return true;
    case RPN_ABS:
        f.Top() = std::fabs(f.Top());
        ++pc;
        return true;
    case RPN_EXP:
        f.Top() = CheckedExp(f.Top());
        ++pc;
        return true;
    case RPN_ADDFACTOR_ADD:
    case RPN_ADDFACTOR_SUB:
    case RPN_ADDFACTOR2_ADD:
    case RPN_ADDFACTOR2_SUB:
    case RPN_ADDFACTOR_EITHER_ADD:
        ApplyAddFactors(f, pc[0]);
        ++pc;
        return true;
    case RPN_ADD: {
        const double t = f.Pop();
        f.Top() += t;
        ++pc;
        return true;
    }
    case RPN_SUB: {
        const double t = f.Pop();
        f.Top() -= t;
        ++pc;
        return true;
    }
    case RPN_RSUB: {
        const double t = f.Pop();
        f.Top() = t - f.Top();
        ++pc;
        return true;
    }
    case RPN_MUL: {
        const double t = f.Pop();
        f.Top() *= t;
        ++pc;
        return true;
    }
    case RPN_DIV: {
        const double t = f.Pop();
        f.Top() = Divide(f.Top(), t);
        ++pc;
        return true;
    }
    case RPN_RDIV: {
        const double t = f.Pop();
        f.Top() = Divide(t, f.Top());
        ++pc;
        return true;
    }
    case RPN_POWER: {
        const double t = f.Pop();
        f.Top() = CheckedPow(f.Top(), t);
        ++pc;
        return true;
    }
    case RPN_MULADD: {
        const double t = f.Pop();
        const double below = f.Pop();
        f.Top() += below * t;
        ++pc;
        return true;
    }
    default:
        return false;
    }
}

template <bool Check>
const int32_t* FastLoop(EvalFrame& f, const int32_t* pc)
{
    while (FastStep<Check>(f, pc)) {
    }
    return pc;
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
    default:
        return false;
    }
    pc += 1 + OpcodeOperandWords(code);
    return true;
}

// The rest of the stream from pc; false when it met a code it cannot run
// (error 500 set).
template <bool Check>
bool GeneralLoop(EvalFrame& f, const int32_t* pc)
{
    for (;;) {
        if (FastStep<Check>(f, pc))
            continue;
        const int code = pc[0];
        if (code == RPN_END)
            return true;
        if (code == RPN_NONE) {
            f.Top() = kNaValue;
            ++pc;
            continue;
        }
        if (code < kFirstStreamCode || code > kLastStreamCode) {
            SetInvalidOpcodeError();
            return false;
        }
        if (OperandStep<Check>(f, pc))
            continue;
        const OpcodeRun run = HandlerOf(code);
        if (!run) {
            SetInvalidOpcodeError();
            return false;
        }
        run(f, code);
        pc += 1 + OpcodeOperandWords(code);
    }
}

// The value left on the stack at the end code.
double EndOfStream(EvalFrame& f)
{
    if (f.expression.TargetKind() == kTargetAlpha)
        return BoxString(f.top->text);
    const double result = f.Top();
    if (ErrorCode() != 0) {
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

double RPNequation::Interpret(int obs)
{
    if (ErrorCode() != 0)
        return kNaValue;
    if (!m_code) {
        SetInvalidOpcodeError();
        return kNaValue;
    }
    EvaluationContext& context = CurrentEvaluationContext();
    EvalFrame frame{*this, context, context.Stack(), obs};
    bool finished;
    if (m_rangeCheck)
        finished = GeneralLoop<true>(frame, FastLoop<true>(frame, m_code));
    else
        finished = GeneralLoop<false>(frame, FastLoop<false>(frame, m_code));
    return finished ? EndOfStream(frame) : kNaValue;
}

double RPNequation::InterpretEntry(RPNequation* expression, int obs) { return expression->Interpret(obs); }
