#pragma once

// The RNDSEED command: chooses the type of the per-part generators and
// seeds them.
//
//   rndseed[(type=kn|kn4|mt|mt4|le)] [seed]
//
// `options` is the command's option text ("type=mt"); `arguments` the text
// after the command word: an integer expression for the seed, or empty or
// "*" for a seed from the clock. With TYPE every generator of the set is
// replaced by one of that type; then generator i is seeded with seed + 10 i.
// Returns false with the error record set, and nothing changed, when the
// type is not recognised (1610) or the seed does not evaluate.

#include "vstring.h"

constexpr int kErrUnknownRndGenType = 1610; // "Unrecognized generator type in rndseed"

bool RndSeedCommand(const vstring& options, const vstring& arguments);
