#pragma once

// The single-equation estimation driver. An equation makes one for every
// estimation, view or procedure that needs its data prepared, lets it work,
// and deletes it again; the driver is never stored.
//
// The class is written by several files, one feature each: the driver
// proper (construction, the method switch, the specification), the data
// preparation with sample, weights and residuals, linear least squares with
// the regression statistics and notes, and the coefficient covariances.
// Each feature keeps its declarations in its own section below.

#include <array>
#include <vector>

#include "BaseHandler.h"
#include "DblVector.h"
#include "GroupMatrix.h"
#include "IntVector.h"
#include "LeastSquaresOptions.h"
#include "PackedSym.h"
#include "IntVector.h"
#include "krvcommon.h"

class ARMAstruct;
struct ArmaTerms;
class Equation;
class PDL_list;
class RPNequation;
class TriangularMatrix;
class SummaryStatList;
class WeightSpec;
class coef_list;
class nobject;
class nvMatrix;
class sample;
class series;
class series_list;
class var_list;

class EqHandler : public BaseHandler {
public:
    // ==== begin: driver ====
    // Construction (EqHandler.cpp): the options are read and validated,
    // the specification is set up (list or formula) unless it is complete
    // and no rebuild is asked, the driver texts are written, and with
    // prepareData the estimation data are prepared. Construction stops at
    // the first error; the driver stays deletable.
    EqHandler(Equation* equation, int prepareData, int rebuildSpecification, int restoreRequest, int analyse,
              sample* givenSample);
    // ReleaseWorkData, CurrentEstimationSample cleared, saved coefficient
    // values written back.
    ~EqHandler() override;
    EqHandler(const EqHandler&) = delete;
    EqHandler& operator=(const EqHandler&) = delete;

    // The text as a line of the equation's estimates.
    void AddNote(const vstring& text) override;
    // 1 for the special coefficients that follow the regression
    // coefficients, else the base rule.
    double ConvergenceScale(double a, double b, int index) const override;
    // Deletes every work object and clears its pointer (see the fields).
    virtual void ReleaseWorkData();
    virtual int IsTsCxHandler() const { return 0; }
    // The estimation entry: 1 when an error is pending at the end, else
    // the result of EstimateByMethod.
    virtual int Estimate(nobject* residualTarget);
    // The method switch; 1 on error, else the result code.
    int EstimateByMethod();
    // Checks the observation and coefficient counts, replaces the
    // equation's estimates, checks the options and adds the weight notes.
    void PrepareSample();
    // The driver texts and the method set-up after the specification was
    // read.
    void FinishSpecification();
    // With plain non-zero (or a method without a first stage) the data
    // list; for formula specifications the derivative columns.
    var_list* GetRegressorList(int plain);
    // The start-value scale: S=x in [0, 1] gives x, the bare S gives -1.
    double GetStartOption() const;
    // The stored sample text of the equation whose driver was made last,
    // empty while none exists; sample-dependent functions evaluated
    // without a sample of their own use it.
    static vstring& CurrentEstimationSample();
    // What the LS options need to know of a specification before it is
    // read: list form or formula, AR, MA and fractional-integration terms.
    static SpecificationClass ClassifySpecification(const vstring& text);
    // The cluster series (one or two) and the robust-weight series that the
    // covariance options name, read into their lists; error 1912 for a
    // wrong member count.
    void ReadClusterAndRobustWeightSeries();

    // ---- specification set-up (SpecificationSetup.cpp) ----
    void SetupListSpecification();
    void SetupFormulaSpecification();
    // Builds the data list, PDL list, ARMA lags and coefficient counts
    // from the specification; words naming `replaced` use `replacement`.
    void ParseListSpecification(int armaAllowed, nobject* replaced, nobject* replacement);
    // Releases the work data and compiles the text (the equation's current
    // specification when null), adopting its lists.
    void CompileSpecification(int flags, const char* text);
    // The data list of a formula linear in its coefficients: member 0 the
    // dependent variable less the formula's value at zero coefficients,
    // then one column per coefficient (the formula's derivative).
    void BuildLinearFormulaColumns();
    // One AR, MA, SAR or SMA word (head and argument text) into the lag
    // lists: 1 when the head is one of them (error 430 for a bad lag).
    static int ParseArmaTerm(std::array<std::vector<int>, 4>& lags, const vstring& head, const vstring& args);
    // The text's integer value; error 430 when it is not positive.
    static int ParsePositiveLag(const vstring& text);
    // out[j] := sum over the sample of y w^2 x_j, y the list's column
    // `column` (read at the observation for a group or series, else the
    // k-th row for the k-th observation of the sample), w the first member
    // of the weights (1 without), x_j the data list's column j. Error 16
    // when the data list has more columns than out.
    static void WeightedCrossProduct(DblVector& out, nvMatrix& list, int column, series_list& data, sample& range,
                                     series_list* weights);
    // The censoring options of censored models: L= and R= name the left
    // and right limits (a series, an expression or a number; the left
    // limit is 0 when neither is given), the bare words I and T ask for
    // limits given as an index and for truncation (both: error 615). The
    // limits are kept as copies over the page.
    void ReadCensoringLimits();
    // Every coefficient of the list (the driver's when null) set to 0.
    void ZeroCoefficients(var_list* list);
    // Start values: the first `count` coefficients times x, the constant
    // moved towards the dependent mean; only for 0 <= x < 1.
    void ShrinkStartValues(series_list* data, double x, int count);

    // ---- driver texts (EqHandlerTexts.cpp) ----
    void BuildListSpecification();
    void NameFormulaCoefficients();
    // The 1-based element numbers of the coefficient vector that the
    // specification leaves free, increasing.
    IntVector FreeCoefficientNumbers();
    // Notes and substitution-text changes after an estimation with ARMA
    // terms.
    void RecordArmaArchNotes();

    // ---- fields of the driver; pointers are owned unless said ----
    Equation* equation = nullptr;          // not owned
    int coefCount = 0;                     // k: coefficients estimated
    unsigned methodCode = 0;               // the equation's base method code
    unsigned refinedMethod = 0;            // the equation's refined method code
    // One member per coefficient (C(1), C(2) ...); for formula
    // specifications the compiled specification's coefficients.
    coef_list* coefList = nullptr;
    // The estimates' coefficient covariance (not owned): the unscaled
    // inverse cross product after fitting, then the final covariance.
    TriangularMatrix* coefCovariance = nullptr;
    int resultCode = 0;
    int linear = 1;                        // linear in the coefficients
    int listForm = 0;                      // dependent and regressor list
    int compiledSpec = 0;                  // regressors are derivatives of `compiled`
    sample* estSample = nullptr;           // the estimation sample
    sample* presample = nullptr;           // widened for ARMA and lag pre-samples
    sample* givenSample = nullptr;         // the caller's (not owned)
    // Member 0 the dependent variable, 1..m the regressors; the constant C
    // is the page's constant series (all 1) entered under the text "C".
    // For formula specifications the compiled specification's variables.
    series_list* dataList = nullptr;
    series_list* instrumentList = nullptr;
    WeightSpec* weightSpec = nullptr;
    // The weight specification's lists (not owned: they go with it).
    series_list* weightsList = nullptr;
    series_list* freqWeightList = nullptr;
    unsigned weightFlags = 0;
    double weightScale = kNaValue;
    RPNequation* compiled = nullptr;       // the compiled formula specification
    ARMAstruct* arma = nullptr;            // null without ARMA terms
    PDL_list* pdl = nullptr;               // null without PDL terms
    nobject* residualTarget = nullptr;     // not owned: receives residuals
    unsigned fastNumericDerivatives = 0;
    int analyticDerivatives = 1;
    std::array<unsigned char, 100> linearCoefficientFlags{};
    int pdlExtraCount = 0;                 // constructed PDL regressors less PDL words
    int pdlLagCount = 0;                   // lag weights the PDL terms add
    int armaTermCount = 0;
    double obsCount = 0;
    double effectiveObsCount = 0;
    unsigned presampleCount = 0;
    int regressionCoefCount = 0;           // coefficients with derivative columns
    int reportedCoefCount = 0;             // the count used for degrees of freedom
    double carriedUnconditionalVar = kNaValue;
    int maInitialisation = 1;              // 1 backcast, 0 INITMA, -1 unconditional
    coef_list* savedCoefList = nullptr;    // with a restore request
    std::vector<double> savedCoefValues;
    series_list* clusterList = nullptr;
    series_list* robustWeightList = nullptr;
    unsigned reestimating = 0;
    // AR, MA, SAR and SMA lags in order of appearance (list form).
    std::array<std::vector<int>, 4> armaLags;
    int fractionalIntegration = 0;         // the "D" term
    series* leftLimit = nullptr;           // censoring limits (copies)
    series* rightLimit = nullptr;
    int limitsByIndex = 0;                 // option I
    int truncated = 0;                     // option T
    // ==== end: driver ====

    // ==== begin: data ====
    // ---- data preparation (EqHandlerData.cpp) ----
    // The whole preparation run by the constructor: sample, PDL regressors,
    // instruments, RESID check, NA exclusion, counts, iteration options,
    // weights by method and the ARMA pre-sample. Nothing while an error is
    // pending.
    void PrepareData();
    // Drops from the estimation sample the observations at which a series
    // the estimation reads is NA (data list widened by the ARMA lags, the
    // weights, instruments, cluster and robust-weight series), and for
    // BINARY those whose dependent value is not 0 or 1.
    void ExcludeMissing();
    // NA exclusion of one list, then the effective observation count (the
    // NA-skipping sum of the frequency weights, else the observation count).
    void CountEffectiveObservations(var_list* list, const ArmaTerms* armaTerms);

    // ---- sample, weights and residuals (EstimationSample.cpp) ----
    // The estimation sample from the caller-given sample, else from the
    // text (made on first need).
    void SetSample(const char* text);
    // Drops the sample-dependent work data and sets the sample again (the
    // equation's stored text when text is null), with NA exclusion, counts
    // and the ARMA pre-sample.
    void ResetSample(const char* text, sample* given);
    // Re-estimation over another sample (specification tests): the sample
    // reset, new estimates, then the method switch. 1 on failure (error 29
    // with fewer observations than coefficients), else its result.
    int ReestimateOver(const char* text, sample* given);
    // The weight specification over the estimation sample from the weight
    // series, frequency-weight series and scale texts; `mode` is the weight
    // code (StatWeightTransfer::WeightCode); flags 2 combine the frequency
    // weights into the weights; a second weight series multiplies them.
    // Nothing with an ARMA structure.
    void SetWeights(const char* weightText, const char* frequencyText, const char* scaleText, int mode,
                    unsigned requestFlags, const char* secondWeightText, int finalFlag);
    // Residuals of the current coefficients into the output (a series or
    // group aligned by observation; a matrix or vector packed in sample
    // order); returns the (weighted) sum of squared residuals. The weight
    // column is the last member of `weights` when flags has bit value 1.
    double ComputeResiduals(nobject* output, series_list* weights, unsigned flags);
    // The residuals of the equation's method into the output and their sum
    // of squares. kind 0 ordinary, 1 weighted, 3 standardised by the S.E.
    // of regression; NA outside the estimation sample's range.
    virtual double Residuals(nobject* output, series_list* weights, int kind);
    // Hands the estimation sample to the caller (the driver's pointer
    // becomes null) and copies the frequency-weight and weights lists into
    // the targets given; the weight flags into *flags when given.
    virtual void TakeSampleAndWeights(sample** outSample, series_list* frequencyTarget, series_list* weightsTarget,
                                      unsigned* flags);
    // Two new unnamed series: the residuals of the kind (*kind, adjusted:
    // weighted residuals of an unweighted fit are ordinary ones) and the
    // dependent variable; then the sample and weights as
    // TakeSampleAndWeights. On failure both series are deleted and both
    // outputs null.
    virtual void ResidualsAndDependent(sample** outSample, series** residualOut, series** dependentOut, int* kind,
                                       series_list* frequencyTarget, series_list* weightsTarget, unsigned* flags);
    // ==== end: data ====

    // ==== begin: least squares ====
    // ---- linear least squares (LinearLeastSquares.cpp) ----
    // The fit from the moments of the data list over the estimation
    // sample, the coefficients into the coefficient list, the sample notes
    // and statistics, the inverse cross products as the covariance, then
    // ComputeCoefficientCovariance and the robust Wald test. Error 15 when
    // the regressors are (near) collinear.
    void EstimateLinearLS();
    // The legacy fit (method 11): collinear regressors are dropped.
    void EstimateLegacyLS();
    // ---- regression statistics (RegressionStatistics.cpp) ----
    // Fills the statistics list from the residuals into `residuals` with
    // the weights list (the driver's own, another, or none); ssr 0 makes the
    // residuals here.
    void ComputeRegressionStatistics(SummaryStatList* stats, nobject* residuals, series_list* weights, double ssr);
    // The 0-based coefficient of the constant (the regressor entered as
    // C); -1 when the specification has none.
    int ConstantCoefficientIndex() const;
    // ---- notes (EstimationNotes.cpp) ----
    // The "Estimation settings" line, the MA-derivative note and the
    // initial values, as the options' show-options choice asks.
    void AddSettingsLine(int withInitialValues, int withSettingsLine);
    // The sample lines, the estimates' sample text, and the statistics.
    void RecordSampleInfo();
    // ==== end: least squares ====

    // ==== begin: covariance ====
    // Coefficient covariances of least-squares fits (CoefficientCovariance.cpp;
    // the arithmetic is in SandwichCovariance.h). Every operation returns at
    // once while the thread's error record holds an error.

    // Turns the unscaled inverse cross products held as the coefficient
    // covariance into the reported one by the equation's covariance choice:
    // ordinary (times s squared), Huber-White or HAC sandwiches, the HC
    // family or cluster-robust; writes the notes and, unless the d.f.
    // adjustment is on, rescales by (n - k)/n. robustAllowed 0 forces the
    // ordinary covariance. 1 on success, 0 with the error record set.
    int ComputeCoefficientCovariance(int robustAllowed);
    // covariance := V M V (V the current covariance, M the middle matrix),
    // made exactly symmetric, times n/(n - k) when n > k; installed as the
    // driver's and the estimates' covariance.
    void ApplySandwich(const PackedSym& middle);
    // The HC family (HC0 to HC5 and user weights). x holds the regressors
    // in its columns, row i read at regressorRows[i] (row i without a list)
    // for the i-th observation of the estimation sample, whose observation
    // numbers sampleRows gives; weights, when given, hold the observation
    // weights in the same sample order.
    void HcCovariance(const GroupMatrix& x, const IntVector* regressorRows, const IntVector* sampleRows,
                      const DblVector* weights);
    // Cluster-robust CR0 to CR5 with one or two cluster series; same
    // arguments as HcCovariance.
    void ClusterRobustCovariance(const GroupMatrix& x, const IntVector* regressorRows, const IntVector* sampleRows,
                                 const DblVector* weights);
    // out[positions[i] or i] := x_i' V x_i (times weightValues[weightRows[i]
    // or i] when weight values are given), x_i the row rows[i] (or i) of x,
    // for i below the length of rows (or the row count of x). out is made
    // long enough for the positions written.
    static void ComputeLeverages(DblVector& out, const IntVector* positions, const PackedSym& v, const GroupMatrix& x,
                                 const IntVector* rows, const DblVector* weightValues, const IntVector* weightRows);
    // 1 when the equation's options ask for a robust covariance, else 0.
    int UsesRobustCovariance() const;
    // The Wald F-statistic of all coefficients but the excluded positions
    // under the (robust) covariance of the estimates, with its p-value, into
    // the summary statistics; nothing when the tested block is singular.
    void RobustWaldTest(SummaryStatList* stats, const IntVector& excluded);
    // The residuals of the fit at the estimation sample's observations, in
    // sample order: the residual target's values, or for a linear fit
    // without one y - X b. Empty with the error record set on failure.
    DblVector SampleResiduals();
    // The residuals scaled for the HC (cluster false) or CR types: by the
    // square-root weights, then by the user weight series or by the
    // leverages under V, the current unscaled covariance.
    DblVector PreparedResiduals(const GroupMatrix& x, const IntVector* regressorRows, const DblVector* weights,
                                bool cluster);
    // ==== end: covariance ====
};
