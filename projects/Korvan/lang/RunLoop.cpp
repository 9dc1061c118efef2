// The run loop: classifying each line, dispatching command lines,
// compiling and evaluating statement lines, and handing flow lines to
// their steps; and the compilation of a line into its tree.
#include "ExecutionHandler.h"

#include <climits>

#include "CommandContext.h"
#include "ObjectTypes.h"
#include "CommandDispatcher.h"
#include "CommandEcho.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "KeywordRecord.h"
#include "LanguageTables.h"
#include "NamedObject.h"
#include "NodeEvaluation.h"
#include "ObjectNames.h"
#include "ProgramText.h"
#include "StatementKeywordLookup.h"
#include "Substitution.h"
#include "ThreadState.h"
#include "UiHost.h"
#include "Workfile.h"
#include "command.h"

namespace {

constexpr int kErrMissing = 214;
constexpr int kErrMissingParser = 200;
constexpr int kErrInvalidType = 178;
constexpr int kErrModeSyntax = 1741;
constexpr int kErrUndefinedCommand = 169;
constexpr int kErrParametersAfterList = 228;
constexpr int kErrControlSyntax = 1663;
constexpr int kParameterListCode = 1208;
constexpr int kMaxParameters = 25;

bool FromProgram() { return TheCommandContext().IsFromProgram() != 0; }

// Status text is shown on the user-interface thread when a host shows it
// and the command is interactive (programs run quietly).
void ShowStatus(const vstring& text)
{
    UiHost* host = CurrentUiHost();
    if (host && CurrentThreadState().mayShowErrors && (!FromProgram() || ErrorCode() != 0))
        host->SetStatusText(text.optr());
}

bool Stopped() { return ProgramStopFlag() != 0 || ProgramErrorLimit::Instance().shownCode != 0; }

bool HasChar(const vstring& text, char c) { return text.instr(c) > 0; }

// The first word of a text to its separator, with its braces substituted,
// trimmed and upper-cased.
vstring FirstWord(const vstring& text, char& separator, int& hadParens, command& reader)
{
    reader = text;
    vstring word(reader.FirstWordToSeperator(separator, hadParens));
    if (HasChar(word, '{'))
        SubstituteBraces(word, 0);
    word.upr();
    return TrimBlanks(word);
}

} // namespace

void ExecutionHandler::Classify(ProgramLine& line, const vstring& text)
{
    command reader;
    char separator = 0;
    int hadParens = 0;
    vstring word = FirstWord(text, separator, hadParens, reader);
    vstring copy(word);
    SubstituteProgramVariables(copy);

    if (separator == '.') {
        if (CheckObjectName(copy, 0, kMaxObjectNameLength) == 0 || copy.cmp("::", 2) == 0) {
            line.prefix = kPrefixDo;
            line.kind = kLineCommand;
        }
        return;
    }
    if (separator == '=') {
        if (HasSubstitutableName(word, true)) {
            SubstituteProgramVariables(word);
            word.upr();
            word = TrimBlanks(word);
        }
        line.prefix = kPrefixNone;
        line.kind = kLineExpression;
        workfile* page = !word.isNull() && RequireCurrentPage(false, false) == 0 ? CurrentPage() : nullptr;
        if (nobject* object = page ? page->FindObject(word.optr()) : nullptr) {
            const bool seriesLike = object->IsSeriesLike() != 0;
            if ((seriesLike && !hadParens) || (object->TypeCode() == kTypeGroup && hadParens)) {
                line.prefix = kPrefixGenr;
                line.kind = kLineCommand;
            }
            if (line.recompile && line.node)
                line.node.reset();
        }
        return;
    }
    if (LookupStatementKeyword(word) == kTokenCommandWord) {
        line.kind = kLineCommand;
        return;
    }
    if (FindKeyword(ProgramStatementKeywords, word) == kTokenDeclarationWord) {
        vstring next(reader.word(0));
        const bool sizeOnly = next.OnlyParenExpression() && vstring(reader.word(0)).isNull();
        if (next.isNull() || sizeOnly) {
            line.prefix = kPrefixNew;
            line.kind = kLineCommand;
        }
    }
}

void ExecutionHandler::Run()
{
    if (ErrorCode() != 0)
        return;
    if (!m_scanner || !m_parser) {
        SetErrorText(kErrMissingParser, vstring(), vstring(" - missing parser"));
        return;
    }
    m_currentLine = 1;
    m_currentRoutine = 0;

    while (ErrorCode() == 0 && !Stopped() && m_currentLine <= m_lines.Count()) {
        ProgramLine& line = m_lines.At(m_currentLine);
        vstring text;
        // Programs run quietly: their lines are not echoed to the status
        // line, so the text is needed only to classify or compile.
        if (!line.node || line.recompile || !line.classified) {
            text = LineText(m_currentLine);
            if (line.recompile || !line.classified) {
                Classify(line, text);
                line.classified = 1;
            }
        }
        int errorLine = m_currentLine;
        if (line.kind == kLineCommand) {
            RunCommandLine(line, text);
        } else if (!line.flow) {
            RunStatementLine(line, text);
        } else {
            const int before = m_currentLine;
            const bool endsub = line.flow->code == kFlowEndsub;
            if (!line.node || line.recompile)
                CompileLine(m_currentLine, &text, 1);
            Step();
            if (ErrorCode() != 0) {
                if (ErrorCode() == kErrSyntax) {
                    ErrorState& record = CurrentError();
                    SetErrorText(kErrControlSyntax, vstring(record.prefix), vstring(record.suffix));
                }
                if (endsub)
                    errorLine = m_currentLine - 1;
                else if (m_currentLine == before)
                    m_currentLine += 2;
            }
        }
        if (ErrorCode() != 0)
            ReportLineError(errorLine);
        if (Stopped())
            m_currentLine = m_lines.Count() + 1;
    }
    if (m_fromCommandLine)
        ProgramErrorLimit::Instance().Reset();
    m_currentLine = INT_MAX;
}

void ExecutionHandler::ReportLineError(int errorLine)
{
    if (FromProgram())
        RecordErrorLocation(errorLine);
    ReportError(nullptr);
}

void ExecutionHandler::RunCommandLine(ProgramLine& line, vstring& text)
{
    EchoCommandToOutput(text);
    if (FromProgram()) {
        SubstituteBraces(text, 0);
        SubstituteProgramVariables(text);
        ShowStatus(text);
    }
    if (!line.raw && line.prefix != kPrefixNone) {
        vstring prefixed(CommandPrefixText(line.prefix));
        prefixed.cat(text);
        text = prefixed;
    }
    m_dispatched = text;
    RunCommand(text, 1);
    m_dispatched.clear();
    ++m_currentLine;
}

void ExecutionHandler::RunStatementLine(ProgramLine& line, const vstring& text)
{
    if (!line.node || line.recompile)
        CompileLine(m_currentLine, &text, 1);
    if (ErrorCode() == 0 && line.node && line.kind == kLineExpression) {
        ExprNode& root = *line.node;
        if (root.code == kNodeName && root.declType == kNodeName && root.symbol)
            SetErrorText(kErrUndefinedCommand, root.symbol->name, vstring());
        ObjectRef result = EvaluateNode(root);
        DropObjectRef(result);
    }
    ++m_currentLine;
}

void ExecutionHandler::CompileLine(int index, const vstring* text, int useSubstitution)
{
    ProgramLine& line = m_lines.At(index);
    line.node.reset();
    vstring source = text ? *text : vstring(LineText(index));
    if (ErrorCode() != 0 || line.kind == kLineNotCompiled)
        return;
    if (line.kind == kLineSubroutineHeader) {
        CompileParameterList(index, source);
        return;
    }
    if (line.flow && line.flow->code == kFlowCall) {
        command reader(source);
        reader.word(0);
        vstring call("CALL ");
        call.cat(reader.Remainder());
        source = call;
    }
    if (m_scanner->SetText(source, useSubstitution != 0))
        line.recompile = 1;
    m_scanner->Reset();
    if (ErrorCode() == 0 && m_parser->ParseStatement(*m_scanner) == 0)
        line.node = m_parser->TakeResult();

    if (ErrorCode() != kErrSyntax)
        return;
    ClearError();
    command reader;
    char separator = 0;
    int hadParens = 0;
    const vstring word = FirstWord(text ? *text : vstring(LineText(index)), separator, hadParens, reader);
    workfile* page = !word.isNull() && RequireCurrentPage(false, false) == 0 ? CurrentPage() : nullptr;
    ClearError();
    if (word.isNull() || FindKeyword(ProgramStatementKeywords, word) != 0 ||
        (page && page->FindObject(word.optr()))) {
        SetError(kErrSyntax);
    } else if (word == "MODE") {
        if (HasChar(source, '='))
            SetError(kErrModeSyntax);
        else
            SetErrorText(kErrUndefinedCommand, word, vstring());
    } else {
        SetErrorText(kErrUndefinedCommand, word, vstring());
    }
}

void ExecutionHandler::CompileParameterList(int index, const vstring& text)
{
    ProgramLine& line = m_lines.At(index);
    command reader(text);
    reader.WordToSeperator();
    vstring name(reader.WordToSeperator());
    if (vstring(name).upr() == "LOCAL")
        reader.WordToSeperator();
    vstring rest(reader.Remainder());
    rest = TrimBlanks(rest);

    auto list = ExprNode::Make(kParameterListCode);
    if (!rest.isNull()) {
        vstring items[kMaxParameters];
        vstring holder("X");
        holder.cat(rest);
        holder.split_options(items, kMaxParameters, 0);
        if (ErrorCode() != 0)
            return;
        const vstring left = TrimBlanks(holder);
        if (left != "X") {
            vstring after(LineDescription(index, 0));
            after.cat(" called");
            SetErrorText(kErrParametersAfterList, vstring(left.optr() + 1), after);
            return;
        }
        for (const vstring& item : items) {
            if (item.isNull())
                break;
            vstring typeWord(item.Word(1));
            vstring paramName(item.Word(2));
            typeWord.upr();
            paramName.upr();
            int type = FindKeyword(ArgumentTypeKeywords, typeWord);
            if (typeWord == "STRING" && paramName.len() > 0 && paramName[0] == '%')
                type = kStringVariableArgumentType;
            if (type == 0) {
                vstring after(typeWord);
                after.cat(" defined by ");
                after.cat(LineDescription(index, 0));
                SetErrorText(kErrInvalidType, paramName.isNull() ? vstring("Local variable") : paramName, after);
                return;
            }
            if (paramName.isNull()) {
                vstring before(typeWord);
                before.capitalize();
                vstring after("name in ");
                after.cat(LineDescription(index, 0));
                after.cat(" called");
                SetErrorText(kErrMissing, before, after);
                return;
            }
            if (type == kStringVariableArgumentType && !CheckProgramVariableName(paramName, 2, true)) {
                SetErrorText(kErrNotStringOrScalarName, paramName, vstring());
                return;
            }
            SymbolEntry* symbol = m_symbols.FindOrAddSymbol(paramName, 0);
            if (ErrorCode() != 0)
                return;
            list->AppendChild(ExprNode::MakeName(kNodeName, symbol, 0, type));
        }
    }
    line.node = std::move(list);
}

ExprNode* ExecutionHandler::TreeOf(int index)
{
    ProgramLine& line = m_lines.At(index);
    if (!line.node)
        CompileLine(index, nullptr, 0);
    if (!line.node && ErrorCode() == 0)
        SetError(kErrInternal);
    return line.node.get();
}
