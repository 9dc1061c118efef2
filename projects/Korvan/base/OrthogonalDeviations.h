#pragma once

// Forward orthogonal deviations of one panel unit's series, the transform
// of dynamic panel estimation that removes a unit's fixed effect while
// keeping the errors uncorrelated.

#include "DblVector.h"

// In place over x of length T: for i = T-2 down to 0, x_i becomes
// (x_i - mean of x_{i+1..T-1}) c_m with m = T-1-i later values and
// c_m = sqrt(m / (m + 1)), or factors[m] when a factor vector is given. The
// result of i is stored at i + 1 with `shift` (position 0 becomes NA), else
// at i (position T-1 becomes NA). A trailing run of values equal to the
// last value (ended by the first value that differs or is NaN) gives
// exactly 0 without arithmetic. A factor vector shorter than T sets error
// 16 and leaves x as it was.
void ForwardOrthogonalDeviations(DblVector& x, bool shift, const DblVector* factors);
