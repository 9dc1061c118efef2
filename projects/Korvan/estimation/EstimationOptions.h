#pragma once

// The option record of one estimation: it binds an optimiser record and a
// coefficient covariance record, owned by the derived record, and reads,
// validates and writes them as one. KorvanOptiEstTransfer adds the options
// that the single-equation maximum-likelihood and nonlinear estimators
// share: the starting coefficient values ("s") and the name of the
// coefficient vector ("coef").

#include "CovarianceOptions.h"
#include "OptiTransfer.h"
#include "vstring.h"

class OptiEstTransfer {
public:
    OptiEstTransfer() = default;
    virtual ~OptiEstTransfer() = default;
    OptiEstTransfer(const OptiEstTransfer&) = delete;
    OptiEstTransfer& operator=(const OptiEstTransfer&) = delete;

    // The covariance record reads its legacy words too when the optimiser
    // runs the legacy engine.
    virtual void ReadOptions(const vstring* options);
    // The optimiser record first, then the covariance record (its legacy
    // validation under the legacy engine); 0 at the first failure.
    virtual int Validate(bool raise);
    virtual int WriteOptions(vstring* options, int index, bool upper);
    // The written words joined with ", " (a ring temporary).
    virtual vstring& OptionsText(bool upper);

    OptiTransfer* optimizer = nullptr;
    OptiCovTransfer* covariance = nullptr;
};

class KorvanOptiEstTransfer : public OptiEstTransfer {
public:
    // Starting values: the estimator's own, times 0.8, 0.5 or 0.3, zero, or
    // the coefficient values already stored.
    enum StartValues { kOwnStart = 0, kStart08 = 1, kStart05 = 2, kStart03 = 3, kZeroStart = 4, kUserStart = 5 };
    static constexpr int kMaxCoefficientName = 301;

    KorvanOptiEstTransfer() = default;

    void ReadOptions(const vstring* options) override;
    int WriteOptions(vstring* options, int index, bool upper) override;

    void ReadOwnOptions(const vstring* options);
    int WriteStartValues(vstring* options, int index, bool upper) const;
    int WriteCoefficientName(vstring* options, int index, bool upper) const;

    int startValues = kOwnStart;
    vstring coefficientName = "c";
};
