#pragma once

// The polynomial distributed lag terms of a list specification:
// PDL(series, lags, degree, constraint). The effect of the series at lags
// 0..L is a polynomial of the given degree in the lag, optionally forced to
// zero one lag before the first (near end, constraint 1) and/or one lag
// after the last (far end, constraint 2; 3 is both). Each term becomes one
// constructed regressor per free polynomial coefficient; after estimation
// the individual lag weights, their sum and their standard errors are
// recovered from the estimated coefficients and their covariance.
//
// Per term: c0 = L / 2 (integer division) without a near-end constraint,
// else 0; s = 1 with a near-end constraint, else 0; e = P - 1 with a
// far-end constraint, else P. The polynomial argument of lag l is
// m = l - c0 (m = l + 1 with a near end), so m runs over L + 1 consecutive
// integers up to G - 1 with G = s + L - c0 + 1. The basis value of power k
// is m^k, and with a far-end constraint m^k - G^k m^P / G^P, which
// vanishes at m = G. Powers s..e carry free coefficients.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ObjectBase.h"
#include "vstring.h"

class EqHandler;
class TriangularMatrix;
class series_list;

// One term: 8 bytes as the list keeps them.
struct PdlTerm {
    int16_t lags = 0;        // L
    int16_t degree = 0;      // P
    int16_t constraint = 0;  // 0 none, 1 near end, 2 far end, 3 both
    int16_t freeCount = 0;   // P + 1 less one per constrained end

    bool NearEnd() const { return constraint == 1 || constraint == 3; }
    bool FarEnd() const { return constraint == 2 || constraint == 3; }
    int FirstPower() const { return NearEnd() ? 1 : 0; }
    int LastPower() const { return FarEnd() ? degree - 1 : degree; }
    // The basis value of power k at lag l (B_k(m(l))).
    double Basis(int power, int lag) const;
};

// "Incomplete PDL specification. Use PDL(series,lags,order,constraint)"
constexpr int kErrIncompletePdl = 71;

class PDL_list : public bufferObject {
public:
    // Room for `capacity` terms (grown by 10 when full); the series list of
    // the terms starts with room for 30.
    explicit PDL_list(int capacity);
    ~PDL_list() override;
    PDL_list(const PDL_list&) = delete;
    PDL_list& operator=(const PDL_list&) = delete;

    // The argument texts of one PDL word; an empty constraint reads as 0.
    // The numbers are read as integers of the texts (expressions allowed).
    void AddTermFromArgs(const vstring& seriesText, const vstring& lagsText, const vstring& degreeText,
                         const vstring& constraintText);
    // Appends a term. Lags or degree not positive: error 71 and the term
    // is not counted. A constraint outside 0..3 reads as none.
    void AddTerm(const vstring& seriesText, int lags, int degree, int constraint);

    // Builds the constructed regressors "PDL" + group + running number
    // (PDL01, PDL02 ... for group 0) into the data list, creating the
    // series in the current page when it has none. Each is set over the
    // observations where the term's series is valid at every lag 0..L;
    // elsewhere the series keeps its values.
    void MakeRegressors(series_list& data, int group);

    // After estimation: the lag weights of every term are written into the
    // coefficient vector after the estimated coefficients, and the lag
    // distribution (a first unused value, then per term the standard
    // error of each lag weight, the sum of the weights and its standard
    // error) is kept in `lagDistribution`.
    void LagDistribution(EqHandler& driver);

    // sqrt(u' V u) over the term's coefficients that start at `first`; 0
    // when the quadratic form is not positive.
    static double LagWeightStdError(const std::vector<double>& u, int first, const TriangularMatrix& covariance);

    int TermCount() const { return static_cast<int>(m_terms.size()); }
    const PdlTerm& Term(int i) const { return m_terms[static_cast<size_t>(i)]; }
    int TermCapacity() const { return m_capacity; }
    // The series text of term i.
    vstring& TermSeriesText(int i) const;
    series_list& TermSeries() const { return *m_series; }

    // The number of ordinary regressors before the PDL regressors.
    int firstCoefficient = 0;
    // Sum of the terms' free coefficient counts.
    int coefficientTotal = 0;
    // Sum of the terms' L + 1.
    int lagTotal = 0;
    // Filled by LagDistribution (lagTotal + 2 x terms + 1 values).
    std::vector<double> lagDistribution;
    // The lag weights of all terms in order, as written into the
    // coefficient vector.
    std::vector<double> lagWeights;

private:
    std::vector<PdlTerm> m_terms;
    int m_capacity = 0;
    series_list* m_series = nullptr;
};
