#pragma once

// The arithmetic of robust coefficient covariances of least-squares fits,
// apart from any equation: the regressors X (n rows, k columns: one row
// per sample observation, in sample order), the residuals e of those rows
// and V, the unscaled inverse of X'WX (packed, order k), in; covariances
// out. The estimation driver gathers its data and calls these.
//
// Sandwich covariances are V M V with a middle matrix M built from the
// scores x_i e_i: White (1980) and the HC family of MacKinnon and White
// (1985), Davidson and MacKinnon (1993) and Cribari-Neto (2004, 2007,
// 2011) rescale e_i by the leverage h_i = x_i' V x_i; the HAC middle
// matrix of Newey and West (1987) adds kernel-weighted autocovariances of
// the scores; cluster-robust middles (Cameron, Gelbach and Miller 2011 for
// two-way clustering) sum the scores within clusters first.

#include <vector>

#include "DblMatrix.h"
#include "DblVector.h"
#include "HacOptions.h"
#include "IntVector.h"
#include "PackedSym.h"
#include "PrewhitenOptions.h"

// Leverage-type codes of the HC and CR families (HC0..HC5, user weights).
enum LeverageType { kLevNone0 = 0, kLevNone1 = 1, kLevHc2 = 2, kLevHc3 = 3, kLevHc4 = 4, kLevHc4m = 5, kLevHc5 = 6 };

// h_i = x_i' V x_i for every row of x, times weights[i] when given.
DblVector LeverageValues(const PackedSym& v, const DblMatrix& x, const DblVector* weights);

// Rescales the residuals by their leverages for the type, with k the
// coefficient count (r = n / k) and p1, p2 (HC4m) or p3 (HC5) the type's
// parameters:
//   2: e / sqrt(1 - h);  3: e / (1 - h);
//   4: e / (1 - h)^(d/2), d = min(4, r h);
//   5: e / (1 - h)^(d/2), d = min(p2, r h) + min(p1, r h);
//   6: e / (1 - h)^(min(r h, t)/4), t = max(4, p3 h_max r);
//   0, 1: unchanged.
// HC5 over no rows has no largest leverage: nothing to rescale then.
void ScaleResidualsByLeverage(DblVector& e, const DblVector& h, int type, int k, double p1, double p2, double p3);

// M = sum over rows of x_i x_i' e_i^2.
PackedSym ScoreOuterSum(const DblMatrix& x, const DblVector& e);

// V M V, exactly symmetric (packed).
PackedSym SandwichOf(const PackedSym& v, const PackedSym& m);

// The HAC middle matrix of the scores x_i e_i: sum of w_0 Gamma_0 + sum
// over lags j of w_j (Gamma_j + Gamma_j'), the lag of two rows being the
// difference of their positions (observation numbers; row places when
// null). lagZeroOnly gives the White middle (Gamma_0). The kernel and
// bandwidth come from the options, which receive the values used. With
// pre-whitening on (prewhiten given), the kernel sum is taken of the
// residuals of the whitening VAR of the scores and re-coloured; the
// pre-whitening options receive the lags and observations used. Error 29
// when too few observations are left for the whitening lags.
PackedSym LongRunScoreCovariance(const DblMatrix& x, const DblVector& e, const IntVector* positions,
                                 HacOptions& options, bool lagZeroOnly, PrewhitenOptions* prewhiten = nullptr);

// Cluster-robust covariance V0 M V0 for one cluster series (clusters[0]:
// one value per row, equal values forming one cluster), or for two
// V0 (M1 + M2 - M12) V0, M12 clustering by the pairs of both values. With
// cr1 each M is multiplied by G/(G - 1) (n - 1)/(n - k) with its own
// cluster count G (NA when G is 1). counts receives the cluster count of
// each series. NA values form a cluster of their own.
PackedSym ClusterSandwich(const PackedSym& v0, const DblMatrix& x, const DblVector& e,
                          const std::vector<DblVector>& clusters, bool cr1, std::vector<int>& counts);

// The Wald statistic b_t' V_t^-1 b_t / m of the m coefficients left when
// the excluded positions are taken out of b and V. NA when none is left or
// the block fails a Cholesky factorisation at tolerance 1e-12; *tested
// (when given) receives m.
double WaldFStatistic(const DblVector& b, const PackedSym& v, const std::vector<int>& excluded, int* tested);
