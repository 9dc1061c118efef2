#include "BivariateNormal.h"

#include <algorithm>
#include <cmath>

#include "NormalDistribution.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Half of each symmetric Gauss-Legendre rule on [-1, 1]: the negative
// abscissae and their weights, for 6, 12 and 20 points.
struct GaussRule {
    int half;
    double x[10];
    double w[10];
};

constexpr GaussRule kRules[3] = {
    {3,
     {-0.9324695142031522, -0.6612093864662647, -0.2386191860831970},
     {0.1713244923791705, 0.3607615730481384, 0.4679139345726904}},
    {6,
     {-0.9815606342467191, -0.9041172563704750, -0.7699026741943050, -0.5873179542866171, -0.3678314989981802,
      -0.1252334085114692},
     {0.4717533638651177e-01, 0.1069393259953183, 0.1600783285433464, 0.2031674267230659, 0.2334925365383547,
      0.2491470458134029}},
    {10,
     {-0.9931285991850949, -0.9639719272779138, -0.9122344282513259, -0.8391169718222188, -0.7463319064601508,
      -0.6360536807265150, -0.5108670019508271, -0.3737060887154196, -0.2277858511416451,
      -0.7652652113349733e-01},
     {0.1761400713915212e-01, 0.4060142980038694e-01, 0.6267204833410906e-01, 0.8327674157670475e-01,
      0.1019301198172404, 0.1181945319615184, 0.1316886384491766, 0.1420961093183821, 0.1491729864726037,
      0.1527533871307259}},
};

double Phi(double x) { return NormalCdf(x, 0); }

} // namespace

double bvnd(double h, double k, double r)
{
    const double absR = std::fabs(r);
    const GaussRule& rule = absR < 0.3 ? kRules[0] : absR < 0.75 ? kRules[1] : kRules[2];
    double hk = h * k;
    double bvn = 0.0;

    if (absR < 0.925) {
        const double hs = (h * h + k * k) / 2.0;
        const double asr = std::asin(r);
        for (int i = 0; i < rule.half; ++i) {
            for (const double x : {rule.x[i], -rule.x[i]}) {
                const double sn = std::sin(asr * (x + 1.0) / 2.0);
                bvn += rule.w[i] * std::exp((sn * hk - hs) / (1.0 - sn * sn));
            }
        }
        return bvn * asr / (2.0 * kTwoPi) + Phi(-h) * Phi(-k);
    }

    if (r < 0.0) {
        k = -k;
        hk = -hk;
    }
    if (absR < 1.0) {
        const double as = (1.0 - r) * (1.0 + r);
        double a = std::sqrt(as);
        const double bs = (h - k) * (h - k);
        const double c = (4.0 - hk) / 8.0;
        const double d = (12.0 - hk) / 16.0;
        bvn = a * std::exp(-(bs / as + hk) / 2.0) *
              (1.0 - c * (bs - as) * (1.0 - d * bs / 5.0) / 3.0 + c * d * as * as / 5.0);
        if (hk > -160.0) {
            const double b = std::sqrt(bs);
            bvn -= std::exp(-hk / 2.0) * std::sqrt(kTwoPi) * Phi(-b / a) * b * (1.0 - c * bs * (1.0 - d * bs / 5.0) / 3.0);
        }
        a /= 2.0;
        for (int i = 0; i < rule.half; ++i) {
            double xs = a * (rule.x[i] + 1.0);
            xs *= xs;
            double rs = std::sqrt(1.0 - xs);
            bvn += a * rule.w[i] *
                   (std::exp(-bs / (2.0 * xs) - hk / (1.0 + rs)) / rs -
                    std::exp(-(bs / xs + hk) / 2.0) * (1.0 + c * xs * (1.0 + d * xs)));
            xs = as * (1.0 - rule.x[i]) * (1.0 - rule.x[i]) / 4.0;
            rs = std::sqrt(1.0 - xs);
            bvn += a * rule.w[i] * std::exp(-(bs / xs + hk) / 2.0) *
                   (std::exp(-hk * (1.0 - rs) / (2.0 * (1.0 + rs))) / rs - (1.0 + c * xs * (1.0 + d * xs)));
        }
        bvn = -bvn / kTwoPi;
    }
    if (r > 0.0)
        return bvn + Phi(-std::max(h, k));
    bvn = -bvn;
    if (k > h)
        bvn += h < 0.0 ? Phi(k) - Phi(h) : Phi(-h) - Phi(-k);
    return bvn;
}
