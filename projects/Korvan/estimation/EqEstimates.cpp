// The results object of an estimated equation.
#include "EqEstimates.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "DblArray.h"
#include "Equation.h"
#include "ErrorState.h"
#include "Matrix.h"
#include "SymMatrix.h"
#include "krvcommon.h"

uint32_t EstimationClockNow()
{
    const std::time_t now = std::time(nullptr);
    return now == static_cast<std::time_t>(-1) ? 0xFFFFFFFFu : static_cast<uint32_t>(now);
}

EqEstimates::EqEstimates(Equation* equation, int covarianceDimension, int coefficientRoom)
    : Vector(std::max(coefficientRoom, 0), Vector::kColumn, true)
{
    ResetPointers();
    owner = equation;
    statistics = new summary_stat();
    covariance = new TriangularMatrix(std::max(covarianceDimension, 0));
    // Robust least squares keeps its non-robust statistics beside the
    // robust ones; weighted estimation asks for the list itself
    // (CreateSecondStatistics) since only its driver knows the weights.
    if (equation && equation->baseMethod == kEqMethodROBUSTLS)
        secondStatistics = new summary_stat();
    estimationTime = EstimationClockNow();
}

EqEstimates::EqEstimates(const EqEstimates& source) : Vector(source.RowCount(), Vector::kColumn, true)
{
    if (ErrorCode())
        return;
    ResetPointers();
    const int n = std::min(RowCount(), source.RowCount());
    if (n > 0)
        std::memcpy(Values(), source.Values(), sizeof(double) * static_cast<size_t>(n));
    owner = source.owner;
    estimationTime = source.estimationTime;
    sampleText = source.sampleText;
    m_noteCount = source.m_noteCount;
    for (int i = 0; i < kNoteCapacity; ++i)
        m_notes[i] = source.m_notes[i];
    if (source.statistics)
        statistics = source.statistics->Clone();
    if (source.covariance)
        covariance = new TriangularMatrix(static_cast<object&>(*source.covariance));
    if (source.secondStatistics)
        secondStatistics = source.secondStatistics->Clone();
    if (source.instrumentWeighting)
        instrumentWeighting = new TriangularMatrix(static_cast<object&>(*source.instrumentWeighting));
    if (source.roots)
        roots = new Matrix(static_cast<object&>(*source.roots));
    if (source.lagDistribution)
        lagDistribution = source.lagDistribution->Clone();
    if (source.clusterCounts)
        clusterCounts = new std::vector<int>(*source.clusterCounts);
}

EqEstimates::~EqEstimates() { ClearResults(); }

void EqEstimates::ResetPointers()
{
    m_noteCount = kFirstFreeNote;
    statistics = nullptr;
    covariance = nullptr;
    secondStatistics = nullptr;
    instrumentWeighting = nullptr;
    roots = nullptr;
    lagDistribution = nullptr;
    clusterCounts = nullptr;
}

void EqEstimates::ClearResults()
{
    for (vstring& note : m_notes)
        note = "";
    delete statistics;
    delete covariance;
    delete secondStatistics;
    delete instrumentWeighting;
    delete roots;
    delete lagDistribution;
    delete clusterCounts;
    ResetPointers();
}

double EqEstimates::StandardError(int i) const
{
    if (!covariance || i < 0 || i >= covariance->Order())
        return dNA;
    const double variance = *covariance->PackedElement(i, i);
    return ISNA(variance) || variance < 0 ? dNA : std::sqrt(variance);
}

void EqEstimates::AddNote(const vstring& text)
{
    if (m_noteCount >= kNoteCapacity)
        return;
    m_notes[m_noteCount++] = text;
}

void EqEstimates::SetNote(int i, const vstring& text)
{
    if (i >= 0 && i < kNoteCapacity)
        m_notes[i] = text;
}

TriangularMatrix* EqEstimates::CreateInstrumentWeightMatrix(int n)
{
    delete instrumentWeighting;
    instrumentWeighting = new TriangularMatrix(std::max(n, 0));
    return instrumentWeighting;
}

summary_stat* EqEstimates::CreateSecondStatistics()
{
    if (!secondStatistics)
        secondStatistics = new summary_stat();
    return secondStatistics;
}

void EqEstimates::SetLagDistribution(const std::vector<double>& values)
{
    delete lagDistribution;
    lagDistribution = nullptr;
    if (ErrorCode())
        return;
    auto* array = new dblArray(static_cast<int>(values.size()));
    if (ErrorCode() || array->Count() != static_cast<int>(values.size())) {
        delete array;
        return;
    }
    std::copy(values.begin(), values.end(), array->Values());
    lagDistribution = array;
}

int EqEstimates::LagDistributionCount() const { return lagDistribution ? lagDistribution->Count() : 0; }
