// The settings load and the load and save groups of TKorvanIni.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdlib>

#include "ConditionEvaluator.h"
#include "DateFormat.h"
#include "DisplayFormatCode.h"
#include "EvaluationContext.h"
#include "FolderPaths.h"
#include "KorvanIni.h"
#include "LabelEditing.h"
#include "LanguageHomes.h"
#include "PageCreation.h"
#include "PasswordScramble.h"
#include "PrivateProfile.h"
#include "krvcommon.h"

namespace {

// "Snapshot Automatic" is read with this default to tell a missing key.
constexpr int kSnapshotKeyMissing = -111;
constexpr int kPopupDelayMax = 10000;
constexpr double kConvergenceMin = 1e-24;
constexpr double kConvergenceMax = 0.2;
// Negative font heights are pixels of a screen of this many dots per inch.
constexpr int kScreenDpi = 96;
// Date-order hints for the common library's date reader.
constexpr unsigned kDayFirstDateHint = 0x4000024;
constexpr unsigned kMonthFirstDateHint = 0x4000012;
// Frequency-conversion words carry one of these method bits; a word
// without any gets the first.
constexpr int kFrequencyMethodBits = 0x1F00;
constexpr int kFrequencyDefaultMethod = 0x100;
// Installation-wide proxy settings in the program folder.
constexpr const char* kInternetIni = "/internet.ini";
constexpr const char* kNetworkSection = "Network";
constexpr int kTextLength = 512;
// Stored scrambled texts of this length or more are damaged.
constexpr int kScrambledLimit = 100;

// A whole text that reads as a finite number ("." as the decimal mark).
bool ParseReal(const char* text, double& value)
{
    const char* end = text + std::strlen(text);
    double parsed = 0;
    const auto [last, error] = std::from_chars(text, end, parsed);
    if (error != std::errc() || last != end || text == end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

vstring ProfileText(const char* section, const char* key, const char* file)
{
    char buffer[kTextLength];
    GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, file);
    return vstring(buffer);
}

// The member of a key from the table; every key this file loads has one.
const IniKeyInfo& Row(int key) { return *FindIniKey(key); }

} // namespace

void TKorvanIni::LoadPlainKeys(IniLoad step)
{
    for (const IniKeyInfo& row : IniKeyTable()) {
        if (row.load != step || !row.intSlot)
            continue;
        const int value = ReadInt(row.section, row.index, IniKeyDefault(row.index));
        row.intSlot(*this) = row.kind == IniKind::Flag ? value != 0 : value;
    }
}

void TKorvanIni::LoadCurrent(int key)
{
    const IniKeyInfo& row = Row(key);
    int& member = row.intSlot(*this);
    member = ReadInt(row.section, key, member);
    if (row.kind == IniKind::Flag)
        member = member != 0;
}

void TKorvanIni::LoadAll()
{
    // Plain keys have no side effects, so they are read first; those of
    // the folder discovery ("Pool Threads", "Permissive Math Errors") are
    // read again with them.
    LoadPlainKeys(IniLoad::Start);
    LoadPlainKeys(IniLoad::All);

    frequencyConversion = LoadInt(kKeyFrequencyConversion);
    if ((frequencyConversion & kFrequencyMethodBits) == 0)
        frequencyConversion += kFrequencyDefaultMethod;
    maxPageObservations = kMaxPageObservations;

    if (const vstring id = LoadText(kKeyMatlabProgId); !id.IsEmpty())
        matlabProgId = id.trim(0);
    if (firstRun && !rConnProgId.IsEmpty())
        WriteString(kIniOptions, kKeyRConnProgId, rConnProgId);
    else if (const vstring id = LoadText(kKeyRConnProgId); !id.IsEmpty())
        rConnProgId = id.trim(0);

    LoadLanguageHomes();
    LoadProxySettings();
    LoadWorkingDirectory();
    LoadRecentFiles();

    double value = 0;
    convergence = ParseReal(LoadText(kKeyConvergence), value) ? std::clamp(value, kConvergenceMin, kConvergenceMax)
                                                               : std::strtod(Row(kKeyConvergence).fallback, nullptr);

    LoadFonts();
    LoadTableFormats();
    LoadPageSetup();
    LoadGraphSettings();
    LoadWindowOptions();
    LoadPopupSettings();
    LoadSnapshotSettings();
    LoadFramePlacement();
    LoadCustomColors();
    texGraphFilePath = LoadText(kKeyTexGraphFilePath);
    texTableImagePath = LoadText(kKeyTexTableImagePath);
    LoadLiveStats();
    ApplySettings();
}

void TKorvanIni::ApplySettings() const
{
    SetCommonDateHint(dateFormat != 0 ? kDayFirstDateHint : kMonthFirstDateHint);
    SetDateTextSettings({dateFormat != 0, freqInDateFormat != 0});
    SetNativeCodeEnabled(intelOpCode != 0);
    SetAutoLabelSetting(autoLabel != 0);
    SetConditionSettings({permissiveMathErrors != 0, autoSeriesReportErrors != 0});
}

void TKorvanIni::LoadLanguageHomes()
{
    const struct {
        int key;
        vstring TKorvanIni::*member;
        bool python;
    } homes[] = {{kKeyRHomePath, &TKorvanIni::rHome, false}, {kKeyPythonHomePath, &TKorvanIni::pythonHome, true}};
    for (const auto& home : homes) {
        if (const vstring stored = LoadText(home.key); !stored.IsEmpty()) {
            this->*home.member = stored.trim(0);
            continue;
        }
        // The search runs at every load until it has found an existing
        // folder once.
        const vstring found = home.python ? FindPythonHome(pythonInstallations) : FindRHome();
        this->*home.member = found;
        if (!found.IsEmpty() && FolderExists(found))
            WriteString(kIniOptions, home.key, found);
    }
}

void TKorvanIni::LoadProxySettings()
{
    proxyPac = proxyServer = proxyUser = proxyPassword = proxySslServer = "";
    proxyServer = LoadText(kKeyProxyServer);
    proxyPac = LoadText(kKeyProxyPac);
    proxyUseSame = LoadInt(kKeyProxyUseSame) != 0;
    if (!proxyServer.IsEmpty() || !proxyPac.IsEmpty()) {
        proxyUser = LoadText(kKeyProxyUser);
        char password[kTextLength];
        ReadScrambled(kIniOptions, kKeyProxyPwd, password, sizeof password);
        proxyPassword = password;
        proxySslServer = LoadText(kKeyProxySslServer);
        return;
    }
    vstring file(programFolder);
    file.cat(kInternetIni);
    proxyPac = ProfileText(kNetworkSection, "Proxy PAC", file);
    proxyServer = ProfileText(kNetworkSection, "Proxy Server", file);
    proxyUser = ProfileText(kNetworkSection, "Proxy User", file);
    const vstring scrambled = ProfileText(kNetworkSection, "Proxy Pwd", file);
    if (scrambled.IsEmpty())
        proxyPassword = ProfileText(kNetworkSection, "Proxy Pwd Clear", file);
    else if (scrambled.len() < kScrambledLimit)
        proxyPassword = UnscramblePassword(scrambled);
    proxySslServer = ProfileText(kNetworkSection, "Proxy SSL Server", file);
    proxyUseSame = GetPrivateProfileIntA(kNetworkSection, "Proxy Use Same", 1, file) != 0;
}

void TKorvanIni::LoadRecentFiles()
{
    for (int i = 0; i < kRecentFiles; ++i)
        if (const vstring entry = LoadText(kKeyF0 + i); !entry.IsEmpty())
            recentFiles[i] = entry;
}

void TKorvanIni::LoadFont(LogicalFont& font, int heightKey) const
{
    const int height = LoadInt(heightKey);
    if (height == 0)
        return;
    font.height = height;
    font.weight = LoadInt(heightKey + 1);
    // Only the italic byte of the record.
    font.italic = static_cast<uint8_t>(LoadInt(heightKey + 2));
    if (const vstring face = LoadText(heightKey + 3); !face.IsEmpty())
        font.SetFaceName(face);
}

void TKorvanIni::LoadFonts()
{
    printerFont = LogicalFont::Printer();
    editorFont = workfileFont = tableFont = LogicalFont::Screen();
    LoadFont(editorFont, kKeyEFH6);
    LoadFont(workfileFont, kKeyWFH7);
    LoadFont(tableFont, kKeyTFH6);
    LoadFont(printerFont, kKeyPFH);
}

void TKorvanIni::LoadMessageFont()
{
    // There is no system message font to fall back on: without a stored
    // one the editor font serves.
    if (LoadInt(kKeyMBH) != 0)
        LoadFont(messageFont, kKeyMBH);
    else
        messageFont = editorFont;
    if (messageFont.height < 0)
        messageFont.height = -static_cast<int>(std::lround(messageFont.height * 72.0 / kScreenDpi));
}

void TKorvanIni::LoadTableFormats()
{
    // The stored values replace the table display defaults, whose current
    // values are the defaults; the justification key packs the width class
    // and the justification bits as width x 16 + justification.
    CellDisplayFormat& format = DefaultCellDisplayFormat();
    const int keys[] = {kKeyTableNumbFormat, kKeyTableLogNumFormat, kKeyTablePchNumFormat};
    for (int i = 0; i < 3; ++i)
        format.codes[i] = static_cast<DisplayFormatCode>(ReadInt(kIniOptions, keys[i], format.codes[i]));
    const int packed = ReadInt(kIniOptions, kKeyTableJustification, format.width * 16 + format.justification);
    format.width = static_cast<uint8_t>((packed >> 4) & 15);
    format.justification = static_cast<uint8_t>(packed & 15);
}

void TKorvanIni::LoadPageSetup()
{
    LoadCurrent(kKeyPageSize);
    LoadCurrent(kKeyPageOrientation);
    for (int key : {kKeyPageWidth, kKeyPageHeight, kKeyPageMarginTop, kKeyPageMarginLeft, kKeyPageMarginRight,
                    kKeyPageMarginBottom}) {
        double value = 0;
        if (ParseReal(LoadText(key), value))
            Row(key).realSlot(*this) = value;
    }
}

void TKorvanIni::LoadGraphSettings()
{
    for (int key = kKeyGraphSaveType; key <= kKeyGraphSaveUnits; ++key)
        LoadCurrent(key);
    LoadCurrent(kKeyGraphPadding);
}

void TKorvanIni::LoadWindowOptions()
{
    // The workfile's warn-on-close key is written but never read.
    warnOnClose[0] = 1;
    LoadPlainKeys(IniLoad::Window);
    DlgLowerCase = 1;
    OutputLowerCase = 0;
    SheetLowerCase = 0;
}

void TKorvanIni::SaveWindowOptions() const
{
    for (int kind = 0; kind < kWindowKinds; ++kind) {
        WriteInt(kIniOptions, kKeyWarnWorkFile + kind, warnOnClose[kind]);
        WriteInt(kIniOptions, kKeyOneUnWorkfile + kind, oneUntitled[kind]);
    }
    WriteInt(kIniOptions, kKeyWfLowerCase, wfLowerCase);
}

void TKorvanIni::LoadPopupSettings()
{
    LoadPlainKeys(IniLoad::Popup);
    popupDelay = std::clamp(LoadInt(kKeyPopupDelay), 0, kPopupDelayMax);
}

void TKorvanIni::SavePopupSettings() const
{
    WriteInt(kIniOptions, kKeyCommandFocus6, commandFocus);
    WriteInt(kIniOptions, kKeyAutoPopup, autoPopup);
    WriteInt(kIniOptions, kKeyPopupDelay, popupDelay);
}

void TKorvanIni::LoadSnapshotSettings()
{
    snapshotLocation = LoadText(kKeySnapshotLocation);
    const int automatic = ReadInt(kIniOptions, kKeySnapshotAutomatic, kSnapshotKeyMissing);
    if (automatic == kSnapshotKeyMissing) {
        snapshotAutomatic = 1;
        snapshotLastSave = 1;
        WriteInt(kIniOptions, kKeySnapshotAutomatic, 1);
        WriteInt(kIniOptions, kKeySnapshotLastSave, 1);
        WriteInt(kIniOptions, kKeySnapshotAutoTimeLimit, snapshotAutoTimeLimit);
        WriteInt(kIniOptions, kKeySnapshotAutoTimeLimitPrompt, snapshotAutoTimeLimitPrompt);
    } else {
        snapshotAutomatic = automatic != 0;
    }
    LoadCurrent(kKeySnapshotEveryCount);
    snapshotEveryCount = std::clamp(snapshotEveryCount, 1, 1000);
    const vstring type = LoadText(kKeySnapshotEveryType).trim(0);
    for (const char* word : {"Minutes", "Hours"})
        if (type.caselessEqual(word))
            snapshotEveryType = word;
    LoadCurrent(kKeySnapshotChangesOnly);
    LoadCurrent(kKeySnapshotClearAutomatic);
    LoadCurrent(kKeySnapshotLimitSnapshots);
    LoadCurrent(kKeySnapshotLimitCount);
    snapshotLimitCount = std::clamp(snapshotLimitCount, 1, 50);
    LoadCurrent(kKeySnapshotAutoTimeLimit);
    snapshotAutoTimeLimit = std::clamp(snapshotAutoTimeLimit, 0, 9999);
    LoadCurrent(kKeySnapshotAutoTimeLimitPrompt);
    LoadCurrent(kKeySnapshotLastSave);
}

void TKorvanIni::SaveSnapshotSettings() const
{
    WriteInt(kIniOptions, kKeySnapshotAutomatic, snapshotAutomatic);
    WriteInt(kIniOptions, kKeySnapshotClearAutomatic, snapshotClearAutomatic);
    WriteString(kIniOptions, kKeySnapshotLocation, snapshotLocation);
    WriteInt(kIniOptions, kKeySnapshotEveryCount, snapshotEveryCount);
    WriteString(kIniOptions, kKeySnapshotEveryType, snapshotEveryType);
    WriteInt(kIniOptions, kKeySnapshotChangesOnly, snapshotChangesOnly);
    WriteInt(kIniOptions, kKeySnapshotLimitSnapshots, snapshotLimitSnapshots);
    WriteInt(kIniOptions, kKeySnapshotLimitCount, snapshotLimitCount);
    WriteInt(kIniOptions, kKeySnapshotLastSave, snapshotLastSave);
    WriteInt(kIniOptions, kKeySnapshotAutoTimeLimit, snapshotAutoTimeLimit);
    WriteInt(kIniOptions, kKeySnapshotAutoTimeLimitPrompt, snapshotAutoTimeLimitPrompt);
}

void TKorvanIni::LoadCustomColors()
{
    for (int i = 0; i < kCustomColors; ++i)
        customColors[i] = LoadInt(kKeyCustomColor0 + i);
}

void TKorvanIni::SaveCustomColors() const
{
    for (int i = 0; i < kCustomColors; ++i)
        WriteInt(kIniOptions, kKeyCustomColor0 + i, customColors[i]);
}

void TKorvanIni::LoadLiveStats()
{
    // A set value is taken; for an unset one the first four statistics of
    // each set take their defaults and the last two stay as they are.
    for (int first : {kKeySeriesLiveStat0, kKeyGroupLiveStat0})
        for (int i = 0; i < kLiveStats; ++i) {
            const IniKeyInfo& row = Row(first + i);
            if (const vstring stat = LoadText(first + i); !stat.IsEmpty())
                row.textSlot(*this) = stat;
            else if (row.fallback)
                row.textSlot(*this) = row.fallback;
        }
}

void TKorvanIni::LoadUpdateSettings()
{
    LoadPlainKeys(IniLoad::Update);
    lastUpdate = LoadText(kKeyLastUpdate);
    if (lastUpdate.IsEmpty())
        lastUpdate = Row(kKeyLastUpdate).fallback;
    lastUpdatePath = LoadText(kKeyLastUpdatePath);
}

void TKorvanIni::LoadCommandCaptureSettings() { LoadPlainKeys(IniLoad::Capture); }

void TKorvanIni::LoadFramePlacement()
{
    frameMaximised = LoadInt(kKeyMax) != 0;
    savedFrameWidth = LoadInt(kKeyW6);
    savedFrameHeight = LoadInt(kKeyH6);
    savedFrameX = LoadInt(kKeyX6);
    savedFrameY = ReadInt(kIniPosition, kKeyY6, savedFrameX);
}
