#pragma once

// The kernel and bandwidth choices of a long-run (HAC) covariance, read
// from and written to a command's option words under a key prefix ("cov"
// for coefficient covariances: covkern=parzen, covbw=andrews). The record
// also keeps the values its last computation used, so that output headers
// can describe them.
//
// Kernels (code, keyword): 0 none, 1 bart, 2 bohman, 3 daniell, 4 parzen,
// 5 parzriesz, 6 parzgeo, 7 parzcauchy, 8 quadspec, 9 trunc, 10 thamm,
// 11 thann, 12 tparz, 13 user; 14 marks an unknown word. Bandwidth methods:
// 0 fixednw (Newey-West fixed, the default), 1 andrews, 2 neweywest
// (Newey-West automatic), 3 user (a number or expression); 4 marks an
// unknown word.

#include "krvcommon.h"
#include "vstring.h"

class HacOptions {
public:
    static constexpr int kNone = 0;
    static constexpr int kBartlett = 1;
    static constexpr int kDaniell = 3;
    static constexpr int kQuadraticSpectral = 8;
    static constexpr int kUserKernel = 13;
    static constexpr int kInvalidKernel = 14;
    static constexpr int kFixedNeweyWest = 0;
    static constexpr int kAndrews = 1;
    static constexpr int kNeweyWestAuto = 2;
    static constexpr int kUserBandwidth = 3;
    static constexpr int kInvalidMethod = 4;
    // hacFlags: 1 the dialog offers no None kernel, 2 a user kernel is
    // allowed.
    static constexpr int kNoNoneKernel = 1;
    static constexpr int kUserKernelAllowed = 2;

    // Defaults, then the prefixed words of the options (when given).
    HacOptions(const vstring* options, const char* prefix, int hacFlags);

    // Reads the words present; absent ones leave the fields alone, except
    // bwint, which is set or cleared on every read.
    void ReadOptions(const vstring* options, const char* prefix);
    // Writes the words that differ from the defaults from `index` on and
    // returns the next free index.
    int WriteOptions(vstring* options, int index, const char* prefix, bool upper) const;
    // True when valid; otherwise error (command mode) or a status line.
    bool Check(bool commandMode) const;
    // The user bandwidth text evaluated; NA unless the method is user or
    // when the text gives no number.
    double UserBandwidth() const;

    // "Bartlett kernel, Newey-West fixed bandwidth = 5.0000" and the like,
    // with the record's kernel and method.
    vstring& DescribeBandwidth(double bandwidth, int lag, int integerFlag, double offset) const;
    static vstring& DescribeKernelBandwidth(int method, int kernel, double bandwidth, int lag, int integerFlag,
                                            const vstring& userName, double offset);

    static int KernelCode(const vstring& word);
    static const char* KernelKeyword(int code);
    static const char* KernelDisplayName(int code);
    static int BandwidthMethodCode(const vstring& word);
    static const char* BandwidthMethodKeyword(int code);
    static const char* BandwidthMethodName(int code);

    int kernel = kBartlett;
    vstring kernelWeightName;
    int bandwidthMethod = kFixedNeweyWest;
    vstring bandwidthText;
    vstring nwLagText = "*";
    vstring offsetText = "0";
    int integerBandwidth = 0;
    int hacFlags = 0;
    // Values of the last computation.
    double bandwidthUsed = kNaValue;
    int nwLagUsed = -1;
    double offsetUsed = 0;
};
