#include "IntVector.h"

#include "GroupMatrix.h"
#include "ObservationFilters.h"
#include "VectorKernels.h"

IntVector::IntVector(int n, IAllocator* allocator) { AllocateFresh(n, allocator); }

IntVector::IntVector(const IndexRange& range, IAllocator* allocator)
{
    AllocateFresh(range.Count(), allocator);
    if (OwnsValues())
        FillRange(range);
}

IntVector IntVector::View(int* data, int length, int stride)
{
    IntVector view;
    view.ViewOutside(data, length, stride);
    return view;
}

IntVector IntVector::Clone() const
{
    IntVector copy(m_length, DefaultAllocator);
    if (copy.HasValues() && HasValues())
        IntVecCopy(m_length, m_data, m_stride, copy.m_data, 1);
    return copy;
}

IntVector IntVector::SubVector(const IndexRange& range) const
{
    IntVector view;
    view.ViewRange(*this, range);
    return view;
}

void IntVector::FillRange(const IndexRange& range)
{
    const int count = std::min(range.Count(), m_length);
    long long value = range.first;
    for (int i = 0; i < count; ++i, value += range.step)
        (*this)[i] = static_cast<int>(value);
}

IntVector IntVector::FilteredCopy(const IntVector& list, const DblVector& values, int invert, int test, double a,
                                  int offset, bool mark)
{
    IntVector copy(list.Length());
    FilterByValues(copy, list, invert, values, test, a, offset, mark);
    return copy;
}

int IntVector::RestrictToLagGroup(IntVector& result, const IntVector& input, int invert, const GroupMatrixL& matrix,
                                  const OffsetPair& extra, bool mark)
{
    OffsetPair offsets{matrix.Largest(), matrix.Smallest()};
    if (matrix.HasValidOffsets()) {
        offsets.largest += extra.largest;
        offsets.smallest += extra.smallest;
    }
    if (matrix.Owner())
        return RestrictToSample(result, input, invert, *matrix.Owner(), offsets, mark);
    return RestrictToRange(result, input, invert, matrix.Rows(), offsets, mark);
}
