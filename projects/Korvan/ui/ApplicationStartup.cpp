// Start-up of the console program, in this order: the per-thread state of
// this thread; the process-wide objects and the settings object; the
// switches of the command line; the console frame (the worker pool, the
// full settings load, the commands of every subsystem, the console as the
// place where object windows show); any error left by those steps; then
// the command of the command line. Whatever a desktop start-up does only
// for windows, OLE, the splash window, updates and the welcome dialog has
// no counterpart here.
#include "KorvanApp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "CloudStorage.h"
#include "CompiledConditionEvaluator.h"
#include "ConsoleHost.h"
#include "DataCommands.h"
#include "DistributionRouting.h"
#include "ElementFunctions.h"
#include "ErrorState.h"
#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "ExpressionTextService.h"
#include "InteractiveConsole.h"
#include "KorvanIni.h"
#include "ObjectExpressionCommands.h"
#include "ObjectWindows.h"
#include "PrivateProfile.h"
#include "ProgramLoader.h"
#include "ProgramText.h"
#include "RandomGenerators.h"
#include "RegistryUtilities.h"
#include "ThreadState.h"
#include "ThreadedTaskOmp.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

// The machine-wide switches an administrator sets for every user: the
// features file beside the program, which a string value of the product's
// machine key overrides.
constexpr const char* kFeaturesFile = "/AvailableFeatures.ini";
constexpr const char* kFeaturesSection = "FEATURES";
constexpr const char* kFeaturesKey = "HKEY_LOCAL_MACHINE\\Software\\Velmara Korvan\\Korvan\\11.00.000";
constexpr const char* kCloudFeature = "EnableCloudSupport";

// The full path of the running program; empty when the system cannot say.
vstring ProgramPath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return vstring();
    path[length] = '\0';
    return vstring(path);
}

vstring ProgramFolderPath()
{
    vstring path = ProgramPath();
    const int slash = path.rinstr('/');
    if (slash > 1)
        path.trunc(slash - 1);
    else if (slash == 1)
        path = "/";
    return path;
}

// A registry text read as yes (1) or no (0), ignoring case; -1 for any
// other text.
int RegistryYesNo(const vstring& text)
{
    static constexpr const char* kYes[] = {"1", "yes", "y"};
    static constexpr const char* kNo[] = {"0", "no", "n"};
    for (const char* word : kYes)
        if (text.caselessEqual(word))
            return 1;
    for (const char* word : kNo)
        if (text.caselessEqual(word))
            return 0;
    return -1;
}

bool FileExists(const vstring& path)
{
    struct stat info {};
    return stat(path.optr(), &info) == 0 && S_ISREG(info.st_mode);
}

// Cloud locations are on unless the administrator's registry value says
// no; the features file, when there is one, then decides (on by default).
bool CloudSupportFeature()
{
    vstring value;
    if (GetRegKeyValue(vstring(kFeaturesKey), vstring(kCloudFeature), value, RegistryDefault) &&
        RegistryYesNo(value) == 0)
        return false;
    vstring file = ProgramFolderPath();
    file.cat(kFeaturesFile);
    if (!FileExists(file))
        return true;
    return GetPrivateProfileIntA(kFeaturesSection, kCloudFeature, 1, file.optr()) != 0;
}

} // namespace

KorvanApp::KorvanApp()
{
    // The common library's host installs itself while static objects are
    // made; naming it here also keeps it in the program.
    krvcommon_initialize(&TheKrvCommonCallback());
    CurrentThreadState().mayShowErrors = 1;
}

KorvanApp::~KorvanApp() = default;

vstring KorvanApp::ProgramFileName()
{
    const vstring path = ProgramPath();
    const int slash = path.rinstr('/');
    return path.IsEmpty() ? vstring("korvan") : vstring(path.optr() + slash);
}

int KorvanApp::Run(const vstring& commandLine, ConsoleHost& console)
{
    host = &console;
    if (InitInstance(commandLine)) {
        InteractiveConsole session(*this, console);
        session.Run();
    }
    ExitProgram();
    const int status = ExitInstance();
    host = nullptr;
    return status;
}

bool KorvanApp::InitInstance(vstring commandLine)
{
    // This thread runs every command and shows every error: its state is
    // made afresh with an empty error record.
    FreeThreadState();
    InitThreadState();
    CurrentThreadState().mayShowErrors = 1;

    InitApplicationGlobals();

    commandLine = TrimBlanks(commandLine);
    if (!commandLine.IsEmpty() && !ParseCommandLineSwitches(commandLine))
        return false;
    commandLineGiven = commandLine.IsEmpty() ? 0 : 1;

    // The console frame: what the main window's creation sets up for the
    // rest of the program.
    SetUpWorkerPool();
    pKorvanIni->LoadAll();
    InstallExpressionEvaluator();
    InstallElementFunctions();
    InstallDistributionRouting();
    InstallCompiledConditionEvaluator();
    InstallExpressionTextService();
    RegisterProgramCommands();
    RegisterDataCommands();
    RegisterObjectCommands();
    RegisterApplicationCommands();
    InstallObjectWindows(host);
    frameCreated = 1;

    if (ErrorCode() != 0)
        ReportError(nullptr);

    // A command on the command line runs, and the run ends with it: a
    // console program given work does that work and returns.
    if (commandLineGiven) {
        ExecuteCommandText(commandLine, 0);
        if (CommandContinuationPending())
            ExecuteCommandText(vstring(), 0);
        return false;
    }
    return programOnly == 0;
}

void KorvanApp::InitApplicationGlobals()
{
    globalsInitialised = 1;
    SetCloudSupportEnabled(CloudSupportFeature());
    // One generator until the worker pool makes one for each of its parts.
    PartRndGens::Start();
    pKorvanIni = new TKorvanIni();
}

void KorvanApp::SetUpWorkerPool()
{
    // A setting outside 1 to 8 means the processor count, at most 8.
    StartThreadSettings(pKorvanIni ? pKorvanIni->poolThreads : 0);
    PartRndGens::CreateForMainFrame();
    InitThreadState();
}
