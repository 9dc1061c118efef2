#include "SparseBlas.h"

#include <cmath>

double Ddoti(int n, const double* x, const int* index, const double* y)
{
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += x[k] * y[index[k]];
    return sum;
}

void Dgthr(int n, const double* y, double* x, const int* index)
{
    for (int k = 0; k < n; ++k)
        x[k] = y[index[k]];
}

void Dsctr(int n, const double* x, const int* index, double* y)
{
    for (int k = 0; k < n; ++k)
        y[index[k]] = x[k];
}

void Daxpyi(int n, double alpha, const double* x, const int* index, double* y)
{
    if (alpha == 0.0)
        return;
    for (int k = 0; k < n; ++k)
        y[index[k]] += alpha * x[k];
}

int Idamin(int n, const double* x, int inc)
{
    if (n < 1 || inc < 1)
        return 0;
    int best = 0;
    double least = std::fabs(x[0]);
    for (int k = 1; k < n; ++k) {
        const double magnitude = std::fabs(x[static_cast<long>(k) * inc]);
        if (magnitude < least || (std::isnan(least) && !std::isnan(magnitude))) {
            least = magnitude;
            best = k;
        }
    }
    return best + 1;
}
