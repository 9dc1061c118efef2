#pragma once

// Lightening and darkening of a colour on the hue, luminance and
// saturation scale of 0 to 240 (hue 160 for greys): the luminance moves
// towards white for a positive factor (1 gives white), towards black for a
// negative one, and stays for 0. Used by @RGBADJ and the graph colours.

#include "vstring.h"

struct RgbColour {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The colour with the new luminance (240 - L) x factor + L, kept within
// 0 and 240. Each component is taken as an integer cut to 8 bits (NA as 0);
// an NA factor leaves the colour as it is.
RgbColour AdjustRgbLightness(double r, double g, double b, double factor);

// "@RGB(r, g, b)" with the three components as decimal integers.
vstring RgbText(const RgbColour& colour);
