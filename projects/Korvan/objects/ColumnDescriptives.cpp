#include "ColumnDescriptives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "OrderStatistics.h"
#include "TestPValues.h"
#include "krvcommon.h"

ColumnDescriptives ComputeColumnDescriptives(int n, const double* values, int stride)
{
    ColumnDescriptives d;
    d.mean = d.median = d.maximum = d.minimum = d.stdDev = d.skewness = d.kurtosis = dNA;
    d.jarqueBera = d.probability = d.sum = d.sumSqDev = dNA;
    std::vector<double> kept;
    kept.reserve(n > 0 ? static_cast<size_t>(n) : 0);
    for (int i = 0; i < n; ++i) {
        const double x = values[static_cast<size_t>(i) * static_cast<size_t>(stride)];
        if (!ISNA(x))
            kept.push_back(x);
    }
    const int m = static_cast<int>(kept.size());
    d.observations = m;
    d.sum = 0;
    for (double x : kept)
        d.sum += x;
    if (m == 0)
        return d;
    d.mean = d.sum / m;
    double m2 = 0, m3 = 0, m4 = 0;
    for (double x : kept) {
        const double e = x - d.mean;
        m2 += e * e;
        m3 += e * e * e;
        m4 += e * e * e * e;
    }
    d.sumSqDev = m2;
    d.maximum = *std::max_element(kept.begin(), kept.end());
    d.minimum = *std::min_element(kept.begin(), kept.end());
    d.median = Median(m, kept.data(), false);
    if (m > 1)
        d.stdDev = std::sqrt(m2 / (m - 1));
    m2 /= m;
    m3 /= m;
    m4 /= m;
    if (m2 > 0) {
        d.skewness = m3 / std::pow(m2, 1.5);
        d.kurtosis = m4 / (m2 * m2);
        const double excess = d.kurtosis - 3.0;
        d.jarqueBera = m / 6.0 * (d.skewness * d.skewness + excess * excess / 4.0);
        d.probability = ChiSquarePValue(d.jarqueBera, 2.0);
    }
    return d;
}
