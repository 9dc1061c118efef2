#include "FrequencyConversion.h"

#include "ErrorState.h"
#include "ObjectNames.h"

namespace {

constexpr int kErrConversionOption = 806;
// The method codes the two fields can hold.
constexpr int kHiLoCodes = 16;
constexpr int kLoHiCodes = 32;
constexpr uint16_t kHiLoMask = 0x000F;
constexpr uint16_t kLoHiMask = 0x1F00;

bool MergeHighToLow(const vstring& name, uint16_t& word)
{
    for (int code = 0; code < kHiLoCodes; ++code) {
        const char* method = ConvertHiLoName(static_cast<uint16_t>(code));
        if (*method && name.caselessEqual(method)) {
            word = static_cast<uint16_t>((word & ~kHiLoMask) | code);
            return true;
        }
    }
    return false;
}

bool MergeLowToHigh(const vstring& name, uint16_t& word)
{
    for (int code = 0; code < kLoHiCodes; ++code) {
        const auto field = static_cast<uint16_t>(code << 8);
        const char* method = ConvertLoHiName(field);
        if (*method && name.caselessEqual(method)) {
            word = static_cast<uint16_t>((word & ~kLoHiMask) | field);
            return true;
        }
    }
    return false;
}

// Merges one method name, looked up in the preferred table first (names
// such as "none" are in both); false when neither table has it.
bool MergeMethod(const vstring& name, uint16_t& word, bool lowToHighFirst)
{
    if (name.IsEmpty())
        return true;
    if (lowToHighFirst)
        return MergeLowToHigh(name, word) || MergeHighToLow(name, word);
    return MergeHighToLow(name, word) || MergeLowToHigh(name, word);
}

} // namespace

uint16_t ParseConversionMethods(const vstring& text, uint16_t word)
{
    vstring upper(text);
    upper.itrim();
    upper.upr();
    uint16_t merged = word;
    bool known = true;
    if (const int slash = upper.instr('\\'); slash > 0) {
        vstring high(upper.left(slash - 1));
        vstring low(upper.mid(slash + 1, upper.len() - slash));
        high.itrim();
        low.itrim();
        known = MergeMethod(high, merged, false) && MergeMethod(low, merged, true);
    } else {
        known = MergeMethod(upper, merged, false);
    }
    if (!known) {
        SetErrorText(kErrConversionOption, "", text);
        return word;
    }
    return merged;
}
