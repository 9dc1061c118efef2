#pragma once

// Descriptive statistics of one column of numbers, NA values left out:
// the numbers the statistics views of matrices and series show.
//
// Moments are central moments with divisor n; the standard deviation uses
// divisor n - 1; skewness is m3 / m2^1.5 and kurtosis m4 / m2^2 (3 for a
// normal sample); Jarque-Bera is n / 6 (S^2 + (K - 3)^2 / 4) with its
// upper-tail probability from the chi-square distribution with 2 degrees
// of freedom. Statistics that need more values than there are are NA.

struct ColumnDescriptives {
    int observations = 0;
    double mean;
    double median;
    double maximum;
    double minimum;
    double stdDev;
    double skewness;
    double kurtosis;
    double jarqueBera;
    double probability;
    double sum;
    double sumSqDev;
};

// The statistics of the n values at values[0], values[stride], ...
ColumnDescriptives ComputeColumnDescriptives(int n, const double* values, int stride);
