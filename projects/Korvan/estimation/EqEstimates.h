#pragma once

// The results of an estimated equation: the coefficients (the estimates
// are themselves a column vector), their covariance, the sample text and
// time, up to 15 note lines, and the summary statistics. The driver makes
// them, the estimators fill them, the equation owns them, and the output
// table, data members and views read them.

#include <cstdint>
#include <vector>

#include "SummaryStatList.h"
#include "Vector.h"
#include "command.h"

class Equation;
class TriangularMatrix;
class dblArray;
class diskBuffer;

class EqEstimates : public Vector {
public:
    static constexpr int kNoteCapacity = 15;
    // Notes 0 to 2 are the sample lines of the output header; AddNote
    // starts after them.
    static constexpr int kFirstFreeNote = 3;

    // m coefficients, an n x n covariance, the main statistics list, and a
    // second list for robust least squares. The driver that makes them
    // takes the covariance as its own and asks for the second list when
    // it weights.
    EqEstimates(Equation* equation, int covarianceDimension, int coefficientRoom);
    // A deep copy (only the empty shape while an error is pending).
    explicit EqEstimates(const EqEstimates& source);
    EqEstimates& operator=(const EqEstimates&) = delete;
    ~EqEstimates() override;

    // ---- stored record (type 17, EqEstimatesRecords.cpp) ----
    // The fields in order, the coefficients as the record's data block
    // (NA as 1e-37). The owner is not stored: the equation that reads the
    // estimates becomes their owner.
    int WriteData(diskBuffer& buffer) override;
    // From a stored record, gated on the file's version; an estimates
    // record without statistics or covariance gets empty ones, so that
    // both always exist.
    explicit EqEstimates(diskBuffer& buffer);

    int CoefficientCount() const { return RowCount(); }
    double Coefficient(int i) const { return *const_cast<EqEstimates*>(this)->ElementAddress(0, i); }
    // The standard error of coefficient i: the square root of its variance;
    // NA when the covariance has no such row or the variance is NA or
    // negative.
    double StandardError(int i) const;

    // ---- notes ----
    // Dropped without error when 15 notes are in use.
    void AddNote(const vstring& text);
    int NoteCount() const { return m_noteCount; }
    const vstring& Note(int i) const { return m_notes[i]; }
    // The driver's sample description writes the first three directly.
    void SetNote(int i, const vstring& text);

    // ---- records ----
    // Note count 3, notes emptied, every owned record deleted.
    void ClearResults();
    // The second statistics list (the unweighted statistics of weighted
    // estimation); made when there is none.
    summary_stat* CreateSecondStatistics();
    // A new n x n packed instrument weighting matrix (replacing any).
    TriangularMatrix* CreateInstrumentWeightMatrix(int n);
    // A copy of `values` becomes the lag distribution (replacing any).
    void SetLagDistribution(const std::vector<double>& values);
    // The number of values of the lag distribution; 0 when there is none.
    int LagDistributionCount() const;

    Equation* owner = nullptr;
    // Seconds since 1970-01-01 UTC.
    uint32_t estimationTime = 0;
    command sampleText;

    // Owned; the statistics and the covariance always exist after
    // construction, the others may be null.
    summary_stat* statistics = nullptr;
    TriangularMatrix* covariance = nullptr;
    summary_stat* secondStatistics = nullptr;
    TriangularMatrix* instrumentWeighting = nullptr;
    // Roots of the ARMA polynomials or category statistics (may be null).
    Matrix* roots = nullptr;
    // Lag distributions of polynomial distributed lag terms (may be null):
    // a first unused value, then per term the standard error of each lag
    // weight (lag 0 first), the sum of the weights and its standard error.
    // The weights themselves follow the estimated coefficients in the
    // vector.
    dblArray* lagDistribution = nullptr;
    // Clusters per clustering dimension; the smallest less one is the
    // degrees of freedom of coefficient p-values.
    std::vector<int>* clusterCounts = nullptr;

    // The main list; the second one (null when none).
    SummaryStatList& Stats() const { return statistics->list; }
    SummaryStatList* SecondStats() const { return secondStatistics ? &secondStatistics->list : nullptr; }

private:
    // Note count 3 and every owned pointer null (nothing freed).
    void ResetPointers();

    int m_noteCount = kFirstFreeNote;
    vstring m_notes[kNoteCapacity];
};

// Seconds since 1970-01-01 UTC as the estimates keep them.
uint32_t EstimationClockNow();

// ---- stored records of statistics lists (EqEstimatesRecords.cpp) ----
constexpr int kEqEstimatesRecordType = 17;
constexpr int kLegacyStatisticsRecordType = 18;
constexpr int kStatisticsRecordType = 101;
// Writes the list as a body of its own in the newer form (101: every
// entry's code, label code, force flag and value) or the older one (18:
// the standard statistics by legacy position and at most 20 shown extras
// by label), and appends its entry; a zero entry for no list.
void WriteStatisticsField(diskBuffer& buffer, const summary_stat* statistics, bool legacyForm);
// The factory's reader of both forms: a new summary_stat.
object* ReadStatisticsRecord(diskBuffer& buffer, int flags);
