#pragma once

// The frequency-conversion word of a series (and of links and the
// settings): 16 bits, bits 0-3 the high-to-low method, bit 7 a flag that
// goes with the high-to-low method, bits 8-12 the low-to-high method. The
// method names by value are ConvertHiLoName and ConvertLoHiName
// (ObjectNames.h); any other value names as the empty text.

#include <cstdint>

#include "vstring.h"

// Merges the methods named in the text into `word` and answers the new
// word. The text is read without regard to case; "high\low" names both
// methods (either part may be empty, and each is looked up in its own table
// first); a single name is looked up among the high-to-low methods first,
// then the low-to-high ones. A high-to-low name
// sets bits 0-3 keeping bits 8-12; a low-to-high name sets bits 8-12
// keeping bits 0-3 and 7. A name neither table knows is error 806 with the
// text after the message, and the word is answered unchanged.
uint16_t ParseConversionMethods(const vstring& text, uint16_t word);
