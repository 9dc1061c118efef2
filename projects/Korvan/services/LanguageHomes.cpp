#include "LanguageHomes.h"

#include <string>

#include "FolderPaths.h"
#include "Registry.h"
#include "RegistryUtilities.h"

namespace {

constexpr const char* kCurrentUser = "HKEY_CURRENT_USER";
constexpr const char* kLocalMachine = "HKEY_LOCAL_MACHINE";
constexpr const char* kPythonKey = "Software\\Python";
constexpr const char* kPythonCore = "\\PythonCore";
constexpr const char* kAppPathsKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Python.exe";
constexpr const char* kRCoreKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\R-core\\";

// The names of the sub-keys of `subKey` below a root key, in the view.
std::vector<std::string> SubKeyNames(HKEY root, const vstring& subKey, RegistryBitness view)
{
    std::vector<std::string> names;
    HKEY key = nullptr;
    const uint32_t access = KEY_READ | (view == Registry32Bit ? KEY_WOW64_32KEY : 0);
    if (RegistryOpenKey(root, subKey.optr(), access, &key) != RegStatus::Ok)
        return names;
    std::string name;
    for (uint32_t i = 0; RegistryEnumKey(key, i, name) == RegStatus::Ok; ++i)
        names.push_back(name);
    RegistryCloseKey(key);
    return names;
}

// The records of every tag of the company keys under Software\Python of
// `root` ("HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE") in the view.
void AddInstallations(std::vector<PythonInstallation>& list, const char* rootName, RegistryBitness view)
{
    const HKEY root = std::string(rootName) == kCurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    for (const std::string& company : SubKeyNames(root, kPythonKey, view)) {
        if (vstring(company.c_str()).caselessEqual("PyLauncher"))
            continue;
        vstring companyPath(kPythonKey);
        companyPath.cat('\\');
        companyPath.cat(company.c_str());
        for (const std::string& tag : SubKeyNames(root, companyPath, view)) {
            PythonInstallation record;
            record.companyKey = rootName;
            record.companyKey.cat('\\');
            record.companyKey.cat(companyPath);
            record.tag = tag.c_str();
            record.view32 = view == Registry32Bit;
            vstring installKey(record.companyKey);
            installKey.cat('\\');
            installKey.cat(record.tag);
            installKey.cat("\\InstallPath");
            GetRegKeyValue(installKey, vstring(), record.installPath, view);
            record.installPath = WithoutTrailingSlashes(record.installPath);
            list.push_back(std::move(record));
        }
    }
}

bool EndsWithNoCase(const vstring& text, const char* tail)
{
    const int n = static_cast<int>(std::char_traits<char>::length(tail));
    return text.len() >= n && text.right(n).caselessEqual(tail);
}

bool StartsWithNoCase(const vstring& text, const char* head)
{
    const int n = static_cast<int>(std::char_traits<char>::length(head));
    return text.len() >= n && text.left(n).caselessEqual(head);
}

// One search pass: which view, and what the company key must look like.
struct PythonPass {
    int view32;
    bool userOnly;
    bool coreOnly;
};

bool PassAccepts(const PythonPass& pass, const PythonInstallation& record)
{
    if (record.view32 != pass.view32 || record.tag.IsEmpty() || record.installPath.IsEmpty())
        return false;
    if (pass.coreOnly && !EndsWithNoCase(record.companyKey, kPythonCore))
        return false;
    vstring userPrefix(kCurrentUser);
    userPrefix.cat('\\');
    return !pass.userOnly || StartsWithNoCase(record.companyKey, userPrefix);
}

} // namespace

void EnumeratePythonInstallations(std::vector<PythonInstallation>& list)
{
    list.clear();
    AddInstallations(list, kCurrentUser, RegistryDefault);
    AddInstallations(list, kLocalMachine, RegistryDefault);
    AddInstallations(list, kLocalMachine, Registry32Bit);
}

vstring FindPythonHome(std::vector<PythonInstallation>& list)
{
    EnumeratePythonInstallations(list);
    vstring interpreter;
    GetRegKeyValue(vstring(kAppPathsKey), vstring(), interpreter, RegistryDefault);
    if (!interpreter.IsEmpty()) {
        // Paths are case-sensitive here, so the folder must match exactly.
        const int slash = interpreter.rinstr('/');
        vstring folder = slash > 1 ? WithoutTrailingSlashes(interpreter.left(slash - 1)) : vstring(slash ? "/" : "");
        if (FolderExists(folder))
            for (const PythonInstallation& record : list)
                if (record.installPath.compare(folder) == 0)
                    return folder;
    }
    const PythonPass passes[] = {{0, true, true}, {0, false, true}, {0, false, false},
                                 {1, true, true}, {1, false, true}, {1, false, false}};
    for (const PythonPass& pass : passes)
        for (const PythonInstallation& record : list)
            if (PassAccepts(pass, record))
                return record.installPath;
    return interpreter;
}

vstring FindRHome()
{
    const struct {
        const char* key;
        RegistryBitness view;
    } places[] = {{"R", RegistryDefault}, {"R64", RegistryDefault}, {"R", Registry32Bit}};
    vstring home;
    for (const auto& place : places) {
        vstring key(kRCoreKey);
        key.cat(place.key);
        if (GetRegKeyValue(key, vstring("InstallPath"), home, place.view) && FolderExists(home))
            return home;
    }
    vstring key(kRCoreKey);
    key.cat("R32");
    GetRegKeyValue(key, vstring("InstallPath"), home, Registry32Bit);
    return home;
}
