// series_list: the groups of named output series that procedures fill
// (forecasts, fitted values, residuals by name).
#include "ErrorState.h"
#include "GroupPageSeries.h"
#include "FormulaSpec.h"
#include "ObjectTypes.h"
#include "PageSwitch.h"
#include "SeriesList.h"
#include "Series.h"
#include "Workfile.h"
#include "command.h"

namespace {

// Whether the member reads its data at a lag or lead: an element index, or
// an expression series whose definition reads one.
bool ReadsLagOrLead(const MemberEntry& entry)
{
    if (entry.elementIndex != 0)
        return true;
    if (!entry.member || !entry.member->IsUnnamedDerived())
        return false;
    const auto* spec = dynamic_cast<const RpnDepSpec*>(DependencySpecOf(*entry.member));
    const CompiledCondition* expression = spec ? spec->CompiledDefinition() : nullptr;
    return expression && (expression->LargestLag() != 0 || expression->LargestLead() != 0);
}

} // namespace

int series_list::AddSeriesByName(const vstring& name, bool reportDuplicate)
{
    if (ErrorCode())
        return 0;
    workfile* page = CurrentListPage();
    if (!page)
        return 0;
    vstring word(name);
    word.itrim();
    word.uprnq();
    vstring bare(word);
    bare.strip_options();
    const nobject* existing = page->FindObject(bare.optr(), 0, false);
    if (existing && existing->TypeCode() != kTypeSeries) {
        SetErrorText(kListErrWrongType, bare, "");
        return 0;
    }
    const MemberTextOptions options{
        .create = true, .acceptC = false, .expressionMode = 0, .lagRanges = false, .wildcards = false};
    const int before = m_count;
    const int index = AddMemberExpression(word, options);
    if (reportDuplicate && !ErrorCode() && m_count == before)
        SetErrorText(kListErrSameSeries, word, "");
    return index;
}

void series_list::AddOutputSeries(int n, int mode, bool makeUnique, const vstring& text, bool allowLags, bool keepCase)
{
    if (ErrorCode())
        return;
    workfile* page = CurrentListPage();
    if (!page)
        return;
    command reader(text);
    for (int k = 0; k < n && !ErrorCode(); ++k) {
        vstring word(reader.word(1));
        if (word.IsEmpty() || ErrorCode())
            break;
        if (!keepCase)
            word.uprnq();
        if (mode == 1) {
            CurrentPageSwitch pageSwitch(page);
            auto* made = new series(true);
            InsertMember(made, 0, true, -1, true, &word);
            if (made->RefCount() == 0) {
                ErrorGuard keep;
                delete made;
            }
            continue;
        }
        if (makeUnique)
            word = page->UniqueName(word);
        AddSeriesByName(word, true);
        if (ErrorCode() == kListErrSameSeries)
            SetErrorText(kListErrDuplicateName, word, "in list of series");
    }
    if (ErrorCode())
        return;
    if (!allowLags) {
        for (int i = 0; i < m_count; ++i) {
            if (!ReadsLagOrLead(Entry(i)))
                continue;
            vstring after("in output series ");
            vstring shown(GetMemberText(i));
            shown.upr();
            after += shown;
            SetErrorText(kListErrNotAllowed, "Lags and leads", after);
            return;
        }
    }
    MarkMembersChanged(0);
}

void series_list::AddNewSeries(int n)
{
    workfile* page = CurrentActivePage();
    for (int k = 0; k < n && !ErrorCode(); ++k) {
        CurrentPageSwitch pageSwitch(page);
        auto* made = new series(true);
        InsertMember(made, 0, true, -1, true, nullptr);
        if (made->RefCount() == 0) {
            ErrorGuard keep;
            delete made;
        }
    }
}
