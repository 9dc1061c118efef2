// The steps of the lines that steer a program: jumps, STOP, the opening,
// advancing and testing of FOR, WHILE and IF blocks, and EXITLOOP.
#include <ctime>

#include "ErrorState.h"
#include "ExecutionHandler.h"
#include "FlowValues.h"
#include "IntToStr.h"
#include "NodeEvaluation.h"
#include "Scalar.h"
#include "UiHost.h"

namespace {

constexpr int kErrIllegalLoopCounter = 210;
constexpr int kErrUnterminated = 212;
constexpr int kErrBreakOutsideLoop = 229;
constexpr int kErrGeneric = 1002;

// Window messages are let through at most every half second of processor
// time while flow steps run.
constexpr std::clock_t kPumpInterval = CLOCKS_PER_SEC / 2;
std::clock_t g_lastPump = 0;

void PumpNowAndThen()
{
    const std::clock_t now = std::clock();
    if (now - g_lastPump > kPumpInterval) {
        PumpMessages();
        g_lastPump = now;
    }
}

bool IsStringLoop(const ExprNode& tree)
{
    const ExprNode* first = tree.Child(0);
    return first && first->code == kNodeString;
}

bool IsLoop(int code) { return code == kFlowFor || code == kFlowForString || code == kFlowWhile; }

} // namespace

void ExecutionHandler::Step()
{
    PumpNowAndThen();
    if (ErrorCode() != 0)
        return;
    const FlowRecord& flow = *m_lines.At(m_currentLine).flow;
    switch (flow.code) {
    case kFlowGoto:
    case kFlowGotoSub:
        LeaveLoopsFor(flow.target);
        m_currentLine = flow.target;
        break;
    case kFlowElse:
    case kFlowEndif:
    case kFlowSkip:
        m_currentLine = flow.target;
        break;
    case kFlowStop:
        m_currentLine = flow.target;
        SetProgramStopFlag(1);
        break;
    case kFlowFor:
    case kFlowIf:
    case kFlowWhile:
    case kFlowForString:
        OpenBlock();
        if (ErrorCode() == 0)
            TestBlock();
        break;
    case kFlowNext:
        NextIteration();
        if (ErrorCode() == 0)
            TestBlock();
        break;
    case kFlowWend:
        TestBlock();
        break;
    case kFlowCall:
    case kFlowSubroutine:
        Call();
        break;
    case kFlowReturn:
    case kFlowEndsub:
        Return();
        break;
    case kFlowExitLoop:
        ExitLoop();
        break;
    case kFlowReturnFromCall:
        SetError(kErrInternal);
        break;
    default:
        break;
    }
}

void ExecutionHandler::OpenBlock()
{
    FlowRecord& flow = *m_lines.At(m_currentLine).flow;
    if (!flow.terminated) {
        SetErrorText(kErrUnterminated, vstring(FlowCodeName(flow.code)), vstring());
        return;
    }
    ExprNode* tree = TreeOf(m_currentLine);
    if (!tree)
        return;
    if (flow.code == kFlowIf || flow.code == kFlowWhile) {
        m_flow.Push(flow);
        return;
    }
    if (IsStringLoop(*tree)) {
        flow.code = kFlowForString;
        FlowStackEntry& entry = m_flow.Push(flow);
        vstring names(ChildText(*tree, 0));
        names.upr();
        const vstring values(ChildText(*tree, 1));
        if (ErrorCode() != 0)
            return;
        entry.names = std::make_unique<command>(names);
        if (tree->ChildCount() > 1)
            entry.values = std::make_unique<command>(values);
        NextIteration();
        return;
    }
    FlowStackEntry& entry = m_flow.Push(flow);
    ExprNode* control = tree->Child(0);
    if (control && control->symbol && control->symbol->kind == kSymbolScalarVariable)
        control->symbol->valueFlags |= kSymbolAssigned;
    ObjectRef counter = ChildResult(*tree, 0);
    if (ErrorCode() == 0 && (!counter.target || counter.target->TypeCode() != kTypeScalar))
        SetError(kErrIllegalLoopCounter);
    if (ErrorCode() == 0) {
        entry.limit = ChildNumber(*tree, 2, 0.0, true);
        entry.step = ChildNumber(*tree, 3, 1.0, false);
        const double start = ChildNumber(*tree, 1, 0.0, true);
        if (ErrorCode() == 0)
            static_cast<Scalar*>(counter.target)->SetValue(start);
    }
    DropObjectRef(counter);
}

void ExecutionHandler::NextIteration()
{
    const int head = m_lines.At(m_currentLine).flow->headLine;
    ExprNode* tree = TreeOf(head);
    if (!tree)
        return;
    if (IsStringLoop(*tree)) {
        FlowStackEntry* entry = m_flow.IsEmpty() ? nullptr : &m_flow.Top();
        if (!entry || !entry->names) {
            SetError(kErrGeneric);
            return;
        }
        command& names = *entry->names;
        command* values = entry->values.get();
        names.reset();
        // The loop ends when no full set of values is left for the names.
        const int wanted = names.wordcount();
        const int left = values ? vstring(values->Remainder()).WCount() : 0;
        if (left == 0 || left < wanted) {
            names = "";
            return;
        }
        names.reset();
        for (;;) {
            const vstring name(names.word(0));
            if (name.isNull() || ErrorCode() != 0)
                break;
            const vstring value(values->word(0));
            m_symbols.SetStringVariable(name, value);
        }
        return;
    }
    ObjectRef counter = ChildResult(*tree, 0);
    if (ErrorCode() == 0 && counter.target && counter.target->TypeCode() == kTypeScalar && !m_flow.IsEmpty()) {
        Scalar& scalar = *static_cast<Scalar*>(counter.target);
        scalar.SetValue(scalar.Value() + m_flow.Top().step);
    }
    DropObjectRef(counter);
}

void ExecutionHandler::TestBlock()
{
    if (m_flow.IsEmpty()) {
        SetError(kErrInternal);
        return;
    }
    FlowStackEntry& entry = m_flow.Top();
    const int headLine = entry.headLine;
    ExprNode* tree = TreeOf(headLine);
    if (!tree)
        return;
    const int code = m_lines.At(headLine).flow->code;
    bool leave = false;
    if ((code == kFlowFor || code == kFlowForString) && IsStringLoop(*tree)) {
        leave = !entry.names || entry.names->isNull();
    } else if (code == kFlowFor) {
        const double value = ChildNumber(*tree, 0, 0.0, true);
        const double limit = entry.limit;
        leave = entry.step > 0 ? !(value < limit || value == limit) : !(limit < value || limit == value);
    } else if (code == kFlowIf || code == kFlowWhile) {
        double condition = ChildNumber(*tree, 0, 0.0, true);
        if (IsNaValue(condition))
            condition = 0;
        leave = condition == 0;
    }
    if (ErrorCode() != 0)
        return;
    const bool isIf = code == kFlowIf;
    if (leave) {
        m_currentLine = entry.target;
        if (!isIf)
            m_flow.Pop();
    } else {
        m_currentLine = entry.body;
    }
    if (isIf)
        m_flow.Pop();
    if (m_lines.At(headLine).recompile)
        m_lines.At(headLine).node.reset();
}

void ExecutionHandler::LeaveLoopsFor(int target)
{
    // A loop's lines run from the line after its head to its closing line
    // (the line before its exit target).
    while (!m_flow.IsEmpty() && IsLoop(m_flow.Top().code) &&
           (target <= m_flow.Top().headLine || target >= m_flow.Top().target))
        m_flow.Pop();
}

void ExecutionHandler::ExitLoop()
{
    while (!m_flow.IsEmpty() && m_flow.Top().code == kFlowIf)
        m_flow.Pop();
    if (m_flow.IsEmpty() || !IsLoop(m_flow.Top().code)) {
        SetError(kErrBreakOutsideLoop);
        return;
    }
    m_currentLine = m_flow.Top().target;
    m_flow.Pop();
}
