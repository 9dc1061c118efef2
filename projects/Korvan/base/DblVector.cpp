#include "DblVector.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "DblMatrix.h"
#include "VectorKernels.h"

namespace {

using BinaryKernel = void (*)(int, const double*, int, const double*, int, double*, int);
using UnaryKernel = void (*)(int, const double*, int, double*, int);

DblVector Elementwise(const DblVector& a, const DblVector& b, BinaryKernel kernel)
{
    DblVector result(a.Length());
    if (result.HasValues() && a.HasValues() && b.HasValues())
        kernel(a.Length(), a.Data(), a.Stride(), b.Data(), b.Stride(), result.Data(), 1);
    return result;
}

DblVector Elementwise(const DblVector& a, UnaryKernel kernel)
{
    DblVector result(a.Length());
    if (result.HasValues() && a.HasValues())
        kernel(a.Length(), a.Data(), a.Stride(), result.Data(), 1);
    return result;
}

} // namespace

DblVector::DblVector(int n, IAllocator* allocator) { AllocateFresh(n, allocator); }

DblVector DblVector::View(double* data, int length, int stride)
{
    DblVector view;
    view.ViewOutside(data, length, stride);
    return view;
}

DblVector DblVector::ViewOf(const BlockRef& block, double* data, int length, int stride)
{
    DblVector view;
    view.ViewShared(block, data, length, stride);
    return view;
}

DblVector DblVector::Clone() const
{
    DblVector copy(m_length);
    if (copy.HasValues() && HasValues())
        VecCopy(m_length, m_data, m_stride, copy.m_data, 1);
    return copy;
}

DblVector DblVector::Concat(const DblVector& a, const DblVector& b)
{
    DblVector result(a.m_length + b.m_length);
    if (result.HasValues()) {
        if (a.HasValues())
            VecCopy(a.m_length, a.m_data, a.m_stride, result.m_data, 1);
        if (b.HasValues())
            VecCopy(b.m_length, b.m_data, b.m_stride, result.m_data + a.m_length, 1);
    }
    return result;
}

DblVector DblVector::SubVector(const IndexRange& range) const
{
    DblVector view;
    view.ViewRange(*this, range);
    return view;
}

void DblVector::Assign(const DblVector& source)
{
    if (m_length != source.m_length) {
        IAllocator* allocator = m_block.Allocator();
        AllocateFresh(source.m_length, allocator);
    }
    CopyFrom(source);
}

void DblVector::CopyFrom(const DblVector& source)
{
    if (HasValues() && source.HasValues())
        VecCopy(m_length, source.m_data, source.m_stride, m_data, m_stride);
}

bool DblVector::ResizeReset(int n, IAllocator* allocator)
{
    if (n == m_length)
        return true;
    AllocateFresh(n, allocator ? allocator : m_block.Allocator());
    return OwnsValues() || n == 0;
}

void DblVector::AssignIndexed(const IntVector* destList, const DblVector& source, const IntVector* sourceList)
{
    const int n = sourceList ? sourceList->Length() : source.m_length;
    if (!HasValues() || !source.HasValues())
        return;
    VecIndexedCopy(n, source.m_data, source.m_stride, sourceList ? sourceList->Data() : nullptr,
                   sourceList ? sourceList->Stride() : 1, m_data, m_stride, destList ? destList->Data() : nullptr,
                   destList ? destList->Stride() : 1, 0);
}

DblVector DblVector::Sum(const DblVector& a, const DblVector& b) { return Elementwise(a, b, VecAdd); }

DblVector DblVector::Difference(const DblVector& a, const DblVector& b) { return Elementwise(a, b, VecSub); }

DblVector DblVector::ElementProduct(const DblVector& a, const DblVector& b) { return Elementwise(a, b, VecMul); }

DblVector DblVector::Negated(const DblVector& a) { return Elementwise(a, VecNegate); }

DblVector DblVector::Exp(const DblVector& a) { return Elementwise(a, VecExp); }

DblVector DblVector::Log(const DblVector& a) { return Elementwise(a, VecLog); }

DblVector DblVector::DividedBy(const DblVector& a, double x)
{
    DblVector result(a.Length());
    if (result.HasValues() && a.HasValues())
        VecScaleTo(a.m_length, 1.0 / x, a.m_data, a.m_stride, result.m_data, 1);
    return result;
}

void DblVector::Scale(double x)
{
    if (!HasValues() || x == 1.0)
        return;
    if (x == 0.0)
        VecFill(m_length, 0.0, m_data, m_stride);
    else
        VecScale(m_length, x, m_data, m_stride);
}

void DblVector::Add(const DblVector& v)
{
    if (HasValues() && v.HasValues())
        VecAxpy(m_length, 1.0, v.m_data, v.m_stride, m_data, m_stride);
}

double DblVector::MaxAbs() const
{
    if (!HasValues() || m_length <= 0)
        return 0.0;
    return std::fabs((*this)[VecMaxAbsIndex(m_length, m_data, m_stride)]);
}

void DblVector::AssignProduct(const DblMatrix& a, const DblVector& x, double alpha, double beta)
{
    if (m_length <= 0 || !HasValues() || !a.Readable() || !x.Readable())
        return;
    DenseGemv('N', a.Rows(), a.Cols(), alpha, a.Data(), a.LeadingDim(), x.m_data, x.m_stride, beta, m_data,
              m_stride);
}

void DblVector::AssignTransposedProduct(const DblMatrix& a, const DblVector& x, double alpha, double beta)
{
    if (m_length <= 0 || !HasValues() || !a.Readable() || !x.Readable())
        return;
    DenseGemv('T', a.Rows(), a.Cols(), alpha, a.Data(), a.LeadingDim(), x.m_data, x.m_stride, beta, m_data,
              m_stride);
}

DblVector DblVector::GatherShifted(const IntVector& list, int offset) const
{
    DblVector result(list.Length());
    if (!result.HasValues() || !list.HasValues())
        return result;
    for (int i = 0; i < list.Length(); ++i) {
        const long long position = static_cast<long long>(list[i]) + offset;
        result.m_data[i] = HasValues() && position >= 0 && position < m_length
                               ? (*this)[static_cast<int>(position)]
                               : kNaValue;
    }
    return result;
}

DblVector DblVector::Shift(const IntVector* list, int k) const
{
    if (list)
        return GatherShifted(*list, k);
    if (k == 0)
        return Clone();
    const int n = m_length;
    DblVector result(n);
    if (!result.HasValues() || !HasValues())
        return result;
    const int shift = std::clamp(k, -n, n);
    for (int i = 0; i < n; ++i) {
        const int from = i + shift;
        result.m_data[i] = from >= 0 && from < n ? (*this)[from] : kNaValue;
    }
    return result;
}

// ---- DblVectorL ----

DblVectorL::DblVectorL(const DblVector& vector, int offset, ILagContext* context)
    : DblVector(vector), m_offset(offset), m_context(context)
{
    if (m_data)
        m_data += offset;
}

// ---- SortIndexByKeys ----

void SortIndexByKeys(int n, int* index, const double* keys, int flags)
{
    constexpr int kInsertionLimit = 16;
    auto key = [&](int position) { return keys[index[position]]; };
    int stack[64];
    int top = 0;
    int l = 0;
    int r = n - 1;
    while (r > l || top > 0) {
        if (r - l < kInsertionLimit) {
            // Insertion sort: an element moves left past strictly greater
            // keys only, so equal keys keep their order.
            for (int j = l + 1; j <= r; ++j) {
                const int moving = index[j];
                const double value = keys[moving];
                int i = j - 1;
                for (; i >= l && keys[index[i]] > value; --i)
                    index[i + 1] = index[i];
                index[i + 1] = moving;
            }
            if (top == 0)
                break;
            r = stack[--top];
            l = stack[--top];
            continue;
        }
        // Median of first, middle and last as the pivot in index[l], with
        // key(l + 1) <= pivot <= key(r) as sentinels for the scans.
        const int m = l + (r - l) / 2;
        std::swap(index[l], index[l + 2]);
        std::swap(index[l + 1], index[m]);
        if (key(l + 1) > key(r))
            std::swap(index[l + 1], index[r]);
        if (key(l) > key(r))
            std::swap(index[l], index[r]);
        if (key(l + 1) > key(l))
            std::swap(index[l + 1], index[l]);
        const int pivotIndex = index[l];
        const double pivot = keys[pivotIndex];
        int i = l + 1;
        int j = r;
        for (;;) {
            // The bounds only matter for keys that do not compare (NaN).
            do
                ++i;
            while (i < r && key(i) < pivot);
            do
                --j;
            while (j > l && key(j) > pivot);
            if (j < i)
                break;
            std::swap(index[i], index[j]);
        }
        index[l] = index[j];
        index[j] = pivotIndex;
        // The larger part waits on the stack; the smaller is sorted next.
        if (r - i + 1 < j - l) {
            stack[top++] = l;
            stack[top++] = j - 1;
            l = i;
        } else {
            stack[top++] = i;
            stack[top++] = r;
            r = j - 1;
        }
    }
    if (flags & 1)
        std::reverse(index, index + std::max(n, 0));
}
