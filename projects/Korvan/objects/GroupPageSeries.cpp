// The expression series and the stand-in that pages lend to lists, and
// the reading of a specification word's option text as an element index.
#include "GroupPageSeries.h"

#include <climits>
#include <cmath>
#include <map>
#include <memory>

#include "ConditionEvaluator.h"
#include "CurrentWorkfile.h"
#include "DependencySpec.h"
#include "ErrorState.h"
#include "FormulaSpec.h"
#include "PageDependencyLists.h"
#include "PageSwitch.h"
#include "Sample.h"
#include "Series.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

// The all-NA stand-in of one page. The page is remembered so that the
// registry forgets the stand-in when it goes.
class StandInSeries : public series {
public:
    explicit StandInSeries(const workfile* page) : series(true), m_page(page) { MarkTemporary(); }
    ~StandInSeries() override;

    // The registry no longer lists it.
    void Forget() { m_page = nullptr; }

private:
    const workfile* m_page;
};

// One stand-in per page at most. A stand-in lives while lists hold
// it; a page whose length changed gets a new one.
std::map<const workfile*, StandInSeries*>& StandIns()
{
    static std::map<const workfile*, StandInSeries*> all;
    return all;
}

StandInSeries::~StandInSeries()
{
    if (!m_page)
        return;
    auto& all = StandIns();
    const auto it = all.find(m_page);
    if (it != all.end() && it->second == this)
        all.erase(it);
}

// An unnamed formula series of the page with the definition, or null.
series* FindExpressionSeries(const workfile* page, const vstring& definition, const series* exclude)
{
    const PageDependencyLists* lists = FindPageDependencyLists(page);
    if (!lists || definition.IsEmpty())
        return nullptr;
    for (nobject* object : lists->unnamedFormulas) {
        auto* candidate = dynamic_cast<series*>(object);
        if (candidate && candidate != exclude && candidate->IsUnnamedDerived() &&
            DefinitionTextOf(*candidate).caselessEqual(definition))
            return candidate;
    }
    return nullptr;
}

// Deletes a series made here that is not wanted, the pending error kept.
void DiscardSeries(series* unwanted)
{
    ErrorGuard keep;
    delete unwanted;
}

} // namespace

workfile* CurrentListPage()
{
    workfile* page = CurrentActivePage();
    if (!page)
        RequireCurrentPage(false, true);
    return page;
}

series* PageExpressionSeries(workfile* page, const vstring& text, bool keepUndefined)
{
    if (ErrorCode() || !page)
        return nullptr;
    vstring definition(text);
    definition.itrim();
    definition.uprnq();
    if (series* found = FindExpressionSeries(page, definition, nullptr))
        return found;

    CurrentPageSwitch pageSwitch(page);
    auto* made = new series(true);
    made->SetDependency(definition, keepUndefined ? kDefinitionLenient : kDefinitionStrict, page, true);
    if (ErrorCode() || !made->IsUnnamedDerived()) {
        if (!ErrorCode())
            SetErrorText(kErrNameNotDefined, definition, "");
        DiscardSeries(made);
        return nullptr;
    }
    // The compiler may have written the text differently from how an
    // earlier series of the same expression was asked for.
    if (series* found = FindExpressionSeries(page, DefinitionTextOf(*made), made)) {
        DiscardSeries(made);
        return found;
    }
    return made;
}

series* PageStandInSeries(workfile* page)
{
    if (!page)
        return nullptr;
    auto& all = StandIns();
    const auto it = all.find(page);
    if (it != all.end()) {
        if (it->second->ObservationCount() == page->ObsCount())
            return it->second;
        it->second->Forget();
        all.erase(it);
    }
    CurrentPageSwitch pageSwitch(page);
    auto* made = new StandInSeries(page);
    all[page] = made;
    return made;
}

bool IsStandInMember(const nobject* object) { return dynamic_cast<const StandInSeries*>(object) != nullptr; }

LagOption ReadLagOption(const vstring& text, workfile* page)
{
    LagOption out;
    vstring option(text);
    option.itrim();
    if (option.IsEmpty()) {
        out.kind = LagOptionKind::Integer;
        return out;
    }
    if (option.isInteger()) {
        out.kind = LagOptionKind::Integer;
        out.lag = option.ival();
        return out;
    }
    ConditionEvaluator* evaluator = CurrentConditionEvaluator();
    auto* range = page ? dynamic_cast<sample*>(page->SampleObject()) : nullptr;
    if (!evaluator || !page || ErrorCode())
        return out;
    const vstring rangeText(range ? range->SpecText(0) : vstring());
    std::unique_ptr<CompiledCondition> expression = evaluator->Compile(option, rangeText, page, 0);
    if (!expression || ErrorCode()) {
        ClearErrorUnlessBreak();
        return out;
    }
    if (!expression->References().empty() || !expression->Series().empty()) {
        out.kind = LagOptionKind::Expression;
        return out;
    }
    expression->BeginEvaluation();
    const int obs = range ? range->first : 0;
    const double value = range ? EvalConditionAt(*expression, obs, *range) : expression->Evaluate(obs);
    expression->EndEvaluation();
    if (ErrorCode()) {
        ClearErrorUnlessBreak();
        return out;
    }
    if (ISNA(value)) {
        out.kind = LagOptionKind::Integer;
        return out;
    }
    const double floored = std::floor(value);
    if (floored < static_cast<double>(INT_MIN) || floored > static_cast<double>(INT_MAX))
        return out;
    out.kind = LagOptionKind::Integer;
    out.lag = static_cast<int>(floored);
    return out;
}
