#pragma once

// Whole-sample statistics of a series, chosen by selector: the values read
// at the sample's included observations (shifted by an element offset),
// NA values left out.
//
// With n the number of non-NA values x: @MEAN1 is (sum x) / n; @MEAN is
// m0 = (sum x) / n corrected by a second pass, m0 + (sum (x - m0)) / n;
// the divisor-n variance is S / n with S = sum (x - m0)^2 - (sum (x -
// m0))^2 / n (NA when negative); the divisor n - 1 variance n VAR / (n - 1)
// (NA unless n > 1); skewness m3 / s^3 and kurtosis m4 / s^4 with s^2 the
// divisor-n variance (not excess kurtosis), formed on deviations divided by
// max(1, |mean|) so that large values stay in range; the geometric mean is
// NA with a negative value, 0 with a zero one, else exp(mean of ln x); the
// harmonic mean n / (sum 1/x). @NAS counts the sample's observations less
// n. With n = 0 every statistic but the two counts is NA.

#include <vector>

class sample;

enum SeriesStatisticSelector : int {
    kSeriesStatObs = 1,
    kSeriesStatSum = 2,
    kSeriesStatSumSq = 4,
    kSeriesStatNAs = 8,
    kSeriesStatMean1 = 16,
    kSeriesStatMean = 32,
    kSeriesStatVarP = 64,
    kSeriesStatVarS = 128,
    kSeriesStatStdevP = 512,
    kSeriesStatStdevS = 1024,
    kSeriesStatSkew = 4096,
    kSeriesStatKurt = 8192,
    kSeriesStatMin = 0x4000,
    kSeriesStatMax = 0x8000,
    kSeriesStatMedian = 0x10000,
    kSeriesStatProd = 0x100000,
    kSeriesStatGMean = 0x200000,
    kSeriesStatHMean = 0x400000,
};

// The non-NA values at the included observations t of the sample, read at
// values[t + offset] where the sample's lag test allows t + offset; the
// other included observations are counted into *missing.
std::vector<double> SampleValues(const double* values, int offset, const sample& s, int* missing);

// The statistic of the non-NA `numbers` (reordered by the median) with
// `missing` further observations that had none; NA for an unknown selector.
double StatisticOfValues(int selector, std::vector<double>& numbers, int missing);

// The two together.
double SeriesStatistic(const double* values, int offset, const sample& s, int selector);
