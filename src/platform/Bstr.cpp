#include "Bstr.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The byte count stored ahead of the first code unit.
uint32_t* Header(BSTR text) { return reinterpret_cast<uint32_t*>(text) - 1; }

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[pos], advancing pos; a malformed,
// overlong or surrogate sequence yields U+FFFD and consumes one byte.
char32_t DecodeUtf8(std::string_view text, size_t& pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // Continuation bytes, payload bits of the lead byte, smallest code point
    // that needs this length.
    struct Form {
        unsigned char mask, pattern;
        int extra;
        char32_t least;
    };
    static constexpr Form kForms[] = {{0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if ((lead & f.mask) == f.pattern)
            form = &f;
    if (!form || pos + form->extra >= text.size()) {
        ++pos;
        return kReplacement;
    }
    const int extra = form->extra;
    char32_t cp = lead & static_cast<unsigned char>(~form->mask);
    const char32_t least = form->least;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(pos + k);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

} // namespace

BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length)
{
    const uint64_t bytes = uint64_t{length} * sizeof(OLECHAR);
    if (bytes > UINT32_MAX - 2 * sizeof(uint32_t))
        return nullptr;
    auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    block[0] = static_cast<uint32_t>(bytes);
    BSTR result = reinterpret_cast<BSTR>(block + 1);
    if (text)
        std::memcpy(result, text, bytes);
    else
        std::memset(result, 0, bytes);
    result[length] = 0;
    return result;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    uint32_t length = 0;
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(Header(text));
}

uint32_t SysStringLen(BSTR text) { return text ? *Header(text) / sizeof(OLECHAR) : 0; }

BSTR SysAllocStringUtf8(std::string_view text)
{
    std::vector<OLECHAR> units;
    units.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t cp = DecodeUtf8(text, pos);
        if (cp >= 0x10000) {
            units.push_back(static_cast<OLECHAR>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<OLECHAR>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<OLECHAR>(cp));
        }
    }
    if (units.size() > UINT32_MAX / sizeof(OLECHAR))
        return nullptr;
    return SysAllocStringLen(units.data(), static_cast<uint32_t>(units.size()));
}

std::string Utf8FromBstr(BSTR text)
{
    std::string out;
    const uint32_t length = SysStringLen(text);
    out.reserve(length);
    for (uint32_t i = 0; i < length; ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}
