// The view and procedure codes of the matrix family: the command path
// (DoCommand) runs procedures and answers the views it finishes itself;
// the window path (DoMenuCommand) builds the views and gives the
// equivalent command text. Views that need graphs, dialogs, files or the
// covariance analysis are not available here and report error 1324.

#include "CoefVector.h"
#include "ErrorState.h"
#include "Matrix.h"
#include "MatrixObject.h"
#include "MatrixProcedures.h"
#include "MatrixViews.h"
#include "ObjectCommands.h"
#include "ObjectKeywordTables.h"
#include "Table.h"

namespace {


ClassInfoRecord ClassRecordWithViews(const ViewKeyword* views)
{
    ClassInfoRecord record = CommonClassInfo();
    record.views = views;
    return record;
}

void NotAvailable() { SetError(kErrNotForThisObject); }

} // namespace

const ClassInfoRecord& BaseMatrix::ClassInfo() const
{
    static const ClassInfoRecord record = ClassRecordWithViews(MatrixViewKeywords);
    return record;
}

const ClassInfoRecord& coefficient::ClassInfo() const
{
    static const ClassInfoRecord record = ClassRecordWithViews(CoefViewKeywords);
    return record;
}

viewObject* BaseMatrix::DoCommand(int& code, const vstring* options, const vstring& text)
{
    if (code < 0)
        code = CurrentView();
    const int asked = code;
    viewObject* view = nullptr;
    switch (code) {
    case kMatViewEigen:
    case kMatViewPcomp:
    case kMatProcMakePcomp:
    case kMatViewCorrelations:
    case kMatViewCovariance:
    case kMatProcRead:
    case kMatProcWrite:
    case kMatProcImport:
        NotAvailable();
        code = 0;
        return nullptr;
    case kMatProcGetGlobalC:
    case kMatProcSetGlobalC:
        GlobalCoefCopy(*this, code == kMatProcSetGlobalC);
        code = 0;
        return nullptr;
    case kMatProcFill:
        if (auto* dense = dynamic_cast<Matrix*>(this))
            dense->FillFromText(text, options, OptionWordCount(options));
        else
            NotAvailable();
        code = 0;
        return nullptr;
    case kMatProcSetJust:
        SetJustProc(*this, options, text);
        code = 0;
        return nullptr;
    case kMatProcSetIndent:
        SetIndentProc(*this, options, text);
        code = 0;
        return nullptr;
    case kMatProcSetFormat:
        SetFormatProc(*this, options, text);
        code = 0;
        return nullptr;
    case kMatProcSetWidth:
        SetWidthProc(*this, options, text);
        code = 0;
        return nullptr;
    case kMatProcSetColLabels:
    case kMatProcSetRowLabels:
        SetLabelsProc(*this, code == kMatProcSetRowLabels, text);
        code = 0;
        return nullptr;
    default:
        break;
    }
    // The graph words: no graphs exist to draw them.
    if ((code >= 70 && code <= 90) || code == 97 || code == 98) {
        NotAvailable();
        return nullptr;
    }
    view = DoCommonCommand(*this, code, options, text);
    if (view)
        view->SetViewId(asked);
    return view;
}

viewObject* BaseMatrix::DoMenuCommand(int viewCode, int mode, vstring* commandText)
{
    const int code = viewCode < 0 ? CurrentView() : viewCode;
    int shownAs = code;
    viewObject* view = nullptr;
    switch (code) {
    case kMatViewGraph:
        if (GraphAttributes()) {
            NotAvailable();
            break;
        }
        shownAs = kMatViewSheet;
        [[fallthrough]];
    case kMatViewSheet:
        view = NewMatrixSheet(*this);
        if (commandText) {
            *commandText = DisplayLabel();
            *commandText += ".sheet";
        }
        break;
    case kMatViewStats:
        view = NewStatsView(*this, nullptr, commandText);
        break;
    case kMatProcGetGlobalC:
    case kMatProcSetGlobalC:
        GlobalCoefCopy(*this, code == kMatProcSetGlobalC);
        if (commandText && !ErrorCode()) {
            *commandText = DisplayLabel();
            *commandText += code == kMatProcSetGlobalC ? ".setglobalc" : ".getglobalc";
        }
        break;
    case kMatViewCovarianceDialog:
    case kMatViewPcomp:
    case kMatProcMakePcomp:
    case kMatViewEigen:
    case kMatMenuImport:
    case kMatMenuWrite:
    case kMatViewGraphDialog:
        NotAvailable();
        break;
    default:
        break;
    }
    viewObject* prepared = PrepareView(shownAs, view, mode, commandText);
    if (prepared)
        prepared->SetViewId(viewCode);
    return prepared;
}
