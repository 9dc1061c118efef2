#include "Series.h"

#include <algorithm>
#include <cstring>

#include "CurrentWorkfile.h"
#include "DeferredUpdates.h"
#include "DependencySpec.h"
#include "ErrorState.h"
#include "FormulaSpec.h"
#include "PageDependencyLists.h"
#include "PageSwitch.h"
#include "Sample.h"
#include "SpecificationNames.h"
#include "ThreadState.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

// Class values of the series icons.
constexpr int kIconSeries = 1112;
constexpr int kIconFormula = 1127;
constexpr int kIconLink = 1130;
// Menus of series, and of series on panel pages.
constexpr int kViewMenu = 1;
constexpr int kProcMenu = 2;
constexpr int kPanelViewMenu = 159;
constexpr int kPanelProcMenu = 160;
// The definition view of a series.
constexpr int kDefinitionView = 58;
// Workfile record types: double precision values.
constexpr int kDoubleRecord = 11;

SeriesSettings& SettingsStore()
{
    static SeriesSettings settings;
    return settings;
}

// The batch refresh of series that deferred their updates while a
// page-wide operation ran: each formula is recomputed (which passes the
// change on), every other series passes its change on; each once.
class SeriesBatchRefresh : public DeferredRefresh {
public:
    void RefreshSeries(const std::vector<nobject*>& list) override
    {
        std::vector<nobject*> done;
        for (nobject* object : list) {
            if (std::find(done.begin(), done.end(), object) != done.end())
                continue;
            done.push_back(object);
            auto* formula = dynamic_cast<RpnDepSpec*>(DependencySpecOf(*object));
            if (formula && formula->CompiledDefinition())
                formula->UpdateNow();
            else
                PropagateChange(*object, true, false);
            ClearErrorUnlessBreak();
            object->RefreshWindow();
        }
    }
};

// The series install their batch refresh when the first one is made.
void InstallBatchRefreshOnce()
{
    static SeriesBatchRefresh refresh;
    static const bool installed = (InstallDeferredRefresh(&refresh), true);
    (void)installed;
}

bool IsNameByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'; }

// The definition with each occurrence of a name it reads (the name and a
// parenthesised integer lag after it) written shifted; quoted text and
// other words are left alone.
vstring ShiftReferences(const vstring& definition, const ReferenceList& references, int shift)
{
    const char* text = definition.optr();
    const int length = definition.len();
    vstring out;
    bool quoted = false;
    for (int i = 0; i < length;) {
        const char c = text[i];
        const bool startsName = !quoted && ((c >= 'A' && c <= 'Z') || c == '_') &&
                                (i == 0 || (!IsNameByte(text[i - 1]) && text[i - 1] != '@' && text[i - 1] != '.'));
        if (!startsName) {
            if (c == '"')
                quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        int end = i;
        while (end < length && IsNameByte(text[end]))
            ++end;
        const vstring name(text + i, end - i);
        // A lag written after the name: "(", an optional sign, digits, ")".
        int lagEnd = end;
        if (lagEnd < length && text[lagEnd] == '(') {
            int k = lagEnd + 1;
            if (k < length && (text[k] == '-' || text[k] == '+'))
                ++k;
            const int digits = k;
            while (k < length && text[k] >= '0' && text[k] <= '9')
                ++k;
            if (k > digits && k < length && text[k] == ')')
                lagEnd = k + 1;
        }
        const bool read = std::any_of(references.begin(), references.end(), [&](const ExpressionReference& r) {
            return std::strcmp(r.name.optr(), name.optr()) == 0;
        });
        const vstring occurrence(text + i, lagEnd - i);
        out += read ? SpecNameWithLag(occurrence, shift, 0, 0) : occurrence;
        i = lagEnd;
    }
    return out;
}

} // namespace

SeriesSettings CurrentSeriesSettings() { return SettingsStore(); }
void SetSeriesSettings(const SeriesSettings& settings) { SettingsStore() = settings; }

// ---- construction ----

int series::PageObservations()
{
    const workfile* page = CurrentActivePage();
    return page ? page->ObsCount() : 0;
}

void series::InitFields()
{
    InstallBatchRefreshOnce();
    importFormat = -1;
    conversionOptions = 0;
    auxNumber = 0;
    pageSized = 1;
    const SeriesSettings settings = CurrentSeriesSettings();
    sortOrder = settings.sortOrder;
    SetHeaderFlag(0, settings.sheetFlags);
}

void series::InitKind(int newKind)
{
    importFormat = -1;
    kind = newKind;
    lastKind = newKind;
    FillNA();
    if (ErrorCode())
        return;
    pageSized = 1;
    SetHeaderFlag(0, CurrentSeriesSettings().sheetFlags);
    auxNumber = 0;
    sortOrder = CurrentSeriesSettings().sortOrder;
}

series::series(bool fillNA) : Vector(PageObservations(), kColumn, false)
{
    InitFields();
    if (fillNA)
        FillNA();
}

series::series(const series& source) : Vector(PageObservations(), kColumn, false), ValueColumn()
{
    InitFields();
    pageSized = source.pageSized;
    DisplayFormat() = source.DisplayFormat();
    if (nobHeader* header = Header(); header && source.Header())
        header->conversion = source.Header()->conversion;
    conversionOptions = source.conversionOptions;
    FillNA();
    workfile* page = CurrentActivePage();
    if (auto* pageSample = page ? dynamic_cast<sample*>(page->SampleObject()) : nullptr)
        AssignOver(source, *pageSample);
}

series::series(const series& source, int shift) : series(source)
{
    FillNA();
    workfile* page = CurrentActivePage();
    const auto* pageSample = page ? dynamic_cast<const sample*>(page->SampleObject()) : nullptr;
    double* out = Data();
    const double* in = source.Data();
    const int n = ObservationCount();
    if (!out || !in)
        return;
    for (int i = 0; i < n; ++i) {
        const int from = i + shift;
        if (from < 0 || from >= n || from >= source.ObservationCount())
            continue;
        if (pageSample && !pageSample->InRange(i, shift))
            continue;
        out[i] = in[from];
    }
    Touch();
}

series::series(const char* name, bool checkName, bool listed, int newKind) : Vector(PageObservations(), kColumn, false)
{
    InitFields();
    InitKind(newKind);
    if (ErrorCode())
        return;
    if (name && std::strcmp(name, kConstSeriesName) == 0)
        Fill(1.0);
    RenameIn(nullptr, name, checkName, listed);
}

series::series(int newKind, const vstring& definition) : Vector(PageObservations(), kColumn, false)
{
    InitFields();
    FillNA();
    Touch();
    if (!ErrorCode())
        SetDependency(definition, newKind, CurrentActivePage(), true);
}

series::~series()
{
    ForgetDeferred(*this);
    if (const dependencySpec* spec = DependencySpecOf(*this)) {
        RemoveUnnamedFormula(spec->Page(), *this);
        DetachDependencies(*this);
    }
}

Matrix* series::NewCopy() { return new series(*this); }

// ---- the value column ----

double series::ValueAt(int obs) const
{
    const double* values = Data();
    return values && obs >= 0 && obs < ObservationCount() ? values[obs] : dNA;
}

// ---- object operations ----

vstring& series::NameString() const
{
    if (nameOverride) {
        vstring& text = NextRingString();
        text = *nameOverride;
        return text;
    }
    if ((Name() && *Name()) || !DependencySpecOf(*this))
        return nobject::NameString();
    vstring& text = NextRingString();
    text = DefinitionTextOf(*this);
    return text;
}

vstring& series::PlainNameString() const { return nobject::NameString(); }

vstring& series::NameFor(int lag) const
{
    vstring& text = NextRingString();
    text = NameFor(lag, 0, false);
    return text;
}

vstring series::NameFor(int shift, int differences, bool definitionFlag) const
{
    if (IsUnnamedDerived() && !definitionFlag) {
        const vstring definition(DefinitionTextOf(*this));
        if (shift == 0 && differences == 0)
            return definition;
        const auto* spec = dynamic_cast<const RpnDepSpec*>(DependencySpecOf(*this));
        const CompiledCondition* compiled = spec ? spec->CompiledDefinition() : nullptr;
        const vstring shifted = compiled ? ShiftReferences(definition, compiled->References(), shift) : definition;
        return differences > 0 ? SpecNameWithLag(shifted, 0, differences, 0) : shifted;
    }
    if (IsConstSeries())
        return vstring(kConstSeriesSpecName);
    return SpecNameWithLag(vstring(Name() ? Name() : ""), shift, differences, 0);
}

bool series::IsOnPanelPage() const
{
    const workfile* page = CurrentActivePage();
    return page && page->IsPanel();
}

int series::ClassInfoValue() const
{
    if (kind == kSeriesFormula)
        return kIconFormula;
    if (kind == kSeriesDatabaseLink || kind == kSeriesImportLink)
        return kIconLink;
    return kIconSeries;
}

int series::ViewMenuNumber() const { return IsOnPanelPage() ? kPanelViewMenu : kViewMenu; }
int series::ProcMenuNumber() const { return IsOnPanelPage() ? kPanelProcMenu : kProcMenu; }

int series::StorageRecordType() const { return kDoubleRecord; }

bool series::IsConstSeries() const { return Name() && std::strcmp(Name(), kConstSeriesName) == 0; }

int series::IsOrdinaryMember()
{
    if (kind == kSeriesFormula || kind == kSeriesLink || kind == kSeriesDatabaseLink || kind == kSeriesImportLink ||
        IsConstSeries())
        return 0;
    return nobject::IsOrdinaryMember();
}

int series::IsUnnamedDerived() const
{
    const bool derived = kind == kSeriesFormula || kind == kSeriesDatabaseLink || kind == kSeriesImportLink;
    return derived && !(Name() && *Name()) ? 1 : 0;
}

int series::IsAutoUpdating() const
{
    if (kind < kSeriesFormula || kind == kSeriesLink)
        return 0;
    const dependencySpec* spec = DependencySpecOf(*this);
    return spec && spec->Kind() == kDefinitionLink ? 1 : 0;
}

int series::DependencyKind() const { return DefinitionTextOf(*this).IsEmpty() ? 0 : kDefinitionView; }

vstring& series::DefinitionCaption() const
{
    vstring& text = NextRingString();
    const dependencySpec* spec = DependencySpecOf(*this);
    text = spec && spec->Kind() == kDefinitionLenient ? "Formula:" : "";
    return text;
}

bool series::IsEditable() const
{
    return !(kind == kSeriesFormula || kind == kSeriesLink || kind == kSeriesDatabaseLink ||
             kind == kSeriesImportLink || IsConstSeries());
}

void series::CopyAttributesFrom(const nobject* source, bool copy)
{
    const auto* from = dynamic_cast<const series*>(source);
    if (!from) {
        nvMatrix::CopyAttributesFrom(source, copy);
        return;
    }
    if (nobHeader* header = Header(); header && from->Header())
        header->conversion = from->Header()->conversion;
    conversionOptions = from->conversionOptions;
    valueMapName = from->valueMapName;
    // The display format (the transform code with it), the graph
    // attributes and, with copy, the labels.
    nvMatrix::CopyAttributesFrom(source, copy);
    SetDefinitionTextOf(*this, DefinitionTextOf(*from));
    for (int i = 0; i < 4; ++i)
        attributeTexts[i] = from->attributeTexts[i];
    importFormat = from->importFormat;
    Touch();
}
