#pragma once

// The value columns of an estimation's data list as column pointers: the
// pointer of member j addresses the member's value at observation 0 (its
// lag applied), so that the value at observation t is column j at row t.
// The constant (a member entered as C, the coefficient vector) reads a
// column of ones of the page's length that this object holds. Callers read
// only the observations of an estimation sample whose NA exclusion has
// trimmed the ends for the members' lags.

#include <vector>

#include "GroupMatrix.h"

class var_list;

class EstimationColumns {
public:
    // Error 1720 naming the member (and an empty matrix) when a member is
    // neither a numeric series nor the constant.
    EstimationColumns(const var_list& list, int pageLength);
    EstimationColumns(const EstimationColumns&) = delete;
    EstimationColumns& operator=(const EstimationColumns&) = delete;

    const GroupMatrix& Columns() const { return m_matrix; }
    // The member index (1 and above) of the constant: the member entered as
    // C, else the first regressor that is 1 at every observation of the
    // list (as the derivative column of a formula's intercept is); 0 when
    // there is none.
    int ConstantMember(const int* observations, int count) const;

private:
    std::vector<double> m_ones;
    std::vector<double*> m_pointers;
    GroupMatrix m_matrix;
    // The member entered as C (or the coefficient vector), 0 for none.
    int m_constant = 0;
};
