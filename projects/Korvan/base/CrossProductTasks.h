#pragma once

// The threaded-task forms of the cross-product and product kernels, used
// when OpenMP runs one thread: the rows are divided into contiguous parts
// that run as parts of a ThreadedTaskOmp, each calling its kernel with its
// part. Every form does nothing while the calling thread has an error
// pending, and calls the kernel directly when it ends up with one part.
//
// Threaded_inner adds its parts' results into S in the order in which they
// finish (the last bits of sums may vary between runs); the other forms add
// in part order and are reproducible for a given part count.

#include <cstdint>
#include <memory>

#include "DblMatrix.h"
#include "GroupMatrix.h"
#include "PackedSym.h"
#include "ThreadedRange.h"
#include "ThreadedTaskOmp.h"

// Contiguous parts of n rows: the thread settings' part count (1 inside
// another task, or before the settings exist), lowered so that every part
// has at least minRows rows (no limit when minRows < 2), at least 1. Part i
// covers i x size .. (i + 1) x size - 1 with size = n / parts; the last part
// ends at n - 1.
struct TaskRowParts {
    int count = 1;
    IndexRange parts[kMaxRangeParts];

    void Divide(int n, int minRows);
};

// What the inner-product forms share: the result, the matrix, its rows
// list, the weights with their list and power, alpha, beta and the total.
struct InnerTaskArgs {
    PackedSym& s;
    const GroupMatrix& x;
    const IntVector* rows;
    const DblVector* w;
    const IntVector* wrows;
    double p;
    double alpha;
    double beta;
    double* total;
};

class Threaded_inner final : public ThreadedTaskOmp {
public:
    Threaded_inner(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector* w,
                   const IntVector* wrows, double p, int skip, double alpha, double beta, double* total);
    void Run();
    int PartCount() const { return m_parts.count; }

protected:
    void RunPart(int index, int64_t datum) override;

private:
    InnerTaskArgs m_args;
    int m_skip;
    double m_sum = 0.0;
    TaskRowParts m_parts;
};

// The inner-product forms that add their parts in part order: part 0 adds
// into the caller's results (already scaled by beta), every other part
// fills results of its own from the default allocator, added afterwards in
// order 1, 2, ...
class PartOrderedInnerTask : public ThreadedTaskOmp {
public:
    void Run();
    int PartCount() const { return m_parts.count; }

protected:
    PartOrderedInnerTask(const InnerTaskArgs& args, int minRows);

    // The kernel on a part into `s`, with its own total and, for parts
    // above 0, its own further results.
    virtual void RunKernel(int index, PackedSym& s, double beta, double* total) = 0;
    // Before the parts run: the caller's further results := 0 and those of
    // parts 1 .. count - 1 made.
    virtual void PrepareResults(int count) = 0;
    // After the parts ran: part i's further results added into the
    // caller's and freed.
    virtual void AddResults(int index) = 0;

    void RunPart(int index, int64_t datum) override;

    InnerTaskArgs m_args;
    TaskRowParts m_parts;

private:
    double m_totals[kMaxRangeParts] = {};
    std::unique_ptr<PackedSym> m_partS[kMaxRangeParts];
};

class Threaded_inner_with_shift final : public PartOrderedInnerTask {
public:
    Threaded_inner_with_shift(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector& shift,
                              const DblVector* w, const IntVector* wrows, double p, double alpha, double beta,
                              double* total, DblVector* columnSums);

protected:
    void RunKernel(int index, PackedSym& s, double beta, double* total) override;
    void PrepareResults(int count) override;
    void AddResults(int index) override;

private:
    const DblVector& m_shift;
    DblVector* m_columnSums;
    std::unique_ptr<DblVector> m_partSums[kMaxRangeParts];
};

class Threaded_inner_xb final : public PartOrderedInnerTask {
public:
    Threaded_inner_xb(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblMatrix& B,
                      const GroupMatrix* Y, const IntVector* yrows, const DblVector* w, const IntVector* wrows,
                      double p, double alpha, double beta, double* total, DblMatrix* Q);

protected:
    void RunKernel(int index, PackedSym& s, double beta, double* total) override;
    void PrepareResults(int count) override;
    void AddResults(int index) override;

private:
    const DblMatrix& m_b;
    const GroupMatrix* m_y;
    const IntVector* m_yrows;
    DblMatrix* m_q;
    std::unique_ptr<DblMatrix> m_partQ[kMaxRangeParts];
};

class Threaded_mult final : public ThreadedTaskOmp {
public:
    Threaded_mult(DblMatrix& R, const GroupMatrix& X, const IntVector* xrows, const GroupMatrix& Y,
                  const IntVector* yrows, const DblVector* w, const IntVector* wrows, double p, double alpha,
                  double beta);
    void Run();
    int PartCount() const { return m_parts.count; }

protected:
    void RunPart(int index, int64_t datum) override;

private:
    DblMatrix& m_r;
    const GroupMatrix& m_x;
    const IntVector* m_xrows;
    const GroupMatrix& m_y;
    const IntVector* m_yrows;
    const DblVector* m_w;
    const IntVector* m_wrows;
    double m_p;
    double m_alpha;
    double m_beta;
    TaskRowParts m_parts;
    std::unique_ptr<DblMatrix> m_partR[kMaxRangeParts];
};
