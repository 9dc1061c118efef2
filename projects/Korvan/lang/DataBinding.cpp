// Binding a compiled formula to the data of its page: every operand that
// the compiler made from a page object (a series at a lag, a sample, a
// group, a coefficient element, the own coefficient vector) takes its
// object's current value array, so that a series resized or a coefficient
// vector refilled is read where its values now are. Operands made by hand
// (value arrays without an object) are left as they are. The page's shape
// (its observation count, lag test, seasonal periods and panel positions)
// is taken from the page the formula was compiled on.

#include <algorithm>

#include "CoefVector.h"
#include "FrequencyCodes.h"
#include "ILagContext.h"
#include "MatrixObject.h"
#include "PageCalendar.h"
#include "PageStructure.h"
#include "RPNCompiler.h"
#include "RPNequation.h"
#include "Sample.h"
#include "Series.h"
#include "Workfile.h"

// What an expression keeps of the page it was compiled on: the page and
// the lag test and panel positions its structure answers.
struct PageBinding : public ILagContext, public IPanelPositions {
    explicit PageBinding(workfile* p) : page(p), calendar(p) {}

    bool IsValidLag(int obs, int lag) const override
    {
        const WFStructure* s = page->Structure();
        if (s)
            return s->IsValidLag(obs, lag);
        const int64_t at = int64_t{obs} + lag;
        return obs >= 0 && obs < page->ObsCount() && at >= 0 && at < page->ObsCount();
    }
    int PeriodIndex(int obs) const override { return Index() ? Index()->InnerOf(obs) : obs; }
    int CrossSectionOf(int obs) const override { return Index() ? Index()->CrossSectionOf(obs) : 0; }
    int PositionInCrossSection(int obs) const override { return Index() ? Index()->PositionInCrossSection(obs) : obs; }

    const WFIrregular* Index() const
    {
        const WFStructure* s = page->Structure();
        return s && s->HasIndex() ? s->index.get() : nullptr;
    }

    workfile* page;
    PageCalendar calendar;
};

namespace {

const double* ValuesOf(nobject* object)
{
    if (auto* s = dynamic_cast<series*>(object))
        return s->Data();
    return nullptr;
}

} // namespace

std::shared_ptr<PageBinding> BindingForPage(workfile* page, const std::shared_ptr<PageBinding>& current)
{
    if (!page)
        return nullptr;
    if (current && current->page == page)
        return current;
    return std::make_shared<PageBinding>(page);
}

void RPNequation::BindOperandsToPage()
{
    if (m_parent)
        return;
    for (SeriesMember& member : m_group) {
        if (!member.object)
            continue;
        member.values.data = ValuesOf(member.object);
        member.values.carriesErrors = member.object->IsUnnamedDerived() != 0;
    }
    for (FlagMember& member : m_flags) {
        if (auto* s = dynamic_cast<sample*>(member.object)) {
            member.flags = s->Mask();
            continue;
        }
        // A group's pointers are set here also for a group written in the
        // formula: the member records move as the list grows.
        if (member.groupSeries.empty())
            continue;
        member.groupData.resize(member.groupSeries.size());
        for (size_t j = 0; j < member.groupSeries.size(); ++j)
            member.groupData[j] = ValuesOf(member.groupSeries[j]);
        member.group.count = static_cast<int>(member.groupSeries.size());
        member.group.data = member.groupData.data();
        member.group.lags = member.groupLags.data();
    }
    for (size_t i = 0; i < m_cellSources.size() && i < m_cells.size(); ++i) {
        const CellSource& source = m_cellSources[i];
        auto* vector = dynamic_cast<BaseMatrix*>(source.object);
        if (!vector)
            continue;
        m_cells[i] = source.element >= 0 && source.element < vector->GetElementCount()
                         ? vector->Values() + source.element
                         : nullptr;
    }
    if (auto* vector = dynamic_cast<BaseMatrix*>(m_coefVector)) {
        m_coefficients = vector->Values();
        m_coefCount = std::min(m_coefCount, vector->GetElementCount());
    }
    if (m_pageBinding) {
        workfile* page = m_pageBinding->page;
        const WFStructure* structure = page->Structure();
        m_shape.page.observations = page->ObsCount();
        m_shape.page.lagContext = m_pageBinding.get();
        m_shape.page.seasonalPeriods = structure ? SeasonalPeriods(structure->FrequencyCode()) : 1;
        m_shape.panel = structure && structure->IsPanel() ? m_pageBinding.get() : nullptr;
        m_shape.calendar = &m_pageBinding->calendar;
    }
}

// ---- what the compiler records in the expression ----

void RPNequation::SetStreamWord(int index, int32_t word)
{
    if (index >= 0 && index < DataBytes() / 4)
        reinterpret_cast<int32_t*>(Data())[index] = word;
}

void RPNequation::FitDataPartToStream()
{
    if (DataBytes() - 4 * m_writeIndex > 64)
        ResizeDataPart(4 * m_writeIndex);
}

void RPNequation::SetTarget(nobject* object, bool force)
{
    if (force || !m_targetObject)
        m_targetObject = object;
}

void RPNequation::SetCoefficientVector(int count, nobject* vector)
{
    if (vector)
        vector->AddRef();
    if (m_coefVector)
        m_coefVector->Release();
    m_coefVector = vector;
    m_coefCount = vector ? count : 0;
    auto* values = dynamic_cast<BaseMatrix*>(vector);
    m_coefficients = values ? values->Values() : nullptr;
}

int RPNequation::AddCoefficientCell(nobject* vector, int element, const vstring& text)
{
    for (size_t i = 0; i < m_cellTexts.size(); ++i) {
        if (m_cellTexts[i] == text)
            return static_cast<int>(i);
    }
    auto* values = dynamic_cast<BaseMatrix*>(vector);
    double* cell = values && element >= 0 && element < values->GetElementCount() ? values->Values() + element : nullptr;
    m_cells.push_back(cell);
    m_cellSources.push_back(CellSource{vector, element});
    m_cellTexts.push_back(text);
    return static_cast<int>(m_cells.size()) - 1;
}

void RPNequation::AddNameSubstitution(const vstring& oldName, const vstring& newName)
{
    for (const NameSubstitution& pair : m_substitutions) {
        if (pair.first == oldName)
            return;
    }
    m_substitutions.emplace_back(oldName, newName);
}
