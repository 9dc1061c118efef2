#pragma once

// The scrambled form in which the settings keep proxy passwords ("Proxy
// Pwd" of Korvan32.ini and of internet.ini): for the i-th byte b of the
// password, two lower-case hexadecimal digits of b XOR key[i mod 8], with a
// fixed key of eight bytes. Readers of these files in other libraries use
// the same key.

#include "vstring.h"

vstring ScramblePassword(const vstring& text);
// Reads the text two digits at a time (an odd last digit is ignored); a
// pair that is not hexadecimal stops the reading.
vstring UnscramblePassword(const vstring& text);
