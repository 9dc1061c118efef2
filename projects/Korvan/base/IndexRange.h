#pragma once

// Positions first, first + step, ... up to last: a selection of elements of
// a vector or of columns or rows of a matrix.
struct IndexRange {
    int first = 0;
    int last = -1;
    int step = 1;

    // last - first + 1 for step 1, else (step + last - first) / step; never
    // below 0 (a step of 0 selects nothing).
    int Count() const
    {
        if (step == 0)
            return 0;
        const long long count =
            step == 1 ? static_cast<long long>(last) - first + 1 : (static_cast<long long>(step) + last - first) / step;
        return count > 0 ? static_cast<int>(count) : 0;
    }
};
