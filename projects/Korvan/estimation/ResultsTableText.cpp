#include "ResultsTableText.h"

#include <algorithm>
#include <cmath>

#include "Table.h"
#include "TextFormatting.h"
#include "ThreadState.h"
#include "Utf8Text.h"

namespace {

// An imaginary part below this rounds to .00 and the root counts as real.
constexpr double kImaginaryThreshold = 0.0095;
// Labels up to this many characters fit the default label column.
constexpr int kShortLabel = 14;

// |x| with two decimals, "0." shortened to ".".
vstring RootPart(double x)
{
    vstring text(FormatNumberPrintf(std::fabs(x), "%4.2f"));
    text.itrim();
    if (text.len() >= 2 && text[0] == '0' && text[1] == '.')
        text = vstring(text.optr() + 1);
    return text;
}

} // namespace

vstring& RootText(double re, double im)
{
    vstring text(re > 0 ? " " : "-");
    text += RootPart(re);
    if (std::fabs(im) > kImaginaryThreshold) {
        text += im > 0 ? "+" : "-";
        text += RootPart(im);
        text += "i";
    } else {
        vstring padded("     ");
        padded += text;
        text = padded;
    }
    vstring& out = NextRingString();
    out = text;
    return out;
}

void FitFirstColumnWidth(const vstring& text, Table& table)
{
    const int characters = Utf8CharacterCount(text.optr(), text.len());
    if (characters <= kShortLabel)
        return;
    const int target = std::min(10 * characters, kMaxLabelColumnWidth);
    if (table.GetColumnWidth(0) < target)
        table.SetColumnWidth(0, target);
}
