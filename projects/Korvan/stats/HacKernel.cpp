#include "HacKernel.h"

#include <cmath>
#include <numbers>

#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "LongRunCovariance.h"
#include "PackedSym.h"

namespace {

constexpr int kErrInsufficientObservations = 29;
constexpr double kPi = std::numbers::pi;

// Plug-in constants c_k of kernels 1 to 12.
constexpr double kPlugIn[13] = {0,
                                1.144714242553332,
                                2.420137903856042,
                                0.4461855737994884,
                                2.661354429095762,
                                1.133966577633027,
                                1.0,
                                1.092442189813228,
                                1.322120058385883,
                                0.6610600291929415,
                                1.669419415225431,
                                1.746182566793397,
                                1.857585522797631};

bool FirstOrder(int kernel) { return kernel == 1 || kernel == 6; }

// Exponent of the fixed Newey-West rule and of the automatic lag length.
double RuleExponent(int kernel)
{
    if (FirstOrder(kernel))
        return 2.0 / 9.0;
    return kernel == HacOptions::kQuadraticSpectral ? 0.08 : 0.16;
}

// Kernels whose weight vanishes exactly at x = 1 use ceil(b) weights; the
// others reach lag floor(b).
bool SupportEndsAtOne(int kernel) { return kernel == 1 || kernel == 2 || kernel == 4 || kernel == 5 || kernel == 12; }

int ObservationCount(const GroupMatrix& x, const IntVector* rows, const IntVector* positions)
{
    if (positions)
        return positions->Length();
    return rows ? rows->Length() : x.Rows();
}

// Row r of column a times its row weight.
double ScoreAt(const GroupMatrix& x, const IntVector* rows, const DblVector* w, const IntVector* wRows, int r, int a)
{
    double value = x(rows ? (*rows)[r] : r, a);
    if (w)
        value *= (*w)[wRows ? (*wRows)[r] : r];
    return value;
}

// Andrews (1991) plug-in alpha from AR(1) fits without intercept of each
// column over pairs of adjacent observations.
double AndrewsAlpha(int kernel, const GroupMatrix& x, const IntVector* rows, const DblVector* w,
                    const IntVector* wRows, const IntVector* positions)
{
    const int t = rows ? rows->Length() : x.Rows();
    double numerator = 0;
    double denominator = 0;
    for (int a = 0; a < x.Cols(); ++a) {
        double sxy = 0, sxx = 0, syy = 0;
        int pairs = 0;
        for (int r = 1; r < t; ++r) {
            const int gap = positions ? (*positions)[r] - (*positions)[r - 1] : 1;
            if (gap != 1)
                continue;
            const double previous = ScoreAt(x, rows, w, wRows, r - 1, a);
            const double current = ScoreAt(x, rows, w, wRows, r, a);
            sxy += current * previous;
            sxx += previous * previous;
            syy += current * current;
            ++pairs;
        }
        if (pairs < 2 || sxx == 0)
            return kNaValue;
        const double rho = sxy / sxx;
        const double sigma2 = (syy - rho * sxy) / (pairs - 1);
        const double s4 = sigma2 * sigma2;
        const double oneMinus = 1 - rho;
        if (FirstOrder(kernel))
            numerator += 4 * rho * rho * s4 / (std::pow(oneMinus, 6) * (1 + rho) * (1 + rho));
        else
            numerator += 4 * rho * rho * s4 / std::pow(oneMinus, 8);
        denominator += s4 / std::pow(oneMinus, 4);
    }
    return denominator > 0 ? numerator / denominator : kNaValue;
}

double SumOfElements(const PackedSym& s)
{
    double sum = 0;
    for (int j = 0; j < s.Order(); ++j)
        for (int i = j; i < s.Order(); ++i)
            sum += i == j ? s(i, j) : 2 * s(i, j);
    return sum;
}

} // namespace

HacKernel HacKernel::FromOptions(const HacOptions& options)
{
    HacKernel k;
    k.kernelKind = options.kernel;
    k.bandwidthMethod = options.bandwidthMethod;
    k.integerBandwidth = options.integerBandwidth ? 1 : 0;
    k.bandwidth = options.bandwidthMethod == HacOptions::kUserBandwidth ? options.UserBandwidth() : kNaValue;
    k.nwLagText = options.nwLagText;
    k.offsetText = options.offsetText;
    k.nwLagUsed = -1;
    return k;
}

double HacKernel::Weight(int kernel, double b, double j)
{
    if (j == 0 && kernel >= 0 && kernel < HacOptions::kUserKernel)
        return 1.0;
    const double y = j / b;
    const double x = std::fabs(y);
    if (kernel == HacOptions::kQuadraticSpectral) {
        const double z = 1.2 * kPi * y;
        return 3.0 / (z * z) * (std::sin(z) / z - std::cos(z));
    }
    if (kernel == HacOptions::kNone)
        return 1.0;
    if (!(x <= 1))
        return kernel >= 1 && kernel < HacOptions::kUserKernel ? 0.0 : kNaValue;
    switch (kernel) {
    case 1: return 1 - x;
    case 2: return (1 - x) * std::cos(kPi * x) + std::sin(kPi * x) / kPi;
    case 3: return std::sin(kPi * y) / (kPi * y);
    case 4: return x <= 0.5 ? 1 - 6 * x * x * (1 - x) : 2 * std::pow(1 - x, 3);
    case 5: return 1 - x * x;
    case 6: return 1 / (1 + x);
    case 7: return 1 / (1 + x * x);
    case 9: return 1.0;
    case 10: return 0.54 + 0.46 * std::cos(kPi * x);
    case 11: return 0.5 + 0.5 * std::cos(kPi * x);
    case 12: return 0.436 + 0.564 * std::cos(kPi * x);
    default: return kNaValue;
    }
}

double HacKernel::Offset()
{
    offsetUsed = offsetText.trim(0).IsEmpty() ? 0.0 : EvaluateOptionText(offsetText);
    return offsetUsed;
}

int HacKernel::NeweyWestLag(int t)
{
    const vstring text(nwLagText.trim(0));
    int lag;
    if (text == "*")
        lag = static_cast<int>(std::floor(4 * std::pow(t / 100.0, RuleExponent(kernelKind))));
    else
        lag = EvaluateOptionInt(text, -1);
    if (ErrorCode() != 0 || lag < 0)
        return -1;
    nwLagUsed = lag;
    return lag;
}

void HacKernel::ComputeBandwidth(const GroupMatrix& x, const IntVector* rows, const DblVector* w,
                                 const IntVector* wRows, const IntVector* positions)
{
    if (ErrorCode() != 0)
        return;
    if (kernelKind == HacOptions::kNone) {
        bandwidth = 0;
        return;
    }
    const bool automatic =
        bandwidthMethod == HacOptions::kAndrews || bandwidthMethod == HacOptions::kNeweyWestAuto;
    if (kernelKind == HacOptions::kDaniell && automatic)
        return;
    const int t = ObservationCount(x, rows, positions);
    const double offset = Offset();
    const int q = FirstOrder(kernelKind) ? 1 : 2;
    const double rate = 1.0 / (2 * q + 1);
    const double c = kernelKind >= 1 && kernelKind <= 12 ? kPlugIn[kernelKind] : kNaValue;
    switch (bandwidthMethod) {
    case HacOptions::kFixedNeweyWest:
        bandwidth = std::floor(4 * std::pow(t / 100.0, RuleExponent(kernelKind)));
        break;
    case HacOptions::kAndrews: {
        const double alpha = AndrewsAlpha(kernelKind, x, rows, w, wRows, positions);
        if (!std::isfinite(alpha)) {
            SetError(kErrInsufficientObservations);
            return;
        }
        bandwidth = c * std::pow(t * alpha, rate) + offset;
        break;
    }
    case HacOptions::kNeweyWestAuto: {
        const int lag = NeweyWestLag(rows ? rows->Length() : x.Rows());
        if (lag < 0)
            return;
        DblVector vq(lag + 1);
        DblVector v0(lag + 1);
        for (int j = 0; j <= lag; ++j) {
            vq[j] = std::pow(static_cast<double>(j), q);
            v0[j] = 1.0;
        }
        PackedSym sq(x.Cols());
        PackedSym s0(x.Cols());
        LongRunCovariance(sq, x, rows, vq, nullptr, 0, positions, w, wRows, 1.0, 0.0);
        LongRunCovariance(s0, x, rows, v0, nullptr, 0, positions, w, wRows, 1.0, 0.0);
        if (ErrorCode() != 0)
            return;
        const double ratio = SumOfElements(sq) / SumOfElements(s0);
        bandwidth = c * std::pow(t * ratio * ratio, rate) + offset;
        break;
    }
    default:
        break;
    }
    if ((bandwidthMethod == HacOptions::kFixedNeweyWest || bandwidthMethod == HacOptions::kNeweyWestAuto) &&
        kernelKind != HacOptions::kQuadraticSpectral)
        bandwidth += 1;
    if (integerBandwidth)
        bandwidth = std::floor(bandwidth);
    if (bandwidth == 0)
        bandwidth = 1;
}

DblVector HacKernel::Weights(int span) const
{
    int n;
    if (kernelKind == HacOptions::kQuadraticSpectral || kernelKind == HacOptions::kDaniell)
        n = span;
    else if (kernelKind == HacOptions::kNone)
        n = 1;
    else if (!std::isfinite(bandwidth))
        n = 1;
    else if (SupportEndsAtOne(kernelKind))
        n = static_cast<int>(std::ceil(bandwidth));
    else
        n = static_cast<int>(std::floor(bandwidth)) + 1;
    if (span >= 0 && n > span)
        n = span;
    if (n < 0)
        n = 0;
    DblVector weights(n);
    for (int j = 0; j < n; ++j)
        weights[j] = std::isfinite(bandwidth) || kernelKind == HacOptions::kNone
                         ? Weight(kernelKind, bandwidth, j)
                         : kNaValue;
    return weights;
}
