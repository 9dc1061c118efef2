#pragma once

// The common estimation settings that the estimation pages share: the
// iteration limit and convergence, derivative choices, starting values,
// coefficient name, weights, the legacy optimisation and robust covariance
// choices and the MA backcast choices. They are read from an equation's 25
// option words and written back as upper-case words that differ from the
// defaults.

#include "vstring.h"

// Base method codes of equations that change how the settings read and
// write.
enum EstimationMethodCode {
    kMethodNone = 0,
    kMethodLs = 1,
    kMethodTsls = 2,
    kMethodArch = 5,
    kMethodGmm = 6,
    kMethodCensored = 12,
    kMethodOrdered = 13,
    kMethodCount = 14,
    kMethodBinary = 15,
    kMethodQreg = 16,
    kMethodStepls = 17,
};

// The iteration limit and convergence tolerance of the estimation about to
// run, as the last reading of the iteration words left them.
struct CurrentIterationLimits {
    int maxIterations = 500;
    double convergence = 1e-4;
};
CurrentIterationLimits& CurrentIterationSettings();

class EstIterOptions {
public:
    // Starting values: 0 the estimator's own, 1 to 3 those times .8, .5 and
    // .3, 4 zero, 5 user-specified.
    static constexpr int kUserStart = 5;
    static constexpr int kMaxSeriesText = 255;
    static constexpr int kMaxCoefficientName = 299;

    EstIterOptions() { SetDefaults(); }

    // The defaults without an equation.
    void SetDefaults();
    // Binds an equation's base method code and reads its option words;
    // nothing while an error is pending.
    void Init(int baseMethod, const vstring* options);
    // The iteration, derivative and display words (and the legacy word B).
    // An expression that fails leaves its error pending and stops reading.
    void ReadIterOptions(const vstring* options);
    // ReadIterOptions, then the starting-value, covariance, legacy
    // optimisation, backcast, weight and coefficient-name words; needs a
    // bound method.
    void Read(const vstring* options);

    int WriteStartCovCoef(vstring* options, int index) const;
    int WriteIterations(vstring* options, int index) const;

    int robustCovariance = 0;
    int weighted = 0;
    vstring weightSeries;
    vstring freqWeightSeries;
    vstring maxIterationsText;
    vstring convergenceText;
    vstring coefficientName;
    int marquardt = 1;
    int bhhh = 0;
    int newtonRaphson = 0;
    int glmCovariance = 0;
    int whiteCovariance = 1;
    int neweyWestCovariance = 0;
    int backcastMa = 1;
    int numericOnly = 0;
    int favourAccuracy = 1;
    int favourSpeed = 0;
    int showSettings = 0;
    int startValues = 0;
    // The presample backcast parameter p held as 10 - 10 p (3 means 0.7).
    int backcastParameter = 3;
    int method = kMethodNone;

private:
    void SelectLegacy(int which);
    void SelectCovariance(int which);
};
