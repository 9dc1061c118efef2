#pragma once

// The settings object of the main program, and its one global instance.
//
// TKorvanIni knows the program folder and the settings folder, reads and
// writes the main settings file Korvan32.ini of the settings folder through
// the section and key indexes of KorvanIniKeys.h, and keeps in its members
// the values that the rest of the program consults often. Other code reads
// those members directly, or calls the read and write operations with a
// section and a key index; nothing else writes Korvan32.ini.
//
// Every read and write opens the file by path (PrivateProfile.h), so a
// value written is seen at once, also by other libraries that read the
// same file. A missing or unreadable file yields the defaults; writes to a
// folder that cannot be written fail silently. Only the user-interface
// thread uses the object; no lock guards it.
//
// Values that serve windows (fonts, the frame's placement, the command
// capture's place) are kept as stored values; the windows apply them.

#include <cstdint>
#include <memory>
#include <vector>

#include "KorvanIniKeys.h"
#include "vstring.h"

// A logical font as the settings keep it. Heights are in points; a
// negative height is in pixels of the screen.
struct LogicalFont {
    static constexpr int kFaceSize = 32;
    static constexpr uint8_t kDefaultCharSet = 1;
    static constexpr uint8_t kVariablePitch = 0x02;
    static constexpr uint8_t kRomanFamily = 0x10;
    static constexpr uint8_t kSwissFamily = 0x20;

    int height = 9;
    int weight = 400;
    uint8_t italic = 0;
    uint8_t charSet = kDefaultCharSet;
    uint8_t quality = 1;
    uint8_t pitchAndFamily = kVariablePitch | kSwissFamily;
    char faceName[kFaceSize] = "Arial";

    // The screen fonts' default: 9 points, swiss family.
    static LogicalFont Screen() { return LogicalFont(); }
    // The printer font's default: 10 points, roman family.
    static LogicalFont Printer();
    void SetFaceName(const char* face);
};

// A rectangle of the screen, right and bottom exclusive.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Where the main frame opens.
struct FramePlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One registered Python installation (see LanguageHomes.h).
struct PythonInstallation {
    vstring companyKey;  // full key path, such as HKEY_CURRENT_USER\Software\Python\PythonCore
    vstring tag;         // the sub-key under the company key, such as 3.7
    int view32 = 0;      // 1 when found in the 32-bit registry view
    vstring installPath; // without a trailing "/"; empty when missing
};

class TKorvanIni {
public:
    static constexpr int kWindowKinds = 6; // workfile, matrix, list, graph, equation, edit
    static constexpr int kRecentFiles = 10;
    static constexpr int kCustomColors = 16;
    static constexpr int kLiveStats = 6;

    // Member defaults, then LocateFolders, LoadUpdateSettings and
    // LoadMessageFont.
    TKorvanIni();
    // A copy takes every member as it stands, folders included, so that a
    // scratch copy that is assigned back changes nothing it did not edit.
    TKorvanIni(const TKorvanIni&) = default;
    TKorvanIni& operator=(const TKorvanIni&) = default;
    virtual ~TKorvanIni();

    // ---- access by index; the file is always the settings folder's
    // Korvan32.ini. Unknown section or key indexes read "none" (or the
    // default) and write nothing.

    // The value, at most 511 characters; "none" when missing.
    void ReadString(int section, int key, vstring& out) const;
    // The value or `fallback` (null means "none") in the caller's buffer.
    void ReadStringDefault(int section, int key, const char* fallback, char* buffer, int size) const;
    // The value or "none" in the caller's buffer.
    void ReadBuffer(int section, int key, char* buffer, int size) const;
    // As ReadBuffer, for sections whose keys are named by text.
    void ReadByName(int section, const char* keyName, char* buffer, int size) const;
    // The decimal value of the key, or `fallback` when it is missing.
    int ReadInt(int section, int key, int fallback) const;
    // The section's lines (key=value), each ended by a zero byte and the
    // list by a second one, in a new buffer of 32,767 bytes.
    std::unique_ptr<char[]> ReadSection(int section) const;
    // A stored scrambled text: empty when missing or 100 characters or
    // longer, else unscrambled.
    void ReadScrambled(int section, int key, char* buffer, int size) const;

    // The writes answer whether the file took the change; callers may
    // ignore it.
    bool WriteString(int section, int key, const vstring& text) const;
    // A null text deletes the key.
    bool WriteText(int section, int key, const char* text) const;
    bool WriteByName(int section, const char* keyName, const char* text) const;
    bool WriteInt(int section, int key, int value) const;
    bool WriteScrambled(int section, int key, const vstring& text) const;
    // With `clear`, deletes the whole "Preview Section" first; then writes
    // "X_6" and "Y_6" there.
    void WritePreviewPosition(int x, int y, bool clear) const;

    // ---- load and save groups

    // Everything the object keeps, in the fixed order of the settings load.
    void LoadAll();
    void LoadWindowOptions();
    void SaveWindowOptions() const;
    void LoadPopupSettings();
    void SavePopupSettings() const;
    // A missing "Snapshot Automatic" switches automatic snapshots on and
    // writes the snapshot defaults.
    void LoadSnapshotSettings();
    void SaveSnapshotSettings() const;
    void LoadCustomColors();
    void SaveCustomColors() const;
    void LoadLiveStats();
    // The graph export settings.
    void LoadGraphSettings();
    void LoadUpdateSettings();
    void LoadMessageFont();
    void LoadCommandCaptureSettings();
    void LoadRecentFiles();
    // Writes the frame's window rectangle unless it is maximised or
    // minimised; "Max" always.
    void SaveFramePlacement(const ScreenRect& window, bool maximised, bool minimised) const;
    // Where the frame opens in a screen with the given work area: the saved
    // rectangle (at least 120 x 90) when an x below 3,001 was saved, else
    // (10, 5) and as large as the work area allows within 620 x 460 to
    // 800 x 640. With the nearest monitor's work area given, the frame is
    // then fitted into it; without, negative positions become 0.
    FramePlacement FramePlacementFor(const ScreenRect& workArea, const ScreenRect* monitorWorkArea) const;

    // ---- folders

    // Fills the folders and the start-up members.
    void LocateFolders();
    // The working directory.
    const vstring& DefPath() const { return m_workingDirectory; }
    // Sets the working directory: an absolute path or a cloud location is
    // taken (right-trimmed, without a trailing "/" unless it is the root or
    // a cloud location ending in ":/"); anything else gives "/". A cloud
    // location while cloud support is off changes nothing. With `write` the
    // path is stored as "Path v11".
    void SetWorkingDirectory(const vstring& path, bool write);
    const vstring& HelpPath() const { return helpFolder; }
    // The settings file's full path.
    vstring IniFilePath() const;

    // ---- recent files

    // Puts the path at the head of the recent-file list, removing an equal
    // entry further down, and writes "F0" to "F9". Nothing while an error
    // is pending or the command comes from a program. With `filter`, only
    // ".KWF", ".PRG", ".TXT" and ".WF" paths (any case) are taken.
    void AddRecentFile(const vstring& path, bool filter);
    // Entry 0 in double quotes, the cursor set past it; each Next gives the
    // next entry in double quotes (also when empty), and past the tenth an
    // empty text. The results are ring temporaries.
    vstring& FirstRecentFile();
    vstring& NextRecentFile();

    // ---- members (read and written directly by the rest of the program)

    // Folders, none with a trailing "/".
    vstring programFolder;
    vstring settingsFolder;
    vstring dbRegistryFolder;
    vstring helpFolder;
    vstring docsFolder;
    vstring tempFolder;
    vstring aliasFilePath; // database-registry folder + "/obalias.ini"

    int firstRun = 1; // 1 on the first start of this version
    int mdi = 1;

    // Window behaviour, one flag per window kind.
    int warnOnClose[kWindowKinds] = {1, 1, 1, 1, 1, 1};
    int oneUntitled[kWindowKinds] = {};
    int wfLowerCase = 1;
    int DlgLowerCase = 1;
    int OutputLowerCase = 0;
    int SheetLowerCase = 0;
    int buttonBar = 1;
    int autoLabel = 1;

    // Command window.
    int commandFocus = 1;
    int autoPopup = 1;
    int popupDelay = 1000; // milliseconds, 0 to 10,000

    // Program editor and runs.
    int verbosePrograms = 1;
    int programColoring = 1;
    int programWordWrap = 1;
    int programStatusLineLogMode = 0;
    int programAutoIndent = 0;
    int programTabSize = 5;
    int programClearLog = 1;
    int v4ProgramCompat = 0;
    int maxErrorsBeforeHalt = 1;
    int runProgramOnStartup = 1;
    int singleInstance = 0;
    int intelOpCode = 1;
    int autoSeriesReportErrors = 1;

    // Estimation defaults.
    int maxIterations = 500;
    double convergence = 0.0001; // kept between 1e-24 and 0.2
    int estimationOptions = 0;

    // Storage.
    int backupWorkfile = 1;
    int backupDatabase = 1;
    int backupProgram = 1;
    int dbStorageOptions = 238;
    int wfStorageOptions = 8;
    int dbBatchWrites = 0;
    int useLocalWfSave = 0;
    int maxPageObservations = 0; // set at every load

    // Dates and frequency conversion.
    int dateFormat = 0;
    int freqInDateFormat = 1;
    int frequencyConversion = 257;

    // Tables and spreadsheets.
    int seriesTable = 0;
    int groupTable = 1;
    int denseTable = 0;
    int spreadsheetSortOrder = 0;
    int legacyMembersView = 0;
    int alphaTruncate = 80;
    int tableCopyShowDialog = 1;
    int tableCopyPrecision = 1;
    int tableCopyHeader = 0;
    int tableCopyFormat = 0;
    int texGraphFileType = 6;
    int texTableFileType = 8;
    int texClipboard = 1;
    int texIncludeSpec = 1;
    vstring texGraphFilePath;
    vstring texTableImagePath;

    // Page setup (inches).
    int pageSize = 0;
    int pageOrientation = 0;
    double pageWidth = 8.5;
    double pageHeight = 11;
    double pageMarginTop = 1.0;
    double pageMarginLeft = 0.5;
    double pageMarginRight = 0.5;
    double pageMarginBottom = 1.0;

    // Fonts.
    LogicalFont printerFont = LogicalFont::Printer();
    LogicalFont editorFont;
    LogicalFont workfileFont;
    LogicalFont tableFont;
    LogicalFont messageFont;

    // Graph export and graph windows.
    int graphSaveType = 0;
    int metafileKern = 1;
    int graphSaveColor = 1;
    int graphSaveDialog = 1;
    int graphSaveBBox = 1;
    int graphSaveUnits = 0;
    int graphPadding = 0;
    int graphZoom = 1;
    int graphFreezePrompt = 1;

    int customColors[kCustomColors] = {};
    vstring seriesLiveStats[kLiveStats];
    vstring groupLiveStats[kLiveStats];

    // Snapshots.
    int snapshotAutomatic = 0;
    int snapshotClearAutomatic = 1;
    vstring snapshotLocation;
    int snapshotEveryCount = 5;        // 1 to 1,000
    vstring snapshotEveryType = "Minutes"; // "Minutes" or "Hours"
    int snapshotChangesOnly = 1;
    int snapshotLimitSnapshots = 1;
    int snapshotLimitCount = 20;       // 1 to 50
    int snapshotLastSave = 0;
    int snapshotAutoTimeLimit = 10;    // 0 to 9,999
    int snapshotAutoTimeLimitPrompt = 1;

    vstring recentFiles[kRecentFiles]; // most recent first

    // Update checks.
    int autoUpdate = 1;
    int updateDays = 1;
    vstring lastUpdate; // "1/1/2007" when unset
    vstring lastUpdatePath;

    // Proxy.
    vstring proxyPac;
    vstring proxyServer;
    vstring proxyUser;
    vstring proxyPassword;
    vstring proxySslServer;
    int proxyUseSame = 1;

    // Outside connections.
    vstring matlabProgId;
    vstring rConnProgId;
    vstring rHome;
    int rPreferTimeSeries = 1;
    vstring pythonHome;
    int externalInterfaceCase = 0;
    std::vector<PythonInstallation> pythonInstallations;

    // Command capture window.
    int captureX = -1;
    int captureY = -1;
    int captureWidth = -1;
    int captureHeight = -1;
    int captureState = 0;
    int showCommandCapture = 1;
    int addCaptureToCommandWindow = 0;
    int dockDefaultShown = 0;

    // Main frame, as saved ("Max" is kept for the restore of OPTSET).
    int frameMaximised = 0;
    int savedFrameX = 6000;
    int savedFrameY = 6000;
    int savedFrameWidth = 620;
    int savedFrameHeight = 460;

    // Others.
    int startupPage = 1;
    int checkForMessages = 1;
    int useSmartRefresh = 1;
    int commandExplorerLocalHelp = 0;
    int permissiveMathErrors = 0;
    int poolThreads = 0; // 0: automatic

private:
    // The key's value under the table's section and default.
    int LoadInt(int key) const;
    // The key as text under the table's section; "none" and the empty text
    // give an empty result.
    vstring LoadText(int key) const;
    // Every plain key of the step into its member.
    void LoadPlainKeys(IniLoad step);
    // An integer key into its member, whose current value is the default.
    void LoadCurrent(int key);
    void LoadProxySettings();
    void LoadWorkingDirectory();
    void LoadFonts();
    // A font from its four keys (height, weight, italic, face) when the
    // height is not 0.
    void LoadFont(LogicalFont& font, int heightKey) const;
    void LoadTableFormats();
    void LoadPageSetup();
    void LoadFramePlacement();
    void LoadLanguageHomes();
    // Publishes the values that other parts of the program hold themselves.
    void ApplySettings() const;

    vstring m_workingDirectory;
    int m_recentCursor = 0;
};

// The program's settings object, made by the application at start-up
// before the main frame, and living until the program ends.
extern TKorvanIni* pKorvanIni;

// The answers of the settings object to the common library's host-value
// keys "pKorvanIni->DlgLowerCase", "pKorvanIni->SheetLowerCase" ("1" or
// "0") and "pKorvanIni->DefPath()"; empty for any other key and while there
// is no settings object.
vstring KorvanIniHostValue(const char* key);
