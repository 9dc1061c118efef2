#include "KorvanIniKeys.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "KorvanIni.h"

namespace {

using S = TKorvanIni;

// The member that holds a key's value, and an element of a member array.
template <auto M>
auto& Field(TKorvanIni& settings)
{
    return settings.*M;
}
template <auto M, int I>
auto& Elem(TKorvanIni& settings)
{
    return (settings.*M)[I];
}

constexpr IniKind kText = IniKind::Text;
constexpr IniKind kInt = IniKind::Int;
constexpr IniKind kFlag = IniKind::Flag;
constexpr IniKind kReal = IniKind::Real;
constexpr IniLoad kNoStep = IniLoad::None;
constexpr IniLoad kStartStep = IniLoad::Start;
constexpr IniLoad kAllStep = IniLoad::All;
constexpr IniLoad kWindowStep = IniLoad::Window;
constexpr IniLoad kPopupStep = IniLoad::Popup;
constexpr IniLoad kUpdateStep = IniLoad::Update;
constexpr IniLoad kCaptureStep = IniLoad::Capture;

constexpr IniKeyInfo Row(int index, const char* name, int section, IniKind kind, const char* fallback)
{
    return {index, name, section, kind, fallback, IniLoad::None, nullptr, nullptr, nullptr};
}
constexpr IniKeyInfo Row(int index, const char* name, int section, IniKind kind, const char* fallback, IniLoad load,
                         int& (*slot)(TKorvanIni&))
{
    return {index, name, section, kind, fallback, load, slot, nullptr, nullptr};
}
constexpr IniKeyInfo Row(int index, const char* name, int section, IniKind kind, const char* fallback, IniLoad load,
                         double& (*slot)(TKorvanIni&))
{
    return {index, name, section, kind, fallback, load, nullptr, slot, nullptr};
}
constexpr IniKeyInfo Row(int index, const char* name, int section, IniKind kind, const char* fallback, IniLoad load,
                         vstring& (*slot)(TKorvanIni&))
{
    return {index, name, section, kind, fallback, load, nullptr, nullptr, slot};
}

const char* const kSectionNames[] = {
    "Printers", "Options", "Position", nullptr, "History", nullptr, "Database Preferences",
    "Cloud Storage Locations", "Preview Section", "Command Capture Section",
};

// Every key in index order: name, the section it is used in, its kind, its
// default, the load step that reads it plainly and the member it fills.
const IniKeyInfo kKeys[] = {
    Row(kKeyPrinter, "Printer", kIniPrinters, kText, nullptr),
    Row(kKeyPort, "Port", kIniPrinters, kText, nullptr),
    Row(kKeyBorderBox, "BorderBox", kIniPrinters, kInt, nullptr),
    Row(kKeyTextOrientation, "Text Orientation", kIniPrinters, kInt, nullptr),
    Row(kKeyGraphOrientation, "Graph Orientation", kIniPrinters, kInt, nullptr),
    Row(kKeyGraphScale, "Graph Scale", kIniPrinters, kInt, nullptr),
    Row(kKeyGraphScalePercent, "Graph Scale Percent", kIniPrinters, kInt, nullptr),
    Row(kKeyDriver, "Driver", kIniPrinters, kText, nullptr),
    Row(kKeyWarnWorkFile, "WarnWorkFile", kIniOptions, kFlag, nullptr),
    Row(kKeyWarnMatrix, "WarnMatrix", kIniOptions, kFlag, "1", kWindowStep, &Elem<&S::warnOnClose, 1>),
    Row(kKeyWarnList, "WarnList", kIniOptions, kFlag, "1", kWindowStep, &Elem<&S::warnOnClose, 2>),
    Row(kKeyWarnGraph, "WarnGraph", kIniOptions, kFlag, "1", kWindowStep, &Elem<&S::warnOnClose, 3>),
    Row(kKeyWarnEquation, "WarnEquation", kIniOptions, kFlag, "1", kWindowStep, &Elem<&S::warnOnClose, 4>),
    Row(kKeyWarnEdit, "WarnEdit", kIniOptions, kFlag, "1", kWindowStep, &Elem<&S::warnOnClose, 5>),
    Row(kKeyOneUnWorkfile, "OneUnWorkfile", kIniOptions, kFlag, "1", kWindowStep, &Elem<&S::oneUntitled, 0>),
    Row(kKeyOneUnMatrix, "OneUnMatrix", kIniOptions, kFlag, "0", kWindowStep, &Elem<&S::oneUntitled, 1>),
    Row(kKeyOneUnList, "OneUnList", kIniOptions, kFlag, "1", kWindowStep, &Elem<&S::oneUntitled, 2>),
    Row(kKeyOneUnGraph, "OneUnGraph", kIniOptions, kFlag, "0", kWindowStep, &Elem<&S::oneUntitled, 3>),
    Row(kKeyOneUnEquation, "OneUnEquation", kIniOptions, kFlag, "1", kWindowStep, &Elem<&S::oneUntitled, 4>),
    Row(kKeyOneUnEdit, "OneUnEdit", kIniOptions, kFlag, "1", kWindowStep, &Elem<&S::oneUntitled, 5>),
    Row(kKeyDateFormat, "DateFormat", kIniOptions, kInt, "0", kAllStep, &Field<&S::dateFormat>),
    Row(kKeyFrequencyConversion, "FrequencyConversion", kIniOptions, kInt, "257", kNoStep, &Field<&S::frequencyConversion>),
    Row(kKeyButtonBar, "ButtonBar", kIniOptions, kFlag, "1", kAllStep, &Field<&S::buttonBar>),
    Row(kKeyGraphPosition, "Graph Position", kIniPrinters, kInt, nullptr),
    Row(kKeyX6, "X_6", kIniPosition, kInt, "6000", kNoStep, &Field<&S::savedFrameX>),
    Row(kKeyY6, "Y_6", kIniPosition, kInt, nullptr, kNoStep, &Field<&S::savedFrameY>),
    Row(kKeyW6, "W_6", kIniPosition, kInt, "620", kNoStep, &Field<&S::savedFrameWidth>),
    Row(kKeyH6, "H_6", kIniPosition, kInt, "460", kNoStep, &Field<&S::savedFrameHeight>),
    Row(kKeyMax, "Max", kIniPosition, kFlag, "0", kNoStep, &Field<&S::frameMaximised>),
    Row(kKeyPathV11, "Path v11", kIniPosition, kText, nullptr),
    Row(kKeyWfLowerCase, "WF LowerCase", kIniOptions, kFlag, "1", kWindowStep, &Field<&S::wfLowerCase>),
    Row(kKeyVerbosePrograms, "Verbose Programs", kIniOptions, kFlag, "1", kAllStep, &Field<&S::verbosePrograms>),
    Row(kKeyMBH, "MBH", kIniOptions, kInt, "0"),
    Row(kKeyMBW, "MBW", kIniOptions, kInt, "400"),
    Row(kKeyMBI, "MBI", kIniOptions, kInt, "0"),
    Row(kKeyMBHFont, "MBHFont", kIniOptions, kText, nullptr),
    Row(kKeyPFH, "PFH", kIniPrinters, kInt, "0"),
    Row(kKeyPFW, "PFW", kIniPrinters, kInt, "400"),
    Row(kKeyPFI, "PFI", kIniPrinters, kInt, "0"),
    Row(kKeyPrinterFont, "Printer Font", kIniPrinters, kText, nullptr),
    Row(kKeyBackupWf, "Backup WF", kIniOptions, kFlag, "1", kAllStep, &Field<&S::backupWorkfile>),
    Row(kKeyBackupDb, "Backup DB", kIniOptions, kFlag, "1", kAllStep, &Field<&S::backupDatabase>),
    Row(kKeyCommandFocus6, "Command Focus6", kIniOptions, kFlag, "1", kPopupStep, &Field<&S::commandFocus>),
    Row(kKeySeriesTable, "Series Table", kIniOptions, kInt, "0", kAllStep, &Field<&S::seriesTable>),
    Row(kKeyGroupTable, "Group Table", kIniOptions, kInt, "1", kAllStep, &Field<&S::groupTable>),
    Row(kKeyDenseTable, "Dense Table", kIniOptions, kInt, "0", kAllStep, &Field<&S::denseTable>),
    Row(kKeyColorGraph, "Color Graph", kIniPrinters, kInt, nullptr),
    Row(kKeyAutoLabel, "Auto Label", kIniOptions, kFlag, "1", kAllStep, &Field<&S::autoLabel>),
    Row(kKeyVersion, "Version", kIniPrinters, kInt, nullptr),
    Row(kKeyBackupPrg, "Backup PRG", kIniOptions, kFlag, "1", kAllStep, &Field<&S::backupProgram>),
    Row(kKeyF0, "F0", kIniHistory, kText, nullptr, kNoStep, &Elem<&S::recentFiles, 0>),
    Row(kKeyF0 + 1, "F1", kIniHistory, kText, nullptr, kNoStep, &Elem<&S::recentFiles, 1>),
    Row(kKeyF0 + 2, "F2", kIniHistory, kText, nullptr, kNoStep, &Elem<&S::recentFiles, 2>),
    Row(kKeyF0 + 3, "F3", kIniHistory, kText, nullptr, kNoStep, &Elem<&S::recentFiles, 3>),
    Row(kKeyF0 + 4, "F4", kIniHistory, kText, nullptr, kNoStep, &Elem<&S::recentFiles, 4>),
    Row(kKeyF0 + 5, "F5", kIniHistory, kText, nullptr, kNoStep, &Elem<&S::recentFiles, 5>),
    Row(kKeyF0 + 6, "F6", kIniHistory, kText, nullptr, kNoStep, &Elem<&S::recentFiles, 6>),
    Row(kKeyF0 + 7, "F7", kIniHistory, kText, nullptr, kNoStep, &Elem<&S::recentFiles, 7>),
    Row(kKeyF0 + 8, "F8", kIniHistory, kText, nullptr, kNoStep, &Elem<&S::recentFiles, 8>),
    Row(kKeyF9, "F9", kIniHistory, kText, nullptr, kNoStep, &Elem<&S::recentFiles, 9>),
    Row(kKeyEFH6, "EFH6", kIniOptions, kInt, "0"),
    Row(kKeyEFW6, "EFW6", kIniOptions, kInt, "400"),
    Row(kKeyEFI6, "EFI6", kIniOptions, kInt, "0"),
    Row(kKeyEditorFont, "Editor Font", kIniOptions, kText, nullptr),
    Row(kKeyWFH7, "WFH7", kIniOptions, kInt, "0"),
    Row(kKeyWFW7, "WFW7", kIniOptions, kInt, "400"),
    Row(kKeyWFI7, "WFI7", kIniOptions, kInt, "0"),
    Row(kKeyWorkfileFont, "Workfile Font", kIniOptions, kText, nullptr),
    Row(kKeyTFH6, "TFH6", kIniOptions, kInt, "0"),
    Row(kKeyTFW6, "TFW6", kIniOptions, kInt, "400"),
    Row(kKeyTFI6, "TFI6", kIniOptions, kInt, "0"),
    Row(kKeyTableFont, "Table Font", kIniOptions, kText, nullptr),
    Row(kKeyFreqInDateFormat, "Freq in Date Format", kIniOptions, kFlag, "1", kAllStep, &Field<&S::freqInDateFormat>),
    Row(kKeyDbStorageOptions, "DB Storage Options", kIniOptions, kInt, "238", kAllStep, &Field<&S::dbStorageOptions>),
    Row(kKeyWfStorageOptions, "WF Storage Options", kIniOptions, kInt, "8", kAllStep, &Field<&S::wfStorageOptions>),
    Row(kKeyConvergence, "Convergence", kIniOptions, kReal, "0.0001", kNoStep, &Field<&S::convergence>),
    Row(kKeyMaxIterations, "Max Iterations", kIniOptions, kInt, "500", kAllStep, &Field<&S::maxIterations>),
    Row(kKeyEstimationOptions, "Estimation Options", kIniOptions, kInt, "0", kAllStep, &Field<&S::estimationOptions>),
    Row(kKeyDbSpec7, "DB Spec7", kIniHistory, kText, nullptr),
    Row(kKeyGraphSaveType, "Graph Save Type", kIniOptions, kInt, nullptr, kNoStep, &Field<&S::graphSaveType>),
    Row(kKeyMetafileKern, "Metafile Kern", kIniOptions, kFlag, "1", kNoStep, &Field<&S::metafileKern>),
    Row(kKeyGraphSaveColor, "Graph Save Color", kIniOptions, kFlag, "1", kNoStep, &Field<&S::graphSaveColor>),
    Row(kKeyGraphSaveDlg, "Graph Save Dlg", kIniOptions, kFlag, "1", kNoStep, &Field<&S::graphSaveDialog>),
    Row(kKeyGraphSaveBBox, "Graph Save BBox", kIniOptions, kFlag, "1", kNoStep, &Field<&S::graphSaveBBox>),
    Row(kKeyGraphSaveUnits, "Graph Save Units", kIniOptions, kInt, nullptr, kNoStep, &Field<&S::graphSaveUnits>),
    Row(kKeyAutoUpdate, "AutoUpdate", kIniOptions, kFlag, "1", kUpdateStep, &Field<&S::autoUpdate>),
    Row(kKeyTableNumbFormat, "Table NumbFormat", kIniOptions, kInt, nullptr),
    Row(kKeyTableJustification, "Table Justification", kIniOptions, kInt, nullptr),
    Row(kKeyAlphaTruncate, "Alpha Truncate", kIniOptions, kInt, "80", kAllStep, &Field<&S::alphaTruncate>),
    Row(kKeyTextScale, "Text Scale", kIniPrinters, kInt, nullptr),
    Row(kKeyTextScalePercent, "Text Scale Percent", kIniPrinters, kInt, nullptr),
    Row(kKeyV4ProgramCompat, "V4 Program Compat", kIniOptions, kFlag, "0", kAllStep, &Field<&S::v4ProgramCompat>),
    Row(kKeyMaxErrorBfHalt, "Max Error bf Halt", kIniOptions, kInt, "1", kAllStep, &Field<&S::maxErrorsBeforeHalt>),
    Row(kKeySpoolApplyMode, "Spool Apply Mode", kIniPrinters, kInt, nullptr),
    Row(kKeySpoolJustification, "Spool Justification", kIniPrinters, kInt, nullptr),
    Row(kKeySpoolPrintMode, "Spool PrintMode", kIniPrinters, kInt, nullptr),
    Row(kKeySpoolScale, "Spool Scale", kIniPrinters, kInt, nullptr),
    Row(kKeySpoolScalePercent, "Spool Scale Percent", kIniPrinters, kInt, nullptr),
    Row(kKeySpoolChildSize, "Spool Child Size", kIniPrinters, kInt, nullptr),
    Row(kKeySpoolIncludeTitles, "Spool Include Titles", kIniPrinters, kInt, nullptr),
    Row(kKeySpoolIncludeComments, "Spool Include Comments", kIniPrinters, kInt, nullptr),
    Row(kKeyProgramColoring, "Program Coloring", kIniOptions, kFlag, "1", kAllStep, &Field<&S::programColoring>),
    Row(kKeyIntelOpCode, "Intel Op Code", kIniOptions, kFlag, "1", kAllStep, &Field<&S::intelOpCode>),
    Row(kKeyAutoSerReportErr, "AutoSer Report Err", kIniOptions, kFlag, "1", kAllStep, &Field<&S::autoSeriesReportErrors>),
    Row(kKeyUpdateDays, "Update Days v11 x64", kIniOptions, kInt, "1", kUpdateStep, &Field<&S::updateDays>),
    Row(kKeyLastUpdate, "Last Update v11 x64", kIniOptions, kText, "1/1/2007", kNoStep, &Field<&S::lastUpdate>),
    Row(kKeyGrFreezePrompt, "GrFreeze Prompt", kIniOptions, kFlag, "1", kAllStep, &Field<&S::graphFreezePrompt>),
    Row(kKeySpreadsheetSortOrder, "Spreadsheet SortOrder", kIniOptions, kInt, "0", kAllStep, &Field<&S::spreadsheetSortOrder>),
    Row(kKeyLastUpdatePath, "Last Update Path v11 x64", kIniOptions, kText, nullptr, kNoStep, &Field<&S::lastUpdatePath>),
    Row(kKeyPoolThreads, "Pool Threads", kIniOptions, kInt, "0", kStartStep, &Field<&S::poolThreads>),
    Row(kKeyUserTheme, "User Theme", kIniOptions, kInt, nullptr),
    Row(kKeyUserColor, "User Color", kIniOptions, kInt, nullptr),
    Row(kKeyProgramStatusLineLogMode, "Program ProgStatusLineLogMode", kIniOptions, kInt, "0", kAllStep, &Field<&S::programStatusLineLogMode>),
    Row(kKeyProgramWordWrap, "Program WordWrap", kIniOptions, kFlag, "1", kAllStep, &Field<&S::programWordWrap>),
    Row(kKeyExternalInterfaceCase, "External Interface Case", kIniOptions, kInt, "0", kAllStep, &Field<&S::externalInterfaceCase>),
    Row(kKeyMatlabProgId, "MATLAB ProgID", kIniOptions, kText, nullptr, kNoStep, &Field<&S::matlabProgId>),
    Row(kKeyRConnProgId, "RConn ProgID", kIniOptions, kText, nullptr, kNoStep, &Field<&S::rConnProgId>),
    Row(kKeyProxyServer, "Proxy Server", kIniOptions, kText, nullptr, kNoStep, &Field<&S::proxyServer>),
    Row(kKeyProgramTabSize, "Program TabSize", kIniOptions, kInt, "5", kAllStep, &Field<&S::programTabSize>),
    Row(kKeyProgramAutoIndent, "Program AutoIndent", kIniOptions, kFlag, "0", kAllStep, &Field<&S::programAutoIndent>),
    Row(kKeySingleInstance, "Single Instance", kIniOptions, kFlag, "0", kStartStep, &Field<&S::singleInstance>),
    Row(kKeyProxyUser, "Proxy User", kIniOptions, kText, nullptr, kNoStep, &Field<&S::proxyUser>),
    Row(kKeyProxyPwd, "Proxy Pwd", kIniOptions, kText, nullptr, kNoStep, &Field<&S::proxyPassword>),
    Row(kKeyDbBatchWritesEnabled, "DbBatchWritesEnabled", kIniOptions, kFlag, "0", kAllStep, &Field<&S::dbBatchWrites>),
    Row(kKeyProxySslServer, "Proxy SSL Server", kIniOptions, kText, nullptr, kNoStep, &Field<&S::proxySslServer>),
    Row(kKeyProxyUseSame, "Proxy Use Same", kIniOptions, kFlag, "1", kNoStep, &Field<&S::proxyUseSame>),
    Row(kKeyAutoPopup, "Auto Popup", kIniOptions, kFlag, "1", kPopupStep, &Field<&S::autoPopup>),
    Row(kKeyTableLogNumFormat, "Table LogNumFormat", kIniOptions, kInt, nullptr),
    Row(kKeyTablePchNumFormat, "Table PchNumFormat", kIniOptions, kInt, nullptr),
    Row(kKeyPageSize, "Page Size", kIniOptions, kInt, "0", kNoStep, &Field<&S::pageSize>),
    Row(kKeyPageWidth, "Page Width", kIniOptions, kReal, "8.5", kNoStep, &Field<&S::pageWidth>),
    Row(kKeyPageHeight, "Page Height", kIniOptions, kReal, "11", kNoStep, &Field<&S::pageHeight>),
    Row(kKeyPageOrientation, "Page Orientation", kIniOptions, kInt, "0", kNoStep, &Field<&S::pageOrientation>),
    Row(kKeyPageMarginTop, "Page Margin Top", kIniOptions, kReal, "1.0", kNoStep, &Field<&S::pageMarginTop>),
    Row(kKeyPageMarginLeft, "Page Margin Left", kIniOptions, kReal, "0.5", kNoStep, &Field<&S::pageMarginLeft>),
    Row(kKeyPageMarginRight, "Page Margin Right", kIniOptions, kReal, "0.5", kNoStep, &Field<&S::pageMarginRight>),
    Row(kKeyPageMarginBottom, "Page Margin Bottom", kIniOptions, kReal, "1.0", kNoStep, &Field<&S::pageMarginBottom>),
    Row(kKeyStartupPage, "Startup Page", kIniOptions, kInt, "1", kWindowStep, &Field<&S::startupPage>),
    Row(kKeyCustomColor0, "Custom Color 0", kIniOptions, kInt, "0x5A5AFF", kNoStep, &Elem<&S::customColors, 0>),
    Row(kKeyCustomColor0 + 1, "Custom Color 1", kIniOptions, kInt, "0xA0A0FF", kNoStep, &Elem<&S::customColors, 1>),
    Row(kKeyCustomColor0 + 2, "Custom Color 2", kIniOptions, kInt, "0x0080D2", kNoStep, &Elem<&S::customColors, 2>),
    Row(kKeyCustomColor0 + 3, "Custom Color 3", kIniOptions, kInt, "0x64C800", kNoStep, &Elem<&S::customColors, 3>),
    Row(kKeyCustomColor0 + 4, "Custom Color 4", kIniOptions, kInt, "0x78DC82", kNoStep, &Elem<&S::customColors, 4>),
    Row(kKeyCustomColor0 + 5, "Custom Color 5", kIniOptions, kInt, "0x96EBBE", kNoStep, &Elem<&S::customColors, 5>),
    Row(kKeyCustomColor0 + 6, "Custom Color 6", kIniOptions, kInt, "0xCECECE", kNoStep, &Elem<&S::customColors, 6>),
    Row(kKeyCustomColor0 + 7, "Custom Color 7", kIniOptions, kInt, "0xFFFFFF", kNoStep, &Elem<&S::customColors, 7>),
    Row(kKeyCustomColor0 + 8, "Custom Color 8", kIniOptions, kInt, "0xA05AF0", kNoStep, &Elem<&S::customColors, 8>),
    Row(kKeyCustomColor0 + 9, "Custom Color 9", kIniOptions, kInt, "0x60BEFF", kNoStep, &Elem<&S::customColors, 9>),
    Row(kKeyCustomColor0 + 10, "Custom Color 10", kIniOptions, kInt, "0xC2F2FC", kNoStep, &Elem<&S::customColors, 10>),
    Row(kKeyCustomColor0 + 11, "Custom Color 11", kIniOptions, kInt, "0xFF6464", kNoStep, &Elem<&S::customColors, 11>),
    Row(kKeyCustomColor0 + 12, "Custom Color 12", kIniOptions, kInt, "0xFFAB00", kNoStep, &Elem<&S::customColors, 12>),
    Row(kKeyCustomColor0 + 13, "Custom Color 13", kIniOptions, kInt, "0xFFBE94", kNoStep, &Elem<&S::customColors, 13>),
    Row(kKeyCustomColor0 + 14, "Custom Color 14", kIniOptions, kInt, "0xDEDEDE", kNoStep, &Elem<&S::customColors, 14>),
    Row(kKeyCustomColor15, "Custom Color 15", kIniOptions, kInt, "0xE8E8E8", kNoStep, &Elem<&S::customColors, 15>),
    Row(kKeyPopupDelay, "Popup Delay", kIniOptions, kInt, "1000", kNoStep, &Field<&S::popupDelay>),
    Row(kKeyTexGraphFileType, "TeX Graph File Type", kIniOptions, kInt, "6", kAllStep, &Field<&S::texGraphFileType>),
    Row(kKeyTexGraphFilePath, "TeX Graph File Path", kIniOptions, kText, nullptr, kNoStep, &Field<&S::texGraphFilePath>),
    Row(kKeyTexTableFileType, "TeX Table File Type", kIniOptions, kInt, "8", kAllStep, &Field<&S::texTableFileType>),
    Row(kKeyTexTableImagePath, "TeX Table Image Path", kIniOptions, kText, nullptr, kNoStep, &Field<&S::texTableImagePath>),
    Row(kKeyTableCopyShowDlg, "Table Copy Show Dlg", kIniOptions, kFlag, "1", kWindowStep, &Field<&S::tableCopyShowDialog>),
    Row(kKeyTableCopyPrecision, "Table Copy Precision", kIniOptions, kInt, "1", kWindowStep, &Field<&S::tableCopyPrecision>),
    Row(kKeyTableCopyHeader, "Table Copy Header", kIniOptions, kInt, "0", kWindowStep, &Field<&S::tableCopyHeader>),
    Row(kKeyTableCopyFormat, "Table Copy Format", kIniOptions, kInt, "0", kWindowStep, &Field<&S::tableCopyFormat>),
    Row(kKeyLastStorageLocation, "Last Storage Location", kIniOptions, kText, nullptr),
    Row(kKeyShowUpdateDefault, "Show Update Default", kIniOptions, kInt, nullptr),
    Row(kKeyImportFetchLinkByDefault, "Import Fetch Link By Default", kIniOptions, kInt, nullptr),
    Row(kKeyTexClipboard, "TeX Clipboard", kIniOptions, kFlag, "1", kAllStep, &Field<&S::texClipboard>),
    Row(kKeyTexIncludeSpec, "TeX Include Spec", kIniOptions, kFlag, "1", kAllStep, &Field<&S::texIncludeSpec>),
    Row(kKeyCheckForKorvanMsg, "Check for Korvan Msg v11", kIniOptions, kFlag, "1", kWindowStep, &Field<&S::checkForMessages>),
    Row(kKeyLastMsgPubDate, "Last Msg PubDate v11", kIniOptions, kText, nullptr),
    Row(kKeyLastMsgDismissed, "Last Msg Dismissed v11", kIniOptions, kText, nullptr),
    Row(kKeyWarnCmdCaptureOff, "WarnCmdCaptureOff", kIniOptions, kFlag, nullptr),
    Row(kKeyCcX, "CC_X", kIniCommandCapture, kInt, "-1", kCaptureStep, &Field<&S::captureX>),
    Row(kKeyCcY, "CC_Y", kIniCommandCapture, kInt, "-1", kCaptureStep, &Field<&S::captureY>),
    Row(kKeyCcW, "CC_W", kIniCommandCapture, kInt, "-1", kCaptureStep, &Field<&S::captureWidth>),
    Row(kKeyCcH, "CC_H", kIniCommandCapture, kInt, "-1", kCaptureStep, &Field<&S::captureHeight>),
    Row(kKeyCcState, "CC_State", kIniCommandCapture, kInt, "0", kCaptureStep, &Field<&S::captureState>),
    Row(kKeyProxyPac, "Proxy PAC", kIniOptions, kText, nullptr, kNoStep, &Field<&S::proxyPac>),
    Row(kKeyShowCommandCapture, "ShowCommandCapture", kIniOptions, kFlag, "1", kCaptureStep, &Field<&S::showCommandCapture>),
    Row(kKeyAddCmdCaptureToCmdWnd, "AddCmdCaptureToCmdWnd", kIniOptions, kFlag, "0", kCaptureStep, &Field<&S::addCaptureToCommandWindow>),
    Row(kKeyDockDefaultShown, "DockDefaultShown x64", kIniOptions, kFlag, "0", kCaptureStep, &Field<&S::dockDefaultShown>),
    Row(kKeyRunProgramOnStartup, "RunProgramOnStartup", kIniOptions, kFlag, "1", kStartStep, &Field<&S::runProgramOnStartup>),
    Row(kKeyUseSmartRefresh, "UseSmartRefresh", kIniOptions, kFlag, "1", kAllStep, &Field<&S::useSmartRefresh>),
    Row(kKeyKorvan11Theme, "Korvan 11 Theme", kIniOptions, kInt, nullptr),
    Row(kKeyGraphPadding, "Graph Padding", kIniOptions, kInt, nullptr, kNoStep, &Field<&S::graphPadding>),
    Row(kKeyUseLocalWfSave, "UseLocalWFSave", kIniOptions, kFlag, "0", kAllStep, &Field<&S::useLocalWfSave>),
    Row(kKeyGraphZoom, "Graph Zoom", kIniOptions, kInt, "1", kAllStep, &Field<&S::graphZoom>),
    Row(kKeyRHomePath, "RHomePath x64", kIniOptions, kText, nullptr, kNoStep, &Field<&S::rHome>),
    Row(kKeyRPreferTs, "R Prefer TS", kIniOptions, kFlag, "1", kAllStep, &Field<&S::rPreferTimeSeries>),
    Row(kKeySnapshotAutomatic, "Snapshot Automatic", kIniOptions, kFlag, "1", kNoStep, &Field<&S::snapshotAutomatic>),
    Row(kKeySnapshotClearAutomatic, "Snapshot Clear Automatic", kIniOptions, kFlag, "1", kNoStep, &Field<&S::snapshotClearAutomatic>),
    Row(kKeySnapshotLocation, "Snapshot Location", kIniOptions, kText, nullptr, kNoStep, &Field<&S::snapshotLocation>),
    Row(kKeySnapshotEveryCount, "Snapshot Every Count", kIniOptions, kInt, "5", kNoStep, &Field<&S::snapshotEveryCount>),
    Row(kKeySnapshotEveryType, "Snapshot Every Type", kIniOptions, kText, "Minutes", kNoStep, &Field<&S::snapshotEveryType>),
    Row(kKeySnapshotChangesOnly, "Snapshot Changes Only", kIniOptions, kFlag, "1", kNoStep, &Field<&S::snapshotChangesOnly>),
    Row(kKeySnapshotLimitSnapshots, "Snapshot Limit Snapshots", kIniOptions, kFlag, "1", kNoStep, &Field<&S::snapshotLimitSnapshots>),
    Row(kKeySnapshotLimitCount, "Snapshot Limit Count", kIniOptions, kInt, "20", kNoStep, &Field<&S::snapshotLimitCount>),
    Row(kKeySnapshotLastSave, "Snapshot Last Save", kIniOptions, kFlag, "0", kNoStep, &Field<&S::snapshotLastSave>),
    Row(kKeySnapshotAutoTimeLimit, "Snapshot Auto Time Limit", kIniOptions, kInt, "10", kNoStep, &Field<&S::snapshotAutoTimeLimit>),
    Row(kKeySnapshotAutoTimeLimitPrompt, "Snapshot Auto Time Limit Prompt", kIniOptions, kFlag, "1", kNoStep, &Field<&S::snapshotAutoTimeLimitPrompt>),
    Row(kKeyProgramClearLog, "ProgramClearLog", kIniOptions, kFlag, "1", kAllStep, &Field<&S::programClearLog>),
    Row(kKeySeriesLiveStat0, "Series Live Stat0", kIniOptions, kText, "MEAN", kNoStep, &Elem<&S::seriesLiveStats, 0>),
    Row(kKeySeriesLiveStat0 + 1, "Series Live Stat1", kIniOptions, kText, "STD DEV", kNoStep, &Elem<&S::seriesLiveStats, 1>),
    Row(kKeySeriesLiveStat0 + 2, "Series Live Stat2", kIniOptions, kText, "SUM", kNoStep, &Elem<&S::seriesLiveStats, 2>),
    Row(kKeySeriesLiveStat0 + 3, "Series Live Stat3", kIniOptions, kText, "OBS", kNoStep, &Elem<&S::seriesLiveStats, 3>),
    Row(kKeySeriesLiveStat0 + 4, "Series Live Stat4", kIniOptions, kText, nullptr, kNoStep, &Elem<&S::seriesLiveStats, 4>),
    Row(kKeySeriesLiveStat0 + 5, "Series Live Stat5", kIniOptions, kText, nullptr, kNoStep, &Elem<&S::seriesLiveStats, 5>),
    Row(kKeyGroupLiveStat0, "Group Live Stat0", kIniOptions, kText, "MEAN", kNoStep, &Elem<&S::groupLiveStats, 0>),
    Row(kKeyGroupLiveStat0 + 1, "Group Live Stat1", kIniOptions, kText, "STD DEV", kNoStep, &Elem<&S::groupLiveStats, 1>),
    Row(kKeyGroupLiveStat0 + 2, "Group Live Stat2", kIniOptions, kText, "SUM", kNoStep, &Elem<&S::groupLiveStats, 2>),
    Row(kKeyGroupLiveStat0 + 3, "Group Live Stat3", kIniOptions, kText, "OBS", kNoStep, &Elem<&S::groupLiveStats, 3>),
    Row(kKeyGroupLiveStat0 + 4, "Group Live Stat4", kIniOptions, kText, nullptr, kNoStep, &Elem<&S::groupLiveStats, 4>),
    Row(kKeyGroupLiveStat0 + 5, "Group Live Stat5", kIniOptions, kText, nullptr, kNoStep, &Elem<&S::groupLiveStats, 5>),
    Row(kKeyKorvan11FirstRun, "Korvan 11 First Run", kIniOptions, kFlag, "1", kNoStep, &Field<&S::firstRun>),
    Row(kKeyCommandExplorerLocalHelp, "Command Explorer Local Help", kIniOptions, kFlag, "0", kAllStep, &Field<&S::commandExplorerLocalHelp>),
    Row(kKeyKorvanLegacyMembersView, "Korvan Legacy Members View", kIniOptions, kInt, "0", kAllStep, &Field<&S::legacyMembersView>),
    Row(kKeyPythonHomePath, "PythonHomePath x64", kIniOptions, kText, nullptr, kNoStep, &Field<&S::pythonHome>),
    Row(kKeyPermissiveMathErrors, "Permissive Math Errors", kIniOptions, kFlag, "0", kStartStep, &Field<&S::permissiveMathErrors>),
};

} // namespace

std::span<const IniKeyInfo> IniKeyTable() { return kKeys; }

const IniKeyInfo* FindIniKey(int key)
{
    const auto* row = std::lower_bound(std::begin(kKeys), std::end(kKeys), key,
                                       [](const IniKeyInfo& info, int index) { return info.index < index; });
    return row != std::end(kKeys) && row->index == key ? row : nullptr;
}

const char* IniSectionName(int section)
{
    return section >= 0 && section < static_cast<int>(std::size(kSectionNames)) ? kSectionNames[section] : nullptr;
}

const char* IniKeyName(int key)
{
    const IniKeyInfo* row = FindIniKey(key);
    return row ? row->name : nullptr;
}

int IniKeyDefault(int key)
{
    const IniKeyInfo* row = FindIniKey(key);
    if (!row || !row->fallback || (row->kind != IniKind::Int && row->kind != IniKind::Flag))
        return 0;
    return static_cast<int>(std::strtol(row->fallback, nullptr, 0));
}
