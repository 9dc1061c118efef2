#pragma once

// The eleven members of the fitted-distribution family. Each delegates the
// numerics to the scalar distribution functions and adds location and
// scale around them; those functions run their own argument checks, so an
// invalid parameter gives NA with their error code.

#include "FittedDistribution.h"

class exponential_dist : public location_scale_dist {
public:
    exponential_dist(double loc, double sc, int tagValue);
    const char* name() const override { return "Exponential"; }
    vstring& bad_param_text() const override { return location_scale_bad_text("alpha", true); }
    int params_valid() const override { return location_scale_valid(); }
    double mean() const override;
    double variance() const override;
    double median() const override;
    double cdf(double x) const override;
    double survival(double x) const override;
    double pdf(double x) const override;
    double quantile(double p) const override;
    double draw() const override;
    double log_density_slope(double) const override { return -1.0; }
    virtual double location_floor(double x) const;
    void fit(const DblVector& data, const IntVector& obs) override;
    void edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs) override;
    void edf_adjust(EdfResults& out) override;
    void edf_pvalues(EdfResults& out) override;
    const double* pvalue_formula(int row) const override;

protected:
    const char* raw_param_name(int i) const override;
};

class logistic_dist : public location_scale_dist {
public:
    logistic_dist(double loc, double sc, int tagValue);
    const char* name() const override { return "Logistic"; }
    vstring& bad_param_text() const override { return location_scale_bad_text("alpha", true); }
    int params_valid() const override { return location_scale_valid(); }
    double mean() const override;
    double variance() const override;
    double median() const override { return location; }
    double cdf(double x) const override;
    double survival(double x) const override;
    double pdf(double x) const override;
    double quantile(double p) const override;
    double draw() const override;
    double plot_lower(double data_min, double data_max) const override;
    double plot_upper(double data_max, double data_min) const override;
    double log_density_slope(double x) const override;
    double log_density_curvature(double x) const override;
    void fit(const DblVector& data, const IntVector& obs) override;
    void edf_adjust(EdfResults& out) override;
    void edf_pvalues(EdfResults& out) override;

protected:
    const char* raw_param_name(int i) const override;
};

class normal_dist : public location_scale_dist {
public:
    normal_dist(double loc, double sc, int tagValue);
    const char* name() const override { return "Normal"; }
    vstring& bad_param_text() const override { return location_scale_bad_text("mu", false); }
    int params_valid() const override { return location_scale_valid(); }
    double mean() const override { return location; }
    double variance() const override { return scale * scale; }
    double median() const override { return location; }
    double cdf(double x) const override;
    double survival(double x) const override;
    double pdf(double x) const override;
    double quantile(double p) const override;
    double draw() const override;
    double plot_lower(double data_min, double data_max) const override;
    double plot_upper(double data_max, double data_min) const override;
    double log_density_slope(double x) const override { return -standardized(x); }
    double log_density_curvature(double) const override { return -1.0; }
    void fit(const DblVector& data, const IntVector& obs) override;
    void edf_adjust(EdfResults& out) override;
    void edf_pvalues(EdfResults& out) override;
    const double* pvalue_formula(int row) const override;

protected:
    const char* raw_param_name(int i) const override;
};

// The extreme-value (Gumbel) members.
class extreme_dist : public location_scale_dist {
public:
    vstring& bad_param_text() const override { return location_scale_bad_text("alpha", true); }
    int params_valid() const override { return location_scale_valid(); }
    double variance() const override;
    // Moment starting values from the data's mean and standard deviation.
    virtual void moment_start(double mean, double sd) = 0;
    void fit(const DblVector& data, const IntVector& obs) override;
    void edf_adjust(EdfResults& out) override;
    void edf_pvalues(EdfResults& out) override;
    const double* pvalue_formula(int row) const override;

protected:
    using location_scale_dist::location_scale_dist;
    const char* raw_param_name(int i) const override;
};

class extreme_max_dist : public extreme_dist {
public:
    extreme_max_dist(double loc, double sc, int tagValue);
    const char* name() const override { return "Extreme Value Max"; }
    double mean() const override;
    double median() const override;
    double cdf(double x) const override;
    double survival(double x) const override;
    double pdf(double x) const override;
    double quantile(double p) const override;
    double draw() const override;
    double log_density_slope(double x) const override;
    double log_density_curvature(double x) const override;
    void moment_start(double mean, double sd) override;
};

class extreme_min_dist : public extreme_dist {
public:
    extreme_min_dist(double loc, double sc, int tagValue);
    const char* name() const override { return "Extreme Value Min"; }
    double mean() const override;
    double median() const override;
    double cdf(double x) const override;
    double survival(double x) const override;
    double pdf(double x) const override;
    double quantile(double p) const override;
    double draw() const override;
    double log_density_slope(double x) const override;
    double log_density_curvature(double x) const override;
    void moment_start(double mean, double sd) override;
};

class gamma_dist : public location_shape_base_dist {
public:
    gamma_dist(double loc, double sc, double sh, int tagValue);
    const char* name() const override { return "Gamma"; }
    double mean() const override;
    double variance() const override;
    double cdf(double x) const override;
    double survival(double x) const override;
    double pdf(double x) const override;
    double quantile(double p) const override;
    double draw() const override;
    void fit(const DblVector& data, const IntVector& obs) override;
    double score(int j, double x) const override;
    double info_term(int a, int b, double x) const override;
    void edf_adjust(EdfResults& out) override;
    void edf_pvalues(EdfResults& out) override;

protected:
    const char* raw_param_name(int i) const override;
};

class weibull_dist : public location_shape_base_dist {
public:
    weibull_dist(double loc, double sc, double sh, int tagValue);
    const char* name() const override { return "Weibull"; }
    double mean() const override;
    double variance() const override;
    double cdf(double x) const override;
    double survival(double x) const override;
    double pdf(double x) const override;
    double quantile(double p) const override;
    double draw() const override;
    void fit(const DblVector& data, const IntVector& obs) override;
    double score(int j, double x) const override;
    double info_term(int a, int b, double x) const override;
    void edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs) override;
    void edf_adjust(EdfResults&) override {}
    void edf_pvalues(EdfResults&) override {}

protected:
    const char* raw_param_name(int i) const override;
};

// Student t with location, scale and v degrees of freedom.
class shiftedt_dist : public location_shape_base_dist {
public:
    shiftedt_dist(double loc, double sc, double v, int tagValue);
    const char* name() const override { return "scaled-shifted T"; }
    double mean() const override { return location; }
    double variance() const override;
    double cdf(double x) const override;
    double survival(double x) const override;
    double pdf(double x) const override;
    double quantile(double p) const override;
    double draw() const override;
    void fit(const DblVector& data, const IntVector& obs) override;
    double score(int j, double x) const override;
    double info_term(int a, int b, double x) const override;
    void edf_adjust(EdfResults&) override {}
    void edf_pvalues(EdfResults&) override {}

protected:
    const char* raw_param_name(int i) const override;
};

class chisq_dist : public basic_dist {
public:
    double nu;
    int nu_estimated;

    chisq_dist(double nuValue, int tagValue);
    const char* name() const override { return "Chi-square"; }
    vstring& param_text() const override;
    double param_value(int i) const override { return i == 0 ? nu : dNA; }
    bool param_estimated(int i) const override { return i == 0 && nu_estimated; }
    vstring& bad_param_text() const override;
    int estimated_pattern() const override { return nu_estimated ? 1 : 0; }
    int num_params() const override { return 1; }
    int params_valid() const override;
    double mean() const override { return nu; }
    double variance() const override { return 2.0 * nu; }
    double cdf(double x) const override;
    double survival(double x) const override;
    double pdf(double x) const override;
    double quantile(double p) const override;
    double draw() const override;
    virtual double lower_hint(double x) const;
    virtual double upper_hint(double x) const;
    void fit(const DblVector& data, const IntVector& obs) override;
    void set_from_coefs(const double* coefs) override;
    double score(int j, double x) const override;
    double info_term(int a, int b, double x) const override;
    void edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs) override;
    void edf_adjust(EdfResults&) override {}
    void edf_pvalues(EdfResults&) override {}

protected:
    const char* raw_param_name(int i) const override { return i == 0 ? "nu" : nullptr; }
    bool set_estimated_flag(int) override { return false; }
    int estimated_index(int i) const override { return i == 0 && nu_estimated ? 0 : -1; }
};

class pareto_dist : public basic_dist {
public:
    double k;
    double a;
    int k_estimated;
    int a_estimated;

    pareto_dist(double kValue, double aValue, int tagValue);
    const char* name() const override { return "Pareto"; }
    vstring& param_text() const override;
    double param_value(int i) const override;
    bool param_estimated(int i) const override;
    vstring& bad_param_text() const override;
    int estimated_pattern() const override { return (k_estimated ? 1 : 0) | (a_estimated ? 2 : 0); }
    int num_params() const override { return 2; }
    int params_valid() const override;
    double mean() const override;
    double variance() const override;
    double median() const override;
    double cdf(double x) const override;
    double pdf(double x) const override;
    double quantile(double p) const override;
    double draw() const override;
    // (k/x)^a, 1 below k, NA unless k and a are positive.
    virtual double tail_probability(double x) const;
    virtual int k_index() const { return estimated_index(0); }
    virtual int a_index() const { return estimated_index(1); }
    void fit(const DblVector& data, const IntVector& obs) override;
    void set_from_coefs(const double* coefs) override;
    double score(int, double) const override { return dNA; }
    void edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs) override;
    void edf_adjust(EdfResults&) override {}
    void edf_pvalues(EdfResults&) override {}

protected:
    const char* raw_param_name(int i) const override;
    bool set_estimated_flag(int) override { return false; }
    int estimated_index(int i) const override;
};

class uniform_dist : public basic_dist {
public:
    double a;
    double b;
    int a_estimated;
    int b_estimated;

    uniform_dist(double aValue, double bValue, int tagValue);
    const char* name() const override { return "Uniform"; }
    vstring& param_text() const override;
    double param_value(int i) const override;
    bool param_estimated(int i) const override;
    vstring& bad_param_text() const override;
    int estimated_pattern() const override { return (a_estimated ? 1 : 0) | (b_estimated ? 2 : 0); }
    int num_params() const override { return 2; }
    int params_valid() const override;
    double mean() const override { return (a + b) / 2.0; }
    double variance() const override { return (b - a) * (b - a) / 12.0; }
    double median() const override { return mean(); }
    double cdf(double x) const override;
    double pdf(double x) const override;
    double quantile(double p) const override;
    double draw() const override;
    virtual double lower() const { return a; }
    virtual double upper() const { return b; }
    void fit(const DblVector& data, const IntVector& obs) override;
    void set_from_coefs(const double* coefs) override;
    double score(int, double) const override { return dNA; }
    void edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs) override;
    void edf_adjust(EdfResults&) override {}
    void edf_pvalues(EdfResults&) override {}

protected:
    const char* raw_param_name(int i) const override;
    bool set_estimated_flag(int) override { return false; }
    int estimated_index(int i) const override;
};
