#pragma once

// The weighting choices of estimators that accept observation weights: a
// variance weight series in one of four forms with a scaling rule, an
// optional frequency weight series and an optional user scale factor.
// StatWeightTransfer reads them from a command's option words, checks them,
// writes back the words that differ from the defaults and gives the one
// weight code that the engines receive.
//
// Weight types: 0 none, 1 inverse standard deviation (1/sigma), 2 inverse
// variance (1/sigma^2), 3 standard deviation, 4 variance. Scalings: 0
// average, 1 none, 2 the default of inverse standard deviations (offered
// with types 0 and 1 only).
//
// Weight codes: 1 inverse standard deviation with the default scaling;
// 2 to 5 inverse variance, inverse standard deviation, variance and
// standard deviation with average scaling; 6 to 9 the same four unscaled;
// 0 anything else.

#include "vstring.h"

class StatWeightTransfer {
public:
    static constexpr int kMaxText = 1023;
    // Flags given by the owner.
    static constexpr unsigned kNoVarianceWeights = 1;
    static constexpr unsigned kNoFrequencyWeights = 2;
    static constexpr unsigned kNoScalingChoice = 4;
    static constexpr unsigned kHideControls = 0x2000;

    enum Type { kNone = 0, kInvStdDev = 1, kInvVariance = 2, kStdDev = 3, kVariance = 4 };
    enum Scaling { kAverage = 0, kNoScaling = 1, kDefaultScaling = 2 };

    StatWeightTransfer() { Reset(); }
    virtual ~StatWeightTransfer() = default;

    // Reads the words of a 25-word option list; nothing without a list or
    // while an error is pending. The type "none" with a weight series is
    // error 1401.
    virtual void ReadOptions(const vstring* options);
    // True when valid. A weighted type without a series is reported as
    // error 1912 in command mode and on the status line otherwise; an
    // unusable scale is error 1912 in both modes.
    virtual bool Check(bool commandMode);
    // Appends the words that differ from the defaults (upper-cased when
    // asked, else lower-cased outside quotes); returns the next free place.
    virtual int WriteOptions(vstring* options, int index, bool upper) const;

    // Type 0, scaling 2, the texts emptied; the flags stay.
    void Reset();
    void SetFlags(unsigned flags);

    bool HasVarianceWeights() const;
    bool HasFrequencyWeights() const;
    int WeightCode() const;
    // The scale text evaluated; NA when empty, unusable, or while an error
    // is pending.
    double ScaleValue() const;
    const char* DescribeScaling() const;

    static const char* TypeKeyword(int type);
    static const char* TypeName(int type, bool longName);
    static const char* ScalingKeyword(int scaling);
    static const char* ScalingName(int scaling);

    int weightType = kNone;
    int weightScaling = kDefaultScaling;
    vstring weightSeries;
    vstring freqWeightSeries;
    vstring scaleText;
    unsigned weightFlags = 0;
};

// Removes the options keyed "W=" and "WEIGHT=" from the list.
void RemoveWeightOptions(vstring* options, int count);
