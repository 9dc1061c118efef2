// The tree evaluator's entry: EvalNode chooses by the node's code, the
// numeric errors that "Permissive Math Errors" silences become NA after
// every node, and EvalFunction hands function and operator codes to their
// families. Also the window and status rules of the evaluators and the
// copies of value objects.

#include "ColumnStatistics.h"
#include "CumulativeTrend.h"
#include "CommandContext.h"
#include "ConditionEvaluator.h"
#include "Declarations.h"
#include "DeferredUpdates.h"
#include "DistributionRouting.h"
#include "DateTimeFunctions.h"
#include "DecompositionFunctions.h"
#include "DecompositionsDiagonal.h"
#include "DescriptiveStatistics.h"
#include "MatrixConstruction.h"
#include "ElementFunctions.h"
#include "StringWords.h"
#include "WordListObjects.h"
#include "ErrorState.h"
#include "Extremes.h"
#include "EstimationMembers.h"
#include "EvaluationContext.h"
#include "ExpressionEvaluation.h"
#include "ProgramEnvironment.h"
#include "FunctionFamilies.h"
#include "IntToStr.h"
#include "KorvanIni.h"
#include "LanguageTables.h"
#include "Matrix.h"
#include "NodeEvaluation.h"
#include "PseudoInverseSolve.h"
#include "QuadraticForms.h"
#include "ReshapingFunctions.h"
#include "Series.h"
#include "SortingRanking.h"
#include "SymMatrix.h"
#include "SymbolTable.h"
#include "ThreadState.h"
#include "TypeErrors.h"
#include "UiHost.h"
#include "WorkfileInformation.h"
#include "Vector.h"
#include "krvcommon.h"

namespace {

// Answered in place.
constexpr int kCodeLog2Pi = 801;
constexpr int kCodePi = 837;
constexpr double kLog2Pi = 1.8378770664093453;
constexpr double kPi = 3.141592653589793;

// Codes that this evaluator has no value for: the empty result, no error.
constexpr int kValuelessCodes[] = {1382, 1747, 1748, 1749, 1771, 1783, 1786};

bool IsValueless(int code)
{
    for (int c : kValuelessCodes)
        if (c == code)
            return true;
    return false;
}

// Names for messages of the grammar's nodes that have no keyword.
struct NodeName {
    int code;
    const char* name;
};

constexpr NodeName kGrammarNodeNames[] = {
    {263, "Object data members"}, {264, "Object data members"},  {265, "Object data members"},
    {267, "Showing a value"},     {298, "Object data members"}, {1605, "Unary minus"},
};

// The first word of the function and statement tables with the code, or
// the grammar node's name, for messages; "Function" and the code for any
// other code.
vstring FunctionName(int code)
{
    for (const NodeName& row : kGrammarNodeNames)
        if (row.code == code)
            return vstring(row.name);
    for (const KeywordRecord* table : {FunctionKeywords, ProgramStatementKeywords})
        for (const KeywordRecord* row = table; row->name; ++row)
            if (row->code == code && row->token != kTokenDeclarationWord)
                return vstring(row->name);
    vstring name("Function ");
    name += IntToStr(code);
    return name;
}

// The NA result of a node whose numeric error "Permissive Math Errors"
// silences.
void ApplyPermissiveMathErrors(ObjectRef& result)
{
    if (!CurrentConditionSettings().permissiveMathErrors || !IsPermissiveMathError(ErrorCode()))
        return;
    ClearError();
    ReleaseObjectRef(result);
    result = ScalarResult(dNA);
}

// Programs run verbosely when the setting says so; typed commands always do.
bool VerboseMode()
{
    if (!TheCommandContext().IsFromProgram())
        return true;
    return pKorvanIni && pKorvanIni->verbosePrograms != 0;
}

// Installed when the program starts.
[[maybe_unused]] const bool g_installed = (InstallExpressionEvaluator(), true);

} // namespace

// ---- nodes ----

ObjectRef ExprNode::EvalNode()
{
    ObjectRef result;
    if (ErrorCode() != 0)
        return result;
    switch (code) {
    case '*':
    case '+':
    case '-':
    case '/':
    case '^':
        result = EvalArith();
        break;
    case '=':
        result = EvalAssign();
        break;
    case kNodeNumber:
        result = ScalarResult(value);
        break;
    case kNodeElement:
        result = EvalElement();
        break;
    case kNodeString:
        result = EvalStringLiteral();
        break;
    case kNodeName:
        result = ResolveName();
        break;
    case kNodeEmpty:
        break;
    default:
        result = EvalFunction();
        break;
    }
    ApplyPermissiveMathErrors(result);
    return result;
}

ObjectRef ExprNode::EvalFunction()
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (code == kCodeLog2Pi)
        return ScalarResult(kLog2Pi);
    if (code == kCodePi)
        return ScalarResult(kPi);
    if (IsValueless(code))
        return ObjectRef{};
    FunctionFamily family;
    if (!FunctionFamilyOf(code, family)) {
        vstring after("- node type(");
        after += IntToStr(code);
        after += ")";
        SetErrorText(kErrInvalidNode, vstring(), after);
        return ObjectRef{};
    }
    FamilyEvaluator evaluator = FamilyEvaluatorOf(family);
    if (!evaluator) {
        vstring text(FunctionName(code));
        text += " is not available in this build";
        SetErrorText(kErrTextOnly, text, vstring());
        return ObjectRef{};
    }
    return evaluator(*this);
}

// ---- windows and status ----

int CanUpdateWindows()
{
    if (IsBatchUpdate())
        return 0;
    if (VerboseMode())
        return 1;
    return ErrorCode() != 0 ? 1 : 0;
}

void ShowStatusNote(const vstring& name, const char* note)
{
    UiHost* host = CurrentUiHost();
    if (!host || !CurrentThreadState().mayShowErrors || !VerboseMode() || !CanUpdateWindows())
        return;
    vstring text(name);
    text += note;
    host->SetStatusText(text.optr());
}

// ---- copies ----

ObjectRef CopyValueObject(const ObjectRef& source)
{
    if (ErrorCode() != 0 || !source.target)
        return ObjectRef{};
    object& from = *source.target;
    nobject* copy = nullptr;
    switch (DeclarationCodeOf(from)) {
    case kDeclVector:
    case kDeclRowVector:
        copy = new Vector(from);
        break;
    case kDeclMatrix:
        copy = new Matrix(from);
        break;
    case kDeclSym:
        copy = new TriangularMatrix(from);
        break;
    case kDeclSeries:
        if (auto* values = dynamic_cast<series*>(&from))
            copy = new series(*values);
        break;
    default:
        break;
    }
    if (!copy) {
        RaiseTypeError(kOpFunctionArgument, from.TypeCode(), kTypeMatrix, vstring(), vstring());
        return ObjectRef{};
    }
    if (ErrorCode() != 0) {
        delete copy;
        return ObjectRef{};
    }
    return ObjectRef{copy, 1};
}

vstring& IndexedMemberText(const vstring& text)
{
    vstring& out = NextRingString();
    const int open = text.instr('(');
    if (open < 2 || text.len() < open + 2 || text[text.len() - 1] != ')') {
        out = text;
        return out;
    }
    vstring inside(text.optr() + open, text.len() - open - 1);
    const int n = inside.evaluateToInt(nullptr);
    vstring result(text.optr(), open - 1);
    result.paren_int(n);
    out = result;
    return out;
}

// ---- the interpreter's entry ----

ObjectRef EvaluateTree(ExprNode& node) { return node.EvalNode(); }

void InstallExpressionEvaluator()
{
    InstallNodeEvaluator(&EvaluateTree);
    // The families that live outside this file's table.
    InstallElementFunctions();
    InstallDistributionRouting();
    InstallEstimationMembers();
    InstallDescriptiveStatistics();
    InstallMatrixConstruction();
    InstallDecompositionsDiagonal();
    InstallDecompositionFunctions();
    InstallReshapingFunctions();
    InstallDateTimeFunctions();
    InstallProgramEnvironment();
    InstallWorkfileInformation();
    InstallStringWords();
    InstallWordListObjects();
    InstallColumnStatistics();
    InstallPseudoInverseSolve();
    InstallCumulativeTrend();
    InstallQuadraticForms();
    InstallSortingRanking();
    InstallExtremes();
}
