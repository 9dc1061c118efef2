#pragma once

// RPNequation: a formula compiled once and then evaluated observation by
// observation (series assignments, sample conditions, equation and model
// specifications, formula series). It holds the formula text, the opcode
// stream (Opcodes.h) in the data part of its own block, the operand tables
// the stream indexes, the pointers bound to the page's data, and the
// evaluation entry: generated native code when allowed, else the
// stack-machine interpreter.
//
// Stream layout, in signed 32-bit words:
//   0          index of the end code RPN_END
//   1          total number of words, header and trailer included
//   2 to 4     0
//   5 onward   opcodes, each followed by its operand words (a raw stream
//              keeps words 5 to 7 free and starts its body at word 8; the
//              free words read as RPN_NONE, which only touches the unused
//              bottom cell of the stack)
//   word 0's   RPN_END, then the target kind and the target index
// A double operand takes two words, low word first. The data part starts
// at 256 bytes and grows as the stream is written: writable words are
// (bytes - 32) / 4, so eight words of slack stay free; a full part grows to
// 4 x words + 256 bytes while it holds under 64 words, else to 8 x words
// bytes, rounded down to a multiple of 32; a finished stream with more than
// 64 bytes to spare is cut to its length.
//
// Lags never appear in the stream: each distinct (series, lag) pair is its
// own member of the series group, and binding hands out every member's
// values already shifted by its lag, so member k at observation t is
// element t of entry k. The stream has no jumps: every argument is
// evaluated, in order.
//
// Operands come from tables that the compiler fills and binding points at
// the page's data. Series, groups, samples and coefficient objects are
// represented here by the plain records below (value arrays, membership
// bytes, text sources); the page objects hand these records over when they
// bind an expression.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "NamedObject.h"
#include "WindowStatistics.h"
#include "command.h"
#include "krvcommon.h"

class RPNequation;
class IModelVariables;
class PageCalendar;
class SpecialFunctionCall;
class series;
class vsample;
struct SampleSpan;
struct PageBinding;

// An evaluation entry: the value of the expression at a page observation.
using EvaluationEntry = double (*)(RPNequation* expression, int obs);

// Text values by page observation: what an alpha series (or another object
// with texts) hands the expression. Returns null or "" for no text.
class ITextAtObservation {
public:
    virtual const char* TextAt(int obs) const = 0;

protected:
    ~ITextAtObservation() = default;
};

// One member of the series group: a series at one lag.
struct SeriesMember {
    // The numeric values, one per page observation, unshifted.
    WindowSeries values;
    // The texts of an alpha series; null for a numeric series.
    const ITextAtObservation* text = nullptr;
    int lag = 0;
    // The page object the member reads; null for a member made by hand,
    // which is then known by its value array alone.
    nobject* object = nullptr;
};

// One member of the flag list: a sample or a group, at one lag.
struct FlagMember {
    // A sample: one byte per page observation, 1 inside and 0 outside.
    const uint8_t* flags = nullptr;
    // A group: its members' values and lags.
    WindowGroup group;
    int lag = 0;
    // The page's sample or group; null for a member made by hand. A group
    // from the page keeps its member series and lags here, and binding
    // points `group` at their current values.
    nobject* object = nullptr;
    std::vector<nobject*> groupSeries;
    std::vector<int> groupLags;
    std::vector<const double*> groupData;
};

// A built-in function with special arguments, computed before the
// observations are evaluated: a fixed value, or values (and, for the
// string form, texts) by page observation read at obs + lag.
struct SpecialFunctionRecord {
    double value = kNaValue;
    const double* data = nullptr;
    const ITextAtObservation* text = nullptr;
    int lag = 0;
    // The parsed call that computes value or data; null for a record made
    // by hand. Copies of a record (a stream copied into another) share it.
    std::shared_ptr<SpecialFunctionCall> call;
};

// The observation vector of an equation's ARMA terms: the innovations
// that forecasting stores, one per page observation, valid from `first` to
// `last`. RPN_OBSVECTOR reads it at obs.
struct ObservationVector {
    const double* values = nullptr;
    int first = 0;
    int last = -1;
};

// What the observation functions ask of a panel page beyond the lag test.
class IPanelPositions {
public:
    // The period index of obs in the panel's date grid.
    virtual int PeriodIndex(int obs) const = 0;
    // The 0-based cross-section of obs.
    virtual int CrossSectionOf(int obs) const = 0;
    // The 0-based position of obs among the observations of its
    // cross-section.
    virtual int PositionInCrossSection(int obs) const = 0;

protected:
    ~IPanelPositions() = default;
};

// The shape of the page an expression is evaluated on: its observation
// count and lag test, and on panel pages the panel's positions.
struct PageShape {
    WindowPage page;
    const IPanelPositions* panel = nullptr;
    // The dates, sample and calendar measures of the page the formula was
    // compiled on; null for a formula bound to no page.
    const PageCalendar* calendar = nullptr;
};

// Target kinds (the field and the trailer word after RPN_END).
constexpr int kTargetNone = 0;
constexpr int kTargetSeries = 25000;
constexpr int kTargetAlpha = 25011;
constexpr int kTargetCell = 25006;

// Property flags that the compiler sets.
constexpr int kPropObservationLag = 0x1;     // a series with an observation-specific lag
constexpr int kPropTargetOnRight = 0x2;      // the target is read on the right-hand side
constexpr int kPropWindowOnTarget = 0x4;     // a moving window's argument depends on the target
constexpr int kPropSkippingWindow = 0x8;     // a window that does not propagate NA
constexpr int kPropObservationIndex = 0x10;  // a group element with an observation-specific index
constexpr int kPropAnswersForNA = 0x20;      // a function that answers for missing inputs
constexpr int kPropRandomDraws = 0x40;
constexpr int kPropSampleDependent = 0x80;

// Compile flag of a raw stream.
constexpr int kCompileRaw = 0x1;
// The other compile flags (RPNequation::Compile).
constexpr int kCompileCellList = 0x2;         // make the scalar-cell list first
constexpr int kCompileResolveExisting = 0x4;  // names resolve as objects or expressions first
constexpr int kCompileNoDefinitions = 0x8;    // no "->" definitions (a subexpression)
constexpr int kCompileValueTarget = 0x10;     // no target: the kind of the value
constexpr int kCompileResidualForm = 0x20;    // build the residual form as chained equation
constexpr int kCompileModel = 0x40;           // a model equation: add factor and markers
constexpr int kCompileSpecification = 0x80;   // kept for the equation's specification
constexpr int kCompileCreateTarget = 0x100;   // create the left-hand (or first) series
constexpr int kCompileCreateAll = 0x200;      // create every missing series
constexpr int kCompileRewriteLeft = 0x1000;   // rewrite a left side that is no variable
constexpr int kCompileNormalise = 0x2000;     // normalise a left-side expression
constexpr int kCompileEquation = 0x8000;      // target, "=", formula

// Random replay modes.
constexpr int kRandomLive = -1;
constexpr int kRandomReplay = 0;
constexpr int kRandomRecord = 1;

// The type code of a compiled formula.
constexpr int kTypeCompiledFormula = 51;

// "Internal Error", raised for a code the interpreter does not run.
constexpr int kErrBadOpcode = 500;
// "Division by zero"
constexpr int kErrDivisionByZero = 66;
// "Overflow"
constexpr int kErrOverflow = 60;

class RPNequation : public nobject {
public:
    RPNequation();
    explicit RPNequation(const char* text);
    // A sharing copy for a second evaluator of the same compiled formula
    // (one per worker thread): it has no stream of its own, reads the
    // parent's stream and operand tables, copies every bound pointer and
    // setting, and frees nothing of the parent's. It must not outlive the
    // parent.
    struct Sharing {};
    RPNequation(RPNequation& parent, Sharing);
    ~RPNequation() override;

    int TypeCode() const override { return kTypeCompiledFormula; }

    // Empties the stream (the whole data part zeroed), the operand tables,
    // the target name and the native code; maximum lead -1, minimum lag 1
    // (not computed), random mode live, flags and counts 0.
    void Reset();

    // ---- writing the stream (the compiler; tests build streams by hand) ----

    // Starts a stream after Reset: the data part is made 256 bytes when it
    // holds less than 32, and writing starts at word 5 (word 8 for a raw
    // stream).
    void BeginStream(bool raw);
    // Appends one word, growing the data part; false with error 4 when
    // memory runs out.
    bool EmitWord(int32_t word);
    // Appends a double as two words, low word first.
    bool EmitDouble(double value);
    // Appends RPN_END and the trailer, fills header words 0 and 1, and cuts
    // a data part with more than 64 bytes to spare.
    void EndStream(int targetKind, int targetIndex);
    // The next word index to be written.
    int WriteIndex() const { return m_writeIndex; }

    // The stream in use (the parent's for a sharing copy), from word 0, and
    // its capacity in words; null and 0 without one.
    const int32_t* Stream() const;
    int StreamCapacity() const;

    // ---- operand tables (filled by the compiler, pointed at data here) ----

    // Each answers the new member's index.
    int AddSeriesMember(const SeriesMember& member);
    int AddScalarCell(double* cell);
    int AddFlagMember(const FlagMember& member);
    int AddStringConstant(const vstring& text);
    int AddSpecialFunction(const SpecialFunctionRecord& record);
    // Points member k at other data (a series resized, a page rebound);
    // BindData must follow.
    void SetSeriesMember(int k, const SeriesMember& member);

    const std::vector<SeriesMember>& SeriesGroup() const;
    const std::vector<FlagMember>& FlagList() const;
    const std::vector<double*>& ScalarCells() const { return Owner().m_cells; }
    const std::vector<vstring>& StringConstants() const;
    const std::vector<SpecialFunctionRecord>& SpecialFunctions() const;
    // Evaluates the call of every record in order, stopping at the first
    // error, and points the records at the values and result series
    // (SpecialFunctionCall.cpp). BindData runs it before any evaluation.
    void EvaluateSpecialFunctions();
    // Adds to the list every object the records' calls depend on.
    void AddSpecialFunctionDependencies(std::vector<nobject*>& list) const;

    // Objects made for this formula alone (the series of an expression
    // written as a moving-window argument): held until the next Reset or
    // the end of the formula, and by every formula that copies a stream
    // reading them.
    void HoldObject(const std::shared_ptr<nobject>& object) { m_held.push_back(object); }
    const std::vector<std::shared_ptr<nobject>>& HeldObjects() const { return m_held; }

    // The coefficient values read by RPN_COEF and RPN_COEF_SERIES_MULADD.
    void SetCoefficients(int count, const double* values);
    int CoefficientCount() const { return m_coefCount; }
    // The owning model equation's add factors (each may be null).
    void SetAddFactors(const double* first, const double* second, const double* scalar);
    void SetAddFactorsOn(bool on) { m_addFactorsOn = on ? 1 : 0; }
    void SetPageShape(const PageShape& shape) { m_shape = shape; }
    // The owner's observation vector (none: values null, and RPN_OBSVECTOR
    // gives 0).
    void SetObservationVector(const ObservationVector& vector) { m_observationVector = vector; }
    const ObservationVector& GetObservationVector() const { return m_observationVector; }
    const PageShape& Shape() const { return m_shape; }

    // ---- what the compiler records ----

    void SetText(const char* text);
    // A copy of the formula text in a ring temporary.
    vstring& Text() const;
    // The text that followed "@ " in the formula, or an empty temporary.
    vstring& SuffixText() const;
    void SetSuffixText(const vstring& text);
    void SetTargetName(const vstring& name) { m_targetName = name; }
    const vstring& TargetName() const { return m_targetName; }
    int TargetKind() const { return m_targetKind; }
    void SetTargetKind(int kind) { m_targetKind = kind; }
    int CompileFlags() const { return m_compileFlags; }
    void SetCompileFlags(int flags) { m_compileFlags = flags; }
    int PropertyFlags() const { return m_propertyFlags; }
    void SetPropertyFlags(int flags) { m_propertyFlags = flags; }
    int ObservationDependent() const { return m_observationDependent; }
    void SetObservationDependent(int on) { m_observationDependent = on; }
    int PropagateEachObservation() const { return m_propagateEach; }
    void SetPropagateEachObservation(int on) { m_propagateEach = on; }
    int RandomInnovations() const { return m_randomInnovations; }
    void SetRandomInnovations(int n) { m_randomInnovations = n; }
    const RPNequation* Parent() const { return m_parent; }
    // The residual form built by the passes; the object itself or null
    // when there is none. An object other than this one is owned.
    RPNequation* ChainedEquation() const { return m_chained; }
    void SetChainedEquation(RPNequation* chained);

    // ---- binding and the evaluator ----

    // Points the expression at its data: the shifted series values, the
    // stream in use, the target output; computes the lag range when asked
    // or not yet known; then selects the evaluator with the stored
    // range-check mode.
    void BindData(bool computeLagRange);
    // Chooses the evaluation entry for this expression and each chained
    // one: the native routine when there is one and the "Intel Op Code"
    // option is on, with the rules of the range-check mode `mode` for
    // expressions that read lags or leads; else the interpreter.
    void SelectEvaluator(int mode);
    // The routine the native code generator made for this expression; it
    // stays until the next Reset.
    void SetNativeCode(EvaluationEntry routine) { m_native = routine; }
    EvaluationEntry Entry() const { return m_entry; }
    int RangeCheckMode() const { return m_rangeCheck; }
    int NativeWithRangeCheck() const { return m_nativeRangeCheck; }
    // Where a single-target evaluation writes: the target series' values or
    // the target cell (set by BindData).
    double* TargetOutput() const { return m_targetOutput; }

    // ---- evaluation (Interpreter.cpp) ----

    // The value of the stream at page observation obs. A string-valued
    // expression (target kind kTargetAlpha) answers its string temporary
    // boxed in a quiet NaN (UnboxString).
    double Interpret(int obs);
    // The interpreter as an evaluation entry.
    static double InterpretEntry(RPNequation* expression, int obs);
    // The work estimate of one evaluation, cached after the first call.
    int StreamCost();

    // Whether observation obs + lag exists on the page (in the page, and on
    // structured pages in the cross-section of obs).
    bool LagInRange(int obs, int lag) const { return m_shape.page.Exists(obs, lag); }
    // Whether every lag and lead of the stream exists at obs.
    bool LeadLagInRange(int obs) const;

    // Random replay: live (-1), recording (positive) or replaying (0) the
    // draws of one evaluation. Setting live also forgets what was recorded.
    void SetRandomMode(int mode);
    int RandomMode() const { return m_randomMode; }
    // The recorded draw at position i; the interpreter grows the record as
    // draws are recorded.
    double RecordedDraw(int i) const;
    void RecordDraw(int i, double value);

    // ---- walks over the stream ----

    // The most negative offset the stream reads (0 or less) and the
    // largest positive one (0 or more).
    void LagRange(int& minLag, int& maxLead) const;
    int MinimumLag() const { return m_minLag; }
    int MaximumLead() const { return m_maxLead; }
    // The index of the opcode after the one at i; -1 when an error is
    // pending, i is negative or past the stream, or the word at i is the
    // end code.
    int NextOpcodeIndex(int i) const;
    // The index of the first RPN_SERIES of member m from index s on; minus
    // the index where the walk stopped (the end code or the end of the
    // data part) when there is none; -s while an error is pending.
    int FindSeriesOccurrence(int member, int start) const;

    // ---- passes on a finished stream (StreamPasses.cpp) ----

    // Folds the common sequences into the fused opcodes; the stream only
    // shrinks. Nothing while an error is pending or for a raw stream.
    void Optimise();
    // Brackets the model variable's occurrences with the add-factor
    // opcodes (RPN_ADDFACTOR2_SUB after each, RPN_ADDFACTOR2_ADD before the
    // end code unless quiet or a residual form). `variable` defaults to
    // member 0; one that is no member is error 1011 when none was given.
    void InsertModelMarkers(const nobject* variable, bool quiet);
    // Whether members a and b read the same series (the same object, or
    // for hand-made members the same values).
    bool SameSeries(int a, int b) const;
    // Compiles the equation a second time as left side - (right side) into
    // the chained equation (the object itself for a formula without "="),
    // with the compile flags masked to 0x40 and the given arguments
    // (ResidualForm.cpp).
    void BuildResidualForm(IModelVariables* modelVariables, int resolutionOption, bool rewrite, bool optimise);
    // 1 when the equation was solved for the variable of a left-hand
    // expression (LOG(Y) = ...); Reset clears it.
    int NormalisedFromLeftSide() const { return m_normalisedFromLeft; }
    void SetNormalisedFromLeftSide(int on) { m_normalisedFromLeft = on; }

    // ---- queries (StreamQueries.cpp) ----

    // Errors 1784, 1785, 1786 for observation-specific lags or group
    // indexes and skipping windows; answers the pending error code (426
    // answered as 0).
    int CheckForecastable() const;
    // 1 when the value is not linear in the scalar cells and coefficients
    // (also with an error pending); 0 without scalar cells.
    int IsNonlinearInCoefficients() const;
    // 1 when the stream is one scalar cell alone.
    int IsSingleCoefficient() const;
    // How the value displays: 0 a number, 1 a date, 2 a date and time, by
    // the last opcode before the end code.
    int ResultDateKind() const;
    // The formula text with the coefficient values written in for
    // "@COEF(i)", and with a printf format numbers and scalar objects
    // written by it; a ring temporary.
    vstring& TextWithCoefficients(const char* format) const;
    // Whether a member after the first reads member 0's series at a
    // smaller (Before) or larger (After) lag; both 1 when each observation
    // is propagated at once.
    int ReadsTargetBefore() const;
    int ReadsTargetAfter() const;
    // The deepest lag at which the formula reads its target: 0 or more.
    int MaxTargetLag() const;

    // ---- evaluation over samples (SeriesAssignment.cpp, SampleEvaluation.cpp) ----

    // Compiles `text` with `flags`, binds it, and evaluates it over the
    // sample (null: the current page's) into `output` or the formula's
    // target: a bare series copies, a long sample may run in threaded
    // parts, otherwise serially (backwards with `reverse`); a scalar cell
    // target takes the value at the sample's first observation. Answers
    // the object written, or null (error pending, or no target).
    nobject* EvaluateOverSample(const char* text, const vsample* sample, series* output, int flags, bool reverse);
    // The series assignment of the command language ("Y = X * 2" over the
    // sample): EvaluateOverSample with the flags of an assignment, a
    // history line on the target, and the change passed on to its
    // dependants. An error left over a numeric target gets "- Missing data
    // generated" appended.
    nobject* AssignToSeries(const char* text, const vsample* sample, bool reverse);
    // Residuals of the equation, actual (default: member 0's values) less
    // the formula, at the sample's observations; NA where either is NA.
    // Without `part` every other observation of `output` (the page's
    // length) is NA; with it only the part's observations are written.
    void Residuals(double* output, const vsample& sample, const double* actual, const SampleSpan* part);

    // ---- the value type (StreamTypeCheck.cpp) ----

    // Walks the stream with a stack of value types, turns "+", the
    // comparisons, INLIST and RECODE of strings into their string forms,
    // and answers 1 for a string value, 0 for a number; the first misuse
    // sets error 857, 858, 859, 862 or 1714 and ends the walk.
    int CheckTypes();

    // ---- compiling (RPNCompiler.h; CompileEntry.cpp, DataBinding.cpp) ----

    // Compiles the formula text into this object: the comment and the
    // suffix after "@ " are cut, the rest compiled by RPNCompiler with the
    // compile flags (kCompile...), the model's variables (or null) and the
    // resolution option (0 or 1); then, by the flags, the name
    // substitutions are written into the text (rewrite), the model markers
    // and the residual form are made, and the fusion pass runs (optimise,
    // unless raw). An empty text compiles nothing. Errors go to the
    // thread's error record; a failed compile leaves a reset or partial
    // stream. Compiling the text that is being compiled at that moment is
    // error 14.
    void Compile(const char* text, int flags, IModelVariables* modelVariables = nullptr, int resolutionOption = 0,
                 bool rewrite = false, bool optimise = false);
    IModelVariables* ModelVariables() const { return m_modelVariables; }

    // The (old name, new name) pairs recorded while compiling, in order;
    // the first pair for a name wins.
    using NameSubstitution = std::pair<vstring, vstring>;
    const std::vector<NameSubstitution>& NameSubstitutions() const { return m_substitutions; }
    void AddNameSubstitution(const vstring& oldName, const vstring& newName);
    // Rewrites the second name and the text by the recorded pairs, then
    // forgets them.
    void ApplyNameSubstitutions();
    const vstring& SecondName() const { return m_secondName; }
    void SetSecondName(const vstring& name) { m_secondName = name; }

    // The object that receives the values: set once, the first setter
    // wins unless forced.
    void SetTarget(nobject* object, bool force);
    nobject* Target() const { return m_targetObject; }

    // The own coefficient vector of "@COEF(i)" (a coefficient object,
    // reference counted: held from here until replaced or destroyed) and
    // the number of its elements in use; binding reads its values.
    void SetCoefficientVector(int count, nobject* vector);
    nobject* CoefficientVector() const { return m_coefVector; }

    // Finds or adds a scalar cell given by its text ("C(2)"): element
    // `element` of the coefficient object; answers its index.
    int AddCoefficientCell(nobject* vector, int element, const vstring& text);
    // The texts of the scalar cells, one per cell ("" for a cell added by
    // its pointer alone).
    const std::vector<vstring>& ScalarCellTexts() const { return Owner().m_cellTexts; }

    // Writing position and header words for the compiler.
    void SetWriteIndex(int index) { m_writeIndex = index; }
    void SetStreamWord(int index, int32_t word);
    // A data part with more than 64 bytes beyond the written words is cut
    // to them.
    void FitDataPartToStream();

    // ---- read by the interpreter ----

    const int32_t* Code() const { return m_code; }
    const double* const* SeriesData() const { return m_seriesData.data(); }
    const double* Coefficients() const { return m_coefficients; }
    const double* AddFactor1() const { return m_addFactor1; }
    const double* AddFactor2() const { return m_addFactor2; }
    const double* ScalarAddFactor() const { return m_scalarAddFactor; }
    int AddFactorsOn() const { return m_addFactorsOn; }

private:
    void Initialise();
    // The data part in bytes and in writable words.
    int DataBytes() const;
    bool ResizeDataPart(int bytes);
    const RPNequation& Owner() const { return m_parent ? *m_parent : *this; }

    // Bound data.
    std::vector<const double*> m_seriesData;
    const double* m_coefficients = nullptr;
    int m_coefCount = 0;
    const double* m_addFactor1 = nullptr;
    const double* m_addFactor2 = nullptr;
    const double* m_scalarAddFactor = nullptr;
    int m_addFactorsOn = 1;
    int m_observationDependent = 0;
    double* m_targetOutput = nullptr;
    const int32_t* m_code = nullptr;
    PageShape m_shape;
    ObservationVector m_observationVector;

    // What the compiler recorded.
    command m_text;
    vstring m_suffix;
    bool m_hasSuffix = false;
    vstring m_targetName;
    int m_targetKind = kTargetNone;
    int m_compileFlags = 0;
    int m_propertyFlags = 0;
    int m_propagateEach = 0;
    int m_randomInnovations = 0;

    // Operand tables (a sharing copy reads its parent's).
    std::vector<SeriesMember> m_group;
    std::vector<double*> m_cells;
    std::vector<FlagMember> m_flags;
    std::vector<vstring> m_strings;
    std::vector<SpecialFunctionRecord> m_special;
    std::vector<std::shared_ptr<nobject>> m_held;

    // Random replay.
    int m_randomMode = kRandomLive;
    std::vector<double> m_recordedDraws;

    // Compiling and binding to the page (DataBinding.cpp): the data
    // pointers of members made from page objects follow their objects.
    void BindOperandsToPage();
    struct CellSource {
        nobject* object = nullptr;
        int element = 0;
    };
    std::vector<CellSource> m_cellSources;
    std::vector<vstring> m_cellTexts;
    std::vector<NameSubstitution> m_substitutions;
    vstring m_secondName;
    nobject* m_targetObject = nullptr;
    nobject* m_coefVector = nullptr;
    IModelVariables* m_modelVariables = nullptr;
    std::shared_ptr<PageBinding> m_pageBinding;

    int m_normalisedFromLeft = 0;

    RPNequation* m_parent = nullptr;
    RPNequation* m_chained = nullptr;

    EvaluationEntry m_native = nullptr;
    EvaluationEntry m_entry = nullptr;
    int m_minLag = 1;
    int m_maxLead = -1;
    int m_cost = -1;
    int m_rangeCheck = 0;
    int m_nativeRangeCheck = 0;
    int m_writeIndex = 5;
};

// The calling protocol of every caller of an evaluation entry: the thread's
// string temporaries are reset; an expression that runs native code with a
// range check answers NA where a lag or lead does not exist; otherwise the
// entry's value, with a pending error cleared when that value is not NA.
// With "Permissive Math Errors" on, the math errors 60, 64, 66, 67 and 111
// are cleared and NA is answered.
double EvalConditionAt(RPNequation* expression, int obs);

// A string result of an evaluation entry: the pool slot's address with the
// quiet-NaN bits 0x7FF8000000000000 set; the reader clears them.
double BoxString(const vstring* text);
vstring* UnboxString(double value);
