#pragma once

// Random permutation of strided ints in place (Fisher-Yates), drawing from
// any standard uniform random bit generator, so that a caller that seeds its
// generator gets the same order again.

#include <random>
#include <utility>

template <std::uniform_random_bit_generator Generator>
void ShuffleInts(int n, int* values, int stride, Generator& generator)
{
    for (int i = n - 1; i > 0; --i) {
        const int j = std::uniform_int_distribution<int>(0, i)(generator);
        std::swap(values[static_cast<long>(i) * stride], values[static_cast<long>(j) * stride]);
    }
}
