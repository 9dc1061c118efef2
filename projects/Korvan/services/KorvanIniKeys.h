#pragma once

// The sections and keys of the main settings file Korvan32.ini, addressed
// by index. A key name is not tied to a section: callers give both indexes,
// and a few key names serve in more than one section ("X_6" and "Y_6" also
// in "Preview Section"). Indexes not named here are free. Runs that code
// walks by index keep their order and contiguity: 10-15 and 16-21 (one per
// window kind: workfile, matrix, list, graph, equation, edit), 58-67,
// 175-190, 213-216, 247-252 and 253-258.
//
// Value conventions: a string read passes "none" as its default, so a
// missing key reads "none" and means "not set"; integers are decimal text;
// flags are 0 or 1; real numbers are decimal text with "." as the decimal
// mark; colours are decimal 0x00BBGGRR values.

#include <span>

class TKorvanIni;
class vstring;

// Section indexes; 3 and 5 are free. "Database Preferences" and "Cloud
// Storage Locations" hold keys named by text, not by key index.
enum IniSection : int {
    kIniPrinters = 0,
    kIniOptions = 1,
    kIniPosition = 2,
    kIniHistory = 4,
    kIniDatabasePreferences = 6,
    kIniCloudStorageLocations = 7,
    kIniPreview = 8,
    kIniCommandCapture = 9,
};

// Key indexes.
enum IniKey : int {
    kKeyPrinter = 0, kKeyPort, kKeyBorderBox, kKeyTextOrientation, kKeyGraphOrientation, kKeyGraphScale,
    kKeyGraphScalePercent, kKeyDriver,
    kKeyWarnWorkFile = 10, kKeyWarnMatrix, kKeyWarnList, kKeyWarnGraph, kKeyWarnEquation, kKeyWarnEdit,
    kKeyOneUnWorkfile, kKeyOneUnMatrix, kKeyOneUnList, kKeyOneUnGraph, kKeyOneUnEquation, kKeyOneUnEdit,
    kKeyDateFormat = 22, kKeyFrequencyConversion, kKeyButtonBar,
    kKeyGraphPosition = 26,
    kKeyX6 = 28, kKeyY6, kKeyW6, kKeyH6, kKeyMax,
    kKeyPathV11 = 34,
    kKeyWfLowerCase = 35, kKeyVerbosePrograms, kKeyMBH, kKeyMBW, kKeyMBI, kKeyMBHFont, kKeyPFH, kKeyPFW, kKeyPFI,
    kKeyPrinterFont, kKeyBackupWf, kKeyBackupDb, kKeyCommandFocus6, kKeySeriesTable, kKeyGroupTable, kKeyDenseTable,
    kKeyColorGraph, kKeyAutoLabel, kKeyVersion,
    kKeyBackupPrg = 57,
    kKeyF0 = 58, kKeyF9 = 67,
    kKeyEFH6 = 68, kKeyEFW6, kKeyEFI6, kKeyEditorFont, kKeyWFH7, kKeyWFW7, kKeyWFI7, kKeyWorkfileFont, kKeyTFH6,
    kKeyTFW6, kKeyTFI6, kKeyTableFont,
    kKeyFreqInDateFormat = 84, kKeyDbStorageOptions, kKeyWfStorageOptions, kKeyConvergence, kKeyMaxIterations,
    kKeyEstimationOptions, kKeyDbSpec7, kKeyGraphSaveType, kKeyMetafileKern, kKeyGraphSaveColor, kKeyGraphSaveDlg,
    kKeyGraphSaveBBox, kKeyGraphSaveUnits, kKeyAutoUpdate,
    kKeyTableNumbFormat = 99, kKeyTableJustification, kKeyAlphaTruncate,
    kKeyTextScale = 102, kKeyTextScalePercent, kKeyV4ProgramCompat, kKeyMaxErrorBfHalt, kKeySpoolApplyMode,
    kKeySpoolJustification, kKeySpoolPrintMode, kKeySpoolScale, kKeySpoolScalePercent, kKeySpoolChildSize,
    kKeySpoolIncludeTitles, kKeySpoolIncludeComments,
    kKeyProgramColoring = 114,
    kKeyIntelOpCode = 116, kKeyAutoSerReportErr, kKeyUpdateDays, kKeyLastUpdate, kKeyGrFreezePrompt,
    kKeySpreadsheetSortOrder = 122, kKeyLastUpdatePath, kKeyPoolThreads,
    kKeyUserTheme = 126, kKeyUserColor, kKeyProgramStatusLineLogMode,
    kKeyProgramWordWrap = 134, kKeyExternalInterfaceCase, kKeyMatlabProgId, kKeyRConnProgId,
    kKeyProxyServer = 140, kKeyProgramTabSize, kKeyProgramAutoIndent, kKeySingleInstance, kKeyProxyUser, kKeyProxyPwd,
    kKeyDbBatchWritesEnabled = 160, kKeyProxySslServer, kKeyProxyUseSame, kKeyAutoPopup, kKeyTableLogNumFormat,
    kKeyTablePchNumFormat, kKeyPageSize, kKeyPageWidth, kKeyPageHeight, kKeyPageOrientation, kKeyPageMarginTop,
    kKeyPageMarginLeft, kKeyPageMarginRight, kKeyPageMarginBottom, kKeyStartupPage,
    kKeyCustomColor0 = 175, kKeyCustomColor15 = 190, kKeyPopupDelay,
    kKeyTexGraphFileType = 193, kKeyTexGraphFilePath, kKeyTexTableFileType,
    kKeyTexTableImagePath = 197, kKeyTableCopyShowDlg, kKeyTableCopyPrecision, kKeyTableCopyHeader,
    kKeyTableCopyFormat, kKeyLastStorageLocation, kKeyShowUpdateDefault, kKeyImportFetchLinkByDefault,
    kKeyTexClipboard, kKeyTexIncludeSpec, kKeyCheckForKorvanMsg, kKeyLastMsgPubDate, kKeyLastMsgDismissed,
    kKeyWarnCmdCaptureOff = 212, kKeyCcX, kKeyCcY, kKeyCcW, kKeyCcH, kKeyCcState, kKeyProxyPac,
    kKeyShowCommandCapture, kKeyAddCmdCaptureToCmdWnd, kKeyDockDefaultShown, kKeyRunProgramOnStartup,
    kKeyUseSmartRefresh,
    kKeyKorvan11Theme = 227,
    kKeyGraphPadding = 230, kKeyUseLocalWfSave, kKeyGraphZoom, kKeyRHomePath, kKeyRPreferTs, kKeySnapshotAutomatic,
    kKeySnapshotClearAutomatic, kKeySnapshotLocation, kKeySnapshotEveryCount, kKeySnapshotEveryType,
    kKeySnapshotChangesOnly, kKeySnapshotLimitSnapshots, kKeySnapshotLimitCount, kKeySnapshotLastSave,
    kKeySnapshotAutoTimeLimit, kKeySnapshotAutoTimeLimitPrompt, kKeyProgramClearLog,
    kKeySeriesLiveStat0 = 247, kKeyGroupLiveStat0 = 253,
    kKeyKorvan11FirstRun = 279, kKeyCommandExplorerLocalHelp,
    kKeyKorvanLegacyMembersView = 282,
    kKeyPythonHomePath = 295,
    kKeyPermissiveMathErrors = 297,
};

// The load step that reads a key as a plain value into its member: the
// folder discovery at construction, the whole settings load, and the load
// groups of window options, the command-window popup, update checks and the
// command capture. Keys of `None` are read by code of their own, or not by
// the settings object at all.
enum class IniLoad : unsigned char { None, Start, All, Window, Popup, Update, Capture };

enum class IniKind : unsigned char { Text, Int, Flag, Real };

// One key of the table. `fallback` is the default the settings object
// gives it (decimal or 0x-hexadecimal for numbers; for texts the value a
// missing key leaves); null when the key has none of its own (texts then
// read "none", and keys read with the member's current value as default).
// The slot, when there is one, is the member that holds the key's value.
struct IniKeyInfo {
    int index;
    const char* name;
    int section;
    IniKind kind;
    const char* fallback;
    IniLoad load;
    int& (*intSlot)(TKorvanIni&);
    double& (*realSlot)(TKorvanIni&);
    vstring& (*textSlot)(TKorvanIni&);
};

// The rows in index order.
std::span<const IniKeyInfo> IniKeyTable();
// The row of a key index, or null for a free index.
const IniKeyInfo* FindIniKey(int key);
// The section's name in the file, or null for a free index.
const char* IniSectionName(int section);
// The key's name, or null for a free index.
const char* IniKeyName(int key);
// The numeric default of a key with one (0 otherwise).
int IniKeyDefault(int key);
