// The series every page owns: the constant series "&&Const" (all 1.0,
// written C in specifications, listed nowhere) and the residual series
// RESID, given to a page when it is made, with its coefficient vector C.
#include "CoefVector.h"
#include "ErrorState.h"
#include "PageSwitch.h"
#include "Series.h"
#include "Workfile.h"

int GiveBuiltInSeries(workfile& page)
{
    if (ErrorCode())
        return 0;
    // The new series are sized by the current page.
    CurrentPageSwitch pageSwitch(&page);

    nobject* coefVector = page.FindObject(kConstSeriesSpecName, kTypeCoef, false);
    if (!coefVector)
        coefVector = MakeDefaultCoefficientVector(&page);
    nobject* resid = page.FindObject(kResidSeriesName, kTypeSeries, false);
    if (!resid && !ErrorCode()) {
        auto* made = new series(true);
        if (!ErrorCode() && made->RenameIn(&page, kResidSeriesName, false, true))
            resid = made;
        else
            delete made;
    }
    if (ErrorCode())
        return 0;

    auto* constant = new series(false);
    constant->SetNameRaw(kConstSeriesName);
    constant->Fill(1.0);
    page.SetBuiltInObjects(coefVector, resid, constant);
    constant->SetOwningPage(&page);
    return ErrorCode() ? 0 : 1;
}
