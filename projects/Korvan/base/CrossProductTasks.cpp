#include "CrossProductTasks.h"

#include <algorithm>
#include <mutex>

#include "CrossProducts.h"
#include "DenseKernels.h"
#include "ErrorState.h"
#include "GroupProducts.h"
#include "RowBlockKernels.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

namespace {

// Least rows per part for the inner-product forms over k columns.
int InnerMinRows(int k) { return static_cast<int>(60000 / std::max(1LL, static_cast<long long>(k) * (k + 5))); }

int RowsOf(const GroupMatrix& x, const IntVector* rows) { return rows ? rows->Length() : x.Rows(); }

// Runs parts 0 .. count - 1 of a task.
void RunAllParts(ThreadedTaskOmp& task, int count)
{
    task.Begin();
    for (int i = 0; i < count; ++i)
        task.AddPart(i, 0);
    task.RunParts();
}

} // namespace

void TaskRowParts::Divide(int n, int minRows)
{
    ThreadSettings* settings = ThreadSettings::Instance();
    int wanted = settings ? settings->PartCount() : 1;
    if (TaskDepth() != 0) {
        wanted = 1;
    } else {
        const int most = minRows < 2 ? n : n / minRows;
        if (most < wanted)
            wanted = std::max(most, 1);
    }
    count = std::clamp(wanted, 1, kMaxRangeParts);
    const int size = n / count;
    for (int i = 0; i < count; ++i)
        parts[i] = {i * size, i == count - 1 ? n - 1 : (i + 1) * size - 1, 1};
}

// ---- Threaded_inner ----

Threaded_inner::Threaded_inner(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector* w,
                               const IntVector* wrows, double p, int skip, double alpha, double beta, double* total)
    : m_args{S, X, rows, w, wrows, p, alpha, beta, total}, m_skip(skip)
{
    m_parts.Divide(RowsOf(X, rows), InnerMinRows(X.Cols()));
}

void Threaded_inner::Run()
{
    const InnerTaskArgs& a = m_args;
    if (ErrorCode() != 0)
        return;
    if (m_parts.count == 1) {
        GroupInner(a.s, a.x, a.rows, a.w, a.wrows, a.p, m_skip, a.alpha, a.beta, a.total, &m_parts.parts[0]);
        return;
    }
    // Only the computed columns take beta, as in the serial form.
    VecScaleIndexed(static_cast<int>(LeadingPackedCount(a.x.Cols(), m_skip)), a.beta, a.s.Data(), 1, nullptr, 1, 0);
    m_sum = 0.0;
    RunAllParts(*this, m_parts.count);
    if (a.total)
        *a.total = m_sum;
}

void Threaded_inner::RunPart(int index, int64_t)
{
    const InnerTaskArgs& a = m_args;
    const int k = a.x.Cols();
    PackedSym own(k, &ThreadScratch());
    if (!own.HasValues())
        return;
    double partTotal = 0.0;
    GroupInner(own, a.x, a.rows, a.w, a.wrows, a.p, m_skip, a.alpha, 0.0, &partTotal, &m_parts.parts[index]);
    std::lock_guard<std::recursive_mutex> hold(ThreadSettings::Instance()->Lock());
    VecAxpy(static_cast<int>(LeadingPackedCount(k, m_skip)), 1.0, own.Data(), 1, a.s.Data(), 1);
    m_sum += partTotal;
}

// ---- the part-ordered forms ----

PartOrderedInnerTask::PartOrderedInnerTask(const InnerTaskArgs& args, int minRows) : m_args(args)
{
    m_parts.Divide(RowsOf(args.x, args.rows), minRows);
}

void PartOrderedInnerTask::Run()
{
    if (ErrorCode() != 0)
        return;
    if (m_parts.count == 1) {
        RunKernel(0, m_args.s, m_args.beta, m_args.total);
        return;
    }
    m_args.s.Scale(m_args.beta);
    PrepareResults(m_parts.count);
    for (int i = 1; i < m_parts.count; ++i)
        m_partS[i] = std::make_unique<PackedSym>(m_args.s.Order());
    if (ErrorCode() != 0)
        return;
    RunAllParts(*this, m_parts.count);
    double sum = m_totals[0];
    for (int i = 1; i < m_parts.count; ++i) {
        m_args.s.Add(*m_partS[i]);
        sum += m_totals[i];
        AddResults(i);
        m_partS[i].reset();
    }
    if (m_args.total)
        *m_args.total = sum;
}

void PartOrderedInnerTask::RunPart(int index, int64_t)
{
    // Part 0 adds into the caller's S, already scaled by beta.
    if (index == 0)
        RunKernel(0, m_args.s, 1.0, &m_totals[0]);
    else
        RunKernel(index, *m_partS[index], 0.0, &m_totals[index]);
}

// ---- Threaded_inner_with_shift ----

Threaded_inner_with_shift::Threaded_inner_with_shift(PackedSym& S, const GroupMatrix& X, const IntVector* rows,
                                                     const DblVector& shift, const DblVector* w,
                                                     const IntVector* wrows, double p, double alpha, double beta,
                                                     double* total, DblVector* columnSums)
    : PartOrderedInnerTask({S, X, rows, w, wrows, p, alpha, beta, total}, InnerMinRows(X.Cols())), m_shift(shift),
      m_columnSums(columnSums)
{
}

void Threaded_inner_with_shift::RunKernel(int index, PackedSym& s, double beta, double* total)
{
    const InnerTaskArgs& a = m_args;
    DblVector* sums = index == 0 ? m_columnSums : m_partSums[index].get();
    GroupInnerWithShift(s, a.x, a.rows, m_shift, a.w, a.wrows, a.p, a.alpha, beta, total, sums,
                        &m_parts.parts[index]);
}

void Threaded_inner_with_shift::PrepareResults(int count)
{
    if (!m_columnSums)
        return;
    m_columnSums->Scale(0.0);
    for (int i = 1; i < count; ++i)
        m_partSums[i] = std::make_unique<DblVector>(m_columnSums->Length());
}

void Threaded_inner_with_shift::AddResults(int index)
{
    if (m_columnSums)
        m_columnSums->Add(*m_partSums[index]);
    m_partSums[index].reset();
}

// ---- Threaded_inner_xb ----

Threaded_inner_xb::Threaded_inner_xb(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblMatrix& B,
                                     const GroupMatrix* Y, const IntVector* yrows, const DblVector* w,
                                     const IntVector* wrows, double p, double alpha, double beta, double* total,
                                     DblMatrix* Q)
    : PartOrderedInnerTask({S, X, rows, w, wrows, p, alpha, beta, total},
                           static_cast<int>(60000 / std::max(1LL, (S.Order() + 5LL) * (S.Order() + 1LL)))),
      m_b(B), m_y(Y), m_yrows(yrows), m_q(Q)
{
}

void Threaded_inner_xb::RunKernel(int index, PackedSym& s, double beta, double* total)
{
    const InnerTaskArgs& a = m_args;
    DblMatrix* q = index == 0 ? m_q : m_partQ[index].get();
    GroupInnerXb(s, a.x, a.rows, m_b, m_y, m_yrows, a.w, a.wrows, a.p, a.alpha, beta, total, q,
                 &m_parts.parts[index]);
}

void Threaded_inner_xb::PrepareResults(int count)
{
    if (!m_q)
        return;
    MatFill(m_q->Rows(), m_q->Cols(), 0.0, m_q->Data(), m_q->LeadingDim());
    for (int i = 1; i < count; ++i)
        m_partQ[i] = std::make_unique<DblMatrix>(m_q->Rows(), m_q->Cols());
}

void Threaded_inner_xb::AddResults(int index)
{
    if (m_q) {
        const DblMatrix& part = *m_partQ[index];
        MatAxpy('N', m_q->Rows(), m_q->Cols(), 1.0, part.Data(), part.LeadingDim(), m_q->Data(), m_q->LeadingDim());
    }
    m_partQ[index].reset();
}

// ---- Threaded_mult ----

Threaded_mult::Threaded_mult(DblMatrix& R, const GroupMatrix& X, const IntVector* xrows, const GroupMatrix& Y,
                             const IntVector* yrows, const DblVector* w, const IntVector* wrows, double p, double alpha,
                             double beta)
    : m_r(R), m_x(X), m_xrows(xrows), m_y(Y), m_yrows(yrows), m_w(w), m_wrows(wrows), m_p(p), m_alpha(alpha),
      m_beta(beta)
{
    const long long cells = static_cast<long long>(X.Cols()) * Y.Cols();
    m_parts.Divide(RowsOf(X, xrows), static_cast<int>(20000 / (cells + 10)));
}

void Threaded_mult::Run()
{
    if (ErrorCode() != 0)
        return;
    if (m_parts.count == 1) {
        GroupMult(m_r, m_x, m_xrows, m_y, m_yrows, m_w, m_wrows, m_p, m_alpha, m_beta, &m_parts.parts[0]);
        return;
    }
    const int kx = m_x.Cols();
    const int ky = m_y.Cols();
    for (int i = 0; i < m_parts.count; ++i)
        m_partR[i] = std::make_unique<DblMatrix>(kx, ky);
    if (ErrorCode() != 0)
        return;
    RunAllParts(*this, m_parts.count);
    MatScale(kx, ky, m_beta, m_r.Data(), m_r.LeadingDim());
    for (int i = 0; i < m_parts.count; ++i) {
        MatAxpy('N', kx, ky, 1.0, m_partR[i]->Data(), m_partR[i]->LeadingDim(), m_r.Data(), m_r.LeadingDim());
        m_partR[i].reset();
    }
}

void Threaded_mult::RunPart(int index, int64_t)
{
    GroupMult(*m_partR[index], m_x, m_xrows, m_y, m_yrows, m_w, m_wrows, m_p, m_alpha, 0.0, &m_parts.parts[index]);
}
