#include "ContainerRecords.h"

#include <vector>

#include "BitVector.h"
#include "DblMatrix.h"
#include "DblVector.h"
#include "ErrorState.h"
#include "IntMatrix.h"
#include "IntVector.h"
#include "PackedSym.h"

namespace {

constexpr int16_t kKindBits = 1;
constexpr int16_t kKindInts = 2;
constexpr int16_t kKindDoubles = 5;

ContainerRecordHeader MakeHeader(int dimensions, bool symmetric, int16_t kind)
{
    ContainerRecordHeader header;
    header.dimensionCount = static_cast<uint8_t>(dimensions);
    header.symmetric = symmetric ? 1 : 0;
    header.elementKind = kind;
    header.elementBits = kind == kKindDoubles ? 64 : 32;
    return header;
}

int ElementBytes(const ContainerRecordHeader& header) { return header.elementBits / 8; }

// Starts a record with the header and the dimensions written.
diskBuffer BeginRecord(workIOFile& file, const ContainerRecordHeader& header, int d0, int d1)
{
    diskBuffer buffer(file, kContainerRecordType, ContainerRecordHeaderBytes(header));
    WriteContainerHeader(header, buffer);
    buffer.WriteInt32(d0);
    if (header.dimensionCount == 2)
        buffer.WriteInt32(d1);
    return buffer;
}

// Elements that do not lie contiguously go after a flushed body one by
// one; the entry then counts them as its trailing data.
template <class T, class Get>
void FlushElementwise(diskBuffer& buffer, workIOFile& file, DirectoryEntry& entry, int64_t count, Get get)
{
    buffer.Flush(entry);
    for (int64_t i = 0; i < count; ++i) {
        const T value = get(i);
        file.Write(&value, sizeof value);
    }
    const int64_t bytes = count * static_cast<int64_t>(sizeof(T));
    entry.trailingLength += bytes;
    entry.totalLength += bytes;
}

// Reads the header and the dimensions and checks both against the kind and
// the trailing data. False (error set) when the record does not fit.
bool BeginRead(diskBuffer& context, const ContainerRecordHeader& expected, int& d0, int& d1, int64_t& elements)
{
    ContainerRecordHeader header;
    ReadContainerHeader(header, context);
    if (ErrorCode() != 0)
        return false;
    if (!(header == expected)) {
        SetError(kErrInternal);
        return false;
    }
    d0 = context.ReadInt32();
    d1 = expected.dimensionCount == 2 ? context.ReadInt32() : 0;
    if (ErrorCode() != 0)
        return false;
    if (d0 < 0 || d1 < 0) {
        SetError(1769);
        return false;
    }
    if (expected.elementKind == kKindBits) {
        const int64_t bits = expected.dimensionCount == 2 ? static_cast<int64_t>(d0) * d1 : d0;
        elements = (bits + 31) / 32;
    } else if (expected.symmetric) {
        elements = static_cast<int64_t>(d0) * (d0 + 1) / 2;
    } else {
        elements = expected.dimensionCount == 2 ? static_cast<int64_t>(d0) * d1 : d0;
    }
    return context.HasTrailing(elements * ElementBytes(expected));
}

// The trailing block into contiguous storage, swapped for a big-endian file.
void ReadElements(diskBuffer& context, void* data, int64_t count, int width)
{
    if (count <= 0)
        return;
    if (context.File().ReadAt(context.TrailingOffset(), count * width, data) && ErrorCode() == 0)
        SwapBytesIf(width, context.File().BigEndian(), data, count);
}

// The trailing block into a strided vector.
template <class T>
void ReadStrided(diskBuffer& context, T* data, int stride, int64_t count)
{
    std::vector<T> values(static_cast<size_t>(count));
    ReadElements(context, values.data(), count, sizeof(T));
    if (ErrorCode() != 0)
        return;
    for (int64_t i = 0; i < count; ++i)
        data[i * stride] = values[static_cast<size_t>(i)];
}

IAllocator* AllocatorOf(const BlockRef& block) { return block.Allocator() ? block.Allocator() : DefaultAllocator; }

} // namespace

int ContainerRecordHeaderBytes(const ContainerRecordHeader& header) { return 16 + 4 * header.dimensionCount; }

void WriteContainerHeader(const ContainerRecordHeader& header, diskBuffer& buffer)
{
    buffer.WriteU8(header.dimensionCount);
    buffer.WriteU8(header.symmetric);
    buffer.WriteInt16(header.elementKind);
    buffer.WriteInt16(header.elementBits);
    buffer.WriteInt16(header.reserved0);
    buffer.WriteInt32(static_cast<int32_t>(header.reserved1));
    buffer.WriteInt32(static_cast<int32_t>(header.reserved2));
}

void ReadContainerHeader(ContainerRecordHeader& header, diskBuffer& context)
{
    header.dimensionCount = context.ReadU8();
    header.symmetric = context.ReadU8();
    header.elementKind = context.ReadInt16();
    header.elementBits = context.ReadInt16();
    header.reserved0 = context.ReadInt16();
    header.reserved1 = static_cast<uint32_t>(context.ReadInt32());
    header.reserved2 = static_cast<uint32_t>(context.ReadInt32());
}

// ---- writers ----

void WriteRecord(const BitVector& v, workIOFile& file, DirectoryEntry& entry)
{
    if (ErrorCode() != 0)
        return;
    diskBuffer buffer = BeginRecord(file, MakeHeader(1, false, kKindBits), v.BitCount(), 0);
    const int64_t words = BitWordCount(static_cast<uint32_t>(v.BitCount()));
    if (v.HasWords())
        buffer.FlushWith(entry, v.Words(), words * 4);
    else
        FlushElementwise<uint32_t>(buffer, file, entry, words, [](int64_t) { return 0u; });
}

void WriteRecord(const IntVector& v, workIOFile& file, DirectoryEntry& entry)
{
    if (ErrorCode() != 0)
        return;
    if (!v.Readable()) {
        SetError(kErrInternal);
        return;
    }
    diskBuffer buffer = BeginRecord(file, MakeHeader(1, false, kKindInts), v.Length(), 0);
    if (v.Stride() == 1 || v.Length() <= 0)
        buffer.FlushWith(entry, v.Data(), static_cast<int64_t>(std::max(v.Length(), 0)) * 4);
    else
        FlushElementwise<int32_t>(buffer, file, entry, v.Length(), [&](int64_t i) { return v[static_cast<int>(i)]; });
}

void WriteRecord(const DblVector& v, workIOFile& file, DirectoryEntry& entry)
{
    if (ErrorCode() != 0)
        return;
    if (!v.Readable()) {
        SetError(kErrInternal);
        return;
    }
    diskBuffer buffer = BeginRecord(file, MakeHeader(1, false, kKindDoubles), v.Length(), 0);
    if (v.Stride() == 1 || v.Length() <= 0)
        buffer.FlushWith(entry, v.Data(), static_cast<int64_t>(std::max(v.Length(), 0)) * 8);
    else
        FlushElementwise<double>(buffer, file, entry, v.Length(), [&](int64_t i) { return v[static_cast<int>(i)]; });
}

namespace {

template <class Matrix, class T>
void WriteMatrixRecord(const Matrix& m, int16_t kind, workIOFile& file, DirectoryEntry& entry)
{
    if (ErrorCode() != 0)
        return;
    if (!m.Readable()) {
        SetError(kErrInternal);
        return;
    }
    diskBuffer buffer = BeginRecord(file, MakeHeader(2, false, kind), m.Rows(), m.Cols());
    const int64_t count = m.Rows() > 0 && m.Cols() > 0 ? static_cast<int64_t>(m.Rows()) * m.Cols() : 0;
    // A view with a wider leading dimension is written by columns.
    if (count == 0 || m.LeadingDim() == m.Rows())
        buffer.FlushWith(entry, m.Data(), count * static_cast<int64_t>(sizeof(T)));
    else
        FlushElementwise<T>(buffer, file, entry, count, [&](int64_t k) {
            return m(static_cast<int>(k % m.Rows()), static_cast<int>(k / m.Rows()));
        });
}

template <class Matrix, class T>
void ReadMatrixRecord(Matrix& m, int16_t kind, diskBuffer& context)
{
    if (ErrorCode() != 0)
        return;
    int rows = 0;
    int cols = 0;
    int64_t count = 0;
    if (!BeginRead(context, MakeHeader(2, false, kind), rows, cols, count))
        return;
    if (!m.SetSize(rows, cols) || ErrorCode() != 0)
        return;
    ReadElements(context, m.Data(), count, sizeof(T));
}

} // namespace

void WriteRecord(const IntMatrix& m, workIOFile& file, DirectoryEntry& entry)
{
    WriteMatrixRecord<IntMatrix, int32_t>(m, kKindInts, file, entry);
}

void WriteRecord(const DblMatrix& m, workIOFile& file, DirectoryEntry& entry)
{
    WriteMatrixRecord<DblMatrix, double>(m, kKindDoubles, file, entry);
}

void WriteRecord(const PackedSym& s, workIOFile& file, DirectoryEntry& entry)
{
    if (ErrorCode() != 0)
        return;
    if (!s.HasValues() && s.Order() > 0) {
        SetError(kErrInternal);
        return;
    }
    diskBuffer buffer = BeginRecord(file, MakeHeader(2, true, kKindDoubles), s.Order(), s.Order());
    buffer.FlushWith(entry, s.Data(), s.Order() > 0 ? s.Size() * 8 : 0);
}

// ---- readers ----

void ReadRecord(BitVector& v, diskBuffer& context)
{
    if (ErrorCode() != 0)
        return;
    int bits = 0;
    int unused = 0;
    int64_t words = 0;
    if (!BeginRead(context, MakeHeader(1, false, kKindBits), bits, unused, words))
        return;
    if (v.BitCount() != bits || (!v.HasWords() && words > 0)) {
        BitVector fresh(bits, AllocatorOf(v.Block()));
        if (ErrorCode() != 0)
            return;
        v = fresh;
    }
    ReadElements(context, v.Words(), words, 4);
}

void ReadRecord(IntVector& v, diskBuffer& context)
{
    if (ErrorCode() != 0)
        return;
    int length = 0;
    int unused = 0;
    int64_t count = 0;
    if (!BeginRead(context, MakeHeader(1, false, kKindInts), length, unused, count))
        return;
    if (v.Length() != length || !v.Readable()) {
        IntVector fresh(length, AllocatorOf(v.Block()));
        if (ErrorCode() != 0)
            return;
        v = fresh;
    }
    if (v.Stride() == 1)
        ReadElements(context, v.Data(), count, 4);
    else
        ReadStrided(context, v.Data(), v.Stride(), count);
}

void ReadRecord(DblVector& v, diskBuffer& context)
{
    if (ErrorCode() != 0)
        return;
    int length = 0;
    int unused = 0;
    int64_t count = 0;
    if (!BeginRead(context, MakeHeader(1, false, kKindDoubles), length, unused, count))
        return;
    if (v.Length() != length || !v.Readable()) {
        DblVector fresh(length, AllocatorOf(v.Block()));
        if (ErrorCode() != 0)
            return;
        v = fresh;
    }
    if (v.Stride() == 1)
        ReadElements(context, v.Data(), count, 8);
    else
        ReadStrided(context, v.Data(), v.Stride(), count);
}

void ReadRecord(IntMatrix& m, diskBuffer& context) { ReadMatrixRecord<IntMatrix, int32_t>(m, kKindInts, context); }

void ReadRecord(DblMatrix& m, diskBuffer& context) { ReadMatrixRecord<DblMatrix, double>(m, kKindDoubles, context); }

void ReadRecord(PackedSym& s, diskBuffer& context)
{
    if (ErrorCode() != 0)
        return;
    int order = 0;
    int ignored = 0;
    int64_t count = 0;
    ContainerRecordHeader expected = MakeHeader(2, true, kKindDoubles);
    if (!BeginRead(context, expected, order, ignored, count))
        return;
    if (s.Order() != order || (!s.HasValues() && order > 0)) {
        PackedSym fresh(order, AllocatorOf(s.Block()));
        if (ErrorCode() != 0)
            return;
        s = fresh;
    }
    ReadElements(context, s.Data(), count, 8);
}
