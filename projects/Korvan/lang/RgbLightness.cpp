// RGB to HLS and back in integer arithmetic on the 0 to 240 scale, with
// each division rounded to nearest by adding half the divisor first (the
// conversion of the classic colour dialogs, so that the same colours come
// out).
#include "RgbLightness.h"

#include <algorithm>
#include <cmath>

#include "IntToStr.h"
#include "krvcommon.h"

namespace {

constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
constexpr int kGreyHue = kHlsMax * 2 / 3;

struct Hls {
    int h = kGreyHue;
    int l = 0;
    int s = 0;
};

int Component(double x)
{
    if (ISNA(x) || std::fabs(x) >= 2147483648.0)
        return 0;
    return static_cast<int>(x) & 0xFF;
}

Hls ToHls(int r, int g, int b)
{
    const int hi = std::max({r, g, b});
    const int lo = std::min({r, g, b});
    Hls out;
    out.l = ((hi + lo) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    if (hi == lo)
        return out;
    const int range = hi - lo;
    if (out.l <= kHlsMax / 2)
        out.s = (range * kHlsMax + (hi + lo) / 2) / (hi + lo);
    else
        out.s = (range * kHlsMax + (2 * kRgbMax - hi - lo) / 2) / (2 * kRgbMax - hi - lo);
    const int rd = ((hi - r) * (kHlsMax / 6) + range / 2) / range;
    const int gd = ((hi - g) * (kHlsMax / 6) + range / 2) / range;
    const int bd = ((hi - b) * (kHlsMax / 6) + range / 2) / range;
    if (r == hi)
        out.h = bd - gd;
    else if (g == hi)
        out.h = kHlsMax / 3 + rd - bd;
    else
        out.h = 2 * kHlsMax / 3 + gd - rd;
    if (out.h < 0)
        out.h += kHlsMax;
    if (out.h > kHlsMax)
        out.h -= kHlsMax;
    return out;
}

int HueToRgb(int n1, int n2, int hue)
{
    if (hue < 0)
        hue += kHlsMax;
    if (hue > kHlsMax)
        hue -= kHlsMax;
    if (hue < kHlsMax / 6)
        return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
    if (hue < kHlsMax / 2)
        return n2;
    if (hue < kHlsMax * 2 / 3)
        return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    return n1;
}

int ToRgbScale(int x) { return std::clamp((x * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax); }

RgbColour ToRgb(const Hls& c)
{
    RgbColour out;
    if (c.s == 0) {
        out.r = out.g = out.b = std::clamp(c.l * kRgbMax / kHlsMax, 0, kRgbMax);
        return out;
    }
    const int m2 = c.l <= kHlsMax / 2 ? (c.l * (kHlsMax + c.s) + kHlsMax / 2) / kHlsMax
                                      : c.l + c.s - (c.l * c.s + kHlsMax / 2) / kHlsMax;
    const int m1 = 2 * c.l - m2;
    out.r = ToRgbScale(HueToRgb(m1, m2, c.h + kHlsMax / 3));
    out.g = ToRgbScale(HueToRgb(m1, m2, c.h));
    out.b = ToRgbScale(HueToRgb(m1, m2, c.h - kHlsMax / 3));
    return out;
}

} // namespace

RgbColour AdjustRgbLightness(double r, double g, double b, double factor)
{
    const RgbColour in{Component(r), Component(g), Component(b)};
    if (ISNA(factor))
        return in;
    Hls hls = ToHls(in.r, in.g, in.b);
    const double lum = (kHlsMax - hls.l) * factor + hls.l;
    hls.l = static_cast<int>(std::clamp(lum, 0.0, static_cast<double>(kHlsMax)));
    return ToRgb(hls);
}

vstring RgbText(const RgbColour& colour)
{
    vstring text("@RGB(");
    text += IntToStr(colour.r);
    text += ", ";
    text += IntToStr(colour.g);
    text += ", ";
    text += IntToStr(colour.b);
    text += ")";
    return text;
}
