// The IF condition of a sample: compiled by the installed evaluator with
// the sample's date text in force, evaluated at each included observation,
// and, for a live condition, rebuilt from the ranges and the condition.
#include <cstring>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "Sample.h"
#include "UiHost.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

// Math errors that "Permissive Math Errors" turns into NA.
constexpr int kPermissiveCodes[] = {60, 64, 66, 67, 111};

bool IsPermissiveCode(int code)
{
    for (int c : kPermissiveCodes)
        if (c == code)
            return true;
    return false;
}

} // namespace

double EvalConditionAt(CompiledCondition& expression, int obs, const vsample& range)
{
    const int lag = expression.LargestLag();
    const int lead = expression.LargestLead();
    if ((lag != 0 && !range.InRange(obs, lag)) || (lead != 0 && !range.InRange(obs, lead)))
        return dNA;
    const double value = expression.Evaluate(obs);
    if (ErrorCode() != 0 && !ISNA(value))
        ClearError();
    if (!CurrentConditionSettings().permissiveMathErrors)
        return value;
    if (IsPermissiveCode(ErrorCode())) {
        ClearError();
        return dNA;
    }
    return value;
}

std::unique_ptr<CompiledCondition> sample::CompileCondition(const vstring& condition, int mode)
{
    ConditionEvaluator* evaluator = CurrentConditionEvaluator();
    if (!evaluator) {
        vstring suffix("for \"");
        suffix += condition;
        suffix += "\": expressions need the program interpreter";
        SetErrorText(kErrNotAvailable, "", suffix);
        return nullptr;
    }
    vstring datePart, ignored;
    SplitSpecCondition(spec, datePart, ignored);
    std::unique_ptr<CompiledCondition> expression = evaluator->Compile(condition, datePart, LookupPage(), mode);
    if (!expression && ErrorCode() == 0)
        SetErrorText(kErrBadSampleSpec, "", condition);
    return expression;
}

void sample::ApplyCondition(vstring& condition, int recount)
{
    if (ErrorCode() != 0)
        return;
    condition.uprnq();
    std::unique_ptr<CompiledCondition> expression = CompileCondition(condition, 0);
    if (!expression)
        return;
    condition = expression->Text();
    expression->BeginEvaluation();
    unsigned char* mask = Mask();
    const int to = std::min(last, obsCount - 1);
    for (int i = std::max(first, 0); i <= to; ++i) {
        if (!mask[i])
            continue;
        const double value = EvalConditionAt(*expression, i, *this);
        if (ISNA(value) || value == 0)
            mask[i] = 0;
        if (ErrorCode() == kErrUserBreak)
            break;
        ClearError();
    }
    expression->EndEvaluation();
    DropCaches();
    if (ErrorCode() == 0 && recount)
        ResetCache(1, 1);
}

void sample::SetWithLiveCondition(const char* text, int warnMode)
{
    if (ErrorCode() != 0)
        return;
    if (calendar.unit == kUnitNone) {
        workfile* current = CurrentPage();
        if (const auto* pageSample = current ? dynamic_cast<const sample*>(current->SampleObject()) : nullptr)
            static_cast<basedate&>(*this) = *pageSample;
    }
    vstring whole(text ? text : "");
    whole.uprnq();
    whole.itrim();
    vstring datePart, condition;
    SplitSpecCondition(whole, datePart, condition);

    vstring firstMessage;
    if (!condition.IsEmpty()) {
        std::unique_ptr<CompiledCondition> expression = CompileCondition(condition, 0);
        if (!expression) {
            TakeErrorMessage(firstMessage);
            expression = CompileCondition(condition, 1);
        }
        if (!expression) {
            vstring message;
            TakeErrorMessage(message);
            spec = whole;
            SetMaskAll(0);
            ResetCache(1, 1);
            SetErrorText(kErrInSample, "", message);
            return;
        }
    }

    Set(datePart.IsEmpty() ? "@ALL" : datePart.optr(), warnMode, 0);
    if (ErrorCode() != 0) {
        spec = whole;
        return;
    }
    liveCondition = 1;
    if (condition.IsEmpty())
        return;
    SetEmptyAt(0, 0);
    vstring live(datePart.IsEmpty() ? vstring("@ALL") : datePart);
    live += " IF ";
    live += condition;
    spec = live;
    RecomputeLiveCondition();
    if (ErrorCode() != 0 || warnMode == 0 || included != 0)
        return;
    ProgramRunState* run = CurrentProgramRunState();
    if (run && run->IsFromProgram())
        return;
    vstring warning("WARNING: Sample contains no observations.");
    if (!firstMessage.IsEmpty()) {
        warning += "\r\n\r\n";
        warning += firstMessage;
        warning += " in sample IF condition.";
    }
    if (UiHost* host = CurrentUiHost())
        host->ShowMessage(nullptr, "Korvan", warning.optr(), MessageFormFor(warning.len()));
}

void sample::RecomputeLiveCondition()
{
    vstring datePart, condition;
    SplitSpecCondition(spec, datePart, condition);
    bool outside = false;
    vstring normalised;
    ParseRanges(datePart.IsEmpty() ? vstring("@ALL") : datePart, outside, normalised);
    if (ErrorCode() != 0)
        return;
    if (!condition.IsEmpty()) {
        const command saved(spec);
        spec = normalised;
        ApplyCondition(condition, 0);
        spec = saved;
    }
    ResetCache(1, 1);
    Touch();
}
