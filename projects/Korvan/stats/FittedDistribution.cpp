#include "FittedDistribution.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ArgumentChecks.h"
#include "DisplayCodeValues.h"
#include "ErrorState.h"
#include "NumberFormatEngine.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

// Writes x by a number format record into a ring slot; "NA" for NA and a
// run of "#" when the engine cannot write it faithfully.
vstring& FormatIntoRing(double x, const NumberFormatSpec& spec)
{
    vstring& out = NextRingString();
    if (ISNA(x)) {
        out = "NA";
        return out;
    }
    char buffer[32];
    const int status = FormatNumber(x, spec, buffer, 30, nullptr, nullptr);
    if (status == kFormatOk || status == kFormatDigitsDropped) {
        buffer[30] = '\0';
        out = buffer;
    } else {
        const int count = std::clamp(spec.decimals, 0, 29) + 1;
        out = vstring(std::string(static_cast<size_t>(count), '#').c_str());
    }
    return out;
}

} // namespace

const char* const kEdfRowLabels[kEdfRowCount] = {
    "Kolmogorov (D+)",       "Kolmogorov (D-)", "Kolmogorov (D)", "Lilliefors (D)", "Kuiper (V)",
    "Cramer-von Mises (W2)", "Watson (U2)",     "Anderson-Darling (A2)",
};

vstring& DistValueText(double x) { return NextRingString() = FormatNumberShort(x, -9.0f, 0); }

vstring& ParamListText(const basic_dist& dist)
{
    vstring text("(");
    for (int i = 0; i < dist.num_params(); ++i) {
        if (i > 0)
            text.cat(", ");
        text.cat(DistValueText(dist.param_value(i)));
        if (dist.param_estimated(i))
            text.cat("*");
    }
    text.cat(")");
    return NextRingString() = text;
}

vstring& DistValueTextG12(double x)
{
    NumberFormatSpec spec;
    spec.kind = 'g';
    spec.decimals = 12;
    return FormatIntoRing(x, spec);
}

// ---------------------------------------------------------------- basic_dist

basic_dist::~basic_dist()
{
    for (vstring& note : notes)
        note.clear();
    for (vstring& option : options)
        option.clear();
}

void basic_dist::finish_construction()
{
    if (num_params() > 0)
        cov_matrix.PackedResize(num_params(), 0.0, false);
    valid = params_valid() == 1 ? 1 : 0;
}

vstring& basic_dist::param_name(int i, bool mark) const
{
    vstring& out = NextRingString();
    const char* raw = (i >= 0 && i < num_params()) ? raw_param_name(i) : nullptr;
    if (!raw) {
        out = "<bad param>";
        return out;
    }
    out = raw;
    if (mark && !param_estimated(i))
        out.cat("*");
    return out;
}

int basic_dist::num_estimated() const
{
    int count = 0;
    for (int i = 0; i < num_params(); ++i)
        count += param_estimated(i) ? 1 : 0;
    return count;
}

double basic_dist::plot_lower(double data_min, double /*data_max*/) const
{
    const double q = quantile(0.005);
    if (ISNA(data_min))
        return q;
    return std::min(data_min - std::fabs(0.1 * data_min), q);
}

double basic_dist::plot_upper(double data_max, double /*data_min*/) const
{
    const double q = quantile(0.995);
    if (ISNA(data_max))
        return q;
    return std::max(data_max + std::fabs(0.1 * data_max), q);
}

bool basic_dist::widen_scale(double* /*coefs*/) const { return false; }

double basic_dist::param_cov(int i, int j) const
{
    const double* element = cov_matrix.PackedElement(i, j);
    return element ? *element : kNaValue;
}

void basic_dist::set_param_cov(int i, int j, double v)
{
    if (double* element = cov_matrix.PackedElement(i, j))
        *element = v;
}

double basic_dist::std_error(int j) const
{
    if (ErrorCode() != 0 || j < 0 || j >= num_params())
        return dNA;
    const double v = param_cov(j, j);
    if (ISNA(v))
        return dNA;
    if (v < 0) {
        CheckNonNegativeArg(v, false);
        return dNA;
    }
    return std::sqrt(v);
}

bool basic_dist::check_valid() const
{
    if (valid == 1)
        return true;
    if (ErrorCode() == 0) {
        vstring suffix(name());
        suffix.cat(" Distribution: ");
        suffix.cat(bad_param_text());
        SetErrorText(kErrInvalidParam, vstring(), suffix);
    }
    return false;
}

void basic_dist::mark_location_estimated()
{
    valid = 0;
    set_estimated_flag(0);
    fitted = 1;
    valid = params_valid() == 1 ? 1 : 0;
}

void basic_dist::mark_scale_estimated()
{
    valid = 0;
    set_estimated_flag(1);
    fitted = 1;
    valid = params_valid() == 1 ? 1 : 0;
}

void basic_dist::mark_shape_estimated()
{
    valid = 0;
    set_estimated_flag(2);
    fitted = 1;
    valid = params_valid() == 1 ? 1 : 0;
}

bool basic_dist::has_option(const char* word) const
{
    if (options[0].IsEmpty())
        return false;
    for (const vstring& option : options)
        if (!option.IsEmpty() && option.CompareNoCase(word) == 0)
            return true;
    return false;
}

void basic_dist::add_note(const char* line)
{
    if (note_count >= kDistMaxNotes)
        return;
    notes[note_count++] = line;
}

void basic_dist::store_estimated_cov(const PackedSym& h)
{
    for (int p = 0; p < num_params(); ++p) {
        const int ip = estimated_index(p);
        if (ip < 0)
            continue;
        for (int q = p; q < num_params(); ++q) {
            const int iq = estimated_index(q);
            if (iq >= 0)
                set_param_cov(p, q, ip >= iq ? h(ip, iq) : h(iq, ip));
        }
    }
}

// ---------------------------------------------------- location_scale_base_dist

location_scale_base_dist::location_scale_base_dist(double loc, double sc, int tagValue)
    : basic_dist(tagValue), location(loc), scale(sc), location_estimated(ISNA(loc) ? 1 : 0),
      scale_estimated(ISNA(sc) ? 1 : 0)
{
}

double location_scale_base_dist::param_value(int i) const
{
    return i == 0 ? location : i == 1 ? scale : dNA;
}

bool location_scale_base_dist::param_estimated(int i) const
{
    return i == 0 ? location_estimated != 0 : i == 1 ? scale_estimated != 0 : false;
}

int location_scale_base_dist::estimated_pattern() const
{
    return (location_estimated ? 1 : 0) | (scale_estimated ? 2 : 0);
}

vstring& location_scale_base_dist::param_text() const { return ParamListText(*this); }

bool location_scale_base_dist::widen_scale(double* coefs) const
{
    if (ErrorCode() != 0 || !scale_estimated)
        return false;
    const int j = scale_index();
    if (j < 0)
        return false;
    coefs[j] *= 10.0;
    return true;
}

int location_scale_base_dist::location_index() const { return estimated_index(0); }

int location_scale_base_dist::scale_index() const { return estimated_index(1); }

bool location_scale_base_dist::set_estimated_flag(int i)
{
    if (i == 0)
        location_estimated = 1;
    else if (i == 1)
        scale_estimated = 1;
    else
        return false;
    return true;
}

int location_scale_base_dist::estimated_index(int i) const
{
    const int pattern = estimated_pattern();
    if (i == 0)
        return (pattern & 1) ? 0 : -1;
    if (i == 1)
        return pattern == 2 ? 0 : pattern == 3 ? 1 : -1;
    return -1;
}

// --------------------------------------------------------- location_scale_dist

double location_scale_dist::standardized(double x) const
{
    if (CheckNonNegativeArg(scale, false)) {
        ClearError();
        return dNA;
    }
    return (x - location) / scale;
}

double location_scale_dist::log_density_curvature(double /*x*/) const { return dNA; }

double location_scale_dist::score(int j, double x) const
{
    const double z = standardized(x);
    if (ISNA(z))
        return dNA;
    const double g = log_density_slope(x);
    if (j == location_index() && j >= 0)
        return -g / scale;
    if (j == scale_index() && j >= 0)
        return (-z * g - 1.0) / scale;
    return dNA;
}

// With l(z) = log f0(z) - log s, g = l'(z) and h = l''(z):
//   -d2/dm2 = -h/s^2, -d2/dm ds = -(h z + g)/s^2, -d2/ds2 = -(2 z g + z^2 h + 1)/s^2.
double location_scale_dist::info_term(int a, int b, double x) const
{
    const double z = standardized(x);
    const double h = log_density_curvature(x);
    if (ISNA(z) || ISNA(h))
        return dNA;
    const double g = log_density_slope(x);
    const int li = location_index();
    const int si = scale_index();
    const bool aLoc = a == li && li >= 0, bLoc = b == li && li >= 0;
    const bool aScale = a == si && si >= 0, bScale = b == si && si >= 0;
    const double s2 = scale * scale;
    if (aLoc && bLoc)
        return -h / s2;
    if ((aLoc && bScale) || (aScale && bLoc))
        return -(h * z + g) / s2;
    if (aScale && bScale)
        return -(2.0 * z * g + z * z * h + 1.0) / s2;
    return dNA;
}

vstring& location_scale_dist::location_scale_bad_text(const char* locationName, bool scaleNamed) const
{
    vstring text("(");
    if (ISNA(location)) {
        text.cat(locationName);
        text.cat(" = ");
        text.cat(DistValueTextG12(location));
    } else if (CheckNonNegativeArg(scale, false)) {
        ClearError();
        if (scaleNamed) {
            text.cat("beta = ");
            text.cat(DistValueTextG12(scale));
        }
    }
    text.cat(")");
    return NextRingString() = text;
}

int location_scale_dist::location_scale_valid() const
{
    if (ISNA(location))
        return 0;
    if (CheckNonNegativeArg(scale, false)) {
        ClearError();
        return 0;
    }
    return 1;
}

// ---------------------------------------------------- location_shape_base_dist

location_shape_base_dist::location_shape_base_dist(double loc, double sc, double sh, int tagValue)
    : location_scale_base_dist(loc, sc, tagValue), shape(sh), shape_estimated(ISNA(sh) ? 1 : 0)
{
}

double location_shape_base_dist::param_value(int i) const
{
    return i == 2 ? shape : location_scale_base_dist::param_value(i);
}

bool location_shape_base_dist::param_estimated(int i) const
{
    return i == 2 ? shape_estimated != 0 : location_scale_base_dist::param_estimated(i);
}

// Bit 0 the scale, bit 1 the shape, bit 2 the location.
int location_shape_base_dist::estimated_pattern() const
{
    return (scale_estimated ? 1 : 0) | (shape_estimated ? 2 : 0) | (location_estimated ? 4 : 0);
}

vstring& location_shape_base_dist::param_text() const { return location_scale_base_dist::param_text(); }

int location_shape_base_dist::params_valid() const
{
    if (ISNA(location))
        return 0;
    const bool bad = CheckNonNegativeArg(scale, false) || CheckPositiveArg(shape);
    if (bad) {
        ClearError();
        return 0;
    }
    return 1;
}

vstring& location_shape_base_dist::bad_param_text() const
{
    vstring text("(");
    if (ISNA(location)) {
        text.cat("alpha = ");
        text.cat(DistValueTextG12(location));
    } else if (CheckNonNegativeArg(scale, false)) {
        text.cat("beta = ");
        text.cat(DistValueTextG12(scale));
    } else if (CheckPositiveArg(shape)) {
        text.cat("shape = ");
        text.cat(DistValueTextG12(shape));
    }
    ClearError();
    text.cat(")");
    return NextRingString() = text;
}

int location_shape_base_dist::location_index() const { return location_estimated ? 0 : -1; }

int location_shape_base_dist::scale_index() const { return estimated_index(1); }

int location_shape_base_dist::shape_index() const { return estimated_index(2); }

void location_shape_base_dist::set_from_coefs(const double* coefs)
{
    if (ErrorCode() != 0)
        return;
    if (location_estimated)
        location = coefs[location_index()];
    if (scale_estimated) {
        const int j = scale_index();
        if (j >= 0)
            scale = coefs[j];
    }
    if (shape_estimated) {
        const int j = shape_index();
        if (j >= 0)
            shape = coefs[j];
    }
}

bool location_shape_base_dist::set_estimated_flag(int i)
{
    if (i == 2) {
        shape_estimated = 1;
        return true;
    }
    return location_scale_base_dist::set_estimated_flag(i);
}

int location_shape_base_dist::estimated_index(int i) const
{
    if (!param_estimated(i))
        return -1;
    const int pattern = estimated_pattern();
    int index = -1;
    switch (i) {
    case 0:
        return 0;
    case 1:
        index = (pattern == 1 || pattern == 3) ? 0 : (pattern == 5 || pattern == 7) ? 1 : -1;
        break;
    case 2:
        index = pattern == 2 ? 0 : (pattern == 3 || pattern == 6) ? 1 : pattern == 7 ? 2 : -1;
        break;
    default:
        return -1;
    }
    if (index < 0 && ErrorCode() == 0)
        SetError(kErrInternal);
    return index;
}
