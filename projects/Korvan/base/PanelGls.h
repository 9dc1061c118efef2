#pragma once

// Cross-products of panel generalised least squares with a structured
// covariance: X'WΩWy summed over cross-sections without forming Ω, the
// packed X'ΩX from them, and one restricted GLS step.
//
// Segments follow PanelSegments.h and SegmentGrid.h: y segments and the
// regressor grid share one segment length (the number of periods), and
// their lists map each period to a position in the segment (negative:
// missing, read as 0).

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"
#include "PanelSegments.h"
#include "SegmentGrid.h"

// How observations are weighted and correlated.
struct PanelStructureOptions {
    // 0 none; 1 one weight for all segments (weights[0], folded into
    // alpha); 2 one weight per segment (weights[i]); 3 and 4 through the
    // period profile p = sum_k w_k y_k: kind 3 adds X_i'(w_i q), kind 4
    // X_i'(w_i (s0 Ω(w_i y_i) + s1 q)), with q = Ω p; 6 and 7 weight across
    // segments with crossWeights (order = the segment count): segment j
    // uses sum_k W(j, k) w_k y_k over every k (6) or over k <= j (7; k >= j
    // with the transposition flag: a triangular factor of W or its
    // transpose). Other kinds count as 0.
    int weightKind = 0;
    DblVector weights;
    PackedSym crossWeights;
    // The within-segment structure (ApplyStructure's types 0 to 7) and its
    // parameters.
    int structure = 0;
    DblVector parameters;
    // The scalars of kind 4.
    double s0 = 1.0;
    double s1 = 1.0;
    // The power taken of the observation weights (1, -1, 0.5, -0.5, 2, -2
    // and 0 by their direct forms).
    double weightPower = 1.0;
};

// out (made of the grid's column count when it has another length) :=
// beta out + alpha sum_i X_i'(w_i Ω (w_i y_i)) under the options'
// weighting, X_i the present blocks of segment i (absent blocks add
// nothing), y_i segment i (absent: 0), w_i the observation weights of
// segment i raised to the options' power (1 without weights; a missing
// weight counts 0). `transpose` selects L' for structure 7 and k >= j for
// kind 7. Shapes that disagree raise the internal error.
void PanelCrossMoment(DblVector& out, const DblSegmentGrid& x, const IntSegments* xLists, const DblSegments& y,
                      const IntSegments* yLists, const DblSegments* weights, const IntSegments* weightLists,
                      const PanelStructureOptions& options, double alpha, double beta, bool transpose);

// S (order n = the grid's column count, made when it has another) :=
// beta S + alpha X'ΩX over the lower triangle: for every column i below
// n - trailing, the packed column segment i .. n - 1 from PanelCrossMoment
// with column i as y (read through xLists). The trailing block of the last
// `trailing` columns is left as it was.
void AddPanelCrossProduct(PackedSym& s, const DblSegmentGrid& x, const IntSegments* xLists,
                          const PanelStructureOptions& options, double alpha, double beta, int trailing,
                          bool transpose);

// One GLS step for coefficients restricted to b = b0 + R'θ (R: r x k, its
// rows spanning the free directions): b := NA; e := y - X b0 stacked;
// S := X'ΩX and v := X'Ωe; Q := R S R'; Q = L L' by CholeskyTol at 1e-12
// (error 15 "Near singular matrix" and b left NA when it fails);
// θ := Q^-1 R v; b := b0 + R'θ. Outputs when given: rsr := R S R', theta :=
// θ, inverse := Q^-1 and covariance := R'Q^-1 R. Answers success.
bool PanelGlsStep(DblVector& b, const DblSegments& y, const IntSegments* yLists, const DblSegmentGrid& x,
                  const IntSegments* xLists, const DblMatrix& r, const DblVector& b0,
                  const PanelStructureOptions& options, PackedSym* covariance, DblVector* theta,
                  PackedSym* inverse, PackedSym* rsr);
