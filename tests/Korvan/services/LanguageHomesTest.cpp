#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FreshSettingsFolder.h"
#include "KorvanIni.h"
#include "LanguageHomes.h"
#include "RegistryUtilities.h"

namespace {

class LanguageHomesTest : public FreshSettingsFolder {
protected:
    // A folder that exists, below the test's settings folder.
    std::string Folder(const char* name)
    {
        const std::filesystem::path folder = Home() / name;
        std::filesystem::create_directories(folder);
        return folder.string();
    }
    static void Put(const std::string& key, const char* name, const std::string& value,
                    RegistryBitness view = RegistryDefault)
    {
        ASSERT_TRUE(SetRegKeyValue(vstring(key.c_str()), vstring(name), vstring(value.c_str()), view));
    }
    static void Install(const char* root, const char* company, const char* tag, const std::string& path,
                        RegistryBitness view = RegistryDefault)
    {
        Put(std::string(root) + "\\Software\\Python\\" + company + "\\" + tag + "\\InstallPath", "", path, view);
    }
    static constexpr const char* kAppPaths =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Python.exe";
};

TEST_F(LanguageHomesTest, PythonPassesInOrder)
{
    std::vector<PythonInstallation> list;
    EXPECT_STREQ(FindPythonHome(list).optr(), "");
    EXPECT_TRUE(list.empty());

    Install("HKEY_LOCAL_MACHINE", "Anaconda", "3.9", Folder("conda"));
    Install("HKEY_LOCAL_MACHINE", "PythonCore", "3.8", Folder("machine38"), Registry32Bit);
    Install("HKEY_CURRENT_USER", "PythonCore", "3.5", ""); // no install path: never chosen
    Install("HKEY_CURRENT_USER", "PythonCore", "3.6", Folder("py36") + "/");
    Install("HKEY_CURRENT_USER", "PythonCore", "3.7", Folder("py37"));
    Install("HKEY_CURRENT_USER", "PyLauncher", "3.7", Folder("launcher"));
    EXPECT_STREQ(FindPythonHome(list).optr(), Folder("py36").c_str()) << "the user's first PythonCore";
    ASSERT_EQ(list.size(), 5u);
    EXPECT_STREQ(list[0].companyKey.optr(), "HKEY_CURRENT_USER\\Software\\Python\\PythonCore");
    EXPECT_STREQ(list.back().tag.optr(), "3.8");
    EXPECT_EQ(list.back().view32, 1);

    // A registered interpreter whose folder is an installation's wins.
    Put(kAppPaths, "", Folder("conda") + "/python.exe");
    EXPECT_STREQ(FindPythonHome(list).optr(), Folder("conda").c_str());
}

TEST_F(LanguageHomesTest, UnregisteredInterpreterIsKeptButNotStored)
{
    const std::string interpreter = Folder("bin") + "/python3";
    Put(kAppPaths, "", interpreter);
    TKorvanIni ini;
    ini.LoadAll();
    EXPECT_STREQ(ini.pythonHome.optr(), interpreter.c_str());
    char stored[256];
    ini.ReadBuffer(kIniOptions, kKeyPythonHomePath, stored, sizeof stored);
    EXPECT_STREQ(stored, "none") << "not a folder: the search runs again next time";

    Install("HKEY_LOCAL_MACHINE", "PythonCore", "3.11", Folder("py311"));
    ini.LoadAll();
    ini.ReadBuffer(kIniOptions, kKeyPythonHomePath, stored, sizeof stored);
    EXPECT_STREQ(stored, Folder("py311").c_str()) << "an existing folder is stored and ends the search";
}

TEST_F(LanguageHomesTest, RHome)
{
    const std::string rCore = "HKEY_LOCAL_MACHINE\\SOFTWARE\\R-core\\";
    EXPECT_STREQ(FindRHome().optr(), "");
    Put(rCore + "R32", "InstallPath", "/gone/R-3.6", Registry32Bit);
    EXPECT_STREQ(FindRHome().optr(), "/gone/R-3.6") << "the last place counts even when stale";
    TKorvanIni ini;
    ini.LoadAll();
    EXPECT_STREQ(ini.rHome.optr(), "/gone/R-3.6");
    char stored[256];
    ini.ReadBuffer(kIniOptions, kKeyRHomePath, stored, sizeof stored);
    EXPECT_STREQ(stored, "none");

    Put(rCore + "R", "InstallPath", "/gone/R-4.0");
    Put(rCore + "R64", "InstallPath", Folder("R64"));
    EXPECT_STREQ(FindRHome().optr(), Folder("R64").c_str());
    Put(rCore + "R", "InstallPath", Folder("R"));
    EXPECT_STREQ(FindRHome().optr(), Folder("R").c_str());
}

} // namespace
