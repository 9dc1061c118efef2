#pragma once

// The annuity functions of the language: @PV, @FV, @PMT, @NPER and @RATE.
//
// Conventions shared by the five: rate r per period, nper periods, payment
// pmt per period, present value pv, future value fv, and type, whose
// non-zero value (NA included) means payments at the start of each period.
// With g = (1 + r)^nper and t = 1 for such payments (else 0) they satisfy
//     pv = pmt (g - 1) / ((1 + r)^(nper - t) r) + fv / g,
// so present values and payments carry the same sign: a stream of positive
// payments has a positive present value, and in @FV positive payments
// reduce the balance grown from a positive present value.
//
// The three- and four-argument language forms pass 0 for the missing
// arguments. No function sets an error: impossible inputs (no periods, a
// rate below -1 for @NPER, no payment) and NA arguments give NA, and so
// does a result that is not a finite number.

#include "SolveForValue.h"

// pv = pmt (g - 1) / ((1 + r)^(nper - t) r) + fv / g; nper pmt + fv at r = 0.
double AnnuityPV(double rate, double nper, double pmt, double fv, double type);
// (pv - pmt (g - 1) / ((1 + r)^(nper - t) r)) g; pv - nper pmt at r = 0.
double AnnuityFV(double rate, double nper, double pmt, double pv, double type);
// (pv - fv / g) r (1 + r)^(nper - t) / (g - 1); (pv - fv) / nper at r = 0.
double AnnuityPMT(double rate, double nper, double pv, double fv, double type);
// The number of periods: log((b - fv) / (b - pv)) / log(1 + r) with
// b = (t r + 1) pmt / r; (pv - fv) / pmt at r = 0.
double AnnuityNPER(double rate, double pmt, double pv, double fv, double type);
// The rate that makes the identity hold, found by the scalar root finder
// from 0.1 or -0.1 on the side of 0 where the root lies (0 exactly when
// pv = nper pmt + fv); NA when the finder does not converge.
double AnnuityRATE(double nper, double pmt, double pv, double fv, double type);

// The present-value residual of an annuity as a function of its rate,
// solved by @RATE. It is defined on one side of 0 only, chosen by the sign
// flag (true: rates above 0), so that the finder stays on the side of its
// start value.
class annuityFunction : public ScalarFunction {
public:
    annuityFunction(double nper, double pmt, double pv, double fv, double type, bool positive);
    ~annuityFunction() override;

    // value := pv - pmt (d - 1) / ((1 + x)^(nper - t) x) - fv / d with
    // d = (1 + x)^nper. Refuses (true) x = 0 and rates on the other side of
    // 0, and when the value is NA.
    bool Evaluate(double& value, double x) override;

private:
    double m_nper;
    double m_pmt;
    double m_pv;
    double m_fv;
    double m_type;
    bool m_positive;
};
