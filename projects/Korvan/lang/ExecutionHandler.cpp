// The execution handler's life: the chain of current handlers, the run of
// one line of command text, reading line texts and locating errors, and
// what the rest of the system asks of the running program.
#include "ExecutionHandler.h"

#include "CommandContext.h"
#include "CommandLineSource.h"
#include "CurrentWorkfile.h"
#include "ErrorLocation.h"
#include "ErrorState.h"
#include "IntToStr.h"
#include "LanguageTables.h"
#include "NamedObject.h"
#include "ProgramCallStack.h"
#include "ProgramObjectRefs.h"
#include "ProgramText.h"
#include "StatementKeywordLookup.h"
#include "Substitution.h"
#include "ThreadState.h"
#include "command.h"

namespace {

constexpr int kErrFlowFromCommandLine = 224;

ExecutionHandler* g_current = nullptr;
int g_stopFlag = 0;

// The words refused as the first word of a line of command text.
constexpr const char* kFlowWords[] = {"CALL", "ELSE",       "ENDIF", "ENDSUB", "FOR",  "GOTO", "IF",
                                      "INCLUDE", "NEXT", "STOP", "SUBROUTINE", "WHILE", "WEND", nullptr};

bool IsFlowWord(const vstring& word)
{
    for (const char* const* w = kFlowWords; *w; ++w)
        if (word == *w)
            return true;
    return false;
}

// What error reporting, the workfile code and the objects ask of the
// running program, answered by the current handler.
class CurrentProgram : public ProgramRunState,
                       public ProgramCallStack,
                       public ProgramObjectRefs,
                       public CommandLineSource {
public:
    bool IsFromProgram() override { return TheCommandContext().IsFromProgram() != 0; }
    void RecordErrorLine(int line) override
    {
        if (ExecutionHandler* handler = ExecutionHandler::Current())
            handler->RecordErrorLocation(line);
    }
    bool LocalSampleInForce() override
    {
        ExecutionHandler* handler = ExecutionHandler::Current();
        return handler && handler->LocalSampleFlag();
    }
    void ObjectLeavesPage(nobject& object) override
    {
        if (ExecutionHandler* handler = ExecutionHandler::Current())
            handler->ForgetObject(object, true);
    }
    void ForgetObject(nobject& object) override
    {
        if (ExecutionHandler* handler = ExecutionHandler::Current())
            handler->ForgetObject(object, false);
    }
    vstring TypedCommandLine() override
    {
        ExecutionHandler* handler = ExecutionHandler::Current();
        return handler ? handler->DispatchedCommand() : vstring();
    }
};

CurrentProgram g_currentProgram;

// What was installed before the outermost handler took over, put back
// when it ends.
struct Installed {
    ProgramRunState* runState = nullptr;
    ProgramCallStack* callStack = nullptr;
    ProgramObjectRefs* objectRefs = nullptr;
    CommandLineSource* lineSource = nullptr;
};
Installed g_before;

void InstallCurrentProgram()
{
    g_before = {CurrentProgramRunState(), CurrentProgramCallStack(), CurrentProgramObjectRefs(),
                CurrentCommandLineSource()};
    InstallProgramRunState(&g_currentProgram);
    InstallProgramCallStack(&g_currentProgram);
    InstallProgramObjectRefs(&g_currentProgram);
    InstallCommandLineSource(&g_currentProgram);
}

void UninstallCurrentProgram()
{
    InstallProgramRunState(g_before.runState);
    InstallProgramCallStack(g_before.callStack);
    InstallProgramObjectRefs(g_before.objectRefs);
    InstallCommandLineSource(g_before.lineSource);
    g_before = {};
}

int SymbolBuckets() { return TheCommandContext().IsFromProgram() ? kProgramSymbolBuckets : kCommandLineSymbolBuckets; }

} // namespace

int ProgramStopFlag() { return g_stopFlag; }
void SetProgramStopFlag(int value) { g_stopFlag = value; }

ExecutionHandler* ExecutionHandler::Current() { return g_current; }

ExecutionHandler::ExecutionHandler(int fromCommandLine)
    : m_outer(g_current),
      m_symbols(SymbolBuckets()),
      m_scanner(std::make_unique<MyScan>(m_symbols)),
      m_parser(std::make_unique<StatementParser>(kParserStackDepth)),
      m_fromCommandLine(fromCommandLine)
{
    if (fromCommandLine)
        ProgramErrorLimit::Instance().Reset();
    g_current = this;
    if (!m_outer)
        InstallCurrentProgram();
    m_rememberedPage = ThisPage();
    m_rememberedObject = ThisObject();
}

ExecutionHandler::~ExecutionHandler()
{
    // Frames still open when the run ends (a STOP or an error inside a
    // subroutine) are popped with their clean-up, the pending error kept.
    {
        ErrorSnapshot kept;
        kept.Capture();
        while (!m_calls.IsEmpty())
            PopFrame();
        ClearError();
        kept.Apply();
    }
    g_current = m_outer;
    if (m_outer)
        SetThisObject(m_outer->m_rememberedObject, m_outer->m_rememberedPage);
    else
        UninstallCurrentProgram();
}

void ExecutionHandler::RunLine(const vstring& line)
{
    g_stopFlag = 0;
    m_commandLineText = line;

    command reader(TrimBlanks(line));
    char separator = 0;
    int hadParens = 0;
    vstring word(reader.FirstWordToSeperator(separator, hadParens));
    word = TrimBlanks(word);
    word.upr();

    int kind = 0;
    if (separator == '.' || separator == '=')
        kind = kLineExpression;
    else if (LookupStatementKeyword(word) == kTokenCommandWord)
        kind = kLineCommand;
    else if (IsFlowWord(word))
        SetError(kErrFlowFromCommandLine);
    else
        kind = kLineExpression;

    if (kind != 0)
        m_lines.Push().kind = kind;
    Run();
    ReportError(nullptr);
    ProgramErrorLimit::Instance().Reset();
    m_commandLineText.clear();
}

vstring& ExecutionHandler::LineText(int index)
{
    vstring& out = NextRingString();
    if (index < 1 || index > m_lines.Count()) {
        out.clear();
        return out;
    }
    const ProgramLine& line = m_lines.At(index);
    if (!line.text) {
        out = m_commandLineText;
        return out;
    }
    ErrorSnapshot kept;
    kept.Capture();
    out = line.raw ? line.text->Line(line.position) : LogicalProgramLine(*line.text, line.position);
    kept.Apply();
    return out;
}

vstring& ExecutionHandler::LineDescription(int index, int expand)
{
    vstring text(LineText(index));
    if (expand) {
        const int equals = text.instr('=');
        const int paren = text.instr('(');
        const int split = equals && (!paren || equals < paren) ? equals : paren;
        if (split > 0) {
            vstring head(text.optr(), split);
            vstring tail(text.optr() + split);
            ErrorSnapshot kept;
            kept.Capture();
            tail.StripComments(0);
            SubstituteBraces(tail, 0);
            SubstituteProgramVariables(tail);
            ClearError();
            kept.Apply();
            head.cat(tail);
            text = head;
        }
        text.upr();
    }
    vstring& out = NextRingString();
    out = text;
    return out;
}

void ExecutionHandler::RecordErrorLocation(int index)
{
    const int line = index == -1 ? m_currentLine : index;
    vstring lineText(LineDescription(line, 1));
    vstring number;
    vstring program;
    if (line >= 1 && line <= m_lines.Count() && m_lines.At(line).text) {
        const ProgramLine& record = m_lines.At(line);
        number = IntToStr(record.lineNumber);
        if (m_outer)
            program = record.text->FileName();
    }
    SetErrorLocation(lineText, number, program);
}

void ExecutionHandler::ForgetObject(nobject& object, bool cachesOnly)
{
    for (ExecutionHandler* handler = this; handler; handler = handler->m_outer) {
        handler->m_symbols.ForgetObject(object);
        handler->m_calls.ForgetObject(object, cachesOnly);
    }
}
