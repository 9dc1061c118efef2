#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "ConditionEvaluator.h"
#include "DateFormat.h"
#include "DisplayFormatCode.h"
#include "FreshSettingsFolder.h"
#include "KorvanIni.h"
#include "LabelEditing.h"
#include "PrivateProfile.h"
#include "RegistryUtilities.h"

namespace {

using KorvanIniTest = FreshSettingsFolder;

// The entries of a section of the settings file.
std::set<std::string> SectionLines(const TKorvanIni& ini, int section)
{
    std::set<std::string> lines;
    const std::unique_ptr<char[]> list = ini.ReadSection(section);
    for (const char* p = list.get(); *p; p += std::strlen(p) + 1)
        lines.insert(p);
    return lines;
}

// A new settings object after the whole load.
std::unique_ptr<TKorvanIni> Loaded()
{
    auto ini = std::make_unique<TKorvanIni>();
    ini->LoadAll();
    ini->LoadCommandCaptureSettings();
    return ini;
}

TEST_F(KorvanIniTest, FreshFolderGivesEveryDefault)
{
    const auto ini = Loaded();
    for (const IniKeyInfo& row : IniKeyTable()) {
        SCOPED_TRACE(row.name);
        if (row.intSlot && row.fallback) {
            // The first load switches automatic snapshots on and records a
            // last save.
            const int expected = row.index == kKeySnapshotLastSave ? 1 : IniKeyDefault(row.index);
            EXPECT_EQ(row.intSlot(*ini), expected);
        } else if (row.realSlot) {
            EXPECT_DOUBLE_EQ(row.realSlot(*ini), std::strtod(row.fallback, nullptr));
        } else if (row.textSlot) {
            EXPECT_STREQ(row.textSlot(*ini).optr(), row.fallback ? row.fallback : "");
        }
    }
    EXPECT_EQ(ini->maxPageObservations, 120000000);
    EXPECT_STREQ(ini->DefPath().optr(), (Home() / "docs").c_str());
    EXPECT_STREQ(ini->settingsFolder.optr(), Home().c_str());

    // A load writes nothing but the first-run mark and the snapshot defaults.
    const std::set<std::string> written = {"Korvan 11 First Run=0", "Snapshot Automatic=1", "Snapshot Last Save=1",
                                           "Snapshot Auto Time Limit=10", "Snapshot Auto Time Limit Prompt=1"};
    EXPECT_EQ(SectionLines(*ini, kIniOptions), written);
    char sections[256];
    const uint32_t n = GetPrivateProfileStringA(nullptr, nullptr, "", sections, sizeof sections, ini->IniFilePath());
    EXPECT_EQ(std::string(sections, n), std::string("Options\0", 8));

    EXPECT_EQ(TKorvanIni().firstRun, 0) << "only the first start of this version is a first run";
}

TEST_F(KorvanIniTest, StoredValuesReachTheirMembers)
{
    const TKorvanIni writer;
    auto stored = [](const IniKeyInfo& row) {
        const int fallback = IniKeyDefault(row.index);
        return row.kind == IniKind::Flag ? !fallback : fallback + 7;
    };
    for (const IniKeyInfo& row : IniKeyTable())
        if (row.intSlot && row.load != IniLoad::None)
            writer.WriteInt(row.section, row.index, stored(row));
    const auto ini = Loaded();
    for (const IniKeyInfo& row : IniKeyTable()) {
        if (row.intSlot && row.load != IniLoad::None) {
            EXPECT_EQ(row.intSlot(*ini), stored(row)) << row.name;
        }
    }
}

TEST_F(KorvanIniTest, RunsKeepTheirOrder)
{
    const struct {
        int first;
        int count;
        const char* prefix;
    } runs[] = {{kKeyF0, 10, "F"}, {kKeyCustomColor0, 16, "Custom Color "}, {kKeySeriesLiveStat0, 6, "Series Live Stat"},
                {kKeyGroupLiveStat0, 6, "Group Live Stat"}};
    for (const auto& run : runs)
        for (int i = 0; i < run.count; ++i) {
            const char* name = IniKeyName(run.first + i);
            ASSERT_NE(name, nullptr) << run.prefix << i;
            EXPECT_EQ(std::string(name), run.prefix + std::to_string(i));
        }
    const char* const kinds[] = {"WorkFile", "Matrix", "List", "Graph", "Equation", "Edit"};
    for (int kind = 0; kind < TKorvanIni::kWindowKinds; ++kind) {
        EXPECT_STREQ(IniKeyName(kKeyWarnWorkFile + kind), ("Warn" + std::string(kinds[kind])).c_str());
        EXPECT_TRUE(std::string(IniKeyName(kKeyOneUnWorkfile + kind)).starts_with("OneUn"));
    }
    EXPECT_EQ(IniKeyName(9), nullptr);
    EXPECT_EQ(IniSectionName(3), nullptr);
    EXPECT_STREQ(IniSectionName(kIniCommandCapture), "Command Capture Section");
}

TEST_F(KorvanIniTest, LoadKeepsValuesInRange)
{
    const struct {
        int key;
        const char* stored;
        int expected;
    } cases[] = {
        {kKeyPopupDelay, "-5", 0},           {kKeyPopupDelay, "20000", 10000},
        {kKeySnapshotLimitCount, "0", 1},    {kKeySnapshotLimitCount, "99", 50},
        {kKeySnapshotEveryCount, "5000", 1000}, {kKeySnapshotAutoTimeLimit, "-1", 0},
        {kKeyFrequencyConversion, "1", 0x101}, {kKeyFrequencyConversion, "513", 0x201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(IniKeyName(c.key)) + "=" + c.stored);
        TKorvanIni().WriteText(kIniOptions, c.key, c.stored);
        EXPECT_EQ(FindIniKey(c.key)->intSlot(*Loaded()), c.expected);
    }

    const struct {
        const char* stored;
        double expected;
    } convergence[] = {{"1", 0.2}, {"1e-30", 1e-24}, {"abc", 0.0001}, {"0.001", 0.001}, {"", 0.0001}};
    for (const auto& c : convergence) {
        TKorvanIni().WriteText(kIniOptions, kKeyConvergence, c.stored);
        EXPECT_DOUBLE_EQ(Loaded()->convergence, c.expected) << c.stored;
    }

    const struct {
        const char* stored;
        const char* expected;
    } everyType[] = {{"hours", "Hours"}, {" MINUTES ", "Minutes"}, {"days", "Minutes"}};
    for (const auto& c : everyType) {
        TKorvanIni().WriteText(kIniOptions, kKeySnapshotEveryType, c.stored);
        EXPECT_STREQ(Loaded()->snapshotEveryType.optr(), c.expected) << c.stored;
    }
}

TEST_F(KorvanIniTest, IntegerAndStringKeys)
{
    const TKorvanIni ini;
    const TKorvanIni other;
    EXPECT_EQ(ini.ReadInt(kIniOptions, kKeyMaxIterations, 500), 500);
    EXPECT_TRUE(ini.WriteInt(kIniOptions, kKeyMaxIterations, -42));
    EXPECT_EQ(other.ReadInt(kIniOptions, kKeyMaxIterations, 500), -42) << "a write is seen at once";

    vstring text;
    ini.ReadString(kIniOptions, kKeyMatlabProgId, text);
    EXPECT_STREQ(text.optr(), "none");
    ini.WriteString(kIniOptions, kKeyMatlabProgId, vstring("Matlab.Application = 9"));
    other.ReadString(kIniOptions, kKeyMatlabProgId, text);
    EXPECT_STREQ(text.optr(), "Matlab.Application = 9");
    ini.WriteText(kIniOptions, kKeyMatlabProgId, nullptr);
    other.ReadString(kIniOptions, kKeyMatlabProgId, text);
    EXPECT_STREQ(text.optr(), "none") << "a null text deletes the key";

    ini.WriteString(kIniOptions, kKeyLastStorageLocation, vstring(std::string(600, 'x').c_str()));
    ini.ReadString(kIniOptions, kKeyLastStorageLocation, text);
    EXPECT_EQ(text.len(), 511);

    char buffer[16];
    ini.ReadStringDefault(kIniOptions, kKeyUserTheme, nullptr, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "none");
    ini.ReadStringDefault(kIniOptions, kKeyUserTheme, "dark", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "dark");

    // Free indexes read their defaults and write nothing.
    EXPECT_EQ(ini.ReadInt(3, kKeyMaxIterations, 9), 9);
    EXPECT_EQ(ini.ReadInt(kIniOptions, 9, 9), 9);
    EXPECT_FALSE(ini.WriteInt(kIniOptions, 9, 1));
    ini.ReadBuffer(5, kKeyPrinter, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "none");
}

TEST_F(KorvanIniTest, SectionsAddressedByKeyName)
{
    const TKorvanIni ini;
    char buffer[64];
    ini.ReadByName(kIniDatabasePreferences, "FRED Database", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "none");
    ini.WriteByName(kIniDatabasePreferences, "FRED Database", "batch=1");
    ini.ReadByName(kIniDatabasePreferences, "fred database", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "batch=1");

    ini.WriteByName(kIniCloudStorageLocations, "Work", "gdrive(type=gdrive,user=me)");
    ini.WriteByName(kIniCloudStorageLocations, "Home", "s3(type=s3)");
    EXPECT_EQ(SectionLines(ini, kIniCloudStorageLocations),
              (std::set<std::string>{"Work=gdrive(type=gdrive,user=me)", "Home=s3(type=s3)"}));
    ini.WriteByName(kIniCloudStorageLocations, "work", nullptr);
    EXPECT_EQ(SectionLines(ini, kIniCloudStorageLocations), (std::set<std::string>{"Home=s3(type=s3)"}));

    ini.WriteInt(kIniPosition, kKeyX6, 44);
    ini.WriteInt(kIniPreview, kKeyW6, 300);
    ini.WritePreviewPosition(1, 2, true);
    EXPECT_EQ(SectionLines(ini, kIniPreview), (std::set<std::string>{"X_6=1", "Y_6=2"}));
    EXPECT_EQ(ini.ReadInt(kIniPosition, kKeyX6, 0), 44);
    ini.WritePreviewPosition(3, 4, false);
    EXPECT_EQ(ini.ReadInt(kIniPreview, kKeyX6, 0), 3);
}

TEST_F(KorvanIniTest, ProxySettings)
{
    {
        const TKorvanIni writer;
        writer.WriteString(kIniOptions, kKeyProxyServer, vstring("proxy:8080"));
        writer.WriteString(kIniOptions, kKeyProxySslServer, vstring("ssl:443"));
    }
    EXPECT_STREQ(Loaded()->proxyPassword.optr(), "") << "a missing password is empty";

    const TKorvanIni writer;
    writer.WriteScrambled(kIniOptions, kKeyProxyPwd, vstring("s3cret"));
    char stored[64];
    writer.ReadBuffer(kIniOptions, kKeyProxyPwd, stored, sizeof stored);
    EXPECT_EQ(std::strlen(stored), 12u);
    auto ini = Loaded();
    EXPECT_STREQ(ini->proxyPassword.optr(), "s3cret");
    EXPECT_STREQ(ini->proxySslServer.optr(), "ssl:443");
    writer.WriteString(kIniOptions, kKeyProxyPwd, vstring(std::string(100, 'a').c_str()));
    EXPECT_STREQ(Loaded()->proxyPassword.optr(), "") << "a damaged password is empty";

    // Without a proxy of the user's, the installation's settings count.
    writer.WriteText(kIniOptions, kKeyProxyServer, nullptr);
    std::ofstream(Home() / "internet.ini") << "[Network]\nProxy Server=corp:3128\nProxy Pwd Clear=open\n"
                                              "Proxy Use Same=0\n";
    ini = std::make_unique<TKorvanIni>();
    ini->programFolder = Home().c_str();
    ini->LoadAll();
    EXPECT_STREQ(ini->proxyServer.optr(), "corp:3128");
    EXPECT_STREQ(ini->proxyPassword.optr(), "open");
    EXPECT_EQ(ini->proxyUseSame, 0);
}

TEST_F(KorvanIniTest, Fonts)
{
    {
        const TKorvanIni writer;
        writer.WriteInt(kIniOptions, kKeyEFH6, 12);
        writer.WriteInt(kIniOptions, kKeyEFI6, 1);
        writer.WriteString(kIniOptions, kKeyEditorFont, vstring("Courier New"));
        writer.WriteInt(kIniOptions, kKeyWFW7, 700); // no height: ignored
        writer.WriteInt(kIniPrinters, kKeyPFH, 11);
        writer.WriteString(kIniPrinters, kKeyPrinterFont, vstring("Times"));
        writer.WriteInt(kIniOptions, kKeyMBH, -16);
        writer.WriteInt(kIniOptions, kKeyMBW, 700);
    }
    const auto ini = Loaded();
    EXPECT_EQ(ini->editorFont.height, 12);
    EXPECT_EQ(ini->editorFont.weight, 400);
    EXPECT_EQ(ini->editorFont.italic, 1);
    EXPECT_EQ(ini->editorFont.charSet, LogicalFont::kDefaultCharSet);
    EXPECT_STREQ(ini->editorFont.faceName, "Courier New");
    EXPECT_EQ(ini->workfileFont.weight, 400);
    EXPECT_EQ(ini->workfileFont.height, 9);
    EXPECT_EQ(ini->printerFont.height, 11);
    EXPECT_EQ(ini->printerFont.pitchAndFamily, LogicalFont::kVariablePitch | LogicalFont::kRomanFamily);
    EXPECT_STREQ(ini->printerFont.faceName, "Times");
    // 16 pixels of a 96-dpi screen are 12 points.
    EXPECT_EQ(ini->messageFont.height, 12);
    EXPECT_EQ(ini->messageFont.weight, 700);
}

TEST_F(KorvanIniTest, SaveGroupsReadBack)
{
    TKorvanIni ini;
    ini.LoadAll();
    ini.warnOnClose[0] = 0;
    ini.warnOnClose[2] = 0;
    ini.oneUntitled[3] = 1;
    ini.wfLowerCase = 0;
    ini.SaveWindowOptions();
    ini.popupDelay = 250;
    ini.autoPopup = 0;
    ini.SavePopupSettings();
    ini.snapshotLocation = "/backups";
    ini.snapshotEveryType = "Hours";
    ini.snapshotLimitCount = 7;
    ini.snapshotAutomatic = 0;
    ini.SaveSnapshotSettings();
    ini.customColors[5] = 0x123456;
    ini.SaveCustomColors();

    const auto loaded = Loaded();
    EXPECT_EQ(loaded->warnOnClose[0], 1) << "the workfile's flag is not read";
    EXPECT_EQ(loaded->warnOnClose[2], 0);
    EXPECT_EQ(loaded->oneUntitled[3], 1);
    EXPECT_EQ(loaded->wfLowerCase, 0);
    EXPECT_EQ(loaded->popupDelay, 250);
    EXPECT_EQ(loaded->autoPopup, 0);
    EXPECT_STREQ(loaded->snapshotLocation.optr(), "/backups");
    EXPECT_STREQ(loaded->snapshotEveryType.optr(), "Hours");
    EXPECT_EQ(loaded->snapshotLimitCount, 7);
    EXPECT_EQ(loaded->snapshotAutomatic, 0);
    EXPECT_EQ(loaded->customColors[5], 0x123456);
    EXPECT_EQ(loaded->customColors[6], 0xCECECE);
}

TEST_F(KorvanIniTest, LoadPublishesSettingsToTheirUsers)
{
    {
        const TKorvanIni writer;
        writer.WriteInt(kIniOptions, kKeyDateFormat, 1);
        writer.WriteInt(kIniOptions, kKeyAutoLabel, 0);
        writer.WriteInt(kIniOptions, kKeyPermissiveMathErrors, 1);
        writer.WriteInt(kIniOptions, kKeyTableNumbFormat, 0x33);
        writer.WriteInt(kIniOptions, kKeyTableJustification, 2 * 16 + 1);
        writer.WriteText(kIniOptions, kKeySeriesLiveStat0 + 1, "MEDIAN");
    }
    const CellDisplayFormat savedFormat = DefaultCellDisplayFormat();
    const auto ini = Loaded();
    EXPECT_TRUE(CurrentDateTextSettings().dayFirst);
    EXPECT_FALSE(AutoLabelSetting());
    EXPECT_TRUE(CurrentConditionSettings().permissiveMathErrors);
    EXPECT_EQ(DefaultCellDisplayFormat().codes[0], 0x33);
    EXPECT_EQ(DefaultCellDisplayFormat().width, 2);
    EXPECT_EQ(DefaultCellDisplayFormat().justification, 1);
    EXPECT_STREQ(ini->seriesLiveStats[0].optr(), "MEAN");
    EXPECT_STREQ(ini->seriesLiveStats[1].optr(), "MEDIAN");

    DefaultCellDisplayFormat() = savedFormat;
    std::filesystem::remove(ini->IniFilePath().optr());
    Loaded();
    EXPECT_FALSE(CurrentDateTextSettings().dayFirst);
    EXPECT_TRUE(AutoLabelSetting());
}

TEST_F(KorvanIniTest, WorkingDirectory)
{
    TKorvanIni ini;
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {{"/data/work/", "/data/work"}, {"/data/x  ", "/data/x"}, {"/", "/"}, {"relative/dir", "/"}, {"", "/"}};
    for (const auto& c : cases) {
        ini.SetWorkingDirectory(vstring(c.path), false);
        EXPECT_STREQ(ini.DefPath().optr(), c.expected) << c.path;
    }
    // A cloud location while no cloud storage serves changes nothing.
    ini.SetWorkingDirectory(vstring("gdrive:/reports"), false);
    EXPECT_STREQ(ini.DefPath().optr(), "/");

    ini.SetWorkingDirectory(vstring("/srv/data/"), true);
    EXPECT_STREQ(Loaded()->DefPath().optr(), "/srv/data");

    pKorvanIni = &ini;
    EXPECT_STREQ(KorvanIniHostValue("pKorvanIni->DefPath()").optr(), "/srv/data");
    EXPECT_STREQ(KorvanIniHostValue("pKorvanIni->DlgLowerCase").optr(), "1");
    EXPECT_STREQ(KorvanIniHostValue("pKorvanIni->SheetLowerCase").optr(), "0");
    EXPECT_STREQ(KorvanIniHostValue("pKorvanIni->Other").optr(), "");
    pKorvanIni = nullptr;
    EXPECT_STREQ(KorvanIniHostValue("pKorvanIni->DlgLowerCase").optr(), "");
}

TEST_F(KorvanIniTest, FoldersFollowTheRegistryAndWorkDirFile)
{
    const std::filesystem::path help = Home() / "help";
    std::filesystem::create_directories(help);
    vstring value(help.c_str());
    ASSERT_TRUE(SetRegKeyValue(vstring("HKEY_CURRENT_USER\\Software\\Halvorine\\Korvan"), vstring("HelpPath"), value,
                               RegistryDefault));
    std::ofstream(Home() / "WORKDIR.ini") << "/scratch/work//\r\nignored\n";

    const TKorvanIni ini;
    EXPECT_STREQ(ini.HelpPath().optr(), help.c_str());
    vstring carried;
    EXPECT_TRUE(GetRegKeyValue(vstring("HKEY_CURRENT_USER\\Software\\Velmara Korvan\\Korvan"), vstring("HelpPath"),
                               carried, RegistryDefault))
        << "a value of the older key is carried over";
    EXPECT_STREQ(ini.tempFolder.optr(), "/scratch/work");
    EXPECT_STREQ(ini.dbRegistryFolder.optr(), Home().c_str());
    EXPECT_STREQ(ini.aliasFilePath.optr(), (Home() / "obalias.ini").c_str());
    EXPECT_STREQ(ini.docsFolder.optr(), (std::string(ini.programFolder.optr()) + "/Docs").c_str());
}

} // namespace
