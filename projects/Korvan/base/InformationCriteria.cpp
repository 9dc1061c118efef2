#include "InformationCriteria.h"

#include <cmath>

#include "krvcommon.h"

namespace {

bool Usable(double logL, double k, double n) { return !ISNA(logL) && !ISNA(k) && !ISNA(n) && n > 0; }

} // namespace

double AkaikeCriterion(double logL, double k, double n)
{
    return Usable(logL, k, n) ? (2 * k - 2 * logL) / n : dNA;
}

double SchwarzCriterion(double logL, double k, double n)
{
    return Usable(logL, k, n) ? (k * std::log(n) - 2 * logL) / n : dNA;
}

double HannanQuinnCriterion(double logL, double k, double n)
{
    return Usable(logL, k, n) && n > 1 ? (2 * k * std::log(std::log(n)) - 2 * logL) / n : dNA;
}
