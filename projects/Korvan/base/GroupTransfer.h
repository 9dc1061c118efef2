#pragma once

// The step walk of a value transfer (see ValueTransfer.h): pairs each
// destination span with its source run, contracts the run and writes the
// result over the span by the expansion method and the write mode.

#include "ValueTransfer.h"

// Numeric destination values dest[0 .. destLength) and numeric source
// values source[0 .. sourceLength); `spec` and `expansion` already
// resolved. With `splineOnly`, codes 10 and 11 put the value at one
// observation (a source that was converted from texts). Returns the append
// position after the walk.
int TransferGroupsNumeric(double* dest, int destLength, const double* source, int sourceLength,
                          const TransferMapping& mapping, const AggregationSpec& spec, int expansion,
                          bool splineOnly);

// Alpha destination slots from alpha source slots. Codes 8 and 9 write
// nothing, and so do 10 and 11 unless `quadraticAsPoint`, which puts the
// text at one observation (a source that was converted from numbers).
int TransferGroupsAlpha(StrnVector& dest, const StrnVector& source, const TransferMapping& mapping,
                        const AggregationSpec& spec, int expansion, bool quadraticAsPoint);
