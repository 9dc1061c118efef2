#include "ProgramTestSupport.h"

#include <cmath>
#include <string>

#include "CommandContext.h"
#include "CommandDispatcher.h"
#include "ExprNode.h"
#include "ProgramLoader.h"
#include "Scalar.h"
#include "StringObject.h"
#include "SymbolTable.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

void LogCommand(CommandContext& context) { ProgramLog().emplace_back(context.rawArgs.optr()); }

ObjectRef Owned(object* target) { return ObjectRef{target, 1}; }

double NumberOf(const ObjectRef& result)
{
    if (!result.target)
        return dNA;
    if (result.target->TypeCode() == 35)
        return static_cast<Scalar*>(result.target)->Value();
    if (const vstring* text = ProgramStringText(result.target))
        return text->dval();
    SetError(193);
    return dNA;
}

ObjectRef Evaluate(ExprNode& node);

double ChildValue(ExprNode& node, int i)
{
    ObjectRef result = Evaluate(*node.Child(i));
    const double value = NumberOf(result);
    DropObjectRef(result);
    return value;
}

ObjectRef Compare(ExprNode& node)
{
    const double a = ChildValue(node, 0);
    const double b = ChildValue(node, 1);
    bool holds = false;
    switch (node.code) {
    case kNodeGreaterEqual: holds = a >= b; break;
    case kNodeLessEqual: holds = a <= b; break;
    case kNodeEqual: holds = a == b; break;
    case kNodeNotEqual: holds = a != b; break;
    case kNodeGreater: holds = a > b; break;
    default: holds = a < b; break;
    }
    return Owned(new Scalar(holds ? 1.0 : 0.0));
}

ObjectRef Assign(ExprNode& node)
{
    SymbolEntry* target = node.Child(0)->symbol;
    ObjectRef value = Evaluate(*node.Child(1));
    if (ErrorCode() == 0 && target && target->kind == kSymbolScalarVariable) {
        static_cast<Scalar*>(target->value.target)->SetValue(NumberOf(value));
        target->valueFlags |= kSymbolAssigned;
    } else if (ErrorCode() == 0 && target && target->kind == kSymbolStringVariable) {
        *ProgramStringText(target->value.target) = *ProgramStringText(value.target);
    } else if (ErrorCode() == 0) {
        SetError(500);
    }
    DropObjectRef(value);
    return ObjectRef{};
}

ObjectRef Evaluate(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kNodeNumber:
        return Owned(new Scalar(node.value));
    case kNodeString: {
        // "SLITERAL*" + text + "*"
        const vstring& name = node.symbol->name;
        return Owned(new vstring_krv(vstring(name.optr() + 9, name.len() - 10).optr()));
    }
    case kNodeName:
        if (node.symbol && (node.symbol->kind == kSymbolScalarVariable || node.symbol->kind == kSymbolStringVariable))
            return ObjectRef{node.symbol->value.target, 0};
        SetErrorText(6, node.symbol ? node.symbol->name : vstring(), vstring());
        return ObjectRef{};
    case '=':
        return Assign(node);
    case '+':
    case '-':
    case '*':
    case '/': {
        const double a = ChildValue(node, 0);
        const double b = ChildValue(node, 1);
        const double r = node.code == '+' ? a + b : node.code == '-' ? a - b : node.code == '*' ? a * b : a / b;
        return Owned(new Scalar(r));
    }
    case kNodeNegate:
        return Owned(new Scalar(-ChildValue(node, 0)));
    case kNodeGreaterEqual:
    case kNodeLessEqual:
    case kNodeEqual:
    case kNodeNotEqual:
    case kNodeGreater:
    case kNodeLess:
        return Compare(node);
    default:
        SetError(150);
        return ObjectRef{};
    }
}

} // namespace

std::vector<std::string>& ProgramLog()
{
    static std::vector<std::string> log;
    return log;
}

ProgramTestScope::ProgramTestScope()
    : m_mayShowErrors(CurrentThreadState().mayShowErrors), m_evaluator(InstallNodeEvaluator(Evaluate))
{
    CurrentThreadState().mayShowErrors = 1;
    ProgramLog().clear();
    RegisterCommandService("LOGMSG", LogCommand);
    RegisterProgramCommands();
    ClearError();
}

ProgramTestScope::~ProgramTestScope()
{
    ClearError();
    RegisterCommandService("LOGMSG", nullptr);
    InstallNodeEvaluator(m_evaluator);
    CurrentThreadState().mayShowErrors = m_mayShowErrors;
}
