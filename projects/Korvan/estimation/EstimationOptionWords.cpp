#include "EstimationOptionWords.h"

#include <algorithm>
#include <cmath>

#include "CommandOptions.h"
#include "ErrorState.h"
#include "ExpressionEvaluation.h"
#include "KorvanIni.h"
#include "ThreadState.h"
#include "UiHost.h"
#include "krvcommon.h"

EstimationDefaults EstimationDefaults::FromSettings()
{
    EstimationDefaults defaults;
    if (pKorvanIni) {
        defaults.maxIterations = pKorvanIni->maxIterations;
        defaults.convergence = ClampConvergence(pKorvanIni->convergence);
        defaults.optionBits = pKorvanIni->estimationOptions;
    }
    return defaults;
}

double ClampConvergence(double value)
{
    if (!std::isfinite(value) || value < 1e-24)
        return 1e-24;
    return value > 0.2 ? 0.2 : value;
}

vstring& OptionValue(const char* key, const vstring* options)
{
    if (!options) {
        vstring& empty = NextTempString();
        empty.clear();
        return empty;
    }
    return GetOptionValue(key, options, kEstimationOptionWords, true);
}

vstring& FirstOptionValue(const char* const* keys, int count, const vstring* options)
{
    for (int i = 0; i < count; ++i) {
        vstring& value = OptionValue(keys[i], options);
        if (!value.IsEmpty())
            return value;
    }
    vstring& empty = NextTempString();
    empty.clear();
    return empty;
}

bool HasOptionWord(const char* word, const vstring* options)
{
    return options && HasOption(word, options, kEstimationOptionWords);
}

int FindKeyword(const char* const* table, int count, const vstring& value)
{
    for (int i = 0; i < count; ++i)
        if (value.caselessEqual(table[i]))
            return i;
    return -1;
}

double EvaluateOptionText(const vstring& text)
{
    if (ErrorCode() != 0)
        return dNA;
    vstring expression(text.trim(0));
    expression.uprnq();
    if (expression.IsEmpty())
        return dNA;
    if (expression.IsNumberStrict())
        return expression.number();
    const double value = expression.evaluate(nullptr);
    if (ErrorCode() != 0) {
        ClearErrorUnlessBreak();
        return dNA;
    }
    return std::isfinite(value) ? value : dNA;
}

int EvaluateOptionInt(const vstring& text, int failed)
{
    const double value = EvaluateOptionText(text);
    if (!std::isfinite(value))
        return failed;
    const double whole = std::floor(value);
    if (whole > 2147483647.0)
        return 2147483647;
    if (whole < -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(whole);
}

int PositionInList(const std::vector<int>& list, int code)
{
    auto it = std::find(list.begin(), list.end(), code);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

const char* TableEntry(const char* const* table, int count, int code)
{
    return code >= 0 && code < count ? table[code] : "";
}

vstring OptionWord(const char* key, const vstring& value)
{
    vstring word(key);
    word.cat(value);
    return word;
}

int EvaluateCountText(const vstring& text)
{
    const int count = EvaluateOptionInt(text, 1);
    return count < 1 ? 1 : count > 100000 ? 100000 : count;
}

int AppendOptionWord(vstring* options, int index, const vstring& word)
{
    if (!options || index < 0 || index >= kEstimationOptionWords)
        return index;
    options[index] = word;
    return index + 1;
}

void CaseOptionWords(vstring* options, int from, int to, bool upper)
{
    if (!options)
        return;
    for (int i = from < 0 ? 0 : from; i < to && i < kEstimationOptionWords; ++i) {
        if (upper)
            options[i].uprnq();
        else
            options[i].lwrnq();
    }
}

vstring& JoinOptionWords(const vstring* options, int count)
{
    vstring& joined = NextTempString();
    joined.clear();
    for (int i = 0; i < count; ++i)
        if (!options[i].IsEmpty())
            joined.catwithcomma(options[i]);
    return joined;
}

void StoreDialogCase(vstring& target, const vstring& value, int maxLength)
{
    vstring copy(value);
    if (copy.len() > maxLength)
        copy.trunc(maxLength);
    copy.dlgCase();
    target = copy;
}

vstring& TrimmedUpper(const vstring& text)
{
    vstring& result = NextTempString();
    result = text.trim(0);
    result.uprnq();
    return result;
}

void ShowInvalidValueStatus(const vstring& text)
{
    UiHost* host = CurrentUiHost();
    if (!host || !CurrentThreadState().mayShowErrors || !CanUpdateWindows())
        return;
    vstring message("Please enter a valid value ");
    message.cat(text);
    host->SetStatusText(message.optr());
}
