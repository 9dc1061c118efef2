#include "WindowStatistics.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "BlockHeap.h"
#include "ErrorState.h"
#include "ILagContext.h"
#include "Opcodes.h"
#include "OrderStatistics.h"
#include "Reductions.h"
#include "krvcommon.h"

namespace {

// The skipping M forms are handled as the MOV code below them.
constexpr int kSkippingShift = RPN_MSTDEV - RPN_MOVSTDEV;
constexpr int kSkippingCovShift = RPN_MCOV - RPN_MOVCOV;

// Window lengths are capped so that positions computed from them stay far
// inside 64-bit range; no page comes near the cap.
constexpr double kMaxWindow = 1073741824.0;

// The window length of a truncated argument: 0 for NA and lengths below 1.
int64_t WindowLength(double n)
{
    if (!(n >= 1.0))
        return 0;
    return static_cast<int64_t>(n < kMaxWindow ? n : kMaxWindow);
}

uint32_t LowWord(double x)
{
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return static_cast<uint32_t>(bits);
}

// Passes on the error code an NA of a derived series may carry.
void RaiseCarried(const WindowSeries& series, double x)
{
    if (series.carriesErrors)
        SetErrorFromNA(LowWord(x));
}

// Raises the codes carried by the NA values of observations first .. last.
void RaiseCarriedIn(const WindowSeries& series, int64_t first, int64_t last)
{
    if (!series.carriesErrors)
        return;
    for (int64_t t = first; t <= last; ++t)
        if (ISNA(series.data[t]))
            RaiseCarried(series, series.data[t]);
}

// The system's NA for every NaN result; infinities pass, so that the
// evaluation reports an overflow.
double Result(double x) { return std::isnan(x) ? dNA : x; }

// A work array of doubles from the block heap, released on leaving scope.
class WorkArray {
public:
    explicit WorkArray(int64_t n)
        : m_data(n > 0 && n <= INT32_MAX / static_cast<int64_t>(sizeof(double))
                     ? static_cast<double*>(BlockHeap::Allocate(static_cast<int>(n * sizeof(double))))
                     : nullptr)
    {
    }
    WorkArray(const WorkArray&) = delete;
    WorkArray& operator=(const WorkArray&) = delete;
    ~WorkArray() { BlockHeap::Free(m_data); }
    double* Data() const { return m_data; }

private:
    double* m_data;
};

// A window of observations oldest .. newest; a centred average of even
// length weighs its end values by one half.
struct Window {
    int64_t oldest = 0;
    int64_t newest = -1;
    bool halfOldest = false;
    bool halfNewest = false;

    int64_t Count() const { return newest - oldest + 1; }
    bool Empty() const { return newest < oldest; }

    // Cut to the part that lies in the page; an end that is cut loses its
    // half weight.
    void CutToPage(int observations)
    {
        if (newest > observations - 1) {
            newest = observations - 1;
            halfNewest = false;
        }
        if (oldest < 0) {
            oldest = 0;
            halfOldest = false;
        }
    }

    // Both ends exist as seen from obs.
    bool EndsExist(int obs, const WindowPage& page) const
    {
        return page.Exists(obs, newest - obs) && page.Exists(obs, oldest - obs);
    }
};

// The window of k observations ending at obs + lag; skipping cuts it to the
// page. Empty when it does not exist.
Window TrailingWindow(int obs, int lag, int64_t k, bool skipping, const WindowPage& page)
{
    Window w;
    w.newest = static_cast<int64_t>(obs) + lag;
    w.oldest = w.newest - k + 1;
    if (skipping)
        w.CutToPage(page.observations);
    if (w.Empty() || !w.EndsExist(obs, page))
        return Window{};
    return w;
}

bool DividesByCountLessOne(int m) { return m == RPN_MOVSTDEV || m == RPN_MOVSTDEVS || m == RPN_MOVVARS; }

// Sum of the n-th powers of the standardised non-NA values.
double StandardisedPowerSum(const double* x, int64_t count, double mean, double scale, int power)
{
    double sum = 0.0;
    for (int64_t i = 0; i < count; ++i) {
        if (ISNA(x[i]))
            continue;
        const double z = (x[i] - mean) / scale;
        sum += power == 3 ? z * z * z : z * z * z * z;
    }
    return sum;
}

double ExtremeOf(const double* x, int64_t count, bool largest)
{
    double best = dNA;
    bool any = false;
    for (int64_t i = 0; i < count; ++i) {
        if (ISNA(x[i]))
            continue;
        if (!any || (largest ? x[i] > best : x[i] < best))
            best = x[i];
        any = true;
    }
    return best;
}

} // namespace

bool WindowPage::Exists(int obs, int64_t offset) const
{
    const int64_t t = static_cast<int64_t>(obs) + offset;
    if (t < 0 || t >= observations)
        return false;
    return !lagContext || lagContext->IsValidLag(obs, static_cast<int>(offset));
}

double MovingStatistic(int code, const WindowSeries& series, int lag, int obs, double n, const WindowPage& page)
{
    const bool skipping = code >= RPN_MAV && code <= RPN_MNAS;
    const int m = skipping ? code - kSkippingShift : code;
    if (m < RPN_MOVAV || m > RPN_MOVNAS || !series.data)
        return dNA;
    const int64_t k = WindowLength(n);
    if (k < 1)
        return dNA;

    // The window, centred for the centred average: k + 1 observations with
    // half-weight ends when k is even (a 2 x k centred average).
    Window w;
    if (m == RPN_MOVAVC) {
        w.newest = static_cast<int64_t>(obs) + lag + k / 2;
        const bool even = k % 2 == 0;
        w.oldest = w.newest - (even ? k : k - 1);
        w.halfOldest = w.halfNewest = even;
    } else {
        w.newest = static_cast<int64_t>(obs) + lag;
        w.oldest = w.newest - k + 1;
    }
    if (skipping)
        w.CutToPage(page.observations);
    if (w.Empty() || !w.EndsExist(obs, page))
        return dNA;

    const double* x = series.data + w.oldest;
    const int64_t count = w.Count();

    if (!skipping) {
        int64_t missing = 0;
        for (int64_t i = 0; i < count; ++i) {
            if (ISNA(x[i])) {
                ++missing;
                RaiseCarried(series, x[i]);
            }
        }
        if (m == RPN_MOVNAS)
            return static_cast<double>(missing);
        if (m == RPN_MOVOBS)
            return static_cast<double>(k - missing);
        if (missing > 0)
            return dNA;
    } else {
        RaiseCarriedIn(series, w.oldest, w.newest);
    }

    if (m == RPN_MOVMAX || m == RPN_MOVMIN)
        return ErrorCode() != 0 ? dNA : ExtremeOf(x, count, m == RPN_MOVMAX);
    if (m == RPN_MOVSUMSQ) {
        const double sumSq = VecSumSqNA(static_cast<int>(count), x, 1, nullptr, 0, true, nullptr);
        return ErrorCode() != 0 ? dNA : Result(sumSq);
    }

    int used = 0;
    double s = VecSumNA(static_cast<int>(count), x, 1, nullptr, 0, true, &used);
    double c = used;
    if (w.halfOldest && !ISNA(x[0])) {
        s -= x[0] / 2;
        c -= 0.5;
    }
    if (w.halfNewest && !ISNA(x[count - 1])) {
        s -= x[count - 1] / 2;
        c -= 0.5;
    }
    if (m == RPN_MOVSUM)
        return Result(s);
    if (m == RPN_MOVOBS)
        return c;
    if (m == RPN_MOVNAS)
        return static_cast<double>(k) - c;

    const double divisor = DividesByCountLessOne(m) ? c - 1 : c;
    if (!(divisor > 0) || ErrorCode() != 0)
        return dNA;
    const double mean = s / c;
    if (m == RPN_MOVAV || m == RPN_MOVAVC)
        return Result(mean);

    double usedCount = 0.0;
    const double q = VecMeanVarNA(static_cast<int>(count), x, 1, nullptr, 0, true, nullptr, &usedCount, nullptr);
    switch (m) {
    case RPN_MOVSTDEV:
    case RPN_MOVSTDEVP:
    case RPN_MOVSTDEVS:
        return Result(std::sqrt(q / divisor));
    case RPN_MOVVAR:
    case RPN_MOVVARP:
    case RPN_MOVVARS:
        return Result(q / divisor);
    default: {
        const double scale = std::sqrt(q / c);
        if (!(scale > 0))
            return dNA;
        return Result(StandardisedPowerSum(x, count, mean, scale, m == RPN_MOVSKEW ? 3 : 4) / c);
    }
    }
}

double MovingMedian(const WindowSeries& series, int lag, int obs, double n, const WindowPage& page)
{
    const int64_t k = WindowLength(n);
    if (k < 1 || !series.data)
        return dNA;
    const Window w = TrailingWindow(obs, lag, k, true, page);
    if (w.Empty())
        return dNA;
    WorkArray work(w.Count());
    if (!work.Data())
        return dNA;
    int count = 0;
    for (int64_t t = w.oldest; t <= w.newest; ++t) {
        const double v = series.data[t];
        if (ISNA(v))
            RaiseCarried(series, v);
        else
            work.Data()[count++] = v;
    }
    return count == 0 ? dNA : Result(Median(count, work.Data(), false));
}

double CompoundGrowthRate(int code, const WindowSeries& series, int lag, int obs, double n, const WindowPage& page)
{
    const int64_t k = WindowLength(n);
    if (k < 1 || !series.data || (code != RPN_CAGR && code != RPN_PCCAGR))
        return dNA;
    // The newer end of the window is obs + lag, or obs itself for a lag
    // (the current value then lies between the base and obs).
    const int64_t baseOffset = static_cast<int64_t>(lag) - k;
    if (!page.Exists(obs, lag > 0 ? lag : 0) || !page.Exists(obs, baseOffset))
        return dNA;
    const double current = series.data[obs + lag];
    const double base = series.data[obs + baseOffset];
    if (ISNA(current)) {
        RaiseCarried(series, current);
        return dNA;
    }
    if (ISNA(base))
        return dNA;
    const double g = std::pow(current / base, page.seasonalPeriods / static_cast<double>(k)) - 1.0;
    return Result(code == RPN_PCCAGR ? 100.0 * g : g);
}

double MovingCovariance(int code, const WindowSeries& second, int secondLag, const WindowSeries& first, int firstLag,
                        int obs, double n, const WindowPage& page)
{
    const bool skipping = code >= RPN_MCOV && code <= RPN_MINNER;
    const int m = skipping ? code - kSkippingCovShift : code;
    if (m < RPN_MOVCOV || m > RPN_MOVINNER || !first.data || !second.data)
        return dNA;
    int64_t k = WindowLength(n);
    int64_t lx = firstLag;
    int64_t ly = secondLag;
    int64_t top = lx > ly ? lx : ly;
    int64_t bottom = lx < ly ? lx : ly;

    if (skipping) {
        // Drop newest positions past the page end (both series together),
        // then oldest positions before its start.
        const int64_t over = obs + top - (page.observations - 1);
        if (over > 0) {
            k -= over;
            lx -= over;
            ly -= over;
            top -= over;
            bottom -= over;
        }
        if (k < 1)
            return dNA;
        const int64_t under = -(obs + bottom - k + 1);
        if (under > 0)
            k -= under;
    }
    if (k < 1 || !page.Exists(obs, bottom - k + 1) || !page.Exists(obs, top))
        return dNA;

    // Position j holds x at obs + lx - j and y at obs + ly - j.
    const double* x = first.data + obs + lx;
    const double* y = second.data + obs + ly;

    if (!skipping) {
        RaiseCarriedIn(first, obs + lx - k + 1, obs + lx);
        RaiseCarriedIn(second, obs + ly - k + 1, obs + ly);
        for (int64_t j = 0; j < k; ++j)
            if (ISNA(x[-j]) || ISNA(y[-j]))
                return dNA;
    }

    // Positions whose y is NA are left out; an NA x at a kept position
    // makes the result NA.
    double c = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    for (int64_t j = 0; j < k; ++j) {
        if (ISNA(y[-j])) {
            RaiseCarried(second, y[-j]);
            continue;
        }
        if (ISNA(x[-j])) {
            RaiseCarried(first, x[-j]);
            return dNA;
        }
        c += 1.0;
        sumX += x[-j];
        sumY += y[-j];
    }
    const double divisor = m == RPN_MOVCOVS ? c - 1 : c;
    if (c < 1 || (m != RPN_MOVINNER && divisor < 1) || ErrorCode() != 0)
        return dNA;
    const double meanX = m == RPN_MOVINNER ? 0.0 : sumX / c;
    const double meanY = m == RPN_MOVINNER ? 0.0 : sumY / c;

    double sxy = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    for (int64_t j = 0; j < k; ++j) {
        if (ISNA(y[-j]))
            continue;
        const double dx = x[-j] - meanX;
        const double dy = y[-j] - meanY;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    switch (m) {
    case RPN_MOVINNER:
        return Result(sxy);
    case RPN_MOVCOR:
        return sxx > 0 && syy > 0 ? Result(sxy / std::sqrt(sxx * syy)) : dNA;
    default:
        return Result(sxy / divisor);
    }
}

double RowStatistic(int code, const WindowGroup& group, int groupLag, int obs, double extra, const WindowPage& page)
{
    const int members = group.count > 0 && group.data && group.lags ? group.count : 0;
    if (code == RPN_COLUMNS)
        return static_cast<double>(members);

    // The medians, quantiles and variances work on a copy of the values.
    const bool keep = code == RPN_RMEDIAN || code == RPN_RQUANTILE || (code >= RPN_RSTDEV && code <= RPN_RVARS);
    WorkArray values(keep ? members : 0);
    if (keep && members > 0 && !values.Data())
        return dNA;
    int k = 0;
    double sum = 0.0;
    double mean = 0.0;
    double sumSq = 0.0;
    double product = 1.0;
    double smallest = DBL_MAX;
    double largest = -DBL_MAX;
    int smallestAt = 0;
    int largestAt = 0;
    double firstValue = dNA;
    double lastValue = dNA;
    int firstAt = 0;
    int lastAt = 0;
    int matches = 0;
    const bool countNA = ISNA(extra) != 0;
    for (int j = 0; j < members; ++j) {
        const int64_t offset = static_cast<int64_t>(groupLag) + group.lags[j];
        const double v = page.Exists(obs, offset) ? group.data[j][obs + offset] : dNA;
        if (keep)
            values.Data()[j] = v;
        if (countNA ? ISNA(v) != 0 : v == extra)
            ++matches;
        if (ISNA(v))
            continue;
        ++k;
        if (k == 1) {
            firstValue = v;
            firstAt = j + 1;
        }
        lastValue = v;
        lastAt = j + 1;
        sum += v;
        mean += (v - mean) / k;
        sumSq += v * v;
        product *= v;
        if (v < smallest) {
            smallest = v;
            smallestAt = j + 1;
        }
        if (v > largest) {
            largest = v;
            largestAt = j + 1;
        }
    }

    switch (code) {
    case RPN_ROBS:
        return k;
    case RPN_RNAS:
        return members - k;
    case RPN_RVALCOUNT:
        return matches;
    default:
        break;
    }
    if (k == 0)
        return dNA;

    switch (code) {
    case RPN_RFIRST:
        return firstValue;
    case RPN_RIFIRST:
        return firstAt;
    case RPN_RLAST:
        return lastValue;
    case RPN_RILAST:
        return lastAt;
    case RPN_RSUM:
        return Result(sum);
    case RPN_RMEAN:
        return Result(mean);
    case RPN_RMIN:
        return smallest;
    case RPN_RMAX:
        return largest;
    case RPN_RMINI:
        return smallestAt;
    case RPN_RMAXI:
        return largestAt;
    case RPN_RSUMSQ:
        return Result(sumSq);
    case RPN_RPROD:
        return Result(product);
    case RPN_RMEDIAN:
        return Result(MedianSkipNA(members, values.Data(), nullptr));
    case RPN_RQUANTILE:
        if (ISNA(extra))
            return dNA;
        return Result(QuantileSkipNA(members, values.Data(), extra, 0, nullptr));
    case RPN_RSTDEV:
    case RPN_RSTDEVP:
    case RPN_RSTDEVS:
    case RPN_RVAR:
    case RPN_RVARP:
    case RPN_RVARS: {
        const bool lessOne = code == RPN_RSTDEV || code == RPN_RSTDEVS || code == RPN_RVARS;
        const int divisor = lessOne ? k - 1 : k;
        if (divisor < 1)
            return dNA;
        double used = 0.0;
        const double q = VecMeanVarNA(members, values.Data(), 1, nullptr, 0, true, nullptr, &used, nullptr);
        const double variance = q / divisor;
        const bool stdev = code == RPN_RSTDEV || code == RPN_RSTDEVP || code == RPN_RSTDEVS;
        return Result(stdev ? std::sqrt(variance) : variance);
    }
    default:
        return dNA;
    }
}
