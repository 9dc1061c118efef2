#pragma once

// Helpers of the matrix object tests: values in storage order, and a
// vector that answers the series kind, standing in for a page series.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ObjectTypes.h"
#include "Vector.h"
#include "krvcommon.h"

namespace matrixtest {

inline std::vector<double> ValuesOf(const BaseMatrix& m)
{
    return std::vector<double>(m.Values(), m.Values() + m.GetElementCount());
}

inline void SetValues(BaseMatrix& m, const std::vector<double>& values)
{
    ASSERT_EQ(static_cast<int>(values.size()), m.GetElementCount());
    std::copy(values.begin(), values.end(), m.Values());
}

// Equal element by element, NA matching NA.
inline bool SameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ISNA(a[i]) ? !ISNA(b[i]) : a[i] != b[i])
            return false;
    }
    return true;
}

class SeriesLike : public Vector {
public:
    explicit SeriesLike(const std::vector<double>& values)
        : Vector(static_cast<int>(values.size()), kColumn, false)
    {
        std::copy(values.begin(), values.end(), Values());
    }
    int TypeCode() const override { return kTypeSeries; }
};

} // namespace matrixtest
