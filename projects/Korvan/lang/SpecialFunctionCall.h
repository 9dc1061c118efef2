#pragma once

// SpecialFunctionCall: one call of a built-in function that needs a whole
// series at once (codes RPN_OBS to RPN_YTD, and @ELEM2 as @ELEM): sample
// statistics such as @MEAN, statistics by group such as @MEANSBY,
// cumulative statistics such as @CUMSUM and period-to-date sums. The
// transformations, value maps, ranks and MIDAS weighting (RPN_STDIZE to
// RPN_MIDAS) have no evaluator here: the compiler refuses them with
// "Not available". The compiler does not emit such a
// call as an operation: it parses the call into this record, keeps the
// record with the expression's special functions and writes a reference
// to it (RPN_SPECIALFN). Before the expression is evaluated over a sample
// every record is evaluated once (RPNequation::EvaluateSpecialFunctions):
// it computes a scalar (the mean over its sample) or a hidden result
// series (the cumulative sum), which the reference then reads at each
// observation through the expression's SpecialFunctionRecord.
//
// The call text is stored in a normal form with its sample as an explicit
// last argument in double quotes, "@MEAN(X,"1990 2000")", so that
// compiling the stored formula again later gives the same result whatever
// the page's sample is then.
//
// Records are parsed and evaluated on the thread that compiles or
// evaluates the expression, before any fan-out over observations.

#include <memory>
#include <vector>

#include "command.h"
#include "krvcommon.h"
#include "vstring.h"

class RPNCompiler;
class RPNequation;
class nobject;
class sample;
class series;
class workfile;

namespace specialfn {
constexpr int kSyntax = 14;                // "Syntax error"
constexpr int kBadArgument = 156;          // "Bad argument to function"
constexpr int kInvalidArgument = 194;      // "Invalid argument"
constexpr int kProbabilityRange = 605;     // "Probabilities must be between 0 and 1"
constexpr int kTooManyCategories = 628;    // "Too many categories"
constexpr int kNotASeries = 805;           // "is not a series"
constexpr int kNumericOnString = 858;      // "Numeric operator applied to string data"
constexpr int kStringToNumeric = 859;      // "String argument passed to numeric"
constexpr int kArgumentCount = 863;        // "Incorrect number of arguments for"
constexpr int kRangeText = 998;            // shows its texts alone
constexpr int kNotAvailable = 1343;        // "Not available"
constexpr int kSampleOnItself = 1712;      // "Attempt to set sample using function that depends on the sample"
constexpr int kMaxArguments = 10;
} // namespace specialfn

// The values of one argument over the page: a named series read at its
// offset, or an expression computed at every page observation.
struct SeriesArgument {
    // Values by page observation, unshifted: element t + offset is what
    // the argument gives at observation t.
    const double* values = nullptr;
    int offset = 0;
    // The page series the argument names; null for an expression.
    nobject* object = nullptr;
    // An alpha series, or an expression with a string value.
    bool alpha = false;
    // The canonical text of the argument (the series' name with its
    // offset); empty for an expression.
    vstring canonical;
    // An expression's values.
    std::vector<double> computed;
};

class SpecialFunctionCall {
public:
    SpecialFunctionCall();
    // A copy for another stream: the same call, its position moved by
    // `offset`; the result series is copied when there is one.
    SpecialFunctionCall(const SpecialFunctionCall& other, int offset);
    ~SpecialFunctionCall();
    SpecialFunctionCall& operator=(const SpecialFunctionCall&) = delete;

    // Parses the call `nameText` `argumentText` ("@MEAN" and "(X)") of
    // function `code` whose reference will stand at stream index
    // `position` of `owner`: splits the arguments, checks them by family,
    // writes the normal form and, for series-valued functions, makes the
    // result series. Errors go to the thread's error record.
    void Parse(RPNequation& owner, int code, const vstring& argumentText, const vstring& nameText, int position,
               RPNCompiler& compiler);
    // Rewrites the call text into its normal form and records the change
    // with the compiler, so that the stored formula text gets it.
    void NormaliseText(RPNCompiler& compiler);
    // Computes the value or the result series from the page's data of the
    // moment; errors go to the thread's error record.
    void Evaluate();

    // The objects the call reads: each argument naming an object of the
    // page, the series and coefficients of the other arguments, and the
    // objects of the sample's condition; each added once.
    void AddDependencies(std::vector<nobject*>& list) const;

    // ---- the record ----
    double value = kNaValue;
    // Null for the scalar-valued functions.
    std::unique_ptr<series> result;
    int code = 0;
    int position = 0;
    vstring callText;
    vstring arguments[specialfn::kMaxArguments];
    // Arguments proper, the sample argument not counted.
    int argumentCount = 0;
    command sampleText;
    double parameter;
    int dependsOnSample = 0;

    // ---- shared by the families ----

    // The display name of the function, "@MEAN".
    vstring FunctionName() const;
    // The number of non-empty argument texts (at most ten).
    int GivenArguments() const;
    // Whether the argument text is a sample: "@ALL", a quoted text or the
    // name of a sample object of the page; `text` receives the sample's
    // specification (quotes kept for a quoted text).
    bool IsSampleArgument(const vstring& argument, vstring& text) const;
    // Takes arguments[index] as the sample text when it is a sample
    // argument (an empty one becomes "@ALL" when `emptyIsAll`).
    void TakeSampleArgument(int index, bool emptyIsAll);
    // The values of an argument text over the page; false with the error
    // set. Without `computeValues` an expression is only compiled (the
    // parsers check arguments without computing them).
    bool ResolveArgument(const vstring& text, SeriesArgument& out, bool computeValues = true) const;
    // Resolves argument `index` and requires a numeric series: an alpha
    // one is error 858 ("function @NAME"); false on failure. With
    // `canonical` a named series' argument text becomes its canonical name.
    bool NumericSeriesArgument(int index, SeriesArgument& out, bool canonical, bool computeValues = true);
    // The value of a numeric argument text (a number, or a formula of
    // scalars evaluated once); NA when it gives none.
    double NumberOf(const vstring& text) const;
    // The sample the call works on: from the sample text, or a copy of the
    // page's sample when there is none; null with the error set.
    std::unique_ptr<sample> BuildSample() const;
    // A new NA-filled result series over the page.
    void MakeResultSeries();
    // Whether observation obs + offset exists on the page (within the
    // cross-section of obs on structured pages).
    bool Exists(int obs, int offset) const;
    int PageObservations() const;
    workfile* Page() const { return m_page; }
    // Whether the compile was for a model equation.
    bool ForModel() const { return m_forModel; }

private:
    workfile* m_page = nullptr;
    bool m_forModel = false;
};

// The family parsers and evaluators (one file each).
void ParseSampleStatistic(SpecialFunctionCall& call, RPNCompiler& compiler);
void EvaluateSampleStatistic(SpecialFunctionCall& call);
void ParseByGroupStatistic(SpecialFunctionCall& call, RPNCompiler& compiler);
void EvaluateByGroupStatistic(SpecialFunctionCall& call);
void ParseCumulativeStatistic(SpecialFunctionCall& call, RPNCompiler& compiler);
void EvaluateCumulativeStatistic(SpecialFunctionCall& call);
void ParsePeriodToDate(SpecialFunctionCall& call, RPNCompiler& compiler);
void EvaluatePeriodToDate(SpecialFunctionCall& call);
