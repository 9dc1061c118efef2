// The folders of TKorvanIni and the working directory.
//
// The settings folder is the per-user one of SettingsFolder.h. The
// database-registry, help and temporary-work folders may be named by the
// values "DBIniPath", "HelpPath" and "TempPath" of the product's registry
// key; a value found only under the product's older key is carried over.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CloudStorage.h"
#include "FolderPaths.h"
#include "KorvanIni.h"
#include "RegistryUtilities.h"
#include "SettingsFolder.h"

namespace {

constexpr const char* kProductKey = "HKEY_CURRENT_USER\\Software\\Velmara Korvan\\Korvan";
constexpr const char* kOlderProductKey = "HKEY_CURRENT_USER\\Software\\Halvorine\\Korvan";
constexpr const char* kWorkDirFile = "/WORKDIR.ini";
constexpr const char* kAliasFile = "/obalias.ini";
constexpr const char* kLocalWorkFolder = "krv_temp";
// A system temporary folder this many levels deep gets a work folder of
// its own beside its fourth level.
constexpr int kLocalWorkDepth = 5;

// A value of the product's key, carried over from the older key when only
// that one has it; empty when neither has.
vstring ProductValue(const char* name)
{
    vstring value;
    if (GetRegKeyValue(vstring(kProductKey), vstring(name), value, RegistryDefault))
        return value;
    if (GetRegKeyValue(vstring(kOlderProductKey), vstring(name), value, RegistryDefault))
        SetRegKeyValue(vstring(kProductKey), vstring(name), value, RegistryDefault);
    return value;
}

vstring ProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? vstring() : vstring(program.parent_path().c_str());
}

// The system's temporary folder, or beside the fourth level of a deeper
// one a folder of our own (made when missing).
vstring SystemWorkFolder()
{
    std::error_code ec;
    const vstring system = WithoutTrailingSlashes(vstring(std::filesystem::temp_directory_path(ec).c_str()));
    if (system.CharCount('/') < kLocalWorkDepth)
        return system;
    vstring local = system.left(system.instr('/', 4, 1));
    local.cat(kLocalWorkFolder);
    std::filesystem::create_directory(local.optr(), ec);
    return FolderExists(local) ? local : system;
}

// The user's documents folder: $XDG_DOCUMENTS_DIR, else ~/Documents when
// it exists, else the home folder, else the root.
vstring DocumentsFolder()
{
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents)
        return vstring(documents);
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return vstring("/");
    vstring folder(home);
    folder.cat("/Documents");
    return FolderExists(folder) ? folder : vstring(home);
}

} // namespace

void TKorvanIni::LocateFolders()
{
    programFolder = ProgramFolder();
    settingsFolder = EnsureSettingsFolder() ? SettingsFolder().c_str() : "";

    dbRegistryFolder = ProductValue("DBIniPath");
    if (!FolderExists(dbRegistryFolder))
        dbRegistryFolder = "";
    helpFolder = ProductValue("HelpPath");
    if (!FolderExists(helpFolder)) {
        helpFolder = programFolder;
        helpFolder.cat("/Help Files");
    }
    docsFolder = programFolder;
    docsFolder.cat("/Docs");
    tempFolder = ProductValue("TempPath");
    if (!FolderExists(tempFolder))
        tempFolder = SystemWorkFolder();

    if (settingsFolder.IsEmpty())
        settingsFolder = programFolder;
    if (tempFolder.IsEmpty())
        tempFolder = programFolder;
    if (dbRegistryFolder.IsEmpty())
        dbRegistryFolder = settingsFolder;

    // The first line of WORKDIR.ini names the temporary-work folder.
    vstring workDirFile(settingsFolder);
    workDirFile.cat(kWorkDirFile);
    std::ifstream workDir(workDirFile.optr());
    std::string line;
    if (workDir && std::getline(workDir, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const vstring folder = WithoutTrailingSlashes(vstring(line.c_str()));
        if (folder.len() > 1)
            tempFolder = folder;
    }

    if (ReadInt(kIniOptions, kKeyKorvan11FirstRun, 1) == 1)
        WriteInt(kIniOptions, kKeyKorvan11FirstRun, 0);
    else
        firstRun = 0;

    aliasFilePath = dbRegistryFolder;
    aliasFilePath.cat(kAliasFile);
    LoadPlainKeys(IniLoad::Start);
    mdi = 1;
}

void TKorvanIni::LoadWorkingDirectory()
{
    vstring path = LoadText(kKeyPathV11);
    if (path.IsEmpty() || (IsCloudPath(path, false) && !CloudSupportAvailable()))
        path = DocumentsFolder();
    SetWorkingDirectory(path, false);
}

void TKorvanIni::SetWorkingDirectory(const vstring& path, bool write)
{
    const bool cloud = IsCloudPath(path, false);
    if (cloud && !CloudSupportAvailable())
        return;
    vstring folder = path.rtrim();
    if (!cloud && (folder.IsEmpty() || folder[0] != '/'))
        folder = "/";
    const bool cloudRoot = cloud && folder.len() >= 2 && folder.right(2).compare(vstring(":/")) == 0;
    if (folder.len() > 1 && folder[folder.len() - 1] == '/' && !cloudRoot)
        folder.trunc(folder.len() - 1);
    m_workingDirectory = folder;
    if (write)
        WriteString(kIniPosition, kKeyPathV11, m_workingDirectory);
}
