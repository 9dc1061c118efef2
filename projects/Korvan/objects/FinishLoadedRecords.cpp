#include "FinishLoadedRecords.h"

#include "ErrorState.h"
#include "PageObjectList.h"
#include "Sample.h"
#include "Series.h"
#include "SeriesList.h"
#include "Workfile.h"

namespace {

void Finish(workfile& page, nobject& obj)
{
    if (auto* group = dynamic_cast<series_list*>(&obj)) {
        if (!group->pendingMemberText.IsEmpty()) {
            const vstring text(group->pendingMemberText);
            group->ReplaceMembersFromText(text, true);
            if (!ErrorCode())
                group->ApplyPendingMemberDisplays();
        }
    } else if (auto* s = dynamic_cast<sample*>(&obj)) {
        s->AttachLoadedPage(&page);
    } else if (auto* column = dynamic_cast<series*>(&obj)) {
        if (column->IsFormula())
            column->Recompute(false);
    }
    ClearErrorUnlessBreak();
}

} // namespace

void FinishLoadedRecords(workfile& page)
{
    if (ErrorCode())
        return;
    if (objectList* list = page.Objects()) {
        for (int i = 0; i < list->Count() && !ErrorCode(); ++i)
            if (nobject* obj = list->At(i))
                Finish(page, *obj);
    }
    if (auto* pageSample = dynamic_cast<sample*>(page.SampleObject()); pageSample && !ErrorCode())
        Finish(page, *pageSample);
}
