#pragma once

// What samples ask of the expression evaluator: a condition text compiled
// against a page and evaluated at its observations, and the value columns
// of series read at an observation. The evaluator installs itself at
// start-up; until one is installed nothing compiles, so a sample's IF
// condition fails and NA tests run over plain value columns alone.
//
// Evaluation may run on several worker threads at once (the NA exclusion
// of a sample divides its observations into parts): Evaluate and the
// column reads must then only read shared state.

#include <memory>
#include <vector>

#include "vstring.h"

class workfile;

// Two settings the evaluation of samples follows. "Permissive Math
// Errors": a condition whose evaluation meets a math error (60, 64, 66, 67
// or 111) counts as NA and the error is dropped. "AutoSer Report Err": an
// NA of an automatically computed expression series, or an error left by
// an evaluation, is reported rather than silently excluded. Both are off
// by default; the settings object writes them, readers take no lock.
struct ConditionSettings {
    bool permissiveMathErrors = false;
    bool autoSeriesReportErrors = false;
};

inline ConditionSettings& ConditionSettingsStore()
{
    static ConditionSettings settings;
    return settings;
}
inline ConditionSettings CurrentConditionSettings() { return ConditionSettingsStore(); }
inline void SetConditionSettings(const ConditionSettings& settings) { ConditionSettingsStore() = settings; }

// Value kinds of the columns that NA tests read.
constexpr int kColumnNumeric = 44;
constexpr int kColumnAlpha = 15;

// The values of one series over the observations of its page.
class ValueColumn {
public:
    virtual ~ValueColumn() = default;
    // kColumnNumeric, kColumnAlpha, or another kind that NA tests skip.
    virtual int ValueKind() const = 0;
    // The number at a page observation; NA outside the page. An NA may
    // carry an error code in its low 32 bits.
    virtual double ValueAt(int obs) const = 0;
    // For an alpha column: the text at the observation is empty, or the
    // observation lies outside the column.
    virtual bool IsMissingText(int obs) const = 0;
    // An automatically computed expression series.
    virtual bool IsAutoSeries() const { return false; }
};

// A member of a group: a column read at observation + lag.
struct ColumnAtLag {
    const ValueColumn* column = nullptr;
    int lag = 0;
};
using ColumnList = std::vector<ColumnAtLag>;

// The ARMA terms of an equation specification, as its expansion gives
// them.
struct ArmaTerms {
    // The AR lags in order, and the largest of them (0 without AR terms).
    std::vector<int> arLags;
    int maxArLag = 0;
    int arCount = 0;
    int maCount = 0;
    // Negative for the unconditional and fractional MA initialisations.
    int maInitMode = 0;
    // The end observation of the ESTSMPL option; 0 or less when none.
    int estSampleEnd = 0;
    // The first observation the presample may use.
    int presampleBound = 0;
};

// A name an expression refers to and the lag it reads it at.
struct ExpressionReference {
    // The object's name as the page knows it (upper case). An undefined
    // name that a lenient compile kept (reading NA) is listed too.
    vstring name;
    int lag = 0;
    // The lag depends on the observation (X(@OBSNUM - 3)): a change of one
    // observation of the object may move any value.
    bool varyingLag = false;
};
using ReferenceList = std::vector<ExpressionReference>;

// A compiled condition or expression.
class CompiledCondition {
public:
    virtual ~CompiledCondition() = default;

    // The text as the compiler normalised it.
    virtual const vstring& Text() const = 0;
    // The value at a page observation; may leave an error pending.
    virtual double Evaluate(int obs) = 0;
    // The largest lag (0 or below) and lead (0 or above) it uses.
    virtual int LargestLag() const = 0;
    virtual int LargestLead() const = 0;
    // The series it names, each at its lag; the first of them is the one
    // NA tests read beside the value of the expression.
    virtual const ColumnList& Series() const = 0;
    // The ARMA terms of an equation specification; null for none.
    virtual const ArmaTerms* Arma() const = 0;
    // Around a run of evaluations: the evaluator is selected and the data
    // bound (with the data of the ARMA terms detached) at the beginning,
    // and the previous evaluation mode restored at the end.
    virtual void BeginEvaluation() = 0;
    virtual void EndEvaluation() = 0;

    // What formula series ask; an evaluator that does not track these
    // keeps the defaults (no references, a number, one step).
    // The objects the expression names (series, scalars, matrices ...), one
    // entry per name and lag, in the order they appear.
    virtual const ReferenceList& References() const
    {
        static const ReferenceList none;
        return none;
    }
    // kColumnAlpha for an expression whose value is text, else
    // kColumnNumeric.
    virtual int ResultKind() const { return kColumnNumeric; }
    // The work of one evaluation: the number of steps of its compiled code.
    virtual int Size() const { return 1; }
};

class ConditionEvaluator {
public:
    // Compiles `text` for the page with `sampleText` as the sample in force
    // while it compiles. Mode 0 is the ordinary compile, mode 1 the second,
    // more lenient one. Null, with the compiler's error pending, when the
    // text does not compile.
    virtual std::unique_ptr<CompiledCondition> Compile(const vstring& text, const vstring& sampleText,
                                                       workfile* page, int mode) = 0;

protected:
    ~ConditionEvaluator() = default;
};

inline ConditionEvaluator*& ConditionEvaluatorSlot()
{
    static ConditionEvaluator* installed = nullptr;
    return installed;
}
// Installs the evaluator (null removes it); it outlives its installation.
inline void InstallConditionEvaluator(ConditionEvaluator* evaluator) { ConditionEvaluatorSlot() = evaluator; }
inline ConditionEvaluator* CurrentConditionEvaluator() { return ConditionEvaluatorSlot(); }
