#pragma once

// The value columns of an estimation's data list as column pointers: the
// pointer of member j addresses the member's value at observation 0 (its
// lag applied), so that the value at observation t is column j at row t.
// The constant (a member entered as C, the coefficient vector) reads a
// column of ones of the page's length that this object holds; a caller
// that never reads a regressor's column of ones (it wants the dependent
// only, or treats the constant through IsOnes) leaves it out and saves the
// page-long fill.
// Callers read only the observations of an estimation sample whose NA
// exclusion has trimmed the ends for the members' lags.

#include <vector>

#include "GroupMatrix.h"

class var_list;

class EstimationColumns {
public:
    // Error 1720 naming the member (and an empty matrix) when a member is
    // neither a numeric series nor the constant. Without `regressorOnes`
    // the column of ones is made only when the dependent (member 0) reads
    // it, and a regressor's pointer to it is null.
    EstimationColumns(const var_list& list, int pageLength, bool regressorOnes = true);
    EstimationColumns(const EstimationColumns&) = delete;
    EstimationColumns& operator=(const EstimationColumns&) = delete;

    const GroupMatrix& Columns() const { return m_matrix; }
    // The member index (1 and above) of the constant: the member entered as
    // C, else the first regressor that is 1 at every observation of the
    // list (as the derivative column of a formula's intercept is); 0 when
    // there is none.
    int ConstantMember(const int* observations, int count) const;
    // Member j is the coefficient vector, whose column is 1 at every
    // observation.
    bool IsOnes(int j) const
    {
        return j >= 0 && j < static_cast<int>(m_onesMembers.size()) && m_onesMembers[static_cast<size_t>(j)];
    }

private:
    // The column of ones, made when a member that may be read reads it.
    std::vector<double> m_ones;
    std::vector<bool> m_onesMembers;
    std::vector<double*> m_pointers;
    GroupMatrix m_matrix;
    // The member entered as C (or the coefficient vector), 0 for none.
    int m_constant = 0;
};
