#pragma once

// The least-squares line of a series on its observation number, and
// detrending by it. Observations are values[positions[i]] (observation
// number positions[i]) or values[i] (number i); missing observation
// indexes and NA values (NaN or infinite) are left out.

#include "DblVector.h"
#include "IntVector.h"

// intercept + slope (t - origin) fitted to the values; false, both NA,
// with fewer than two values or no spread in t.
bool LinearTrendFit(const DblVector& values, const IntVector* positions, double origin, double& intercept,
                    double& slope);

// Subtracts the fitted intercept + slope (t - origin) from every value
// that is not NA, in place; nothing when the fit gives NA.
void Detrend(DblVector& values, const IntVector* positions, double origin);
