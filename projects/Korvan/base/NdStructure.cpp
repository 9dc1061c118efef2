#include "NdStructure.h"

#include <climits>
#include <cstring>

namespace {

int LabelsOffset(int n) { return ((12 * n + 4) + 7) & ~7; }
int StorageBytes(int n) { return LabelsOffset(n) + 8 * n; }

} // namespace

// ---- construction and storage ----

NdStructure::NdStructure(IAllocator* allocator)
{
    if (Allocate(0, allocator))
        m_strides[0] = 1;
}

NdStructure::NdStructure(int n, const int* sizes, IAllocator* allocator)
{
    if (n < 0 || !Allocate(n, allocator))
        return;
    long long cells = 1;
    for (int i = 0; i < n; ++i) {
        m_sizes[i] = sizes[i];
        m_strides[i] = static_cast<int>(cells);
        m_flags[i] = 0;
        m_labels[i] = nullptr;
        cells *= sizes[i];
    }
    m_strides[n] = static_cast<int>(cells);
    m_cells = static_cast<int>(cells);
}

NdStructure::NdStructure(const IntVector& sizes, IAllocator* allocator) : NdStructure(allocator)
{
    const IntVector contiguous = sizes.Clone();
    *this = NdStructure(sizes.Length(), contiguous.Data(), allocator);
}

NdStructure::NdStructure(const NdStructure& other)
    : m_n(other.m_n), m_cells(other.m_cells), m_base(other.m_base), m_block(other.m_block)
{
    PointInto(m_n);
    AcquireLabels();
}

NdStructure& NdStructure::operator=(const NdStructure& other)
{
    if (this == &other)
        return *this;
    ReleaseLabels();
    m_n = other.m_n;
    m_cells = other.m_cells;
    m_base = other.m_base;
    m_block = other.m_block;
    PointInto(m_n);
    AcquireLabels();
    return *this;
}

NdStructure::~NdStructure() { ReleaseLabels(); }

bool NdStructure::Allocate(int n, IAllocator* allocator)
{
    if (!m_block.Reset(StorageBytes(n), allocator ? allocator : DefaultAllocator)) {
        m_n = 0;
        m_cells = 1;
        PointInto(0);
        return false;
    }
    m_n = n;
    PointInto(n);
    return true;
}

void NdStructure::PointInto(int n)
{
    char* data = m_block.Payload();
    if (!data) {
        m_n = 0;
        m_unitStride = m_cells;
        m_sizes = m_flags = nullptr;
        m_strides = &m_unitStride;
        m_labels = nullptr;
        return;
    }
    m_sizes = reinterpret_cast<int*>(data);
    m_strides = m_sizes + n;
    m_flags = m_strides + n + 1;
    m_labels = reinterpret_cast<DimLabelInfo**>(data + LabelsOffset(n));
}

void NdStructure::AcquireLabels()
{
    for (int i = 0; i < m_n; ++i)
        if (m_labels[i])
            m_labels[i]->AddRef();
}

void NdStructure::ReleaseLabels()
{
    for (int i = 0; i < m_n; ++i)
        if (m_labels[i])
            m_labels[i]->Release();
}

NdStructure NdStructure::DeepCopy() const
{
    NdStructure copy(DefaultAllocator);
    if (!copy.Allocate(m_n, DefaultAllocator))
        return copy;
    std::memcpy(copy.m_block.Payload(), m_block.Payload(), static_cast<size_t>(StorageBytes(m_n)));
    copy.m_cells = m_cells;
    copy.m_base = m_base;
    copy.AcquireLabels();
    return copy;
}

NdStructure NdStructure::Pick(const int* dims, int k, int base) const
{
    NdStructure result(DefaultAllocator);
    if (!result.Allocate(k, DefaultAllocator))
        return result;
    long long cells = 1;
    for (int j = 0; j < k; ++j) {
        const int d = dims[j];
        result.m_sizes[j] = m_sizes[d];
        result.m_strides[j] = m_strides[d];
        result.m_flags[j] = m_flags[d];
        result.m_labels[j] = m_labels[d];
        cells *= m_sizes[d];
    }
    result.m_strides[k] = k > 0 ? m_sizes[dims[k - 1]] * m_strides[dims[k - 1]] : 1;
    result.m_cells = static_cast<int>(cells);
    result.m_base = base;
    result.AcquireLabels();
    return result;
}

NdStructure NdStructure::DropDimensions(const BitVector& drop) const
{
    IntVector kept(m_n > 0 ? m_n : 1);
    int k = 0;
    int base = m_base;
    for (int i = 0; i < m_n; ++i) {
        if (drop.Test(i))
            base += (m_sizes[i] - 1) * m_strides[i];
        else
            kept[k++] = i;
    }
    return Pick(kept.Data(), k, base);
}

NdStructure NdStructure::Slice(const IntVector& fixed) const
{
    IntVector kept(m_n > 0 ? m_n : 1);
    int k = 0;
    int base = m_base;
    for (int i = 0; i < m_n; ++i) {
        const int e = i < fixed.Length() ? fixed[i] : -1;
        if (e < 0)
            kept[k++] = i;
        else
            base += e * m_strides[i];
    }
    return Pick(kept.Data(), k, base);
}

NdStructure NdStructure::Permute(const IntVector& p, bool forward) const
{
    IntVector source(m_n > 0 ? m_n : 1);
    for (int i = 0; i < m_n; ++i) {
        if (forward)
            source[p[i]] = i;
        else
            source[i] = p[i];
    }
    NdStructure result = Pick(source.Data(), m_n, m_base);
    if (result.m_n == m_n && m_n > 0)
        result.m_strides[m_n] = m_strides[m_n];
    result.m_cells = m_cells;
    return result;
}

bool NdStructure::AddDimension(int k, int flags, DimLabelInfo* labels)
{
    if (k < 1 || static_cast<long long>(m_cells) * k > INT_MAX) {
        if (labels)
            labels->Release();
        return false;
    }
    NdStructure grown(DefaultAllocator);
    if (!grown.Allocate(m_n + 1, m_block.Allocator() ? m_block.Allocator() : DefaultAllocator)) {
        if (labels)
            labels->Release();
        return false;
    }
    const int n = m_n + 1;
    const bool front = (flags & kDimInsertFront) != 0;
    const int shift = front ? 1 : 0;
    for (int i = 0; i < m_n; ++i) {
        grown.m_sizes[i + shift] = m_sizes[i];
        grown.m_strides[i + shift] = front ? m_strides[i] * k : m_strides[i];
        grown.m_flags[i + shift] = m_flags[i];
        grown.m_labels[i + shift] = m_labels[i];
    }
    const int d = front ? 0 : n - 1;
    grown.m_sizes[d] = k;
    grown.m_strides[d] = front ? 1 : m_cells;
    grown.m_flags[d] = flags;
    grown.m_labels[d] = labels;
    grown.m_strides[n] = grown.m_sizes[n - 1] * grown.m_strides[n - 1];
    grown.m_cells = m_cells * k;
    grown.m_base = m_base;
    // The old structure's references pass to the grown one.
    m_block = grown.m_block;
    m_n = n;
    m_cells = grown.m_cells;
    PointInto(n);
    grown.m_n = 0;
    return true;
}

int NdStructure::MaskedCellCount(const ByteVector& select, bool sense) const
{
    int count = 1;
    for (int i = 0; i < m_n; ++i)
        if ((select[i] != 0) == sense)
            count *= m_sizes[i];
    return count;
}

bool NdStructure::AtTotal(const NdCellCursor& cursor) const
{
    for (int i = 0; i < m_n; ++i)
        if ((m_flags[i] & kDimTotal) && cursor.Current(i) == m_sizes[i] - 1)
            return true;
    return false;
}

// ---- cursor ----

NdCellCursor::NdCellCursor(const NdStructure& structure)
    : m_structure(&structure), m_n(structure.DimensionCount()), m_values(3 * m_n + 1)
{
    if (!m_values.HasValues()) {
        m_n = 0;
        return;
    }
    for (int i = 0; i < m_n; ++i) {
        First(i) = 0;
        Last(i) = structure.Size(i) - 1;
    }
    Reset();
}

NdCellCursor::NdCellCursor(const NdStructure& structure, int d, int from, int to) : NdCellCursor(structure)
{
    if (d >= 0 && d < m_n) {
        First(d) = from;
        Last(d) = to;
        Reset();
    }
}

NdCellCursor::NdCellCursor(const NdCellCursor& other)
    : m_structure(other.m_structure), m_n(other.m_n), m_values(other.m_values.Clone()), m_offset(other.m_offset)
{
    if (!m_values.HasValues())
        m_n = 0;
}

void NdCellCursor::Recompute()
{
    m_offset = 0;
    for (int i = 0; i < m_n; ++i)
        m_offset += Cur(i) * m_structure->Stride(i);
}

void NdCellCursor::Reset()
{
    if (!m_values.HasValues())
        return;
    for (int i = 0; i < m_n; ++i)
        Cur(i) = First(i);
    m_values[3 * m_n] = 0;
    Recompute();
}

bool NdCellCursor::Step(const ByteVector* select, bool sense)
{
    if (!m_values.HasValues())
        return false;
    for (int i = 0; i < m_n; ++i) {
        if (select && ((*select)[i] != 0) != sense)
            continue;
        if (Cur(i) < Last(i)) {
            ++Cur(i);
            m_offset += m_structure->Stride(i);
            return true;
        }
        m_offset -= (Last(i) - First(i)) * m_structure->Stride(i);
        Cur(i) = First(i);
    }
    m_values[3 * m_n] = 1;
    return false;
}

bool NdCellCursor::Next() { return Step(nullptr, true); }

bool NdCellCursor::NextMasked(const ByteVector& select, bool sense) { return Step(&select, sense); }

int NdCellCursor::CellCount() const
{
    int count = 1;
    for (int i = 0; i < m_n; ++i)
        count *= Last(i) - First(i) + 1;
    return count;
}

int NdCellCursor::MaskedCellCount(const ByteVector& select, bool sense) const
{
    int count = 1;
    for (int i = 0; i < m_n; ++i)
        if ((select[i] != 0) == sense)
            count *= Last(i) - First(i) + 1;
    return count;
}

void NdCellCursor::SetFrom(const NdCellCursor& other, const IntVector& map)
{
    if (!m_values.HasValues())
        return;
    for (int i = 0; i < m_n; ++i)
        Cur(i) = other.Current(map[i]);
    m_values[3 * m_n] = 0;
    Recompute();
}

void NdCellCursor::SetCurrent(int d, int value)
{
    if (d < 0 || d >= m_n)
        return;
    Cur(d) = value;
    Recompute();
}
