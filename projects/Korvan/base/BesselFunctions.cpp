#include "BesselFunctions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ArgumentChecks.h"
#include "DistributionFunctions.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "krvcommon.h"

namespace {

// Cody's machine constants for IEEE double precision.
constexpr int kSignificantDigits = 16;
constexpr double kSignificance = 1e16;      // 10^digits
constexpr double kLargestPower = 1e308;     // largest power of 10 in range
constexpr double kSmallestValue = 8.9e-308; // smaller values are flushed to 0
constexpr double kSmallArgument = 1e-4;     // below: the two-term series
constexpr double kMaxUnscaledI = 709.0;
constexpr double kMaxScaledI = 1e4;
constexpr double kStartConstant = 1.585;

constexpr double kSqrtSmallest = 1.49e-154;
constexpr double kSqrt2OverPi = 0.797884560802865355879892119869;

void FillNA(DblVector& out)
{
    for (int k = 0; k < out.Length(); ++k)
        out[k] = kNaValue;
}

// The count for a run that cannot be filled (no orders, or no storage);
// 0 when it can.
int UnusableRunCount(const DblVector& out)
{
    const int n = out.Length();
    if (n <= 0)
        return n < 0 ? n - 1 : -1;
    return out.HasValues() ? 0 : -1;
}

// The two-term ascending series, for x below 1e-4.
int BesselISmall(double nu, double x, bool scaled, DblVector& out)
{
    const int nb = out.Length();
    int ncalc = nb;
    double empal = 1.0 + nu;
    const double halfx = 0.5 * x;
    double aa = nu != 0.0 ? std::pow(halfx, nu) / GammaFunction(empal) : 1.0;
    if (scaled)
        aa *= std::exp(-x);
    const double bb = halfx * halfx;
    out[0] = aa + aa * bb / empal;
    if (x != 0.0 && out[0] == 0.0)
        ncalc = 0;
    if (nb > 1) {
        if (x == 0.0) {
            for (int n = 1; n < nb; ++n)
                out[n] = 0.0;
        } else {
            double tover = (kSmallestValue + kSmallestValue) / x;
            if (bb != 0.0)
                tover = kSmallestValue / bb;
            for (int n = 2; n <= nb; ++n) {
                aa /= empal;
                empal += 1.0;
                aa *= halfx;
                if (aa <= tover * empal)
                    aa = 0.0;
                out[n - 1] = aa + aa * bb / empal;
                if (out[n - 1] == 0.0 && ncalc > n)
                    ncalc = n - 1;
            }
        }
    }
    return ncalc;
}

} // namespace

int BesselIOrders(double alpha, double x, bool scaled, DblVector& out)
{
    const int nb = out.Length();
    if (const int refused = UnusableRunCount(out))
        return refused;
    if (ISNA(x) || x < 0.0 || ISNA(alpha) || alpha < 0.0 || alpha >= 1.0 ||
        x > (scaled ? kMaxScaledI : kMaxUnscaledI)) {
        FillNA(out);
        return -1;
    }
    if (x < kSmallArgument)
        return BesselISmall(alpha, x, scaled, out);

    // Entry n (1-based, as in the published algorithm) of the result.
    auto bi = [&out](int n) -> double& { return out[n - 1]; };
    const double nu = alpha;
    const double twonu = nu + nu;
    int ncalc = nb;
    const int intx = static_cast<int>(x);

    // Forward sweep of Olver's P-sequence to find the starting order.
    const int nbmx = nb - intx;
    int n = intx + 1;
    double en = static_cast<double>(n + n) + twonu;
    double plast = 1.0;
    double p = en / x;
    double pold;
    double test = kSignificance + kSignificance;
    if (2 * intx > 5 * kSignificantDigits)
        test = std::sqrt(test * p);
    else
        test /= std::pow(kStartConstant, intx);
    bool started = false;
    if (nbmx >= 3) {
        double tover = kLargestPower / kSignificance;
        int nstart = intx + 2;
        int nend = nb - 1;
        for (int k = nstart; k <= nend && !started; ++k) {
            n = k;
            en += 2.0;
            pold = plast;
            plast = p;
            p = en * plast / x + pold;
            if (p > tover) {
                // Rescale to avoid overflow and go on until |p| > 1; then
                // the backward test decides how many orders are accurate.
                tover = kLargestPower;
                p /= tover;
                plast /= tover;
                double psave = p;
                double psavel = plast;
                nstart = n + 1;
                do {
                    ++n;
                    en += 2.0;
                    pold = plast;
                    plast = p;
                    p = en * plast / x + pold;
                } while (p <= 1.0);
                const double bb = en / x;
                test = pold * plast / kSignificance;
                test *= 0.5 - 0.5 / (bb * bb);
                p = plast * tover;
                --n;
                en -= 2.0;
                nend = std::min(nb, n);
                int l = nstart;
                for (; l <= nend; ++l) {
                    pold = psavel;
                    psavel = psave;
                    psave = en * psavel / x + pold;
                    if (psave * psavel > test)
                        break;
                }
                ncalc = l - 1;
                started = true;
            }
        }
        if (!started) {
            n = nend;
            en = static_cast<double>(n + n) + twonu;
            test = std::max(test, std::sqrt(plast * kSignificance) * std::sqrt(p + p));
        }
    }
    if (!started) {
        do {
            ++n;
            en += 2.0;
            pold = plast;
            plast = p;
            p = en * plast / x + pold;
        } while (p < test);
    }

    // Backward recurrence with the normalisation sum.
    ++n;
    en += 2.0;
    double bb = 0.0;
    double aa = 1.0 / p;
    double em = static_cast<double>(n) - 1.0;
    double empal = em + nu;
    double emp2al = em - 1.0 + twonu;
    double sum = aa * empal * emp2al / em;
    int nend = n - nb;
    bool haveFirst = false;
    // Adds stored order n to the normalisation sum.
    auto addToSum = [&](int order) {
        em -= 1.0;
        emp2al = order == 2 ? 1.0 : emp2al - 1.0;
        empal -= 1.0;
        sum = (sum + bi(order) * empal) * emp2al / em;
    };
    if (nend < 0) {
        // Fewer recurrence orders than asked: the higher ones are 0.
        bi(n) = aa;
        for (int l = 1; l <= -nend; ++l)
            bi(n + l) = 0.0;
    } else {
        for (int l = 1; l <= nend; ++l) {
            --n;
            en -= 2.0;
            double cc = bb;
            bb = aa;
            // Far above x the values grow by many orders of magnitude
            // before the stored orders are reached; scaling the three
            // running quantities together keeps the sum finite and leaves
            // the normalised results unchanged.
            if (bb > 1e200) {
                cc = std::ldexp(cc, -900);
                bb = std::ldexp(bb, -900);
                sum = std::ldexp(sum, -900);
            }
            aa = en * bb / x + cc;
            em -= 1.0;
            emp2al -= 1.0;
            if (n == 1)
                break;
            if (n == 2)
                emp2al = 1.0;
            empal -= 1.0;
            sum = (sum + aa * empal) * emp2al / em;
        }
        bi(n) = aa;
        if (nb <= 1) {
            sum = sum + sum + aa;
            haveFirst = true;
        } else {
            --n;
            en -= 2.0;
            bi(n) = en * aa / x + bb;
            if (n == 1) {
                sum = sum + sum + bi(1);
                haveFirst = true;
            } else {
                addToSum(n);
            }
        }
    }
    if (!haveFirst) {
        for (int l = 1, last = n - 2; l <= last; ++l) {
            --n;
            en -= 2.0;
            bi(n) = en * bi(n + 1) / x + bi(n + 2);
            addToSum(n);
        }
        bi(1) = 2.0 * empal * bi(2) / x + bi(3);
        sum = sum + sum + bi(1);
    }

    // Normalise: the sum rule gives e^x (x/2)^-nu Gamma(1 + nu) in these
    // units.
    if (nu != 0.0)
        sum *= GammaFunction(1.0 + nu) * std::pow(x * 0.5, -nu);
    if (!scaled)
        sum *= std::exp(-x);
    double floorValue = kSmallestValue;
    if (sum > 1.0)
        floorValue *= sum;
    for (int k = 1; k <= nb; ++k)
        bi(k) = bi(k) < floorValue ? 0.0 : bi(k) / sum;
    return ncalc;
}

namespace {

// Temme's coefficients as published with RKBESL.
constexpr double kLog2MinusEuler = 0.11593151565841244881;
// log(Gamma(1 + alpha))/alpha + Euler's constant.
constexpr double kP[8] = {0.805629875690432845,  20.4045500205365151, 157.705605106676174, 536.671116469207504,
                          900.382759291288778,   730.923886650660393, 229.299301509425145, 0.822467033424113231};
constexpr double kQ[7] = {29.4601986247850434, 277.577868510221208, 1206.70325591027438, 2762.91444159791519,
                          3443.74050506564618, 2210.63190113378647, 572.267338359892221};
// (1 - alpha pi / sin(alpha pi)) / (2 alpha).
constexpr double kR[5] = {-0.48672575865218401848, 13.079485869097804016, -101.96490580880537526,
                          347.65409106507813131, 3.495898124521934782e-4};
constexpr double kS[4] = {-25.579105509976461286, 212.57260432226544008, -610.69018684944109624,
                          422.69668805777760407};
// sinh(y)/y.
constexpr double kT[6] = {1.6125990452916363814e-10, 2.5051878502858255354e-8, 2.7557319615147964774e-6,
                          1.984126984127994203e-4,   0.0083333333333333198106, 0.16666666666666666667};
// Recurrence lengths and the limits of the forward recurrence.
constexpr double kEstM[6] = {52.0583, 5.7607, 2.7782, 14.4303, 185.3004, 9.3715};
constexpr double kEstF[7] = {41.8341, 7.1075, 6.4306, 42.511, 1.35633, 84.5096, 20.0};

} // namespace

int BesselKOrders(double alpha, double x, bool scaled, DblVector& out)
{
    const int nb = out.Length();
    if (const int refused = UnusableRunCount(out))
        return refused;
    FillNA(out);
    if (CheckPositiveArg(x) || CheckProbabilityArg(alpha))
        return -1;

    const double ex = x;
    if (DBL_EPSILON * ex > 1.0) {
        const double value = scaled ? 1.0 / (kSqrt2OverPi * std::sqrt(ex)) : 0.0;
        for (int i = 0; i < nb; ++i)
            out[i] = value;
        return nb;
    }

    int ncalc = std::min(nb, 0) - 2;
    double nu = alpha;
    int k = 0;
    if (nu < kSqrtSmallest) {
        nu = 0.0;
    } else if (nu > 0.5) {
        k = 1;
        nu -= 1.0;
    }
    double twonu = nu + nu;
    const int iend = nb + k - 1;
    double c = nu * nu;
    double d3 = -c;
    double bk1, bk2, wminf, ratio;
    double d1, d2, t1, t2, f0, f1, f2, p0, q0;

    if (ex <= 1.0) {
        // P0 = Gamma(1 + alpha) (2/x)^alpha, Q0 = Gamma(1 - alpha) (x/2)^alpha.
        d1 = 0.0;
        d2 = kP[0];
        t1 = 1.0;
        t2 = kQ[0];
        for (int i = 2; i <= 7; i += 2) {
            d1 = c * d1 + kP[i - 1];
            d2 = c * d2 + kP[i];
            t1 = c * t1 + kQ[i - 1];
            t2 = c * t2 + kQ[i];
        }
        d1 = nu * d1;
        t1 = nu * t1;
        f1 = std::log(ex);
        f0 = kLog2MinusEuler + nu * (kP[7] - nu * (d1 + d2) / (t1 + t2)) - f1;
        q0 = std::exp(-nu * (kLog2MinusEuler - nu * (kP[7] + nu * (d1 - d2) / (t1 - t2)) - f1));
        f1 = nu * f0;
        p0 = std::exp(f1);
        d1 = kR[4];
        t1 = 1.0;
        for (int i = 0; i < 4; ++i) {
            d1 = c * d1 + kR[i];
            t1 = c * t1 + kS[i];
        }
        // d2 = sinh(f1)/nu = f0 sinh(f1)/f1.
        if (std::fabs(f1) <= 0.5) {
            f1 *= f1;
            d2 = 0.0;
            for (int i = 0; i < 6; ++i)
                d2 = f1 * d2 + kT[i];
            d2 = f0 + f0 * f1 * d2;
        } else {
            d2 = std::sinh(f1) / nu;
        }
        f0 = d2 - nu * d1 / (t1 * p0);
        if (ex <= 1e-10) {
            // K(alpha, x) and the ratios x K(alpha + l, x)/K(alpha + l - 1, x).
            out[0] = f0 + ex * f0;
            if (!scaled)
                out[0] -= ex * out[0];
            ratio = p0 / f0;
            c = ex * DBL_MAX;
            if (k != 0) {
                if (out[0] >= c / ratio)
                    return -1;
                out[0] = ratio * out[0] / ex;
                twonu += 2.0;
                ratio = twonu;
            }
            ncalc = 1;
            if (nb == 1)
                return ncalc;
            for (int i = 1; i < nb; ++i) {
                if (ratio >= c)
                    return -1;
                out[i] = ratio / ex;
                twonu += 2.0;
                ratio = twonu;
            }
            ncalc = 1;
            for (int i = ncalc; i < nb; ++i) {
                out[i] *= out[i - 1];
                ++ncalc;
            }
            return ncalc;
        }
        // Temme's series for 1e-10 < x <= 1.
        c = 1.0;
        const double x2by4 = ex * ex / 4.0;
        p0 = 0.5 * p0;
        q0 = 0.5 * q0;
        d1 = -1.0;
        d2 = 0.0;
        bk1 = 0.0;
        bk2 = 0.0;
        f1 = f0;
        f2 = p0;
        do {
            d1 += 2.0;
            d2 += 1.0;
            d3 = d1 + d3;
            c = x2by4 * c / d2;
            f0 = (d2 * f0 + p0 + q0) / d3;
            p0 /= d2 - nu;
            q0 /= d2 + nu;
            t1 = c * f0;
            t2 = c * (p0 - d2 * f0);
            bk1 += t1;
            bk2 += t2;
        } while (std::fabs(t1 / (f1 + bk1)) > DBL_EPSILON || std::fabs(t2 / (f2 + bk2)) > DBL_EPSILON);
        bk1 = f1 + bk1;
        bk2 = 2.0 * (f2 + bk2) / ex;
        if (scaled) {
            d1 = std::exp(ex);
            bk1 *= d1;
            bk2 *= d1;
        }
        wminf = kEstF[0] * ex + kEstF[1];
    } else {
        const double twox = ex + ex;
        double blpha = 0.0;
        ratio = 0.0;
        if (ex <= 4.0) {
            // K(alpha + 1)/K(alpha) by its continued fraction, then
            // I(|alpha|) and I(|alpha| + 1) by Miller's backward recurrence
            // and K(alpha) from the Wronskian.
            d2 = std::trunc(kEstM[0] / ex + kEstM[1]);
            int m = static_cast<int>(d2);
            d1 = d2 + d2;
            d2 -= 0.5;
            d2 *= d2;
            for (int i = 2; i <= m; ++i) {
                d1 -= 2.0;
                d2 -= d1;
                ratio = (d3 + d2) / (twox + d1 - ratio);
            }
            d2 = std::trunc(kEstM[2] * ex + kEstM[3]);
            m = static_cast<int>(d2);
            c = std::fabs(nu);
            d3 = c + c;
            d1 = d3 - 1.0;
            f1 = DBL_MIN;
            f0 = (2.0 * (c + d2) / ex + 0.5 * ex / (c + d2 + 1.0)) * DBL_MIN;
            for (int i = 3; i <= m; ++i) {
                d2 -= 1.0;
                f2 = (d3 + d2 + d2) * f0;
                blpha = (1.0 + d1 / d2) * (f2 + blpha);
                f2 = f2 / ex + f1;
                f1 = f0;
                f0 = f2;
            }
            f1 = (d3 + 2.0) * f0 / ex + f1;
            d1 = 0.0;
            t1 = 1.0;
            for (int i = 1; i <= 7; ++i) {
                d1 = c * d1 + kP[i - 1];
                t1 = c * t1 + kQ[i - 1];
            }
            p0 = std::exp(c * (kLog2MinusEuler + c * (kP[7] - c * d1 / t1) - std::log(ex))) / ex;
            f2 = (c + 0.5 - ratio) * f1 / ex;
            bk1 = p0 + (d3 * f0 - f2 + f0 + blpha) / (f2 + f1 + f0) * p0;
            if (!scaled)
                bk1 *= std::exp(-ex);
            wminf = kEstF[2] * ex + kEstF[3];
        } else {
            // Steed's continued fraction for x > 4.
            double dm = std::trunc(kEstM[4] / ex + kEstM[5]);
            const int m = static_cast<int>(dm);
            d2 = dm - 0.5;
            d2 *= d2;
            d1 = dm + dm;
            for (int i = 2; i <= m; ++i) {
                dm -= 1.0;
                d1 -= 2.0;
                d2 -= d1;
                ratio = (d3 + d2) / (twox + d1 - ratio);
                blpha = (ratio + ratio * blpha) / dm;
            }
            bk1 = 1.0 / ((kSqrt2OverPi + kSqrt2OverPi * blpha) * std::sqrt(ex));
            if (!scaled)
                bk1 *= std::exp(-ex);
            wminf = kEstF[4] * (ex - std::fabs(ex - kEstF[6])) + kEstF[5];
        }
        bk2 = bk1 + bk1 * (nu + 0.5 - ratio) / ex;
    }

    // Forward recurrence K(a + 1) = (2a/x) K(a) + K(a - 1) while it cannot
    // overflow; beyond, the ratios K(a + l)/K(a + l - 1).
    ncalc = nb;
    out[0] = bk1;
    if (iend == 0)
        return ncalc;
    int j = 1 - k;
    if (j >= 0)
        out[j] = bk2;
    if (iend == 1)
        return ncalc;
    int m = std::min(static_cast<int>(wminf - nu), iend);
    int ii = 0;
    for (int i = 2; i <= m; ++i) {
        t1 = bk1;
        bk1 = bk2;
        twonu += 2.0;
        if (ex < 1.0) {
            if (bk1 >= DBL_MAX / twonu * ex)
                break;
        } else if (bk1 / ex >= DBL_MAX / twonu) {
            break;
        }
        bk2 = twonu / ex * bk1 + t1;
        ii = i;
        ++j;
        if (j >= 0)
            out[j] = bk2;
    }
    m = ii;
    if (m == iend)
        return ncalc;
    ratio = bk2 / bk1;
    const int mplus1 = m + 1;
    for (int i = mplus1; i <= iend; ++i) {
        twonu += 2.0;
        ratio = twonu / ex + 1.0 / ratio;
        ++j;
        if (j >= 1) {
            out[j] = ratio;
        } else {
            if (bk2 >= DBL_MAX / ratio)
                return -1;
            bk2 *= ratio;
        }
    }
    ncalc = std::max(1, mplus1 - k);
    if (ncalc == 1)
        out[0] = bk2;
    for (int i = ncalc; i < nb; ++i) {
        if (out[i - 1] >= DBL_MAX / out[i])
            return ncalc;
        out[i] *= out[i - 1];
        ++ncalc;
    }
    return ncalc;
}

double BesselValue(double nu, double x, double scaledFlag, char kind)
{
    if (ErrorCode() != 0)
        return kNaValue;
    if (CheckNonNegativeArg(nu, false) || CheckPositiveArg(x))
        return kNaValue;
    const double whole = std::floor(nu);
    // Orders beyond the size guard make the allocation report its error.
    const int n = whole < 0x10000000 ? static_cast<int>(whole) + 1 : 0x10000000;
    DblVector orders(n);
    if (ErrorCode() != 0 || !orders.HasValues())
        return kNaValue;
    const bool scaled = scaledFlag != 0.0;
    const int ncalc = kind == 'I' ? BesselIOrders(nu - whole, x, scaled, orders)
                                  : BesselKOrders(nu - whole, x, scaled, orders);
    if (ErrorCode() != 0)
        return kNaValue;
    if (ncalc != n)
        SetError(kErrPrecisionLoss);
    return orders[n - 1];
}

double BesselI(double nu, double x, double scaledFlag)
{
    return BesselValue(nu, x, scaledFlag, 'I');
}

double BesselK(double nu, double x, double scaledFlag)
{
    return BesselValue(nu, x, scaledFlag, 'K');
}
