// The ARMA structure of an equation.
#include "ARMAstruct.h"

#include <algorithm>

namespace {

// The largest lag of a side: its own lags, raised by the largest seasonal
// lag when both are present (the seasonal polynomial multiplies the
// ordinary one).
int SideOrder(const std::vector<int>& plain, const std::vector<int>& seasonal)
{
    const int a = plain.empty() ? 0 : *std::max_element(plain.begin(), plain.end());
    const int s = seasonal.empty() ? 0 : *std::max_element(seasonal.begin(), seasonal.end());
    return a + s;
}

} // namespace

ARMAstruct::ARMAstruct(int mode) : m_mode(mode) {}

void ARMAstruct::SetTerms(const std::vector<int>& ar, const std::vector<int>& ma, const std::vector<int>& sar,
                          const std::vector<int>& sma, int firstCoefficient, const vstring& coefVector,
                          bool fractional)
{
    m_ar = ar;
    m_ma = ma;
    m_sar = sar;
    m_sma = sma;
    m_arOrder = SideOrder(m_ar, m_sar);
    m_maOrder = SideOrder(m_ma, m_sma);
    m_firstCoefficient = firstCoefficient;
    m_coefVector = coefVector;
    m_fractional = fractional;
}
