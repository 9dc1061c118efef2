#pragma once

// The message catalogue of the main program: one text per error code. A
// shown message puts the texts of the error record around the code's text
// (FormatErrorMessage in ErrorState.h).

// At most this many characters of a catalogue text are shown.
constexpr int kErrorMessageMaxLength = 191;

// The text of `code`, or null when the catalogue has none.
const char* ErrorMessageText(int code);
