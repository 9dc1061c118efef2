#pragma once

// BSTR: a counted string of UTF-16 code units, as COM clients exchange text.
// The block holds a 32-bit byte count, the code units and a terminating zero
// unit; a BSTR points at the first code unit, so it also reads as a
// zero-terminated text. A null BSTR is the empty string.
//
// Text everywhere else in the system is UTF-8; the conversions here replace
// malformed input (stray UTF-8 bytes, lone surrogates) by U+FFFD.

#include <cstdint>
#include <string>
#include <string_view>

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// A copy of a zero-terminated text; null for a null text or when memory
// runs out.
BSTR SysAllocString(const OLECHAR* text);
// A string of `length` code units copied from `text`, or zero-filled when
// `text` is null; null when memory runs out.
BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length);
// Releases a BSTR; null is allowed.
void SysFreeString(BSTR text);
// Length in code units; 0 for null.
uint32_t SysStringLen(BSTR text);

// A BSTR holding UTF-8 text converted to UTF-16; null when memory runs out.
BSTR SysAllocStringUtf8(std::string_view text);
// The UTF-8 form of a BSTR; empty for null.
std::string Utf8FromBstr(BSTR text);
