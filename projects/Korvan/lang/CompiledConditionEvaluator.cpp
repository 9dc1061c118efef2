#include "CompiledConditionEvaluator.h"

#include "ErrorState.h"
#include "Opcodes.h"
#include "PageSwitch.h"
#include "RPNequation.h"
#include "Series.h"
#include "Workfile.h"

namespace {

// A formula without a target: its kind follows its value.
constexpr int kConditionFlags = kCompileValueTarget;

class CompiledFormula : public CompiledCondition {
public:
    explicit CompiledFormula(std::unique_ptr<RPNequation> formula) : m_formula(std::move(formula))
    {
        m_text = m_formula->Text();
        m_formula->BindData(true);
        CollectSeries();
        CollectReferences();
    }

    const vstring& Text() const override { return m_text; }
    double Evaluate(int obs) override { return EvalConditionAt(m_formula.get(), obs); }
    int LargestLag() const override { return m_formula->MinimumLag(); }
    int LargestLead() const override { return m_formula->MaximumLead(); }
    const ColumnList& Series() const override { return m_series; }
    const ArmaTerms* Arma() const override { return nullptr; }

    // The data may have moved since the compile (a series resized): the
    // formula is bound again, and every access checks its lag.
    void BeginEvaluation() override
    {
        m_savedMode = m_formula->RangeCheckMode();
        m_formula->BindData(true);
        m_formula->SelectEvaluator(1);
    }
    void EndEvaluation() override { m_formula->SelectEvaluator(m_savedMode); }

    const ReferenceList& References() const override { return m_references; }
    int ResultKind() const override
    {
        return m_formula->TargetKind() == kTargetAlpha ? kColumnAlpha : kColumnNumeric;
    }
    int Size() const override { return m_formula->StreamCost(); }

private:
    void CollectSeries()
    {
        for (const SeriesMember& member : m_formula->SeriesGroup())
            if (const auto* column = dynamic_cast<const ValueColumn*>(member.object))
                m_series.push_back(ColumnAtLag{column, member.lag});
    }

    // Every object the stream reads at its lag, in the order the compiler
    // met them; members read through an observation-specific lag are
    // marked.
    void CollectReferences()
    {
        const std::vector<SeriesMember>& group = m_formula->SeriesGroup();
        std::vector<bool> varying(group.size(), false);
        if (m_formula->PropertyFlags() & kPropObservationLag) {
            const int32_t* w = m_formula->Stream();
            for (int i = 5; i >= 0 && w[i] != RPN_END; i = m_formula->NextOpcodeIndex(i))
                if (w[i] == RPN_SERIESREF && w[i + 1] >= 0 && w[i + 1] < static_cast<int>(group.size()))
                    varying[static_cast<size_t>(w[i + 1])] = true;
        }
        for (size_t k = 0; k < group.size(); ++k)
            Add(group[k].object, group[k].lag, varying[k]);
        for (const FlagMember& member : m_formula->FlagList()) {
            Add(member.object, member.lag, false);
            for (size_t j = 0; j < member.groupSeries.size(); ++j)
                Add(member.groupSeries[j], j < member.groupLags.size() ? member.groupLags[j] : 0, false);
        }
        if (nobject* coefficients = m_formula->CoefficientVector())
            Add(coefficients, 0, false);
        // A whole-series function reads every observation of what it
        // depends on: a change anywhere changes every value.
        std::vector<nobject*> special;
        m_formula->AddSpecialFunctionDependencies(special);
        for (nobject* object : special)
            Add(object, 0, true);
    }

    void Add(nobject* object, int lag, bool varyingLag)
    {
        if (!object || !object->Name())
            return;
        vstring name(object->Name());
        name.upr();
        for (ExpressionReference& known : m_references) {
            if (known.lag == lag && known.name == name) {
                known.varyingLag = known.varyingLag || varyingLag;
                return;
            }
        }
        m_references.push_back(ExpressionReference{name, lag, varyingLag});
    }

    std::unique_ptr<RPNequation> m_formula;
    vstring m_text;
    ColumnList m_series;
    ReferenceList m_references;
    int m_savedMode = 0;
};

} // namespace

std::unique_ptr<CompiledCondition> CompiledConditionEvaluator::Compile(const vstring& text, const vstring&,
                                                                       workfile* page, int mode)
{
    if (ErrorCode() != 0)
        return nullptr;
    CurrentPageSwitch onPage(page);
    auto formula = std::make_unique<RPNequation>();
    formula->Compile(text.optr(), kConditionFlags, nullptr, mode == 1 ? 1 : 0, true, true);
    if (ErrorCode() != 0)
        return nullptr;
    // An empty text compiles to nothing: there is no condition to keep.
    const int32_t* w = formula->Stream();
    if (!w || w[0] <= 5)
        return nullptr;
    return std::make_unique<CompiledFormula>(std::move(formula));
}

void InstallCompiledConditionEvaluator()
{
    static CompiledConditionEvaluator evaluator;
    InstallConditionEvaluator(&evaluator);
}
