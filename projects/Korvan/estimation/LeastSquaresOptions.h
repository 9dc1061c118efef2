#pragma once

// The estimation options of least-squares equations. What the record
// offers follows the specification: without ARMA or fractional-difference
// terms the least-squares optimisers (Gauss-Newton by default) and the
// robust covariances; with them an ARMA estimation method (maximum
// likelihood, GLS or conditional least squares) that decides the offered
// optimisers and covariances. The record reads the LS option words from an
// equation's 25 option words and writes back those that differ from the
// defaults.
//
// The specification arrives classified (list form or explicit equation,
// linear or not, AR/MA/differencing terms) by the equation compiler.

#include "EstimationOptions.h"
#include "StatisticalWeights.h"
#include "vstring.h"

// What the equation compiler tells about a specification.
struct SpecificationClass {
    static constexpr int kAr = 1;        // AR or SAR terms
    static constexpr int kMa = 2;        // MA or SMA terms
    static constexpr int kFracDiff = 4;  // a fractional difference
    int listForm = 1;
    int linear = 1;
    int terms = 0;
};

// The coefficient covariance record of the least-squares family.
class LsOptCovTransfer : public OptiCovTransfer {
public:
    // d.f. adjustment offered, on by default and read from df and nodf, in
    // both optimiser forms; all HC and CR types offered.
    static constexpr int kFlags = kDfOffered | kDfOnByDefault | kLegacyDfOffered | kTypes01Offered |
                                  kTypes2To6Offered | kUserTypeOffered;

    LsOptCovTransfer() : OptiCovTransfer(nullptr, 0, 0, kFlags) {}
    void CopyLsFrom(const LsOptCovTransfer& other) { CopyAll(other); }
    // Sets whether the d.f. adjustment is on by default; the flag follows.
    void SetDfDefault(bool on);
};

class LsOptEstTransfer : public KorvanOptiEstTransfer {
public:
    enum ArmaMethod { kArmaMl = 0, kArmaGls = 1, kArmaCls = 2, kArmaClsNew = 3 };
    enum ArmaStart { kStartAuto = 0, kStartFixed = 1, kStartRandom = 2, kStartUser = 3 };

    // `version` is that of the program that last estimated the equation
    // (11000 after an estimation by this program).
    LsOptEstTransfer(const SpecificationClass& spec, const vstring* options, int version);

    void ReadOptions(const vstring* options) override;
    int WriteOptions(vstring* options, int index, bool upper) override;

    void ResetArmaState(int version);
    // Takes a new classification; when ARMA or differencing terms came or
    // went, the offers are rebuilt (and the arma= word read again from the
    // options, when given).
    void AnalyseSpecification(const SpecificationClass& spec, const vstring* options);
    void ReadArmaMethod(const vstring* options);
    void SetOptimizerChoices();
    void SetCovarianceChoices();
    // "Least Squares (Gauss-Newton / Marquardt steps)", "ARMA Maximum
    // Likelihood (BFGS)" and the like; without detail the method alone.
    vstring& EstimationMethodText(bool detail) const;

    bool HasArmaTerms() const { return hasArOrMa || hasFracDiff; }
    bool ArmaMethodOffered(int code) const;

    StatWeightTransfer weights;
    OptiTransfer opt;
    LsOptCovTransfer cov;
    int hasMa = 0;
    int hasArOrMa = 0;
    int linear = 1;
    int listForm = 1;
    int hasFracDiff = 0;
    int armaMethod = kArmaMl;
    int defaultArmaMethod = kArmaMl;
    int armaStart = kStartAuto;
    int backcast = 1;
    int covarianceMode = 1;

private:
    bool UsesLeastSquaresNames() const { return !HasArmaTerms() || armaMethod != kArmaMl; }
    const char* OptimizerName(int code) const;
};
