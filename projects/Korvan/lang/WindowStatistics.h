#pragma once

// Statistics that look at several observations of a series, or at several
// members of a group, and are evaluated at one observation: the moving
// window statistics (@MOVSTDEV ... @MNAS), the moving median, the compound
// growth rate, the moving covariances and the row statistics of a group
// (@COLUMNS ... @RQUANTILE). The interpreter and the runtime helpers of
// generated code both call these routines with the opcode that names the
// statistic; each returns a double and never throws.
//
// Two families of window statistics:
// - strict (MOV forms, codes 25297 to 25309 and 25414 to 25418): the whole
//   window must lie in the page, and any NA in it makes the result NA
//   (except for the counts @MOVOBS and @MOVNAS);
// - skipping (M forms, codes 25310 to 25325 and 25419 to 25423): the window
//   is cut to the part that lies in the page and NA values are left out. An
//   M code is handled as the MOV code 16 below it (5 below it for the
//   covariances); @MAV, @MAVC and @MSUM map in this way onto the average,
//   centred average and sum forms 25294 to 25296.
//
// NA is any NaN or infinity. No routine sets an error of its own: a short,
// empty or out-of-page window, an invalid window length or (strict forms)
// NA data give NA. Values of an unnamed derived series may carry an error
// code from a worker thread in the low word of their NA; such codes become
// the calling thread's error (SetErrorFromNA) when met, and a statistic
// other than a count then answers NA.

#include <cstdint>

class ILagContext;

// The page the observations belong to.
struct WindowPage {
    // Number of observations of the page.
    int observations = 0;
    // Panel and other structured pages: whether obs + lag lies in the same
    // cross-section as obs. Null for a plain page, where every observation
    // inside the page exists.
    const ILagContext* lagContext = nullptr;
    // Periods per seasonal cycle of the page's frequency (4 for quarterly,
    // 12 for monthly data; 1 for undated pages).
    int seasonalPeriods = 1;

    // Whether observation obs + offset exists: it lies in the page and,
    // with a lag context, in the cross-section of obs.
    bool Exists(int obs, int64_t offset) const;
};

// A series operand: the series' own values, one per page observation,
// unshifted (the value at observation t is data[t]).
struct WindowSeries {
    const double* data = nullptr;
    // An unnamed derived series: its NA values may carry an error code.
    bool carriesErrors = false;
};

// A group operand: member j's own values (unshifted, one per page
// observation) and its lag; its value at observation t is
// data[j][t + lags[j]], valid when that observation exists.
struct WindowGroup {
    int count = 0;
    const double* const* data = nullptr;
    const int* lags = nullptr;
};

// The window statistics of codes 25294 to 25325 of the series at
// observation obs with lag `lag` (the newest observation of the window is
// obs + lag) over n observations (n truncated to an integer).
double MovingStatistic(int code, const WindowSeries& series, int lag, int obs, double n, const WindowPage& page);

// @MMEDIAN: the median of the non-NA values of the skipping window.
double MovingMedian(const WindowSeries& series, int lag, int obs, double n, const WindowPage& page);

// @CAGR (25334) and @PCCAGR (25335): (x[t] / x[t - n])^(p / n) - 1 with
// t = obs + lag and p the page's seasonal periods; @PCCAGR in percent.
double CompoundGrowthRate(int code, const WindowSeries& series, int lag, int obs, double n, const WindowPage& page);

// The moving covariances of codes 25414 to 25423 between `first` (the
// first argument of the language form, lag firstLag) and `second` (lag
// secondLag) over n observations.
double MovingCovariance(int code, const WindowSeries& second, int secondLag, const WindowSeries& first, int firstLag,
                        int obs, double n, const WindowPage& page);

// The row statistics of codes 25155 to 25178, 25291 and 25292 across the
// members of the group at observation obs + groupLag. `extra` is the value
// counted by @RVALCOUNT (NA counts the NA members) and the probability of
// @RQUANTILE; 0 otherwise.
double RowStatistic(int code, const WindowGroup& group, int groupLag, int obs, double extra, const WindowPage& page);
