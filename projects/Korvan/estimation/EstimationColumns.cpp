#include "EstimationColumns.h"

#include "ErrorState.h"
#include "ObjectTypes.h"
#include "Series.h"
#include "VarList.h"

EstimationColumns::EstimationColumns(const var_list& list, int pageLength, bool regressorOnes)
{
    if (ErrorCode() != 0)
        return;
    const int count = list.Count();
    m_pointers.assign(static_cast<size_t>(count), nullptr);
    m_onesMembers.assign(static_cast<size_t>(count), false);
    for (int j = 0; j < count; ++j) {
        nobject* member = list.GetMember(j);
        if (!member)
            return;
        const int lag = list.MemberElementIndex(j);
        if (j > 0 && m_constant == 0 && list.GetMemberText(j) == "C")
            m_constant = j;
        if (member->TypeCode() == kTypeCoef) {
            m_onesMembers[static_cast<size_t>(j)] = true;
            const bool read = regressorOnes || j == 0;
            if (read && m_ones.empty())
                m_ones.assign(static_cast<size_t>(pageLength > 0 ? pageLength : 1), 1.0);
            m_pointers[static_cast<size_t>(j)] = read ? m_ones.data() : nullptr;
            if (j > 0)
                m_constant = j;
            continue;
        }
        auto* column = dynamic_cast<series*>(member);
        if (!column || column->ValueKind() != kTypeSeries || !column->Values()) {
            SetErrorText(1720, vstring(), list.GetMemberText(j));
            return;
        }
        // The pointer is only read at observations t with t + lag inside
        // the page; the sample's NA exclusion guarantees that.
        m_pointers[static_cast<size_t>(j)] = column->Values() + lag;
    }
    const int rows = pageLength;
    m_matrix = GroupMatrix(m_pointers.data(), rows, count, true);
}

int EstimationColumns::ConstantMember(const int* observations, int count) const
{
    if (m_constant > 0 || !observations || count <= 0)
        return m_constant;
    for (int j = 1; j < m_matrix.Cols(); ++j) {
        const double* column = m_matrix.Column(j);
        int i = 0;
        while (column && i < count && column[observations[i]] == 1.0)
            ++i;
        if (column && i == count)
            return j;
    }
    return 0;
}
