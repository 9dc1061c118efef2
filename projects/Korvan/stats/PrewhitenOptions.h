#pragma once

// The pre-whitening choices of a long-run (HAC) covariance, read from and
// written to option words under a key prefix ("cov" for coefficient
// covariances: covlag=2, covlag=a with covinfosel=hq and covmaxlag=4):
// the data are replaced by the residuals of a VAR (or of one AR per
// series) before the kernel sum and re-coloured afterwards (Andrews and
// Monahan 1992).
//
// Lag methods: 0 none, 1 a fixed number of lags, 2 AIC, 3 SIC, 4 HQ
// (the lag count chosen up to the maximum lags), 5 invalid.

#include "vstring.h"

class PrewhitenOptions {
public:
    // prewhitenFlags: 1 always on (no "none" method), 2 no centring
    // choice (centring off), 4 no row weights, 8 no diagonal form.
    static constexpr int kAlwaysOn = 1;
    static constexpr int kNoCentring = 2;
    static constexpr int kNoRowWeights = 4;
    static constexpr int kNoDiagonal = 8;

    // Stores the flags and observation count, sets the defaults, then
    // reads the prefixed words of the options (when given).
    void Init(const vstring* options, const char* prefix, int flags, int observations);
    void SetDefaults();
    void ReadOptions(const vstring* options, const char* prefix);
    int WriteOptions(vstring* options, int index, const char* prefix, bool upper) const;
    // True when valid; otherwise error (command mode) or a status line.
    bool Check(bool commandMode) const;

    // 0 for no pre-whitening; the lag text as an integer for fixed lags
    // (-2 when it gives none); -1 for the criteria.
    int FixedLag() const;
    // The maximum-lag text as an integer; -1 for methods 0 and 1, -2 when
    // it gives none.
    int MaxLagValue() const;
    // floor(T^(1/3)) for "*" (-1 for negative T), else MaxLagValue.
    int MaxLags(int t) const;
    // "Prewhitening with lags = 2 from SIC maxlags = 4" and the like.
    vstring& Describe(int lags, int t) const;
    bool IsOn() const { return lagMethod >= 1 && lagMethod <= 4; }
    // Flags of the whitening regression: 1 centring, 4 diagonal.
    int WhiteningFlags() const { return (center ? 1 : 0) | (diagonal ? 4 : 0); }

    static int InfoCriterionCode(const vstring& word);

    int center = 1;
    int diagonal = 0;
    vstring rowWeightName;
    vstring lagsText = "1";
    vstring maxLagsText = "*";
    int lagMethod = 0;
    int prewhitenFlags = 0;
    int obsCount = -1;
    // Values of the last computation.
    int lagsUsed = -1;
    int obsAfterWhitening = -1;
};
