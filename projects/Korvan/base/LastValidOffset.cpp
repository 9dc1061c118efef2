#include "GroupMatrix.h"
#include "IntVector.h"
#include "krvcommon.h"

namespace {

// Reads the lagged matrix row by row; rows are the observation numbers of
// the series under the columns, each column shifted by its own offset.
class LaggedRows {
public:
    explicit LaggedRows(const GroupMatrixL& m)
        : m_matrix(m)
        , m_smallest(m.HasValidOffsets() ? m.Smallest() : 0)
        , m_largest(m.HasValidOffsets() ? m.Largest() : 0)
    {
    }

    // Every column can be read at d.
    bool InRange(int d) const
    {
        return static_cast<long>(d) + m_smallest >= 0 && static_cast<long>(d) + m_largest < m_matrix.Rows();
    }
    // Row r (with r + largest inside the rows) can be read.
    bool Readable(int r) const { return static_cast<long>(r) + m_smallest >= 0; }
    bool Valid(int r) const
    {
        for (int j = 0; j < m_matrix.Cols(); ++j)
            if (ISNA(m_matrix(r, j)))
                return false;
        return true;
    }

private:
    const GroupMatrixL& m_matrix;
    int m_smallest;
    int m_largest;
};

} // namespace

void IntVector::LastValidOffset(const GroupMatrixL& matrix, const IntVector* positions, int lowest)
{
    const int n = positions ? positions->Length() : matrix.Rows();
    if (Length() != n || !HasValues())
        AllocateFresh(n, DefaultAllocator);
    if (!Readable() || (positions && !positions->Readable()) || !matrix.HasColumns())
        return;
    if (lowest > 0)
        lowest = 0;
    const LaggedRows rows(matrix);
    bool previousInRange = false;
    int previous = 0;
    int previousResult = 1;
    for (int i = 0; i < n; ++i) {
        const int d = positions ? (*positions)[i] : i;
        int result = 1;
        const bool inRange = rows.InRange(d);
        if (inRange && !rows.Valid(d)) {
            result = lowest;
            // Rows at or below the previous observation were searched for
            // it already: its answer stands for them.
            const bool reuse = previousInRange && previous < d && previous >= d + lowest;
            const int stop = reuse ? previous - d : lowest - 1;
            bool found = false;
            for (int o = -1; o > stop && o >= lowest; --o) {
                if (!rows.Readable(d + o))
                    break;
                if (rows.Valid(d + o)) {
                    result = 1 + o;
                    found = true;
                    break;
                }
            }
            if (!found && reuse && previousResult != lowest) {
                const int o = previous + previousResult - 1 - d;
                result = o >= lowest ? 1 + o : lowest;
            }
        }
        (*this)[i] = result;
        previousInRange = inRange;
        previous = d;
        previousResult = result;
    }
}
