#pragma once

// The fitted univariate distributions: a member is built with the parameter
// values a user gave, NA for each one to estimate; it then estimates the
// missing ones by maximum likelihood (DistributionFitting.cpp) and answers
// names, values, standard errors, distribution functions, plotting ranges
// and EDF goodness-of-fit tests (EdfStatistics.cpp, EdfEstimatedTests.cpp).
//
// Failures never throw: they set the calling thread's error record, and the
// estimation, EDF, standard-error, derivative and index operations return
// NA, false or nothing while an error is pending. Texts are handed out in
// the calling thread's ring of result strings. One object is used by one
// thread at a time.

#include <vector>

#include "SymMatrix.h"
#include "DblVector.h"
#include "EdfResults.h"
#include "IntVector.h"
#include "PackedSym.h"
#include "vstring.h"

// Error codes of the family.
constexpr int kErrTooFewObs = 29;            // "Insufficient number of observations"
constexpr int kErrMissingData = 52;          // "Unable to compute due to missing data"
constexpr int kErrZeroVariance = 74;         // "Data have zero variance"
constexpr int kErrInvalidParam = 188;        // "Invalid parameter of"
constexpr int kErrNonPositiveLikelihood = 612; // "Non-positive likelihood value for observation"
constexpr int kErrNoLikelihood = 634;        // "Cannot compute likelihood function"

constexpr int kDistMaxNotes = 10;
constexpr int kDistMaxOptions = 25;

class basic_dist {
public:
    virtual ~basic_dist();

    // ---- identity and parameters ----
    virtual const char* name() const = 0;
    // "(" + the values joined by ", " + ")", an estimated value followed by "*".
    virtual vstring& param_text() const = 0;
    // The name of parameter i, "<bad param>" outside the parameters; with
    // `mark` a fixed parameter's name ends with "*".
    vstring& param_name(int i, bool mark) const;
    virtual double param_value(int i) const = 0;
    // "(" + "name = value" of the first invalid parameter + ")", or "()".
    virtual vstring& bad_param_text() const = 0;
    virtual int estimated_pattern() const = 0;
    virtual int num_params() const = 0;
    int num_estimated() const;
    virtual int params_valid() const = 0;
    bool has_estimated() const { return num_estimated() > 0; }
    // Whether parameter i is estimated (false outside the parameters).
    virtual bool param_estimated(int i) const = 0;

    // ---- distribution functions ----
    virtual double mean() const = 0;
    virtual double variance() const = 0;
    virtual double median() const { return quantile(0.5); }
    virtual double cdf(double x) const = 0;
    virtual double survival(double x) const { return 1.0 - cdf(x); }
    virtual double pdf(double x) const = 0;
    virtual double quantile(double p) const = 0;
    // One value from the calling thread's current generator.
    virtual double draw() const = 0;
    virtual double plot_lower(double data_min, double data_max) const;
    virtual double plot_upper(double data_max, double data_min) const;

    // ---- estimation (DistributionFitting.cpp) ----
    // Estimates the flagged parameters from data[obs[i]].
    virtual void fit(const DblVector& data, const IntVector& obs) = 0;
    // Copies the estimated values out of a coefficient vector in estimated
    // index order.
    virtual void set_from_coefs(const double* coefs) = 0;
    // Multiplies the scale's coefficient by 10; false when there is none.
    virtual bool widen_scale(double* coefs) const;
    // d log f(x) / d theta_j, j an index among the estimated parameters.
    virtual double score(int j, double x) const = 0;
    // The observation's information term -d2 log f / d theta_a d theta_b.
    virtual double info_term(int a, int b, double x) const { return score(a, x) * score(b, x); }

    // ---- EDF tests with estimated parameters (EdfEstimatedTests.cpp) ----
    virtual void edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs);
    virtual void edf_adjust(EdfResults& out) = 0;
    virtual void edf_pvalues(EdfResults& out) = 0;
    // The 15-number p-value formula for statistic row 5, 6 or 7, or null.
    virtual const double* pvalue_formula(int /*row*/) const { return nullptr; }

    // ---- non-virtual ----
    double std_error(int j) const;
    bool check_valid() const;
    void mark_location_estimated();
    void mark_scale_estimated();
    void mark_shape_estimated();
    double param_cov(int i, int j) const;
    void set_param_cov(int i, int j, double v);
    bool has_option(const char* word) const;
    void add_note(const char* line);
    // Copies an iterative fit's covariance (indexed by estimated index).
    void store_estimated_cov(const PackedSym& h);

    // EDF parts shared by every member (EdfStatistics.cpp).
    void edf_compute(EdfResults& out, const DblVector& data, const IntVector& sorted_obs);
    void edf_statistics(EdfResults& out, const DblVector& data, const IntVector& sorted_obs) const;
    void edf_known_adjust(EdfResults& out) const;
    void edf_known_pvalues(EdfResults& out) const;

    // The state, public as the callers of the family read and set it.
    int tag;
    TriangularMatrix cov_matrix{1};
    vstring notes[kDistMaxNotes];
    int note_count = 0;
    vstring options[kDistMaxOptions];
    int fit_status = 0;
    int nobs = 0;
    int valid = 0;
    int fitted = 0;
    // Stand-in for the coefficient cells C(1) .. C(k) through which an
    // iterative fit passes trial values: with option "S" the fit starts
    // from them, and every iterative fit leaves its final values there.
    std::vector<double> start_coefs;

protected:
    explicit basic_dist(int tagValue) : tag(tagValue) {}
    // Sizes the covariance to num_params and sets `valid`; the members call
    // it at the end of their constructors.
    void finish_construction();
    virtual const char* raw_param_name(int i) const = 0;
    // Sets parameter i's estimated flag; false when there is no such flag.
    virtual bool set_estimated_flag(int i) = 0;
    // The index of parameter i among the estimated ones, -1 when fixed.
    virtual int estimated_index(int i) const = 0;
};

// Location and scale.
class location_scale_base_dist : public basic_dist {
public:
    double location;
    double scale;
    int location_estimated;
    int scale_estimated;

    int num_params() const override { return 2; }
    double param_value(int i) const override;
    bool param_estimated(int i) const override;
    int estimated_pattern() const override;
    vstring& param_text() const override;
    bool widen_scale(double* coefs) const override;
    void set_from_coefs(const double* coefs) override;
    virtual int location_index() const;
    virtual int scale_index() const;

protected:
    location_scale_base_dist(double loc, double sc, int tagValue);
    bool set_estimated_flag(int i) override;
    int estimated_index(int i) const override;
};

// Location-scale families of a standardised variable z = (x - location)/scale.
class location_scale_dist : public location_scale_base_dist {
public:
    // d log f0(z) / dz at z = (x - location)/scale.
    virtual double log_density_slope(double x) const = 0;
    // d2 log f0(z) / dz2; the iterative members give it for their
    // second-derivative information terms.
    virtual double log_density_curvature(double x) const;
    double standardized(double x) const;
    double score(int j, double x) const override;
    double info_term(int a, int b, double x) const override;
    // p-value from a member's formula table for a modified statistic.
    double formula_pvalue(double x, int row) const;

protected:
    using location_scale_base_dist::location_scale_base_dist;
    vstring& location_scale_bad_text(const char* locationName, bool scaleNamed) const;
    int location_scale_valid() const;
};

// Location, scale and shape.
class location_shape_base_dist : public location_scale_base_dist {
public:
    double shape;
    int shape_estimated;

    int num_params() const override { return 3; }
    double param_value(int i) const override;
    bool param_estimated(int i) const override;
    int estimated_pattern() const override;
    vstring& param_text() const override;
    int params_valid() const override;
    vstring& bad_param_text() const override;
    int location_index() const override;
    int scale_index() const override;
    virtual int shape_index() const;
    void set_from_coefs(const double* coefs) override;

protected:
    location_shape_base_dist(double loc, double sc, double sh, int tagValue);
    bool set_estimated_flag(int i) override;
    int estimated_index(int i) const override;
};

// The column form of width 9 in which parameter values are listed, and the
// twelve-significant-digit form of fixed Pareto values and bad parameters.
vstring& DistValueText(double x);
vstring& DistValueTextG12(double x);
// "(" + the values in the column form joined by ", " + ")", each estimated
// value followed by "*".
vstring& ParamListText(const basic_dist& dist);
