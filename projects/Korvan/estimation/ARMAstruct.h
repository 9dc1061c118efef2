#pragma once

// The ARMA structure of an equation: the lags of its AR, MA, seasonal AR
// and seasonal MA terms, their orders and counts, and the state of MA
// initialisation. The driver reads a specification's ARMA terms into it;
// an equation without such terms has no structure.

#include <vector>

#include "vstring.h"

class ARMAstruct {
public:
    // Mode -1: exact likelihood; 0: initial values from INITMA; 1:
    // backcasting.
    explicit ARMAstruct(int mode);

    // Replaces the terms: the lags of each kind in the order they were
    // written, the position of their first coefficient and the vector
    // that holds them; the orders follow from the lags.
    void SetTerms(const std::vector<int>& ar, const std::vector<int>& ma, const std::vector<int>& sar,
                  const std::vector<int>& sma, int firstCoefficient, const vstring& coefVector,
                  bool fractional);

    int ArCount() const { return static_cast<int>(m_ar.size()); }
    int MaCount() const { return static_cast<int>(m_ma.size()); }
    int SarCount() const { return static_cast<int>(m_sar.size()); }
    int SmaCount() const { return static_cast<int>(m_sma.size()); }
    int TermCount() const { return ArCount() + MaCount() + SarCount() + SmaCount() + (m_fractional ? 1 : 0); }
    bool HasTerms() const { return TermCount() > 0; }
    // The largest lag of each side, seasonal lags multiplied in.
    int ArOrder() const { return m_arOrder; }
    int MaOrder() const { return m_maOrder; }
    const std::vector<int>& ArLags() const { return m_ar; }
    const std::vector<int>& MaLags() const { return m_ma; }
    const std::vector<int>& SarLags() const { return m_sar; }
    const std::vector<int>& SmaLags() const { return m_sma; }
    bool IsFractional() const { return m_fractional; }
    int Mode() const { return m_mode; }
    bool IsExactLikelihood() const { return m_mode < 0; }
    int FirstCoefficient() const { return m_firstCoefficient; }
    const vstring& CoefVectorName() const { return m_coefVector; }
    // Negative: no MA initialisation; 0: initial values; positive:
    // backcasting refused because the MA roots were too large.
    int maInitState = -1;
    // Observations backcast before the sample (the MA backcast length).
    int backcastCount = 0;
    int MaBackcastLength() const { return m_mode > 0 ? m_maOrder : 0; }

private:
    int m_mode;
    std::vector<int> m_ar, m_ma, m_sar, m_sma;
    int m_arOrder = 0;
    int m_maOrder = 0;
    int m_firstCoefficient = 0;
    vstring m_coefVector;
    bool m_fractional = false;
};
