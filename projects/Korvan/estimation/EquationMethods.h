#pragma once

// The estimation methods of equations: their codes, the verbs that name
// them and their refinement by options, the estimator families, and the
// iteration options that the iterative estimators read.

#include "vstring.h"

// Estimation method codes (the refined code is what the user chose; the
// base code names the estimator family). Procedures of an equation that
// estimate have keyword code 200 plus the method code.
enum EquationMethodCode : int {
    kEqMethodLS = 1,
    kEqMethodTSLS = 2,
    kEqMethodLogit = 3,
    kEqMethodProbit = 4,
    kEqMethodARCH = 5,
    kEqMethodGMM = 6,
    kEqMethodLegacyLS = 11,
    kEqMethodCensored = 12,
    kEqMethodOrdered = 13,
    kEqMethodCount = 14,
    kEqMethodBinary = 15,
    kEqMethodQREG = 16,
    kEqMethodSTEPLS = 17,
    kEqMethodGLM = 18,
    kEqMethodLIML = 19,
    kEqMethodCOINTREG = 20,
    kEqMethodROBUSTLS = 21,
    kEqMethodBREAKLS = 22,
    kEqMethodSWITCHREG = 23,
    kEqMethodHECKIT = 24,
    kEqMethodARDL = 25,
    kEqMethodExtreme = 26,
    kEqMethodArchNormal = 38,
    kEqMethodArchT = 39,
    kEqMethodArchGed = 40,
    kEqMethodLegacyLS42 = 42,
    kEqMethodTHRESHOLD = 43,
    kEqMethodMIDAS = 44,
    kEqMethodThresholdDiscrete = 45,
    kEqMethodThresholdSmooth = 46,
    kEqMethodENET = 47,
    kEqMethodFUNCOEF = 48,
};
// Keyword code of the estimation procedures: 200 + method code.
constexpr int kEstimationProcedureBase = 200;
// Option places of an equation.
constexpr int kEquationOptionCount = 25;
// Format version of equations made by this program.
constexpr int kEquationVersion = 11000;

// The refined method code of a verb (upper case, exact; "NLS" is not one),
// refined by the options (25 places, null for none); 0 when the word is no
// verb.
int EstimationMethodFromVerb(const vstring& verb, const vstring* options);
// The variant a family code becomes under the options (distribution of
// binary, censored, ordered and count models, the error distribution of
// ARCH, the threshold type); other codes are returned unchanged.
int RefineEstimationMethod(int code, const vstring* options);
// The estimator family of a refined code.
int BaseEstimationMethod(int code);
// The verb of a refined or base code ("EST" for the methods reached only
// through other objects); empty for a code without one.
const char* EstimationVerb(int code);
// The "Method:" text of a refined code (Least Squares ...); empty for the
// codes that have none.
const char* MethodTextOfCode(int code);
// True for the estimator families (base codes) whose coefficient tests use
// the normal distribution (z-statistics); the others use Student's t.
bool UsesNormalCoefficientTests(int baseMethod);
// True for the methods whose specification a builder of their own must
// rewrite before estimation (stepwise, cointegrating, breakpoint,
// switching, ARDL and threshold regressions).
bool EstimationMethodNeedsBuilder(int method);
// Reads the iteration limit and convergence of the options (25 places)
// into the process-wide values of the iterative estimators
// (CurrentIterationSettings), starting from the settings' defaults.
void ReadIterationOptions(const vstring* options);
