// CALL, RETURN and ENDSUB: the call frames of subroutines and the binding
// of arguments to parameters.
#include "ProgramText.h"
#include "ObjectTypes.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ExecutionHandler.h"
#include "FlowValues.h"
#include "IntToStr.h"
#include "LanguageTables.h"
#include "NodeEvaluation.h"
#include "PageObjectList.h"
#include "Scalar.h"
#include "Substitution.h"
#include "Workfile.h"
#include "command.h"

namespace {

constexpr int kErrMoreArguments = 215;
constexpr int kErrTooManyArguments = 216;
constexpr int kErrInvalidReturn = 220;
constexpr int kErrTypeMismatch = 227;
constexpr int kErrTextOnly = 998;
constexpr int kStringTypeWord = 1428;

bool IsStringDeclaration(int code) { return code == kStringTypeWord || code == kStringVariableArgumentType; }

// Every argument of a CALL line evaluated in order. A scalar that an
// expression made (not a variable or an object named in the call) is
// copied into a scalar of the frame's own, so that assignments to the
// parameter stay inside the subroutine.
std::unique_ptr<ExtendedObjectArray> EvalCallArguments(ExprNode& tree)
{
    const int count = tree.ChildCount();
    if (count == 0)
        return nullptr;
    auto arguments = std::make_unique<ExtendedObjectArray>(count);
    for (int i = 0; i < count && ErrorCode() == 0; ++i) {
        ObjectRef result = ChildResult(tree, i);
        if (ErrorCode() != 0) {
            DropObjectRef(result);
            break;
        }
        const ExprNode* child = tree.Child(i);
        if (result.target && !result.owned && result.target->TypeCode() == kTypeScalar && child->code != kNodeName) {
            auto* copy = new Scalar(static_cast<Scalar*>(result.target)->Value());
            result = ObjectRef{copy, 1};
        }
        arguments->Append(result);
    }
    if (ErrorCode() != 0)
        return nullptr;
    return arguments;
}

vstring NumberedArgument(int n)
{
    vstring after("at argument ");
    after.cat(IntToStr(n));
    return after;
}

} // namespace

void ExecutionHandler::Call()
{
    const int callLine = m_currentLine;
    const FlowRecord flow = *m_lines.At(callLine).flow;
    m_flow.Push(flow);
    ExprNode* tree = TreeOf(callLine);
    if (!tree)
        return;
    std::unique_ptr<ExtendedObjectArray> arguments = EvalCallArguments(*tree);
    if (ErrorCode() != 0)
        return;

    CallFrame& frame = m_calls.Push();
    frame.returnLine = flow.target;
    frame.callerRoutine = m_currentRoutine;
    frame.arguments = std::move(arguments);
    m_symbols.SetTopFrame(m_calls.TopSymbols());

    command reader(vstring(LineText(callLine)));
    reader.word(0);
    vstring name(reader.WordToSeperator());
    name = TrimBlanks(name);
    if (name.len() > 2 && name[0] == '{' && name[name.len() - 1] == '}') {
        SubstituteBraces(name, 0);
        if (ErrorCode() != 0)
            return;
    }
    name.upr();
    frame.routine = m_routines.Find(name, true);
    if (ErrorCode() != 0)
        return;
    const RoutineEntry routine = *m_routines.Get(frame.routine);
    m_lines.DiscardTrees(routine.firstBodyLine - 1, routine.lastLine);
    if (ErrorCode() != 0)
        return;
    m_currentLine = routine.firstBodyLine;
    m_currentRoutine = frame.routine;
    if (routine.local) {
        m_calls.MakeLocal();
        m_symbols.SetTopFrame(m_calls.TopSymbols());
    }
    BindArguments(frame.arguments.get(), routine.local);
}

void ExecutionHandler::BindArguments(ExtendedObjectArray* arguments, int)
{
    ExprNode* list = TreeOf(m_currentLine - 1);
    if (!list)
        return;
    const int parameters = list->ChildCount();
    const int given = arguments ? arguments->Count() : 0;
    if (given < parameters) {
        SetError(kErrMoreArguments);
        return;
    }
    if (given > parameters) {
        SetError(kErrTooManyArguments);
        return;
    }
    CallFrame& frame = m_calls.Top();
    if (!frame.parameters) {
        frame.parameters = std::make_unique<SymbolTable>(kFrameSymbolBuckets);
        frame.symbols.parameters = frame.parameters.get();
        m_symbols.SetTopFrame(m_calls.TopSymbols());
    }
    for (int i = 0; i < parameters && ErrorCode() == 0; ++i) {
        const ExprNode& parameter = *list->Child(i);
        SymbolEntry* symbol = parameter.symbol;
        if (!symbol) {
            SetError(kErrInternal);
            return;
        }
        symbol->ReleaseCache();
        object* argument = arguments->At(i).target;
        if (!argument) {
            SetError(kErrInternal);
            return;
        }
        const int kind = argument->TypeCode();
        const int declared = DeclarationCodeOf(*argument);
        if (declared != parameter.declType && !(IsStringDeclaration(declared) && IsStringDeclaration(parameter.declType))) {
            SetErrorText(kErrTypeMismatch, vstring(), NumberedArgument(i + 1));
            return;
        }
        const vstring& name = symbol->name;
        const char sign = name.len() > 0 ? name[0] : 0;
        if (sign != '%' && sign != '!') {
            // Object parameters are reached through aliases under the
            // parameter's name, which pages do not know yet.
            vstring before("Object parameter ");
            before.cat(name);
            SetErrorText(kErrTextOnly, before,
                         vstring("cannot be bound: only \"!\" and \"%\" parameters are available"));
            return;
        }
        const bool text = sign == '%';
        if (text ? kind != kTypeStringObj && kind != kTypeStringObject : kind != kTypeScalar) {
            SetErrorText(kErrSyntax, vstring(),
                         vstring(text ? "- % variables can only be used for strings"
                                      : "- ! variables can only be used for scalars"));
            return;
        }
        SymbolEntry* bound = frame.parameters->Find(name);
        if (!bound)
            bound = frame.parameters->Add(name, text ? kSymbolStringVariable : kSymbolScalarVariable);
        // The parameter and the argument share one object, so that an
        // assignment to the parameter changes the caller's variable.
        if (!(bound->valueFlags & kSymbolBound))
            bound->ReleaseValue();
        if (!text)
            bound->valueFlags |= kSymbolAssigned;
        bound->value = ObjectRef{argument, 0};
        bound->valueFlags |= kSymbolBound;
        frame.boundParameters.push_back(bound);
    }
}

void ExecutionHandler::PopFrame()
{
    m_calls.Pop();
    m_symbols.SetTopFrame(m_calls.TopSymbols());
    m_localSample = 0;
    // The page puts new objects into the list of the frame now on top when
    // that one is local.
    if (workfile* page = CurrentPage()) {
        if (!m_calls.IsEmpty() && m_calls.Top().localObjects)
            page->SetLocalObjects(m_calls.Top().localObjects.get());
    }
}

void ExecutionHandler::Return()
{
    while (!m_flow.IsEmpty() && m_flow.Top().code != kFlowCall)
        m_flow.Pop();
    if (m_calls.IsEmpty()) {
        if (ErrorCode() == 0)
            SetError(kErrInvalidReturn);
        return;
    }
    // The step runs only while no error is pending, so there is no error to
    // set aside while the frame is cleaned up.
    CallFrame& frame = m_calls.Top();
    const RoutineEntry* routine = m_routines.Get(frame.routine);
    if (!routine)
        return;
    const int header = routine->firstBodyLine - 1;
    if (ExprNode* list = TreeOf(header)) {
        for (int i = 0; i < list->ChildCount(); ++i)
            if (SymbolEntry* symbol = list->Child(i)->symbol)
                symbol->ReleaseCache();
    }
    m_lines.DiscardTrees(header, routine->lastLine);
    m_currentRoutine = frame.callerRoutine;
    m_currentLine = frame.returnLine;
    PopFrame();
    if (!m_flow.IsEmpty() && m_flow.Top().code == kFlowCall)
        m_flow.Pop();
}
