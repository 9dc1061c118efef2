// The workfile and environment information texts of expression trees.
#include "WorkfileInformation.h"

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "FunctionResults.h"
#include "KorvanIni.h"
#include "PageStructure.h"
#include "Sample.h"
#include "StringObject.h"
#include "Workbook.h"
#include "Workfile.h"
#include "NamedObject.h"

namespace {

enum : int {
    kCodeWfPath = 1332,
    kCodeWfName = 1333,
    kCodePageRange = 1335,
    kCodePageSample = 1336,
    kCodeThisType = 1381,
    kCodeTempPath = 1383,
    kCodeXGetStr = 1430,
    kCodeXGetNum = 1431,
    kCodeXVerStr = 1432,
    kCodeXVerNum = 1433,
};

// The page a workfile shows: a workbook's current page, else the workfile
// itself.
workfile* ActivePageOf(workfile* file)
{
    if (auto* book = dynamic_cast<workbook*>(file))
        return book->CurrentPage() ? book->CurrentPage() : file;
    return file;
}

vstring ThisType()
{
    workfile* file = CurrentWorkfile();
    nobject* target = ThisObject();
    if (!file || !target || !ThisPage())
        return vstring("NONE");
    workfile* holder = ThisPage();
    if (holder != file && holder != ActivePageOf(file))
        return vstring("NONE");
    return vstring(target->TypeName());
}

// The folder of the current workfile's file, up to and including the last
// "/"; empty for a name without a folder.
vstring WorkfileFolder()
{
    vstring folder;
    if (RequireCurrentPage(false, true) != 0)
        return folder;
    const auto* book = dynamic_cast<const workbook*>(CurrentWorkfile());
    const vstring fileName = book ? book->WindowFileName() : vstring();
    // 1-based; 0 when the name holds no "/".
    const int slash = fileName.rinstr('/');
    if (slash > 0)
        folder = vstring(fileName.optr(), slash);
    return folder;
}

vstring PageRange()
{
    if (RequireCurrentPage(false, true) != 0)
        return vstring();
    WFStructure* structure = CurrentPage()->Structure();
    return structure ? vstring(structure->Describe()) : vstring();
}

vstring PageSample()
{
    if (RequireCurrentPage(false, true) != 0)
        return vstring();
    // The specification as given, dates and condition; a sample made with
    // no specification covers the whole page.
    auto* current = dynamic_cast<sample*>(CurrentPage()->SampleObject());
    vstring text(current ? current->SpecText(0) : vstring());
    text.itrim();
    if (text.len() == 0)
        text = "@ALL";
    return text;
}

} // namespace

ObjectRef EvalWorkfileInformationFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kCodeTempPath:
        return TextResult(pKorvanIni ? pKorvanIni->tempFolder : vstring());
    case kCodeThisType:
        return TextResult(ThisType());
    case kCodeWfName: {
        workfile* file = CurrentWorkfile();
        return TextResult(file ? file->WorkfileName() : vstring());
    }
    case kCodeWfPath:
        return TextResult(WorkfileFolder());
    case kCodePageRange:
        return TextResult(PageRange());
    case kCodePageSample:
        return TextResult(PageSample());
    case kCodeXGetStr:
    case kCodeXGetNum:
    case kCodeXVerStr:
    case kCodeXVerNum:
        return ObjectRef{};
    default:
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
}

void InstallWorkfileInformation()
{
    InstallFunctionFamily(FunctionFamily::WorkfileInformation, &EvalWorkfileInformationFamily);
}
