// Running a program file: loading it into a new execution handler with its
// arguments and the object "_THIS" stands for, and the RUN and EXEC words.
#include <memory>

#include "CommandContext.h"
#include "CommandDispatcher.h"
#include "CommandOptions.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ExecutionHandler.h"
#include "IntToStr.h"
#include "ProgramLoader.h"
#include "ProgramText.h"
#include "Workfile.h"
#include "command.h"

namespace {

constexpr int kErrNotDefined = 6;
constexpr int kErrFileNotFound = 40;

vstring ResolvedPath(const vstring& path)
{
    vstring resolved(path);
    const int slash = resolved.rinstr('/');
    const int dot = resolved.rinstr('.');
    if (dot <= slash)
        resolved.cat(".prg");
    if (resolved.len() > 0 && resolved[0] != '/') {
        ExecutionHandler* running = ExecutionHandler::Current();
        const int line = running ? running->CurrentLine() : 0;
        if (running && line >= 1 && line <= running->Lines().Count() && running->Lines().At(line).text) {
            vstring folder = running->Lines().At(line).text->Folder();
            if (!folder.isNull()) {
                if (folder != "/")
                    folder.cat('/');
                folder.cat(resolved);
                resolved = folder;
            }
        }
    }
    return resolved;
}

// The settings a program run changes, put back when it ends.
class RunSettings {
public:
    explicit RunSettings(int maxErrors)
        : m_fromProgram(TheCommandContext().IsFromProgram()),
          m_maxErrors(ProgramErrorLimit::Instance().maxErrors),
          m_thisObject(ThisObject()),
          m_thisPage(ThisPage())
    {
        TheCommandContext().SetFromProgram(1);
        ProgramErrorLimit& limit = ProgramErrorLimit::Instance();
        if (maxErrors > 0)
            limit.maxErrors = static_cast<unsigned>(maxErrors);
        limit.Reset();
        SetProgramStopFlag(0);
    }
    RunSettings(const RunSettings&) = delete;
    RunSettings& operator=(const RunSettings&) = delete;
    ~RunSettings()
    {
        TheCommandContext().SetFromProgram(m_fromProgram);
        ProgramErrorLimit::Instance().maxErrors = m_maxErrors;
        SetThisObject(m_thisObject, m_thisPage);
    }

private:
    int m_fromProgram;
    unsigned m_maxErrors;
    nobject* m_thisObject;
    workfile* m_thisPage;
};

void LoadInto(ExecutionHandler& handler, const ProgramText& text, LoadedProgram& program)
{
    for (LoadedLine& loaded : program.lines) {
        ProgramLine& line = handler.Lines().Push();
        line.text = &text;
        line.position = loaded.position;
        line.lineNumber = loaded.lineNumber;
        line.kind = loaded.kind;
        line.flow = std::move(loaded.flow);
    }
    for (const RoutineEntry& routine : program.routines)
        handler.Routines().Add(routine);
}

void SetArguments(ExecutionHandler& handler, const vstring& arguments)
{
    command reader(arguments);
    for (int i = 0; i < kProgramArgumentCount && ErrorCode() == 0; ++i) {
        const vstring word(reader.forWord());
        if (word.isNull())
            break;
        handler.Argument(i) = word;
        vstring name("%");
        name.cat(IntToStr(i));
        handler.Symbols().SetStringVariable(name, word);
    }
}

bool SetThis(const vstring& thisName)
{
    if (thisName.isNull())
        return true;
    workfile* page = RequireCurrentPage(false, true) == 0 ? CurrentPage() : nullptr;
    if (!page)
        return false;
    vstring name(thisName);
    name.upr();
    nobject* object = page->FindObject(name.optr());
    if (!object) {
        SetErrorText(kErrNotDefined, name, vstring());
        return false;
    }
    SetThisObject(object, page);
    return true;
}

// RUN and EXEC: the path, its arguments and the options THIS and MAXERRS.
void ProgramCommand(CommandContext& context)
{
    command reader(context.rawArgs);
    const vstring path(reader.forWord());
    const vstring arguments(reader.Remainder());
    const vstring thisName(GetOptionValue("THIS", context.rawOptions, kCommandOptionCount, false));
    const vstring maxErrors(GetOptionValue("MAXERRS", context.options, kCommandOptionCount, false));
    if (path.isNull()) {
        SetError(80);
        return;
    }
    RunProgramFile(path, arguments, thisName, maxErrors.isNull() ? 0 : maxErrors.ival());
}

} // namespace

void RunProgramFile(const vstring& path, const vstring& arguments, const vstring& thisName, int maxErrors)
{
    if (ErrorCode() != 0)
        return;
    const vstring resolved = ResolvedPath(path);
    auto text = std::make_unique<ProgramText>();
    if (!text->Load(resolved)) {
        vstring after("\"");
        after.cat(resolved);
        after.cat('"');
        SetErrorText(kErrFileNotFound, vstring(), after);
        return;
    }
    LoadedProgram program;
    if (!AnalyseProgram(*text, program))
        return;

    RunSettings settings(maxErrors);
    ExecutionHandler handler(0);
    LoadInto(handler, *text, program);
    SetArguments(handler, arguments);
    if (!SetThis(thisName))
        return;
    handler.Run();
}

void RegisterProgramCommands()
{
    static constexpr CommandServiceEntry kServices[] = {
        {"EXEC", ProgramCommand},
        {"RUN", ProgramCommand},
        {nullptr, nullptr},
    };
    RegisterCommandServices(kServices);
}
