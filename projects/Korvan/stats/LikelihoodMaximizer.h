#pragma once

// Iterative maximum likelihood for the members of the fitted-distribution
// family that have no closed form, and the estimation driver that every
// fit goes through.
//
// The maximiser is a Marquardt iteration on the member's analytic scores:
// the step solves (H + lambda diag H) d = g with g the summed scores and H
// the summed information terms (the member's second derivatives, or the
// outer products of the scores with option "B", the BHHH form); lambda
// shrinks after an improving step and grows tenfold until a step improves
// the log likelihood. It stops when no coefficient moves by more than
// 1e-8 relative to max(|coefficient|, 1). The covariance of the estimates
// is the inverse of H at the optimum.

#include "FittedDistribution.h"

// Outcome of MaximizeLikelihood, stored in `fit_status`.
constexpr int kFitConverged = 0;
constexpr int kFitNotUnique = 1;
constexpr int kFitNotConverged = 2;

// The most iterations a fit takes.
constexpr int kFitMaxIterations = 500;
constexpr double kFitTolerance = 1e-8;

// Maximises the likelihood of data[obs] over the estimated parameters from
// `start` (num_estimated values in estimated-index order), or from the
// object's `start_coefs` when start is null. Writes the method and status
// notes, leaves the estimates in the object and in `start_coefs`, and
// copies the covariance into the object's parameter covariance. Returns a
// kFit... status; an error is left pending when the likelihood cannot be
// evaluated at the start (188) or when nothing could be estimated.
int MaximizeLikelihood(basic_dist& dist, const DblVector& data, const IntVector& obs, const double* start);

// Sum of ln pdf over the listed observations: NA when the parameters are
// invalid, error 612 naming the observation for a density that is not
// positive (then NA), the lowest finite double while an error is pending.
double dist_log_likelihood(basic_dist& dist, const DblVector& data, const IntVector& obs);

// The estimation driver: nothing while an error is pending or when the
// object is already fitted; error 52 for a listed NA value; nobs = the list
// length; error 29 when no more observations than estimated parameters;
// then `fit`, and on success `valid` from params_valid, `fitted` = 1 and
// `check_valid`.
void estimate(basic_dist& dist, const DblVector& data, const IntVector& obs);

// ": possible domain error for data or parameters from assumed
// distribution" and its kin: error 612 with the 1-based observation number
// and the given text as suffix.
void SetObservationError(int observation, const char* text);
