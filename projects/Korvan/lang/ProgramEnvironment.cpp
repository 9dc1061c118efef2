// The program, page and environment information of expression trees.
#include "ProgramEnvironment.h"

#include <unistd.h>

#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ExecutionHandler.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FrequencyText.h"
#include "FunctionFamilies.h"
#include "FunctionResults.h"
#include "KeywordRecord.h"
#include "KorvanIni.h"
#include "LanguageTables.h"
#include "PageStructure.h"
#include "ProgramText.h"
#include "ProgramTimer.h"
#include "Sample.h"
#include "StringObject.h"
#include "TextFormatting.h"
#include "ThreadState.h"
#include "UiHost.h"
#include "Workbook.h"
#include "Workfile.h"

namespace {

enum : int {
    kCodeToc = 829,
    kCodeObsRange = 835,
    kCodeObsSample = 836,
    kCodePid = 838,
    kCodeDataPath = 1323,
    kCodeLinePath = 1324,
    kCodeProgramPath = 1328,
    kCodeVersionNumber = 1329,
    kCodeVersionText = 1330,
    kCodeIsPanel = 1334,
    kCodePageFrequency = 1337,
    kCodePageIds = 1338,
    kCodePageName = 1339,
    kCodeActive = 1367,
    kCodeLastErrorText = 1368,
    kCodeLastErrorNumber = 1369,
    kCodeAddinsPath = 1384,
    kCodePageCount = 1742,
    kCodePageList = 1746,
    kCodeOptions = 1770,
    kCodeDatabaseName = 1815,
};

// " can only be used in programs", after the function's name.
constexpr int kErrProgramsOnly = 2006;
constexpr int kVersionNumber = 11;
constexpr const char* kVersionText = "Korvan 11 for Linux (64-bit)";
// Room for a frequency text such as "5 D (Mon-Fri,9:00-16:59:59)".
constexpr int kFrequencyRoom = 128;

// The process identifier, taken when the program starts.
const pid_t g_startPid = getpid();

// The function's name from the function table, for messages.
vstring NameOfCode(int code)
{
    for (const KeywordRecord* row = FunctionKeywords; row->name; ++row)
        if (row->code == code)
            return vstring(row->name);
    return vstring("Function");
}

ObjectRef NotAvailable(int code)
{
    vstring text(NameOfCode(code));
    text += " is not available in this build";
    SetErrorText(kErrTextOnly, text, vstring());
    return ObjectRef{};
}

// ---- the running program ----

ObjectRef LastError(int code)
{
    if (!TheCommandContext().IsFromProgram()) {
        SetErrorText(kErrProgramsOnly, vstring(code == kCodeLastErrorNumber ? "@LASTERRNUM" : "@LASTERRSTR"),
                     vstring());
        return ObjectRef{};
    }
    const ProgramErrorLimit& errors = ProgramErrorLimit::Instance();
    if (code == kCodeLastErrorNumber)
        return NumberResult(errors.lastErrorNumber);
    return TextResult(errors.lastErrorText);
}

// The folder of the program file whose line runs now, ending in "/"; empty
// when no program file runs.
vstring LinePath()
{
    ExecutionHandler* running = ExecutionHandler::Current();
    const int line = running ? running->CurrentLine() : 0;
    if (!running || line < 1 || line > running->Lines().Count())
        return vstring();
    const ProgramText* text = running->Lines().At(line).text;
    if (!text || text->Path().len() == 0)
        return vstring();
    return vstring(text->Path().GetPath());
}

vstring OptionsText()
{
    const CommandContext& context = TheCommandContext();
    vstring joined;
    for (int i = 0; i < kCommandOptionCount && context.rawOptions[i].len() > 0; ++i) {
        if (i > 0)
            joined += ", ";
        joined += context.rawOptions[i];
    }
    return joined;
}

// Seconds since the timer start, shown on the status line when this thread
// shows messages; 0 and "No Start Time" before the timer was started.
double TimerSeconds()
{
    UiHost* host = CurrentThreadState().mayShowErrors ? CurrentUiHost() : nullptr;
    if (!IsProgramTimerStarted()) {
        if (host)
            host->SetStatusText("No Start Time");
        return 0.0;
    }
    const double seconds = ProgramTimerSeconds();
    if (host) {
        vstring text("Elapsed time in seconds = ");
        text += FormatNumberText(seconds, "g.12");
        host->SetStatusText(text.optr());
    }
    return seconds;
}

// ---- the current page ----

// The page a workfile shows: a workbook's current page, else the workfile.
workfile* ShownPage()
{
    workfile* file = CurrentWorkfile();
    if (auto* book = dynamic_cast<workbook*>(file))
        return book->CurrentPage() ? book->CurrentPage() : file;
    return file;
}

vstring PageList()
{
    vstring list;
    workfile* file = CurrentWorkfile();
    if (auto* book = dynamic_cast<workbook*>(file)) {
        for (int i = 0; i < book->PageCount(); ++i) {
            list += " ";
            list += book->PageAt(i)->Name();
        }
    } else if (file) {
        list += " ";
        list += file->Name();
    }
    return list;
}

int PageCount()
{
    workfile* file = CurrentWorkfile();
    if (!file)
        return 0;
    auto* book = dynamic_cast<workbook*>(file);
    return book ? book->PageCount() : 1;
}

vstring PageFrequency()
{
    const WFStructure* structure = CurrentPage()->Structure();
    char text[kFrequencyRoom] = {};
    int length = 0;
    if (!structure || !FrequencyText(structure->calendar, text, kFrequencyRoom, &length, true, true))
        return vstring("?");
    return vstring(text);
}

vstring PageIds()
{
    const WFStructure* structure = CurrentPage()->Structure();
    if (structure && structure->IsUndatedFromOne())
        return vstring();
    if (!structure || !structure->HasIndex())
        return vstring("@date");
    vstring dateName;
    vstring otherNames;
    structure->IdNames(dateName, otherNames);
    vstring ids(otherNames);
    if (ids.len() > 0 && dateName.len() > 0)
        ids += " ";
    ids += dateName;
    return ids;
}

sample* PageSample()
{
    workfile* page = CurrentPage();
    return page ? dynamic_cast<sample*>(page->SampleObject()) : nullptr;
}

// The four page texts: error 20 without a page.
ObjectRef PageText(int code)
{
    if (RequireCurrentPage(false, true) != 0)
        return ObjectRef{};
    switch (code) {
    case kCodePageName:
        return TextResult(vstring(ShownPage()->Name()));
    case kCodePageList:
        return TextResult(PageList());
    case kCodePageFrequency:
        return TextResult(PageFrequency());
    default:
        return TextResult(PageIds());
    }
}

} // namespace

ObjectRef EvalProgramEnvironmentFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kCodeLastErrorNumber:
    case kCodeLastErrorText:
        return LastError(node.code);
    case kCodePid:
        return NumberResult(static_cast<double>(g_startPid));
    case kCodeLinePath:
        return TextResult(LinePath());
    case kCodeOptions:
        return TextResult(OptionsText());
    case kCodeDataPath:
        return TextResult(pKorvanIni ? pKorvanIni->DefPath() : vstring());
    case kCodeProgramPath:
        return TextResult(pKorvanIni ? pKorvanIni->programFolder : vstring());
    case kCodeVersionNumber:
        return NumberResult(kVersionNumber);
    case kCodeVersionText:
        return TextResult(vstring(kVersionText));
    case kCodePageName:
    case kCodePageList:
    case kCodePageFrequency:
    case kCodePageIds:
        return PageText(node.code);
    case kCodePageCount:
        return NumberResult(PageCount());
    case kCodeIsPanel: {
        workfile* page = CurrentPage();
        return NumberResult(page && page->IsPanel() ? 1.0 : 0.0);
    }
    case kCodeObsRange: {
        workfile* page = CurrentPage();
        return NumberResult(page ? page->ObsCount() : 0);
    }
    case kCodeObsSample: {
        const sample* current = PageSample();
        return NumberResult(current ? current->included : 0);
    }
    case kCodeToc:
        return NumberResult(TimerSeconds());
    case kCodeActive:
    case kCodeAddinsPath:
    case kCodeDatabaseName:
        return NotAvailable(node.code);
    default:
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
}

void InstallProgramEnvironment()
{
    InstallFunctionFamily(FunctionFamily::ProgramEnvironment, &EvalProgramEnvironmentFamily);
}
