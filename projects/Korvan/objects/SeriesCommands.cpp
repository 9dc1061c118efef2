// The view and procedure codes of a numeric series. Built here: the
// spreadsheet (0), the statistics table (24, window path), the fill
// procedure, the frequency-conversion setting, the spreadsheet format
// procedures and HTML (accepted, does nothing). Every other view or
// procedure word of the series needs graphs, dialogs, tests or filters
// that do not exist in this program and reports error 1324.

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "MatrixProcedures.h"
#include "MatrixViews.h"
#include "ObjectCommands.h"
#include "ObjectKeywordTables.h"
#include "Sample.h"
#include "Series.h"
#include "Table.h"
#include "Workfile.h"

namespace {

enum SeriesCode : int {
    kSeriesSheet = 0,
    kSeriesStatsTable = 24,
    kSeriesUnstack = 90,
    kSeriesFill = 205,
    kSeriesSetConvert = 206,
    kSeriesHtml = 211,
    kSeriesSetJust = 213,
    kSeriesSetIndent = 214,
    kSeriesSetFormat = 215,
    kSeriesSetWidth = 216,
    kSeriesLastProcedure = 233,
};

constexpr int kErrUnstackNeedsPanel = 2050;

// Spreadsheet flags (header flag byte 0).
constexpr int kSheetFlagByte = 0;
constexpr uint8_t kSheetDefault = 0x01;
constexpr uint8_t kSheetNoLabels = 0x04;
constexpr uint8_t kSheetTransposed = 0x08;
constexpr uint8_t kSheetCompare = 0x10;
constexpr uint8_t kSheetUnstacked = 0x20;
constexpr uint8_t kSheetLayoutBits = kSheetNoLabels | kSheetTransposed | kSheetCompare | kSheetUnstacked;

// The page the series lives in, else the current page.
workfile* SeriesPage(series& s)
{
    auto* page = dynamic_cast<workfile*>(s.OwningPage(false));
    return page ? page : CurrentPage();
}

// The sheet flags the option words ask for, from the stored flags with
// the layout bits cleared and the default bit set. Comparison layout is
// not an option of a series.
uint8_t SheetFlagsFromOptions(uint8_t stored, const vstring* options, bool panel)
{
    uint8_t flags = static_cast<uint8_t>((stored & ~kSheetLayoutBits) | kSheetDefault);
    const int n = OptionWordCount(options);
    for (int i = 0; i < n; ++i) {
        vstring word(options[i]);
        const int equal = word.instr('=');
        if (equal > 0)
            word = vstring(word.left(equal - 1));
        if (word == "A")
            flags &= static_cast<uint8_t>(~kSheetDefault);
        else if (word == "NL")
            flags |= kSheetNoLabels;
        else if (word == "W" || word == "WIDE")
            flags |= panel ? kSheetUnstacked : kSheetTransposed;
        else if ((word == "T" || word == "TRANSPOSE") && (flags & (kSheetCompare | kSheetUnstacked)))
            flags |= kSheetTransposed;
    }
    if ((flags & (kSheetDefault | kSheetTransposed | kSheetCompare | kSheetUnstacked)) ==
        (kSheetDefault | kSheetTransposed))
        flags &= static_cast<uint8_t>(~kSheetDefault);
    return flags;
}

bool OnPanelPage(series& s)
{
    workfile* page = SeriesPage(s);
    return page && page->IsPanel();
}

// The spreadsheet by the stored flags; the unstacked and comparison
// layouts are not available.
viewObject* SheetView(series& s, bool commandPath)
{
    const uint8_t flags = s.HeaderFlag(kSheetFlagByte);
    const bool unstacked = (flags & kSheetUnstacked) && (!commandPath || OnPanelPage(s));
    if (unstacked || (!commandPath && (flags & kSheetCompare))) {
        SetError(kErrNotForThisObject);
        return nullptr;
    }
    return NewSeriesSheet(s, (flags & kSheetTransposed) != 0);
}

} // namespace

const ClassInfoRecord& series::ClassInfo() const
{
    static const ClassInfoRecord record = [] {
        ClassInfoRecord r = CommonClassInfo();
        r.views = SeriesViewKeywords;
        return r;
    }();
    return record;
}

viewObject* series::DoCommand(int& code, const vstring* options, const vstring& text)
{
    if (code < 0)
        code = CurrentView();
    const int asked = code;
    viewObject* view = nullptr;
    switch (code) {
    case kSeriesSheet:
        SetHeaderFlag(kSheetFlagByte, SheetFlagsFromOptions(HeaderFlag(kSheetFlagByte), options, OnPanelPage(*this)));
        view = SheetView(*this, true);
        break;
    case kSeriesUnstack:
        SetError(OnPanelPage(*this) ? kErrNotForThisObject : kErrUnstackNeedsPanel);
        return nullptr;
    case kSeriesFill:
        FillFromText(text, options, OptionWordCount(options));
        return nullptr;
    case kSeriesSetConvert:
        SetConversion(text);
        return nullptr;
    case kSeriesHtml:
        return nullptr;
    case kSeriesSetJust:
        SetJustProc(*this, options, text);
        return nullptr;
    case kSeriesSetIndent:
        SetIndentProc(*this, options, text);
        return nullptr;
    case kSeriesSetFormat:
        SetFormatProc(*this, options, text);
        return nullptr;
    case kSeriesSetWidth:
        SetWidthProc(*this, options, text);
        return nullptr;
    case 3:
    case kSeriesStatsTable:
        // Built on the window path when the result is shown.
        return nullptr;
    default:
        if (IsCommonCommand(code) || code == kViewLabel || code > kSeriesLastProcedure) {
            view = DoCommonCommand(*this, code, options, text);
        } else {
            SetError(kErrNotForThisObject);
            code = 0;
            return nullptr;
        }
        break;
    }
    if (view)
        view->SetViewId(asked);
    return view;
}

viewObject* series::DoMenuCommand(int viewCode, int mode, vstring* commandText)
{
    const int code = viewCode < 0 ? CurrentView() : viewCode;
    viewObject* view = nullptr;
    const char* suffix = nullptr;
    if (code == kSeriesSheet) {
        view = SheetView(*this, false);
        suffix = ".sheet";
    } else if (code == kSeriesStatsTable) {
        workfile* page = SeriesPage(*this);
        const sample* over = page ? dynamic_cast<sample*>(page->SampleObject()) : nullptr;
        view = NewStatsView(*this, over, nullptr);
        suffix = ".stats";
    } else if (code != kViewLabel) {
        SetError(kErrNotForThisObject);
    }
    if (commandText && suffix && view) {
        *commandText = DisplayLabel();
        *commandText += suffix;
        if (IsUnnamedDerived()) {
            vstring name(NameString());
            name.lwr();
            *commandText += " ' ";
            *commandText += name;
        }
    }
    viewObject* prepared = PrepareView(code, view, mode, commandText);
    if (prepared)
        prepared->SetViewId(viewCode);
    return prepared;
}
