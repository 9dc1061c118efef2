#pragma once

// Number text for trace lines. The random names and the escaped line breaks
// of the same family are vstring members (GetRandomAlphaNumericString,
// ConvertEscSequences).

// The calling thread's number text buffer holding "NA" for an NA value, else
// `x` in fixed notation with six decimals ("1.500000"), cut to at most 31
// characters. Valid until the next call on that thread.
char* strFormat(double x);
