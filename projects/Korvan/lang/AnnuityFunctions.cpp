#include "AnnuityFunctions.h"

#include <cmath>

#include "krvcommon.h"

namespace {

// 1 for payments at the start of the period (any non-zero type, NA too).
double Timing(double type) { return type != 0 ? 1.0 : 0.0; }

double Finite(double x) { return std::isfinite(x) ? x : dNA; }

// pmt (g - 1) / ((1 + r)^(nper - t) r): the present value of the payments
// grown to the end of the last period and discounted by (1 + r)^(nper - t) r.
double PaymentStream(double rate, double nper, double pmt, double g, double t)
{
    return pmt * (g - 1) / (std::pow(1 + rate, nper - t) * rate);
}

} // namespace

double AnnuityPV(double rate, double nper, double pmt, double fv, double type)
{
    if (!(nper > 0))
        return dNA;
    if (rate == 0)
        return Finite(nper * pmt + fv);
    const double g = std::pow(1 + rate, nper);
    return Finite(PaymentStream(rate, nper, pmt, g, Timing(type)) + fv / g);
}

double AnnuityFV(double rate, double nper, double pmt, double pv, double type)
{
    if (!(nper > 0))
        return dNA;
    if (rate == 0)
        return Finite(pv - nper * pmt);
    const double g = std::pow(1 + rate, nper);
    return Finite((pv - PaymentStream(rate, nper, pmt, g, Timing(type))) * g);
}

double AnnuityPMT(double rate, double nper, double pv, double fv, double type)
{
    if (!(nper > 0))
        return dNA;
    if (rate == 0)
        return Finite((pv - fv) / nper);
    const double g = std::pow(1 + rate, nper);
    return Finite((pv - fv / g) * rate * std::pow(1 + rate, nper - Timing(type)) / (g - 1));
}

double AnnuityNPER(double rate, double pmt, double pv, double fv, double type)
{
    if (pmt == 0 || rate < -1)
        return dNA;
    if (rate == 0)
        return Finite((pv - fv) / pmt);
    const double b = (Timing(type) * rate + 1) * pmt / rate;
    return Finite(std::log((b - fv) / (b - pv)) / std::log(1 + rate));
}

double AnnuityRATE(double nper, double pmt, double pv, double fv, double type)
{
    if (!(nper > 0) || ISNA(pmt) || ISNA(pv) || ISNA(fv) || ISNA(type))
        return dNA;
    const double undiscounted = nper * pmt + fv;
    if (pv == undiscounted)
        return 0.0;
    // A present value above the undiscounted total needs a negative rate.
    const double start = pv > undiscounted ? -0.1 : 0.1;
    annuityFunction function(nper, pmt, pv, fv, type, start > 0);
    ScalarRootSolver solver;
    solver.Init(&function);
    return solver.Solve(start) ? solver.Root() : dNA;
}

annuityFunction::annuityFunction(double nper, double pmt, double pv, double fv, double type, bool positive)
    : m_nper(nper), m_pmt(pmt), m_pv(pv), m_fv(fv), m_type(type), m_positive(positive)
{
}

annuityFunction::~annuityFunction() = default;

bool annuityFunction::Evaluate(double& value, double x)
{
    if (x == 0 || (x < 0 && m_positive) || (x > 0 && !m_positive))
        return true;
    const double d = std::pow(1 + x, m_nper);
    value = m_pv - PaymentStream(x, m_nper, m_pmt, d, Timing(m_type)) - m_fv / d;
    return ISNA(value) != 0;
}
