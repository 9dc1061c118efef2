#include "WeightColumn.h"

#include <cmath>

#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "krvcommon.h"

namespace {

constexpr int kErrInsufficientObs = 29;
constexpr int kErrNotAllowed = 706;
constexpr int kErrInvalidSpecification = 1912;

bool IsMissing(double x) { return !std::isfinite(x); }

int CountIncluded(const std::vector<char>& included)
{
    int n = 0;
    for (char in : included)
        n += in ? 1 : 0;
    return n;
}

// The weight in inverse-variance form; NA when it has none.
double InverseVariance(int code, double c)
{
    if (IsMissing(c))
        return dNA;
    switch (code) {
    case 1:
        return c * c;
    case 3:
    case 7:
        return c > 0 ? c * c : dNA;
    case 2:
    case 6:
        return c > 0 ? c : dNA;
    case 4:
    case 8:
        return c > 0 ? 1 / c : dNA;
    case 5:
    case 9:
        return c > 0 ? 1 / (c * c) : dNA;
    default:
        return c;
    }
}

bool IsScaledCode(int code) { return code >= 1 && code <= 5; }

} // namespace

bool WeightColumn::Prepare(int code, const double* values, const double* freq, int rows,
                           std::vector<char>& included, const vstring& scaleText, bool checkFrequency)
{
    weights.clear();
    combined.clear();
    scale = dNA;
    m_code = code;
    if (ErrorCode() != 0 || rows < 0 || static_cast<int>(included.size()) != rows)
        return false;
    effectiveObs = CountIncluded(included);
    const bool variance = code != 0 && values;
    if (variance) {
        for (int i = 0; i < rows; ++i)
            if (IsMissing(values[i]) || (code != 1 && !(values[i] > 0)))
                included[i] = 0;
        effectiveObs = CountIncluded(included);
        if (effectiveObs == 0) {
            SetError(kErrInsufficientObs);
            return false;
        }
        weights.assign(values, values + rows);
        scale = 1;
    }
    if (freq) {
        if (checkFrequency) {
            for (int i = 0; i < rows; ++i)
                if (IsMissing(freq[i]) || !(freq[i] > 0))
                    included[i] = 0;
            if (CountIncluded(included) == 0) {
                SetError(kErrInsufficientObs);
                return false;
            }
            for (int i = 0; i < rows; ++i) {
                if (included[i] && freq[i] != std::floor(freq[i])) {
                    SetErrorText(kErrNotAllowed, vstring("Non-integer frequency weight values are"), vstring());
                    return false;
                }
            }
        }
        effectiveObs = 0;
        for (int i = 0; i < rows; ++i)
            if (included[i])
                effectiveObs += freq[i];
    }
    m_values = variance ? weights : std::vector<double>();
    m_included = included;
    if (!variance || code < 1 || code > 9)
        return true;

    double sum = 0;
    for (int i = 0; i < rows; ++i) {
        const double c = weights[i];
        const double w = InverseVariance(code, c);
        if (included[i]) {
            const double f = freq ? freq[i] : 1.0;
            sum += f * (code == 1 ? c : w);
        }
        weights[i] = w;
    }
    if (IsScaledCode(code)) {
        scale = scaleText.trim(0).IsEmpty() ? effectiveObs / sum : EvaluateOptionText(scaleText);
        // A sum of zero (inverse standard deviations of both signs under the
        // default scaling) or an unusable scale text leaves no scale.
        if (!std::isfinite(scale)) {
            SetErrorText(kErrInvalidSpecification, vstring(), vstring("for the variance weighting scale."));
            return false;
        }
        const double factor = code == 1 ? scale * scale : scale;
        if (factor == 0) {
            for (double& w : weights)
                w = 0;
        } else if (factor != 1) {
            for (double& w : weights)
                if (!IsMissing(w))
                    w *= factor;
        }
    }
    if (freq) {
        int first = 0;
        int last = rows - 1;
        while (first < rows && !included[first])
            ++first;
        while (last >= 0 && !included[last])
            --last;
        combined.assign(rows, dNA);
        for (int i = first; i <= last; ++i)
            combined[i] = IsMissing(weights[i]) || IsMissing(freq[i]) ? dNA : weights[i] * freq[i];
    }
    return true;
}

std::vector<double> WeightColumn::Multipliers() const
{
    std::vector<double> result;
    if (weights.empty())
        return result;
    for (size_t i = 0; i < m_included.size(); ++i) {
        if (!m_included[i])
            continue;
        if (m_code == 1)
            result.push_back(scale == 0 ? 0 : scale == 1 ? m_values[i] : m_values[i] * scale);
        else
            result.push_back(IsMissing(weights[i]) ? dNA : std::sqrt(weights[i]));
    }
    return result;
}
