// The coefficient covariance of least-squares fits: the driver's side.
// The fit leaves the unscaled inverse cross products (X'WX)^-1 as the
// covariance; the option record's covariance choice turns it into the
// reported one here, gathering the sample's regressors, residuals, weights
// and cluster series for the arithmetic of SandwichCovariance.h.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ARMAstruct.h"
#include "DistributionFunctions.h"
#include "EqEstimates.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "HacOptions.h"
#include "LeastSquaresOptions.h"
#include "OptiTransfer.h"
#include "PackedKernels.h"
#include "PrewhitenOptions.h"
#include "Sample.h"
#include "SandwichCovariance.h"
#include "Series.h"
#include "SeriesList.h"
#include "CoefList.h"
#include "SymMatrix.h"
#include "SummaryStatList.h"
#include "TextFormatting.h"
#include "VarList.h"
#include "WeightSpec.h"

namespace {

constexpr int kInternalError = 500;

// Covariance choices by code, as the weighting options of the
// least-squares family number them.
constexpr int kCodeWhite = 1;
constexpr int kCodeHac = 2;
constexpr int kCodeOrdinary = 4;
constexpr int kCodeHc = 9;
constexpr int kCodeHcUser = 10;
constexpr int kCodeCluster = 11;


// Methods of the covariance record: 0 ordinary, 1 white, 3 hac, 4 hc,
// 5 hcuser, 6 cr.
int CovarianceCode(const OptiCovTransfer& cov)
{
    switch (cov.method) {
    case 1: return kCodeWhite;
    case 3: return kCodeHac;
    case 4: return kCodeHc;
    case 5: return kCodeHcUser;
    case 6: return kCodeCluster;
    default: return kCodeOrdinary;
    }
}

// The LS options of the equation as the driver classified its
// specification.
std::unique_ptr<LsOptEstTransfer> ReadLsOptions(const EqHandler& driver)
{
    SpecificationClass classified;
    classified.listForm = driver.listForm;
    classified.linear = driver.linear;
    if (!driver.armaLags[0].empty() || !driver.armaLags[2].empty())
        classified.terms |= SpecificationClass::kAr;
    if (!driver.armaLags[1].empty() || !driver.armaLags[3].empty())
        classified.terms |= SpecificationClass::kMa;
    if (driver.fractionalIntegration)
        classified.terms |= SpecificationClass::kFracDiff;
    const vstring* options = driver.equation ? driver.equation->Options() : nullptr;
    const int version = driver.equation ? driver.equation->version : kEquationVersion;
    return std::make_unique<LsOptEstTransfer>(classified, options, version);
}

// "observed Hessian" or "outer product of gradients" for nonlinear fits by
// the current optimisers; empty otherwise.
vstring InformationBasis(const EqHandler& driver, const LsOptEstTransfer& options)
{
    if (driver.linear || options.opt.method == OptiTransfer::kLegacyMethod)
        return vstring();
    return vstring(options.cov.infoMatrix == 1 ? "observed Hessian" : "outer product of gradients");
}

vstring WithBasis(const char* text, const vstring& basis)
{
    vstring line(text);
    if (!basis.IsEmpty()) {
        line.cat(" using ");
        line.cat(basis);
    }
    return line;
}

// The values of a series at the sample's observations, or the first n
// values of a vector or matrix object (packed in sample order); empty for
// another object.
DblVector SampleValues(nobject* object, sample& range, int n)
{
    if (auto* s = dynamic_cast<series*>(object)) {
        const std::vector<double> values = s->ValuesOver(range);
        DblVector out(static_cast<int>(values.size()));
        for (int i = 0; i < out.Length(); ++i)
            out[i] = values[static_cast<size_t>(i)];
        return out;
    }
    if (auto* m = dynamic_cast<BaseMatrix*>(object)) {
        if (m->Values() && static_cast<long>(m->RowCount()) * m->ColumnCount() >= n) {
            DblVector out(n);
            for (int i = 0; i < n; ++i)
                out[i] = m->Values()[i];
            return out;
        }
    }
    return DblVector();
}

// The first member of a list at the sample's observations; empty without
// one.
DblVector FirstMemberValues(series_list* list, sample& range, int n)
{
    if (!list || list->Count() < 1)
        return DblVector();
    return SampleValues(list->GetMember(0), range, n);
}

PackedSym CovarianceView(BaseMatrix* covariance, int k)
{
    auto* packed = dynamic_cast<TriangularMatrix*>(covariance);
    if (!packed || packed->Order() != k || !packed->Values()) {
        SetError(kInternalError);
        return PackedSym();
    }
    return PackedSym::ViewOf(BlockRef(), packed->Values(), k);
}

// Each residual times the square root of its weight; unchanged without
// weights.
void ScaleByRootWeights(DblVector& e, const DblVector* weights)
{
    if (!weights)
        return;
    for (int i = 0; i < e.Length(); ++i)
        e[i] *= std::sqrt((*weights)[i]);
}

// The first k columns (the regressors) of the sample rows of the data.
DblMatrix RegressorColumns(const GroupMatrix& x, const IntVector* regressorRows, int k)
{
    return DblMatrix::FromGroupMatrix(x, regressorRows).ColumnRange(IndexRange{0, k - 1, 1});
}

} // namespace

int EqHandler::UsesRobustCovariance() const
{
    if (!equation)
        return 0;
    const vstring* options = equation->Options();
    if (arma && arma->HasTerms() && !OptionValue("arma", options).IsEmpty())
        return 0;
    switch (equation->baseMethod) {
    case kEqMethodLS:
    case kEqMethodTSLS:
    case kEqMethodGMM:
    case kEqMethodQREG:
    case kEqMethodGLM:
        if (!OptionValue("cov", options).IsEmpty() || HasOptionWord("n", options) || HasOptionWord("h", options))
            return 1;
        break;
    default:
        break;
    }
    if (equation->baseMethod == kEqMethodARCH && !OptionValue("h", options).IsEmpty())
        return 1;
    if (equation->baseMethod >= kEqMethodCensored && equation->baseMethod <= kEqMethodBinary &&
        (HasOptionWord("h", options) || HasOptionWord("g", options)))
        return 1;
    return 0;
}

void EqHandler::ComputeLeverages(DblVector& out, const IntVector* positions, const PackedSym& v, const GroupMatrix& x,
                                 const IntVector* rows, const DblVector* weightValues, const IntVector* weightRows)
{
    if (ErrorCode() != 0)
        return;
    const int count = rows ? rows->Length() : x.Rows();
    const int k = v.Order();
    if (x.Cols() < k) {
        SetError(kInternalError);
        return;
    }
    int needed = count;
    if (positions)
        for (int i = 0; i < count; ++i)
            needed = std::max(needed, (*positions)[i] + 1);
    if (out.Length() < needed) {
        out.ResizeReset(needed);
        for (int i = 0; i < out.Length(); ++i)
            out[i] = kNaValue;
    }
    DblVector row(k);
    for (int i = 0; i < count; ++i) {
        const int r = rows ? (*rows)[i] : i;
        for (int j = 0; j < k; ++j)
            row[j] = x(r, j);
        double h = PackedQuadForm(k, v.Data(), row.Data(), 1);
        if (weightValues)
            h *= (*weightValues)[weightRows ? (*weightRows)[i] : i];
        out[positions ? (*positions)[i] : i] = h;
    }
}

void EqHandler::ApplySandwich(const PackedSym& middle)
{
    if (ErrorCode() != 0)
        return;
    PackedSym v = CovarianceView(coefCovariance, coefCount);
    if (ErrorCode() != 0)
        return;
    PackedSym result = SandwichOf(v, middle);
    if (ErrorCode() != 0)
        return;
    const double n = effectiveObsCount;
    if (n > coefCount)
        result.Scale(n / (n - coefCount));
    v.CopyValues(result);
}

int EqHandler::ComputeCoefficientCovariance(int robustAllowed)
{
    if (ErrorCode() != 0 || !equation)
        return 0;
    EqEstimates* estimates = equation->Estimates();
    if (!estimates || !coefCovariance) {
        SetError(kInternalError);
        return 0;
    }
    std::unique_ptr<LsOptEstTransfer> options = ReadLsOptions(*this);
    if (ErrorCode() != 0 || !options->Validate(true))
        return 0;
    const int code = CovarianceCode(options->cov);
    const vstring basis = InformationBasis(*this, *options);
    const double n = effectiveObsCount;
    const int k = coefCount;

    if (robustAllowed && code != kCodeOrdinary) {
        var_list* list = GetRegressorList(0);
        if (ErrorCode() != 0 || !list || !estSample)
            return 0;
        DblMatrix all = list->ValuesOver(*estSample);
        if (ErrorCode() != 0)
            return 0;
        if (all.Cols() < k + 1) {
            SetError(kInternalError);
            return 0;
        }
        const DblMatrix x = all.ColumnRange(IndexRange{1, k, 1});
        const GroupMatrix gx(x);
        const std::shared_ptr<IntVector> observations = estSample->ObsIndex();
        const DblVector weights = FirstMemberValues(weightsList, *estSample, x.Rows());
        const DblVector* w = weights.Length() == x.Rows() && x.Rows() > 0 ? &weights : nullptr;
        if (code == kCodeCluster) {
            ClusterRobustCovariance(gx, nullptr, observations.get(), w);
            return ErrorCode() == 0;
        }
        if (code == kCodeHc || code == kCodeHcUser) {
            HcCovariance(gx, nullptr, observations.get(), w);
            return ErrorCode() == 0;
        }
        // Huber-White and HAC: the long-run covariance of the scores.
        DblVector e = SampleResiduals();
        if (ErrorCode() != 0)
            return 0;
        if (w)
            for (int i = 0; i < e.Length(); ++i)
                e[i] *= (*w)[i];
        HacOptions hac(equation->Options(), "cov", 0);
        // The scores of a fit need neither centring nor row weights.
        PrewhitenOptions prewhiten;
        prewhiten.Init(equation->Options(), "cov", PrewhitenOptions::kNoCentring | PrewhitenOptions::kNoRowWeights,
                       x.Rows());
        if (code == kCodeHac && (!prewhiten.Check(true) || !hac.Check(true)))
            return 0;
        const PackedSym middle = LongRunScoreCovariance(x, e, observations.get(), hac, code == kCodeWhite,
                                                        code == kCodeHac ? &prewhiten : nullptr);
        ApplySandwich(middle);
        if (ErrorCode() != 0)
            return 0;
        const bool df = options->cov.dfAdjust != 0;
        vstring note;
        if (code == kCodeHac) {
            note = WithBasis("HAC standard errors & covariance", basis);
            note.cat(" (");
            if (prewhiten.IsOn()) {
                note.cat(prewhiten.Describe(prewhiten.lagsUsed, prewhiten.obsCount));
                note.cat(", ");
            }
            note.cat(hac.DescribeBandwidth(hac.bandwidthUsed, hac.nwLagUsed, hac.integerBandwidth, hac.offsetUsed));
            note.cat(")");
        } else {
            note = "Huber-White";
            note.cat(df ? "-Hinkley (HC1) " : " (HC0) ");
            note.cat("heteroskedasticity consistent standard errors and covariance");
        }
        AddNote(note);
    } else {
        PackedSym v = CovarianceView(coefCovariance, k);
        if (ErrorCode() != 0)
            return 0;
        const double s = estimates->Stats().Get(kStatSERegression);
        v.Scale(s * s);
        const bool armaTerms = arma && arma->HasTerms();
        if ((!linear || armaTerms) && options->opt.method != OptiTransfer::kLegacyMethod) {
            // ARMA terms on a linear specification leave the basis empty
            // above; the information matrix still names it.
            vstring note("Coefficient covariance computed using ");
            note.cat(options->cov.infoMatrix == 1 ? "observed Hessian" : "outer product of gradients");
            AddNote(note);
        }
    }
    // The d.f. adjustment of the ordinary, White and HAC covariances.
    if (!options->cov.dfAdjust) {
        PackedSym v = CovarianceView(coefCovariance, k);
        if (ErrorCode() != 0)
            return 0;
        if (n > 0)
            v.Scale((n - k) / n);
        AddNote(vstring("No d.f. adjustment for standard errors & covariance"));
    }
    return ErrorCode() == 0;
}

DblVector EqHandler::SampleResiduals()
{
    if (ErrorCode() != 0 || !estSample)
        return DblVector();
    var_list* list = GetRegressorList(0);
    if (ErrorCode() != 0 || !list)
        return DblVector();
    const DblMatrix data = list->ValuesOver(*estSample);
    if (ErrorCode() != 0)
        return DblVector();
    const int n = data.Rows();
    DblVector e = SampleValues(residualTarget, *estSample, n);
    if (e.Length() == n)
        return e;
    // Without a residual series of the fit, a linear fit's residuals are
    // y - X b from the data list (dependent first) and the coefficients.
    std::vector<double> b;
    for (int j = 0; linear && coefList && j < coefCount && j < coefList->Count(); ++j)
        if (const double* cell = coefList->ElementAddress(j, 0))
            b.push_back(*cell);
    if (static_cast<int>(b.size()) != coefCount || data.Cols() < coefCount + 1) {
        SetError(kInternalError);
        return DblVector();
    }
    e.ResizeReset(n);
    for (int i = 0; i < n; ++i) {
        double fitted = 0;
        for (int j = 0; j < coefCount; ++j)
            fitted += data(i, j + 1) * b[static_cast<size_t>(j)];
        e[i] = data(i, 0) - fitted;
    }
    return e;
}

DblVector EqHandler::PreparedResiduals(const GroupMatrix& x, const IntVector* regressorRows, const DblVector* weights,
                                       bool cluster)
{
    DblVector e = SampleResiduals();
    if (ErrorCode() != 0)
        return e;
    const int n = e.Length();
    ScaleByRootWeights(e, weights);
    std::unique_ptr<LsOptEstTransfer> options = ReadLsOptions(*this);
    if (ErrorCode() != 0)
        return DblVector();
    const OptiCovTransfer& cov = options->cov;
    const bool user = cluster ? (cov.method == 6 && cov.crType == OptiCovTransfer::kUserType)
                              : ((cov.method == 4 && cov.hcType == OptiCovTransfer::kUserType) || cov.method == 5);
    if (user) {
        const DblVector u = FirstMemberValues(robustWeightList, *estSample, n);
        if (u.Length() != n) {
            SetErrorText(1912, vstring(), vstring(cluster ? "for the user-specified CR weight series"
                                                          : "for the user-specified HC weight series"));
            return DblVector();
        }
        for (int i = 0; i < n; ++i)
            e[i] /= u[i];
        return e;
    }
    const int type = cluster ? cov.crType : cov.hcType;
    if (type < kLevHc2 || type > kLevHc5)
        return e;
    const PackedSym v = CovarianceView(coefCovariance, coefCount);
    if (ErrorCode() != 0)
        return DblVector();
    DblVector h(n);
    ComputeLeverages(h, nullptr, v, x, regressorRows, weights, nullptr);
    const double p1 = cluster ? cov.CrK1() : cov.HcK1();
    const double p2 = cluster ? cov.CrK2() : cov.HcK2();
    const double p3 = cluster ? cov.CrK() : cov.HcK();
    ScaleResidualsByLeverage(e, h, type, coefCount, p1, p2, p3);
    return e;
}

void EqHandler::HcCovariance(const GroupMatrix& x, const IntVector* regressorRows, const IntVector* /*sampleRows*/,
                             const DblVector* weights)
{
    if (ErrorCode() != 0 || !equation)
        return;
    std::unique_ptr<LsOptEstTransfer> options = ReadLsOptions(*this);
    if (ErrorCode() != 0 || !options->Validate(true))
        return;
    DblVector e = PreparedResiduals(x, regressorRows, weights, false);
    if (ErrorCode() != 0)
        return;
    ScaleByRootWeights(e, weights);
    const int k = coefCount;
    const DblMatrix dense = RegressorColumns(x, regressorRows, k);
    PackedSym v = CovarianceView(coefCovariance, k);
    if (ErrorCode() != 0)
        return;
    PackedSym result = SandwichOf(v, ScoreOuterSum(dense, e));
    if (ErrorCode() != 0)
        return;
    const OptiCovTransfer& cov = options->cov;
    const bool hcMethod = cov.method == 4 || cov.method == 5;
    const int type = cov.method == 5 ? OptiCovTransfer::kUserType : cov.hcType;
    const double n = effectiveObsCount;
    if (type == 1 && hcMethod && n > k)
        result.Scale(n / (n - k));
    v.CopyValues(result);

    if (!hcMethod)
        return;
    const char* const tail = "heteroskedasticity-consistent standard errors & covariance";
    const vstring basis = InformationBasis(*this, *options);
    vstring line;
    switch (type) {
    case 0:
    case 1:
        line = "White";
        line.cat(type == 0 ? " (HC0) " : "-Hinkley (HC1) ");
        line.cat(tail);
        break;
    case 2: line = WithBasis((vstring("MacKinnon-White (HC2) ") + tail).optr(), basis); break;
    case 3: line = WithBasis((vstring("Davidson-MacKinnon (HC3) ") + tail).optr(), basis); break;
    case 4: line = WithBasis((vstring("Cribari-Neto (HC4) ") + tail).optr(), basis); break;
    case OptiCovTransfer::kHc4m: {
        vstring text = vstring("Cribari-Neto et al. (HC4m) ") + tail;
        text.cat(cov.HcK1K2Text());
        line = WithBasis(text.optr(), basis);
        break;
    }
    case OptiCovTransfer::kHc5: {
        vstring text = vstring("Cribari-Neto et al. (H5) ") + tail;
        text.cat(" (k = ");
        text.cat(FormatNumberText(cov.HcK(), "g.12"));
        text.cat(")");
        line = WithBasis(text.optr(), basis);
        break;
    }
    default:
        AddNote(WithBasis((vstring("User-specified weight ") + tail).optr(), basis));
        line = "HC weight series: ";
        line.cat(cov.UserWeightSeriesName());
        break;
    }
    AddNote(line);
}

void EqHandler::ClusterRobustCovariance(const GroupMatrix& x, const IntVector* regressorRows,
                                        const IntVector* /*sampleRows*/, const DblVector* weights)
{
    if (ErrorCode() != 0 || !equation)
        return;
    EqEstimates* estimates = equation->Estimates();
    std::unique_ptr<LsOptEstTransfer> options = ReadLsOptions(*this);
    if (ErrorCode() != 0 || !options->Validate(true))
        return;
    if (!estimates || !estSample) {
        SetError(kInternalError);
        return;
    }
    DblVector e = PreparedResiduals(x, regressorRows, weights, true);
    if (ErrorCode() != 0)
        return;
    const int n = e.Length();
    std::vector<DblVector> clusters;
    for (int s = 0; clusterList && s < clusterList->Count() && s < 2; ++s) {
        clusters.push_back(SampleValues(clusterList->GetMember(s), *estSample, n));
        if (clusters.back().Length() != n) {
            SetErrorText(1912, vstring(), vstring("for cluster identifier series"));
            return;
        }
    }
    if (clusters.empty()) {
        SetErrorText(1912, vstring(), vstring("for cluster identifier series"));
        return;
    }
    delete estimates->clusterCounts;
    estimates->clusterCounts = new std::vector<int>(clusters.size(), 0);
    ScaleByRootWeights(e, weights);
    const int k = coefCount;
    const DblMatrix dense = RegressorColumns(x, regressorRows, k);
    PackedSym v = CovarianceView(coefCovariance, k);
    if (ErrorCode() != 0)
        return;
    const OptiCovTransfer& cov = options->cov;
    const PackedSym v0 = v.Clone();
    std::vector<int> counts;
    const PackedSym result = ClusterSandwich(v0, dense, e, clusters, cov.crType == 1, counts);
    if (ErrorCode() != 0)
        return;
    v.CopyValues(result);
    *estimates->clusterCounts = counts;

    // Without independent observations the ordinary F-test does not apply.
    estimates->Stats().Remove(kStatFStatistic);
    estimates->Stats().Remove(kStatProbF);
    const vstring basis = InformationBasis(*this, *options);
    const char* const tail = " cluster-robust standard errors & covariance";
    vstring line;
    if (cov.crType == OptiCovTransfer::kUserType) {
        AddNote(WithBasis((vstring("User-specified weight") + tail).optr(), basis));
        line = "CR weight series: ";
        line.cat(cov.UserWeightSeriesName());
    } else {
        vstring text(OptiCovTransfer::CrLongName(cov.crType));
        text.cat(tail);
        if (cov.crType == OptiCovTransfer::kHc4m)
            text.cat(cov.CrK1K2Text());
        else if (cov.crType == OptiCovTransfer::kHc5)
            text.cat(cov.CrKText());
        line = WithBasis(text.optr(), basis);
    }
    AddNote(line);

    // Series names are the words of the crname text, in order.
    std::vector<vstring> names;
    {
        const vstring text(cov.ClusterSeriesName());
        vstring word;
        for (const char* p = text.optr();; ++p) {
            if (*p == ' ' || *p == ',' || *p == '\0') {
                if (!word.IsEmpty())
                    names.push_back(word);
                word.clear();
                if (*p == '\0')
                    break;
            } else {
                word.cat(*p);
            }
        }
    }
    vstring seriesLine("Cluster series:");
    for (size_t s = 0; s < counts.size(); ++s) {
        if (s > 0)
            seriesLine.cat(",");
        seriesLine.cat(" ");
        seriesLine.cat(s < names.size() ? names[s] : clusterList->GetMemberText(static_cast<int>(s)));
        seriesLine.cat(" (");
        seriesLine.cat(FormatNumberText(counts[s], "g.12"));
        seriesLine.cat(" clusters)");
    }
    AddNote(seriesLine);
    const int fewest = *std::min_element(counts.begin(), counts.end());
    if (fewest < k) {
        const bool two = counts.size() == 2;
        vstring warning("Warning: ");
        if (two)
            warning.cat("one or more individual ");
        warning.cat("estimated covariance ");
        warning.cat(two ? "matrices " : "matrix ");
        warning.cat("is singular (number of coefficients exceeds number of clusters)");
        AddNote(warning);
    }
    AddNote(vstring("Standard error and t-statistic probabilities adjusted for clustering"));
}

void EqHandler::RobustWaldTest(SummaryStatList* stats, const IntVector& excluded)
{
    if (ErrorCode() != 0 || excluded.Length() == 0 || !stats || !equation || !UsesRobustCovariance())
        return;
    if ((arma && arma->HasTerms()) || effectiveObsCount == reportedCoefCount)
        return;
    EqEstimates* estimates = equation->Estimates();
    if (!estimates || !coefCovariance)
        return;
    const int k = coefCount;
    const PackedSym v = CovarianceView(coefCovariance, k);
    if (ErrorCode() != 0)
        return;
    // The coefficient values are those of the equation's coefficient names
    // (the estimates receive them only after the fit is complete).
    DblVector b(k);
    for (int i = 0; i < k; ++i) {
        const double* cell = coefList && i < coefList->Count() ? coefList->ElementAddress(i, 0) : nullptr;
        if (!cell)
            return;
        b[i] = *cell;
    }
    std::vector<int> out;
    for (int i = 0; i < excluded.Length(); ++i)
        out.push_back(excluded[i]);
    int tested = 0;
    const double wald = WaldFStatistic(b, v, out, &tested);
    if (!std::isfinite(wald))
        return;
    stats->Set(wald, kStatWaldF, kStatWaldF, 0);
    stats->Set(FCdfUpper(wald, tested, effectiveObsCount - reportedCoefCount), kStatProbWaldF, kStatProbWaldF, 0);
}
