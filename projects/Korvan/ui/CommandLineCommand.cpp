#include "CommandLineCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "KorvanApp.h"
#include "KorvanIni.h"
#include "command.h"

namespace {

constexpr const char* kProgramExtension = ".PRG";
// Add-in and user-object packages: running one installs it.
constexpr const char* kPackageExtensions[] = {".AIPZ", ".UOPZ"};

bool IsFile(const vstring& path)
{
    struct stat info {};
    return !path.IsEmpty() && stat(path.optr(), &info) == 0 && S_ISREG(info.st_mode);
}

vstring WorkingFolder()
{
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? vstring(folder) : vstring();
}

vstring DataFolder()
{
    if (!pKorvanIni)
        return vstring();
    vstring folder;
    pKorvanIni->ReadString(kIniPosition, kKeyPathV11, folder);
    return folder.caselessEqual("none") ? vstring() : folder;
}

// The extension of the path's last step, from its "." on, upper-cased;
// empty when it has none.
vstring UpperExtension(const vstring& path)
{
    const int slash = path.rinstr('/');
    const int dot = path.rinstr('.');
    if (dot <= slash)
        return vstring();
    vstring extension(path.optr() + dot - 1);
    extension.upr();
    return extension;
}

bool EndsWithCaseless(const vstring& text, const char* ending)
{
    const vstring tail(ending);
    return text.len() >= tail.len() && vstring(text.optr() + text.len() - tail.len()).caselessEqual(tail);
}

// A word that can only name a program file: one with a folder part or the
// program extension. Command words have neither.
bool NamesProgramFile(const vstring& word) { return word.instr('/') > 0 || EndsWithCaseless(word, kProgramExtension); }

vstring RunCommandFor(const vstring& path, const vstring& arguments)
{
    vstring line("RUN \"");
    line.cat(path);
    line.cat('"');
    if (!arguments.IsEmpty()) {
        line.cat(' ');
        line.cat(arguments);
    }
    return line;
}

} // namespace

vstring CommandLineText(int argc, char** argv)
{
    if (argc == 2)
        return vstring(argv[1]);
    vstring line;
    for (int i = 1; i < argc; ++i) {
        const vstring argument(argv[i]);
        if (i > 1)
            line.cat(' ');
        const bool blank = argument.instr(' ') > 0 || argument.instr('\t') > 0;
        if (argument.IsEmpty() || (blank && argument.instr('"') == 0)) {
            line.cat('"');
            line.cat(argument);
            line.cat('"');
        } else {
            line.cat(argument);
        }
    }
    return line;
}

bool FindFileWithDefaultExt(vstring& name, const vstring& extension, int& foundWithExtension)
{
    foundWithExtension = 0;
    if (name.IsEmpty())
        return false;
    if (IsFile(name))
        return true;
    if (name.instr('/') > 0)
        return false;
    vstring given(extension);
    if (given.IsEmpty() || given[0] != '.') {
        vstring dotted(".");
        dotted.cat(given);
        given = dotted;
    }
    vstring lower(given);
    lower.lwr();
    const vstring folders[] = {WorkingFolder(), DataFolder()};
    for (const vstring& folder : folders) {
        if (folder.IsEmpty())
            continue;
        for (const vstring* ending : {&lower, &given}) {
            vstring candidate(folder);
            if (candidate[candidate.len() - 1] != '/')
                candidate.cat('/');
            candidate.cat(name);
            candidate.cat(*ending);
            if (IsFile(candidate)) {
                name = candidate;
                foundWithExtension = 1;
                return true;
            }
        }
    }
    return false;
}

void KorvanApp::CommandLineToCommand(vstring& line) const
{
    vstring path(line);
    path.StripQuotes();
    path.StripQuotes();
    vstring arguments;
    int foundWithExtension = 0;
    bool found = FindFileWithDefaultExt(path, vstring(kProgramExtension), foundWithExtension);
    if (!found) {
        command reader(line);
        path = reader.word(0);
        path.StripQuotes();
        arguments = reader.Remainder();
        found = FindFileWithDefaultExt(path, vstring(kProgramExtension), foundWithExtension);
    }
    if (!found) {
        // A program file that is not there: RUN names it in its error. Any
        // other text runs as a command.
        if (NamesProgramFile(path))
            line = RunCommandFor(path, arguments);
        return;
    }

    const vstring extension = UpperExtension(path);
    for (const char* package : kPackageExtensions) {
        if (extension.caselessEqual(package)) {
            line = RunCommandFor(path, arguments);
            return;
        }
    }
    const bool runPrograms = (pKorvanIni && pKorvanIni->runProgramOnStartup) || programOnly;
    if (runPrograms && (extension.caselessEqual(kProgramExtension) || foundWithExtension)) {
        line = RunCommandFor(path, arguments);
        return;
    }
    line = "OPEN(HISTORY) \"";
    line.cat(path);
    line.cat('"');
}
