#pragma once

// The pieces that the stored records of the matrix family and of series
// share: the 22-byte dimension record at the start of their record part,
// and the data block of their values in each of its stored forms.
//
// Dimension record (all six fields reversed by their width in a big-endian
// file):
//   0  int32  columns
//   4  int32  rows
//   8  int32  reserved, 0 (files before 800463 may hold anything there)
//   12 int32  stride (the leading dimension)
//   16 int32  element count (rows x columns; n(n + 1)/2 when packed)
//   20 int16  the vector flags of the shape (bit 0: a row vector)
//
// Value blocks. Doubles: NA is stored as 1e-37 and a stored 1e-37 comes
// back as NA; the object's own values are never changed by a write (the
// conversion goes through a copy, made only when there is an NA to
// convert). Singles: NA as 1e-37f; a value outside the float range fails
// the write with error 1797; reading widens with the seven-digit rounding
// of WidenSingle. Compressed: the series codec (SeriesCodec.h).
//
// Readers check the block against the element count before anything is
// allocated or copied: a block of another length, or one that the file
// does not hold, gives error 502.

#include <cstdint>

#include "WorkfileRecordBuffer.h"

constexpr int kMatrixDimRecordBytes = 22;
constexpr int kErrSingleRange = 1797; // "Workfile contains data outside the range of single precision. ..."

// Record types of the matrix family and of series.
enum StoredMatrixRecordType : int {
    kSingleSeriesRecord = 10,
    kDoubleSeriesRecord = 11,
    kCoefficientRecord = 12,
    kMatrixRecord = 13,
    kVectorRecord = 14,
    kSymmetricRecord = 15,
    kCompressedSeriesRecord = 60,
};

struct MatrixDimRecord {
    int32_t cols = 0;
    int32_t rows = 0;
    int32_t reserved = 0;
    int32_t stride = 0;
    int32_t elementCount = 0;
    int16_t headerField = 0;
};

void WriteMatrixDims(diskBuffer& buffer, const MatrixDimRecord& dims);
// Reads the record; the reserved field is taken as 0 for files before
// 800463. Negative dimensions or an element count that differs from what
// the shape calls for (packed: rows = columns and n(n + 1)/2) give error
// 502.
MatrixDimRecord ReadMatrixDims(diskBuffer& buffer, bool packed);

// Flushes the buffer with the n values as doubles, NA as 1e-37.
void FlushDoubleBlock(diskBuffer& buffer, DirectoryEntry& entry, const double* values, int64_t n);
// Flushes the buffer with the n values as floats, NA as 1e-37f. Error 1797
// (nothing written) when a value does not fit a float.
void FlushSingleBlock(diskBuffer& buffer, DirectoryEntry& entry, const double* values, int64_t n);
// Flushes the buffer with the n values through the series codec; false
// (nothing written, no error) when the values do not compress.
bool FlushCompressedBlock(diskBuffer& buffer, DirectoryEntry& entry, const double* values, int64_t n);

// Read the data block of the buffer's entry into n values in the form of
// the entry's record type: 10 singles, 60 compressed, any other doubles.
// False with the error pending when the block does not fit.
bool ReadValueBlock(diskBuffer& buffer, double* values, int64_t n);
// True when the data block of the buffer's entry is the right size for n
// values of the entry's record type (error 502 otherwise): checked before
// a reader sizes its object.
bool ValueBlockFits(const diskBuffer& buffer, int64_t n);
