#pragma once

// Math functions that turn their failures into error codes instead of
// raising: the result is NA and the code waits in the calling thread's
// record (overflow 60; domain or singularity 61, refined to 64 for the
// logarithm of a number that is not positive, 67 for the square root of a
// negative number, 471 for a negative number raised to a non-integer power,
// and otherwise 68 with the language's name of the function as prefix;
// loss of precision 63). An underflow gives 0 and an NA argument (any NaN
// or infinity) gives NA, neither with an error. A code is recorded only
// when no error is pending.

enum class MathErrorType { Domain = 1, Singularity = 2, Overflow = 3, Underflow = 4, TotalLoss = 5, PartialLoss = 6 };

// Records the code for a failure of the function `name` (its run-time
// library name, any case) at the arguments x and y.
void MapMathError(MathErrorType type, const char* name, double x, double y);

// The value a failing function returns, recording the code as above.
double MathErrorHandler(MathErrorType type, const char* name, double x, double y);

double CheckedExp(double x);
double CheckedLog(double x);
double CheckedLog10(double x);
double CheckedSqrt(double x);
double CheckedPow(double x, double y);
double CheckedAsin(double x);
double CheckedAcos(double x);
double CheckedSinh(double x);
double CheckedCosh(double x);
