#pragma once

// A sample of values with the observation list 0 .. n - 1, as the fitted
// distributions and the EDF procedure take them.

#include <vector>

#include "DblVector.h"
#include "IntVector.h"

struct StatsSample {
    std::vector<double> values;
    std::vector<int> list;

    explicit StatsSample(std::vector<double> v) : values(std::move(v))
    {
        for (size_t i = 0; i < values.size(); ++i)
            list.push_back(static_cast<int>(i));
    }
    DblVector Data() { return DblVector::View(values.data(), static_cast<int>(values.size())); }
    IntVector List() { return IntVector::View(list.data(), static_cast<int>(list.size())); }
};
