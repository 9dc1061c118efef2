#pragma once

// The equation object: a specification, an estimation method with its
// options, and the estimates of the last estimation. The class is written by
// several files, one feature each; each keeps its declarations in its own
// section below.

#include <cstdint>
#include <vector>

#include "EqEstimates.h"
#include "EqHandler.h"
#include "EquationLabels.h"
#include "EquationMethods.h"
#include "NamedObject.h"
#include "Sample.h"
#include "SeriesList.h"
#include "SummaryStatList.h"
#include "Table.h"
#include "command.h"

class diskBuffer;

class Equation : public nobject {
public:
    // ==== begin: object ====
    // An empty equation: method LS, no specification, not estimated.
    Equation();
    Equation(const Equation&) = delete;
    Equation& operator=(const Equation&) = delete;
    // ClearAll, then the equation leaves its page (which forgets it as its
    // default equation).
    ~Equation() override;

    // ---- named-object operations ----
    int TypeCode() const override;
    int DisplayFamily() const override { return 2; }
    // The class record of the equation: its view and procedure words.
    const ClassInfoRecord& ClassInfo() const override;
    nobject* CopyTo(const char* name) override;
    // Estimation procedures (code 200 + method) go to EstimateByVerb with
    // the options and the text as the specification; views to the view
    // builder; anything else to the common commands.
    viewObject* DoCommand(int& code, const vstring* options, const vstring& text) override;
    // The number of coefficients of the estimates (0 without), the
    // observations used (NA without).
    double ObservationCount() override;
    int CoefficientCount() override;
    // RegressionStdError.
    double StandardError() const override { return RegressionStdError(); }
    // The data members of an estimation (@COEFS, @R2, @COMMAND ...); the
    // statistics table first, then the vectors and texts, then the members
    // every object has.
    const MemberKeyword* ClassMemberTable() const override;
    const MemberKeyword* OwnMemberTable() const override;
    void DataMember(ObjectRef& result, const vstring& name, const vstring& args, int code) override;

    // ---- lifecycle ----
    void Init();
    // Releases the driver, drops the driver texts, the extra texts and the
    // estimates; empties specification, sample text and options; both
    // method codes 0. Method-specific texts survive.
    void ClearSpecification();
    // ClearSpecification and every method-specific text.
    void ClearAll();
    // Frees the driver texts (respecting their aliases).
    void ClearRepresentations();
    void ClearStepwise();
    void ClearBreaks();
    void ClearSwitching();
    void ClearArdl();
    void ClearMidas();
    void ClearFuncoef();

    // ---- specification and estimation ----
    // method, specification, options (25 or null), extra text (instruments
    // or the method's second text, null for none), sample text (null: the
    // current page's current sample), no-panel flag. Builds a driver once
    // to derive the representation texts.
    void SetSpecification(int method, const vstring& spec, const vstring* options, const vstring* extra,
                          const vstring* sampleText, int noPanel);
    // The same with the text trimmed; ends with Estimate (residualTarget,
    // 1, 0, smpl). 1 on failure.
    int SetSpecificationAndEstimate(int method, const vstring& spec, const vstring* options, const vstring* extra,
                                    const vstring* sampleText, nobject* residualTarget, sample* smpl);
    // The estimation procedures of an existing equation; a failed
    // re-estimation puts the previous state back, the error pending.
    void EstimateByVerb(int method, const vstring& spec, const vstring* options, const vstring* extra,
                        const vstring* sampleText, nobject* residualTarget);
    // The estimation sample and weights of the equation as a driver would
    // estimate it: the sample (the caller's to delete) describes itself,
    // the weight lists are copied into the targets given; answers the
    // observation count, NA on failure.
    double TakeEstimationSample(sample** out, series_list* frequencyWeights, series_list* weights,
                                unsigned* weightFlags);
    // Replaces the driver by a new one (null after an error).
    void MakeHandler(int prepare, int rebuild, int restore, int noPanel, sample* smpl);
    // Deletes the driver; unless the equation is estimated its estimates
    // go too.
    void ReleaseHandler();
    // 0 on success, 1 on failure.
    int Estimate(nobject* residualTarget, int makeDefault, int noPanel, sample* smpl);

    // ---- copies ----
    void CopySpecificationFrom(const Equation& source);
    // Everything into the target (a new equation when null), results as
    // deep copies naming the target; then the common copy under the name.
    nobject* CopyInto(Equation* target, const char* name);
    // The state (specification copied, driver texts, estimates and flag
    // moved) into the target (a new one when null); answers it.
    Equation* MoveStateInto(Equation* target);

    // ---- queries ----
    int IsSpecificationComplete() const;
    int HasRepresentations() const;
    int HasSpecification() const { return specification.len() > 0 ? 1 : 0; }
    int IsListSpecification();
    int UsesPanelEstimates() const;
    int IsPanelMethodOnPanelPage() const;
    int HasFrequencyWeights() const;
    // The COEF option upper-cased, else "C" (a ring temporary).
    vstring& GetCoefVectorName() const;
    int32_t EstimationTime() const;
    // The "Method:" text of the output (by the refined code). With the
    // detail, least squares with ARMA terms or a formula names its
    // estimation form and optimiser ("ARMA Maximum Likelihood (BFGS)").
    vstring MethodDescription(int detailed = 1) const;
    // The verb of the base method ("LS", "EST" ...; empty for none).
    const char* MethodVerb() const;
    // The distribution option the refined method implies (when no D
    // option is given) and every option, joined with ", ".
    vstring OptionsText() const;
    // The estimation command: verb, options in parentheses, a blank and
    // the specification (with " @ " and the method's second text).
    vstring CommandText() const;
    vstring SpecificationText() const;
    // "Student's t distribution" ... for ARCH, empty for other methods.
    const char* ArchDistributionText() const;
    // A statistic of the estimates (the second list first when asked and
    // present); 0 without estimates, NA when not stored.
    double GetStatistic(int code, int preferSecond) const;
    // The dependent name and the regressor labels up to the first ARMA
    // term; empty without a dependent name.
    vstring VariableListText() const;
    // The labels of the coefficients (the coefficient list with the flag),
    // the extra labels after `separator`; in output case.
    vstring CoefficientLabels(const char* separator, int coefficientList) const;
    // The estimation equation ("I_" and the dependent name for the index
    // models).
    vstring EstimationEquationText();
    // The substitution text (the alternate one when asked and present) with
    // the estimated coefficients written in (or @COEF(i) references with
    // `reference`); empty unless estimated.
    vstring SubstitutedText(int alternate, int reference) const;
    // SubstitutedText (0, 0) as the @SUBST member shows it.
    vstring SubstitutedMemberText() const;
    // The regression standard error (statistic 4, else from the sum of
    // squared residuals and the observations); NA without estimates.
    double RegressionStdError() const;
    // The coefficient cells named by the coefficient list: mode 0 writes
    // the estimates into them; other modes first keep the cells' values
    // (`saved` gets one element per listed cell; write them back with
    // RestoreCoefficientCells). Returns the number of cells listed.
    int MakeCoefficientList(int mode, std::vector<double>* saved);
    void RestoreCoefficientCells(const std::vector<double>& saved);
    // Packs the options that survive a successful estimation.
    void CleanOptions();
    // The note of a fixed t or GED parameter, added to the estimates.
    void AddFixedDistributionNote();
    // The pointer-valued option places (25).
    vstring* Options() { return options; }
    const vstring* Options() const { return options; }
    EqHandler* Handler() const { return handler; }
    EqEstimates* Estimates() const { return estimates; }
    // Replaces the estimates (the old ones are deleted); the equation owns
    // the new ones.
    void SetEstimates(EqEstimates* replacement);
    int IsEstimated() const { return estimated; }
    void SetEstimated(int flag) { estimated = flag; }

    // ---- fields ----
    // The driver reads and writes these texts during estimation; every
    // owned pointer may be null.
    int baseMethod = kEqMethodLS;
    int method = kEqMethodLS;
    // The text as estimated.
    command specification;
    // The estimation sample as text.
    command sampleText;
    command* instruments = nullptr;
    command* varianceSpec = nullptr;
    command* stepwiseText = nullptr;
    command* cointegrationText = nullptr;
    command* breakText = nullptr;
    command* switchingText = nullptr;
    command* selectionEquation = nullptr;
    command* ardlText = nullptr;
    command* midasText = nullptr;
    command* funcoefText = nullptr;
    vstring options[kEquationOptionCount];
    // Driver texts. The estimation equation may be `&specification`, the
    // substitution text may be the estimation equation itself: such
    // aliases are never freed on their own.
    vstring* dependentName = nullptr;
    vstring* dependentAlternate = nullptr;
    command* estimationEquation = nullptr;
    command* substitutionText = nullptr;
    command* alternateSubstitution = nullptr;
    command* coefficientList = nullptr;
    command* regressorLabels = nullptr;
    command* extraLabels = nullptr;
    int estimated = 0;
    int16_t version = kEquationVersion;
    // -1 unknown, else the driver's answer of IsListSpecification.
    int listFormCache = -1;

private:
    // Sets the driver texts and the extra labels to null without freeing
    // them: at start, and once another equation has taken them over.
    void ForgetDriverTexts();

    EqHandler* handler = nullptr;
    EqEstimates* estimates = nullptr;
    // ==== end: object ====

    // ==== begin: results table ====
public:
    // The views of the equation (EquationViews.cpp). DoCommand hands every
    // view code here: code 1 ("OUTPUT", "RESULTS", "STATS") is the results
    // view, also for a negative (default) code; a code the equation has no
    // view for sets error 1324 and answers null. The caller owns the view.
    viewObject* MakeView(int& code, const vstring* options, const vstring& text);

    // The standard estimation output (EquationResultsTable.cpp). Every
    // builder writes at the row cursor, advances it, and returns at once
    // when the thread's error record is set.

    // The table of the estimates: without `table` a new ExtendedRegTable
    // with the cursor set to 0, else the blocks are appended to `table` at
    // the cursor. Error 53 and none when the equation holds no valid
    // estimates; on a failure the table (also one passed in) is deleted and
    // none returned.
    Table* MakeResultsTable(int& row, Table* table);
    // The table with every row from the final cursor on hidden; `name`,
    // when given, receives the view name (display label and ".results").
    Table* MakeResultsView(int row, Table* table, vstring* name);
    // 5, or 6 when the estimates hold lag-distribution data.
    int ResultsTableColumns() const;
    // The number of rows a new results table starts with.
    int ResultsTableRowEstimate() const;
    // The regressor labels, then " * " and the extra labels; the
    // coefficient list when the equation has no labels.
    vstring ResultsLabelList() const;

    void AddResultsHeader(Table& table, int& row);
    void AddResultsHeaderLines(Table& table, int& row, const vstring& methodText);
    void AddResultsNotes(Table& table, int& row);
    // "Instrument specification: " and the notes on the instrument list.
    void AddInstrumentLines(Table& table, int& row);
    // The coefficient rows up to the end of `labels` or a lone "@"; returns
    // the number of label rows written.
    static int AddCoefficientBlock(Equation& equation, Table& table, int& row, const vstring& labels,
                                   const char* firstHeader, int sixColumns);
    // SIGMA and RHO of a Heckman selection model estimated by maximum
    // likelihood, from the last two coefficients; answers the rows added
    // (3, or 0 for other methods and with the option "2STEP").
    int AddSelectionExtraRows(Table& table, int& row);
    // The statistics, two to a row; a second list (unweighted or
    // non-robust) under its own title.
    void AddSummaryStatistics(Table& table, int& row, int sixColumns);
    // The inverted AR and MA roots of each regime, four to a row.
    void AddInvertedRoots(Table& table, int& row, int sixColumns);
    // The lag weights of each polynomial distributed lag term, with their
    // standard errors, t-statistics, a small graph and their sum; only in
    // the six-column form. The terms are the words of `labels` after its
    // first lone "@", each term's words ended by the next "@".
    void AddLagDistributions(Table& table, int& row, const vstring& labels);

private:
    // Degrees of freedom of coefficient p-values: the smallest cluster
    // count less one, else observations less coefficients.
    double CoefficientDegreesOfFreedom() const;
    // The observation counts by category of binary and censored models
    // (the first row of their category matrix).
    void AddCategoryCounts(Table& table, int& row);
    // Lays out one statistics list two to a row.
    void AddStatisticsList(Table& table, int& row, const SummaryStatList& list, bool mainList, int sixColumns);
    // ==== end: results table ====

    // ==== begin: stored records ====
public:
    // The equation's workfile record (EquationRecords.cpp): texts, method,
    // options, flag and estimates in one record of the type StoredType
    // names; version-gated on reading.
    int WriteData(diskBuffer& buffer) override;
    // From a stored record of any of the equation's record types. An
    // equation read without its estimated flag or estimates is not
    // estimated; the estimates read become the equation's.
    explicit Equation(diskBuffer& buffer);
    // The record type written: 19, 75, 102, 113, 121, 127, 140, 144 or 155
    // by method and options (all read alike by this program).
    int StoredType() const;

private:
    // The fix-ups that follow reading: dropping estimates of an equation
    // that is not estimated, the estimation sample in bracketed
    // specifications, statistics of older estimation versions.
    void FinishStoredRecord(int fileVersion);
    // ==== end: stored records ====
};
