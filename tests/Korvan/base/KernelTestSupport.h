#pragma once

// Shared pieces of the row-kernel tests: the three ways a kernel can run
// (serial, through threaded tasks with OpenMP on one thread, forked over
// OpenMP threads), random columns behind a column-pointer matrix, rows
// lists and weights, and a long-double reference for weighted sums.

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "DblMatrix.h"
#include "GroupMatrix.h"
#include "NumericTestData.h"
#include "PackedSym.h"
#include "ThreadedRange.h"
#include "ThreadedTaskOmp.h"

// Each test starts with no error pending and a generator seeded with the
// test seed.
class KernelTest : public NumericTest {
protected:
    void SetUp() override
    {
        NumericTest::SetUp();
        rng.seed(TestSeed());
    }
    std::mt19937 rng;
};

enum class Threading { Serial, Tasks, Forked };

constexpr Threading kAllThreadings[] = {Threading::Serial, Threading::Tasks, Threading::Forked};

inline const char* ThreadingName(Threading mode)
{
    return mode == Threading::Serial ? "serial" : mode == Threading::Tasks ? "tasks" : "forked";
}

// Puts the process in one way of running for the life of the object; the
// end restores OpenMP's thread count, one-thread mode and no thread
// settings.
class ScopedThreading {
public:
    explicit ScopedThreading(Threading mode, int threads = 4) : m_saved(omp_get_max_threads())
    {
        StopThreadSettings();
        if (mode == Threading::Tasks)
            StartThreadSettings(threads);
        SetOmpThreads(mode == Threading::Forked ? threads : 1);
    }
    ScopedThreading(const ScopedThreading&) = delete;
    ScopedThreading& operator=(const ScopedThreading&) = delete;
    ~ScopedThreading()
    {
        StopThreadSettings();
        SetOmpThreads(1);
        omp_set_num_threads(m_saved);
    }

private:
    int m_saved;
};

// Random columns in [-1, 1] (no NA) with column pointers over them.
class TestColumns {
public:
    TestColumns(std::mt19937& rng, int rows, int cols) : m_rows(rows), m_values(static_cast<size_t>(cols))
    {
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        for (auto& column : m_values) {
            column.resize(static_cast<size_t>(rows));
            for (double& x : column)
                x = value(rng);
            m_pointers.push_back(column.data());
        }
    }

    // A copy has pointers over its own values.
    TestColumns(const TestColumns& other) : m_rows(other.m_rows), m_values(other.m_values)
    {
        for (auto& column : m_values)
            m_pointers.push_back(column.data());
    }
    TestColumns& operator=(const TestColumns&) = delete;

    int Rows() const { return m_rows; }
    int Cols() const { return static_cast<int>(m_values.size()); }
    double At(long row, int j) const { return m_values[static_cast<size_t>(j)][static_cast<size_t>(row)]; }
    double& At(long row, int j) { return m_values[static_cast<size_t>(j)][static_cast<size_t>(row)]; }
    GroupMatrix Group() { return GroupMatrix(m_pointers.data(), m_rows, Cols(), false); }

private:
    int m_rows;
    std::vector<std::vector<double>> m_values;
    std::vector<double*> m_pointers;
};

// `count` distinct positions below `rows` in random order.
inline std::vector<int> RandomRows(std::mt19937& rng, int rows, int count)
{
    std::vector<int> all(static_cast<size_t>(rows));
    std::iota(all.begin(), all.end(), 0);
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(static_cast<size_t>(count));
    return all;
}

inline std::vector<double> RandomWeights(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<double> weight(0.5, 2.0);
    std::vector<double> w(static_cast<size_t>(n));
    for (double& x : w)
        x = weight(rng);
    return w;
}

inline IntVector ListOf(std::vector<int>& list) { return IntVector::View(list.data(), static_cast<int>(list.size())); }
inline DblVector VectorOf(std::vector<double>& v) { return DblVector::View(v.data(), static_cast<int>(v.size())); }

// The optional operands of a weighted row kernel as the tests build them:
// a rows list into the columns, weights of their own length with a list
// into them, and a power.
struct RowsAndWeights {
    int n = 0;                  // logical rows
    std::vector<int> rows;      // empty: no list
    std::vector<double> w;      // empty: no weights
    std::vector<int> wrows;     // empty: no weight list
    double p = 1.0;
    IntVector rowsView, wrowsView;
    DblVector wView;

    const IntVector* Rows() { return rows.empty() ? nullptr : &(rowsView = ListOf(rows)); }
    const DblVector* W() { return w.empty() ? nullptr : &(wView = VectorOf(w)); }
    const IntVector* WRows() { return wrows.empty() ? nullptr : &(wrowsView = ListOf(wrows)); }

    // Physical row and weight of logical row k.
    long Row(long k) const { return rows.empty() ? k : rows[static_cast<size_t>(k)]; }
    long double Weight(long k) const
    {
        if (w.empty())
            return 1.0L;
        const double x = w[static_cast<size_t>(wrows.empty() ? k : wrows[static_cast<size_t>(k)])];
        return p == 0.0 ? 1.0L : std::pow(static_cast<long double>(x), static_cast<long double>(p));
    }
};

// A variant of rows, weights and power over columns of `rows` rows: bit 0
// a rows list of `listed` positions (else all rows are used), bit 1
// weights, bit 2 a weight list.
inline RowsAndWeights MakeRowsAndWeights(std::mt19937& rng, int rows, int listed, int bits, double p)
{
    RowsAndWeights rw;
    const int n = (bits & 1) ? listed : rows;
    rw.n = n;
    if (bits & 1)
        rw.rows = RandomRows(rng, rows, n);
    if (bits & 2) {
        rw.w = RandomWeights(rng, (bits & 4) ? n + 17 : n);
        if (bits & 4)
            rw.wrows = RandomRows(rng, n + 17, n);
        rw.p = p;
    }
    return rw;
}

// Largest magnitude of a set of values (at least 1).
inline double Magnitude(const std::vector<long double>& values)
{
    long double largest = 1.0L;
    for (long double v : values)
        largest = std::max(largest, std::fabs(v));
    return static_cast<double>(largest);
}

// Fills a packed matrix with random values in [-1, 1].
inline void FillRandom(std::mt19937& rng, PackedSym& s)
{
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (long i = 0; i < s.Size(); ++i)
        s.Data()[i] = value(rng);
}

inline void FillRandom(std::mt19937& rng, DblMatrix& m)
{
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int j = 0; j < m.Cols(); ++j)
        for (int i = 0; i < m.Rows(); ++i)
            m(i, j) = value(rng);
}
