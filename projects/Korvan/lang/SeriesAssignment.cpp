// The assignment of a formula to a series over a sample ("Y = X * 2"):
// compile, bind, choose the evaluator by how far the formula's lags reach,
// then copy, evaluate serially (forwards or backwards) or in threaded
// parts, and tell the target's dependants.

#include <algorithm>

#include "CurrentWorkfile.h"
#include "DependencySpec.h"
#include "ErrorState.h"
#include "LabelEditing.h"
#include "Opcodes.h"
#include "RPNCompiler.h"
#include "RPNequation.h"
#include "Sample.h"
#include "SampleEvaluation.h"
#include "Series.h"
#include "Workfile.h"

namespace {

// "can not be modified"
constexpr int kErrNotModifiable = 481;
// Compile flags of a series assignment: an equation whose missing
// left-hand series is created and whose left side may be normalised.
constexpr int kAssignmentFlags = kCompileEquation | kCompileNormalise | kCompileCreateTarget;

const vsample* CurrentPageSample()
{
    workfile* page = CurrentPage();
    return page ? dynamic_cast<const sample*>(page->SampleObject()) : nullptr;
}

// The change of one observation of the target, passed on at once.
void PropagateOne(void* target, int obs)
{
    auto* object = static_cast<nobject*>(target);
    object->Touch();
    PropagateObservationChange(*object, obs, false);
}

} // namespace

nobject* RPNequation::EvaluateOverSample(const char* text, const vsample* range, series* output, int flags,
                                         bool reverse)
{
    Compile(text, flags, nullptr, 0, true, true);
    if (ErrorCode() != 0)
        return nullptr;
    if (!range)
        range = CurrentPageSample();
    if (!range)
        return nullptr;
    // Binding computes the whole-series functions: when one fails nothing
    // is evaluated, and the target keeps its values.
    BindData(false);
    if (ErrorCode() != 0)
        return nullptr;

    nobject* target = output;
    if (!target) {
        if ((m_targetKind == kTargetSeries || m_targetKind == kTargetAlpha) && !m_group.empty())
            target = m_group[0].object;
        else if (m_targetKind == kTargetCell && !m_cellSources.empty())
            target = m_cellSources[0].object;
    }
    if (auto* s = dynamic_cast<series*>(target); s && !s->IsEditable()) {
        SetErrorText(kErrNotModifiable, target->NameString(), vstring());
        return nullptr;
    }

    if (m_targetKind == kTargetSeries) {
        const std::vector<SeriesMember>& group = SeriesGroup();
        const int l0 = group.empty() ? 0 : group[0].lag;
        const int n = m_shape.page.observations > 0 ? m_shape.page.observations : range->obsCount;
        int g = 0;
        int h = 0;
        for (const SeriesMember& member : group) {
            g = std::min(g, member.lag);
            h = std::max(h, member.lag);
        }
        for (const FlagMember& member : FlagList()) {
            g = std::min(g, member.lag);
            h = std::max(h, member.lag);
        }
        const int a = range->first;
        int b = range->last;
        const bool check = (m_shape.panel && (g != 0 || h != 0)) || a + g < 0 || b + h >= n;
        SelectEvaluator(check ? 1 : 0);
        if (b + l0 >= n)
            b = n - l0 - 1;
        const int first = a + l0 < 0 ? -l0 : a;

        double* out = output ? output->Data() : m_targetOutput;
        if (!out)
            return nullptr;
        const int32_t* w = Stream();
        if (w && w[5] == RPN_SERIES && w[7] == RPN_END && w[6] >= 0 && w[6] < static_cast<int>(group.size()) &&
            group[static_cast<size_t>(w[6])].lag == 0) {
            // A bare series: its values are copied.
            const double* from = m_seriesData[static_cast<size_t>(w[6])];
            for (int i = first; from && i <= b; ++i)
                if (range->IsIncluded(i))
                    out[i] = from[i];
        } else if (m_propagateEach && target) {
            EvaluateSerially(*this, *range, out, first, b, reverse, &PropagateOne, target);
        } else {
            AssignOverRange(*this, *range, out, first, b, reverse);
        }
    } else if (m_targetKind == kTargetCell && !output) {
        SelectEvaluator(1);
        int smallest = 0;
        for (const SeriesMember& member : SeriesGroup())
            smallest = std::min(smallest, member.lag);
        const int at = std::max(range->first, -smallest);
        if (m_targetOutput)
            *m_targetOutput = EvalConditionAt(this, at);
    } else {
        return nullptr;
    }
    if (target)
        target->Touch();
    return target;
}

nobject* RPNequation::AssignToSeries(const char* text, const vsample* range, bool reverse)
{
    if (ErrorCode() != 0)
        return nullptr;
    if (!range)
        range = CurrentPageSample();
    Touch();
    nobject* target = nullptr;
    {
        SeriesEvaluationScope evaluating;
        target = EvaluateOverSample(text, range, nullptr, kAssignmentFlags, reverse);
    }
    auto* s = dynamic_cast<series*>(target);
    if (!s)
        return target;
    if (AutoLabelSetting()) {
        // The history line is written with any evaluation error set aside.
        ErrorGuard aside;
        vstring line(text ? text : "");
        line.lwrnq();
        vstring sampleText;
        if (const auto* named = dynamic_cast<const sample*>(range))
            sampleText = const_cast<sample*>(named)->SpecText(1);
        s->AddHistoryEntry(line, sampleText);
    }
    if (ErrorCode() != 0)
        AppendErrorContextText("- Missing data generated");
    PropagateChange(*s, false, true);
    return target;
}
