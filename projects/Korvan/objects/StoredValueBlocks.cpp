#include "StoredValueBlocks.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ErrorState.h"
#include "MatrixObject.h"
#include "SeriesCodec.h"
#include "SinglePrecision.h"
#include "krvcommon.h"

namespace {

constexpr float kFileNASingle = 1e-37f;
constexpr int kReservedFieldVersion = 800463;

// The block bytes that n values of the record type take; -1 for a
// compressed block, whose length its head decides.
int64_t BlockBytes(int recordType, int64_t n)
{
    if (recordType == kCompressedSeriesRecord)
        return -1;
    return n * (recordType == kSingleSeriesRecord ? 4 : 8);
}

bool AnyNA(const double* values, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        if (ISNA(values[i]))
            return true;
    return false;
}

} // namespace

void WriteMatrixDims(diskBuffer& buffer, const MatrixDimRecord& dims)
{
    buffer.WriteInt32(dims.cols);
    buffer.WriteInt32(dims.rows);
    buffer.WriteInt32(dims.reserved);
    buffer.WriteInt32(dims.stride);
    buffer.WriteInt32(dims.elementCount);
    buffer.WriteInt16(dims.headerField);
}

MatrixDimRecord ReadMatrixDims(diskBuffer& buffer, bool packed)
{
    MatrixDimRecord dims;
    dims.cols = buffer.ReadInt32();
    dims.rows = buffer.ReadInt32();
    dims.reserved = buffer.ReadInt32();
    if (buffer.File().Version() < kReservedFieldVersion)
        dims.reserved = 0;
    dims.stride = buffer.ReadInt32();
    dims.elementCount = buffer.ReadInt32();
    dims.headerField = buffer.ReadInt16();
    if (ErrorCode())
        return MatrixDimRecord{};
    const int64_t expected = packed ? static_cast<int64_t>(dims.rows) * (dims.rows + 1) / 2
                                    : static_cast<int64_t>(dims.rows) * dims.cols;
    if (dims.cols < 0 || dims.rows < 0 || (packed && dims.cols != dims.rows) || expected != dims.elementCount) {
        SetError(kErrRecordShort);
        return MatrixDimRecord{};
    }
    return dims;
}

void FlushDoubleBlock(diskBuffer& buffer, DirectoryEntry& entry, const double* values, int64_t n)
{
    if (ErrorCode())
        return;
    if (n <= 0 || !values) {
        buffer.Flush(entry);
        return;
    }
    if (!AnyNA(values, n)) {
        buffer.FlushWith(entry, values, 8 * n);
        return;
    }
    std::vector<double> stored(values, values + n);
    NAToFileValues(static_cast<int>(n), stored.data());
    buffer.FlushWith(entry, stored.data(), 8 * n);
}

void FlushSingleBlock(diskBuffer& buffer, DirectoryEntry& entry, const double* values, int64_t n)
{
    if (ErrorCode())
        return;
    std::vector<float> stored(static_cast<size_t>(n > 0 ? n : 0));
    for (int64_t i = 0; i < n; ++i) {
        if (ISNA(values[i])) {
            stored[static_cast<size_t>(i)] = kFileNASingle;
            continue;
        }
        const auto narrowed = static_cast<float>(values[i]);
        if (!std::isfinite(narrowed)) {
            SetError(kErrSingleRange);
            return;
        }
        stored[static_cast<size_t>(i)] = narrowed;
    }
    buffer.FlushWith(entry, stored.data(), 4 * static_cast<int64_t>(stored.size()));
}

bool FlushCompressedBlock(diskBuffer& buffer, DirectoryEntry& entry, const double* values, int64_t n)
{
    if (ErrorCode() || n < 0)
        return false;
    std::vector<unsigned char> packed(static_cast<size_t>(SeriesCodecRoom(n)));
    const int64_t length = CompressSeries(packed.data(), values, n);
    if (length < 0)
        return false;
    buffer.FlushWith(entry, packed.data(), length);
    return !ErrorCode();
}

bool ValueBlockFits(const diskBuffer& buffer, int64_t n)
{
    if (ErrorCode())
        return false;
    const int64_t bytes = BlockBytes(buffer.Entry().recordType, n);
    if (bytes >= 0)
        return buffer.HasTrailing(bytes);
    // A compressed block is its 8-byte head and one word per value.
    return buffer.HasTrailing(8 + 4 * n);
}

bool ReadValueBlock(diskBuffer& buffer, double* values, int64_t n)
{
    if (!ValueBlockFits(buffer, n))
        return false;
    if (n == 0)
        return true;
    workIOFile& file = buffer.File();
    const bool swap = file.BigEndian();
    const int64_t at = buffer.TrailingOffset();
    switch (buffer.Entry().recordType) {
    case kSingleSeriesRecord: {
        std::vector<float> stored(static_cast<size_t>(n));
        if (!file.ReadAt(at, 4 * n, stored.data()))
            return false;
        SwapBytesIf(4, swap, stored.data(), n);
        for (int64_t i = 0; i < n; ++i) {
            const float x = stored[static_cast<size_t>(i)];
            values[i] = x == kFileNASingle || !std::isfinite(x) ? kNaValue : WidenSingle(x);
        }
        return true;
    }
    case kCompressedSeriesRecord: {
        const int64_t length = buffer.Entry().trailingLength;
        std::vector<unsigned char> packed(static_cast<size_t>(length));
        if (!file.ReadAt(at, length, packed.data()))
            return false;
        if (!ExpandSeries(packed.data(), length, values, n, swap)) {
            SetError(kErrRecordShort);
            return false;
        }
        return true;
    }
    default:
        if (!file.ReadAt(at, 8 * n, values))
            return false;
        SwapBytesIf(8, swap, values, n);
        FileValuesToNA(static_cast<int>(n), values);
        return true;
    }
}
