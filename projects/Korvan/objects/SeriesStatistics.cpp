#include "SeriesStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "OrderStatistics.h"
#include "Sample.h"
#include "krvcommon.h"

std::vector<double> SampleValues(const double* values, int offset, const sample& s, int* missing)
{
    std::vector<double> numbers;
    int absent = 0;
    if (values && s.included > 0) {
        numbers.reserve(static_cast<size_t>(s.included));
        for (int t = std::max(s.first, 0); t <= s.last && t < s.obsCount; ++t) {
            if (!s.IsIncluded(t))
                continue;
            const double x = s.InRange(t, offset) ? values[t + offset] : kNaValue;
            if (ISNA(x))
                ++absent;
            else
                numbers.push_back(x);
        }
    }
    if (missing)
        *missing = absent;
    return numbers;
}

double StatisticOfValues(int selector, std::vector<double>& numbers, int missing)
{
    const int n = static_cast<int>(numbers.size());
    if (selector == kSeriesStatObs)
        return n;
    if (selector == kSeriesStatNAs)
        return missing;
    if (n == 0)
        return kNaValue;
    double sum = 0;
    for (double x : numbers)
        sum += x;
    const double m0 = sum / n;
    double deviations = 0;
    double squares = 0;
    for (double x : numbers) {
        deviations += x - m0;
        squares += (x - m0) * (x - m0);
    }
    const double mean = m0 + deviations / n;
    const double ss = squares - deviations * deviations / n;
    const double variance = ss / n;
    const bool varianceValid = !ISNA(variance) && variance >= 0;
    switch (selector) {
    case kSeriesStatSum:
        return sum;
    case kSeriesStatSumSq: {
        double total = 0;
        for (double x : numbers)
            total += x * x;
        return total;
    }
    case kSeriesStatMean1:
        return m0;
    case kSeriesStatMean:
        return mean;
    case kSeriesStatVarP:
        return varianceValid ? variance : kNaValue;
    case kSeriesStatStdevP:
        return varianceValid ? std::sqrt(variance) : kNaValue;
    case kSeriesStatVarS:
        return varianceValid && n > 1 ? n * variance / (n - 1) : kNaValue;
    case kSeriesStatStdevS:
        return varianceValid && n > 1 ? std::sqrt(n * variance / (n - 1)) : kNaValue;
    case kSeriesStatSkew:
    case kSeriesStatKurt: {
        if (!(varianceValid && variance > 0))
            return kNaValue;
        const double scale = std::max(1.0, std::fabs(mean));
        double m2 = 0;
        double m3 = 0;
        double m4 = 0;
        for (double x : numbers) {
            const double d = (x - mean) / scale;
            m2 += d * d;
            m3 += d * d * d;
            m4 += d * d * d * d;
        }
        m2 /= n;
        m3 /= n;
        m4 /= n;
        if (!(m2 > 0))
            return kNaValue;
        return selector == kSeriesStatSkew ? m3 / (m2 * std::sqrt(m2)) : m4 / (m2 * m2);
    }
    case kSeriesStatMin:
        return *std::min_element(numbers.begin(), numbers.end());
    case kSeriesStatMax:
        return *std::max_element(numbers.begin(), numbers.end());
    case kSeriesStatMedian:
        return Median(n, numbers.data(), false);
    case kSeriesStatProd: {
        double product = 1;
        for (double x : numbers)
            product *= x;
        return product;
    }
    case kSeriesStatGMean: {
        double logs = 0;
        bool zero = false;
        for (double x : numbers) {
            if (x < 0)
                return kNaValue;
            if (x == 0)
                zero = true;
            else
                logs += std::log(x);
        }
        return zero ? 0.0 : std::exp(logs / n);
    }
    case kSeriesStatHMean: {
        double inverses = 0;
        for (double x : numbers)
            inverses += 1 / x;
        return n / inverses;
    }
    default:
        return kNaValue;
    }
}

double SeriesStatistic(const double* values, int offset, const sample& s, int selector)
{
    int missing = 0;
    std::vector<double> numbers = SampleValues(values, offset, s, &missing);
    return StatisticOfValues(selector, numbers, missing);
}
