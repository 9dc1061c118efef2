#pragma once

// The option record of ARCH estimation: the optimiser (BFGS by default),
// the covariance choices that ARCH offers for its error distribution, the
// backcast weight of the pre-sample variance and whether the mean
// equation's MA terms are backcast. Its description ends the method text
// of ARCH equations ("ML ARCH - Normal distribution (BFGS / Marquardt
// steps)").

#include "CovarianceOptions.h"
#include "EstimationOptions.h"
#include "OptiTransfer.h"

class Equation;

class ArchEqObjTransfer : public KorvanOptiEstTransfer {
public:
    // Built for the equation's method and version, then its options read.
    explicit ArchEqObjTransfer(const Equation& equation);
    ArchEqObjTransfer(const ArchEqObjTransfer&) = delete;
    ArchEqObjTransfer& operator=(const ArchEqObjTransfer&) = delete;

    // The base options; outside the legacy optimiser the information
    // matrices the covariance choice allows; "BACKCAST" (caseless, a
    // number) and the word "Z".
    void ReadOptions(const vstring* options) override;
    // The base words, "BACKCAST=" the weight when it is not 0.7, "Z" when
    // backcasting is off.
    int WriteOptions(vstring* options, int index, bool upper) override;
    // The optimiser and its steps, " (BFGS / Marquardt steps)" (a ring
    // temporary).
    vstring& Describe();

    // The backcast weight is 1 - backcastTenths / 10.
    double BackcastWeight() const { return 1.0 - backcastTenths / 10.0; }

    int backcastTenths = kDefaultBackcastTenths;
    int backcasting = 1;

    static constexpr int kDefaultBackcastTenths = 3;

private:
    // Offers the information matrices the covariance method allows.
    void OfferInformationMatrices();

    StandardOptiTransfer m_optimizer;
    OptiCovTransfer m_covariance;
};
