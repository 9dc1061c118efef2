#pragma once

// Numeric containers saved in a workfile, one record (type 63) each: a
// small fixed header that says what kind of container it is, its
// dimensions, then the raw elements as the record's trailing data block.
//
//   offset 0   8-bit   dimension count (1 vectors and bit sets, 2 matrices)
//          1   8-bit   symmetric flag (1 packed symmetric)
//          2   16-bit  element kind (1 bits, 2 32-bit integers, 5 doubles)
//          4   16-bit  element width in bits (32, or 64 for doubles)
//          6   16-bit  reserved 0
//          8   32-bit  reserved 0
//          12  32-bit  reserved 0
//          16  32-bit  one signed dimension per dimension
//
//   BitVector  1 dim (bits)           ceil(bits / 32) words
//   IntVector  1 dim (length)         length ints in element order
//   IntMatrix  2 dims (rows, cols)    rows x cols ints by columns
//   DblVector  1 dim (length)         length doubles in element order
//   DblMatrix  2 dims (rows, cols)    rows x cols doubles by columns
//   PackedSym  2 dims (order, order)  n(n + 1)/2 doubles, lower triangle
//
// Writers and readers do nothing while an error is pending and leave their
// failures in the thread's error record. A reader checks the header
// strictly (error 500 on any difference, the container unchanged), checks
// that the record holds exactly the elements its dimensions call for (error
// 502, the container unchanged), then sizes the container (reusing its
// storage when the size matches; size guard error 1769, out of memory 4)
// and reads the elements, swapping them for a big-endian file.

#include <cstdint>

#include "WorkfileRecordBuffer.h"

class BitVector;
class DblMatrix;
class DblVector;
class IntMatrix;
class IntVector;
class PackedSym;

struct ContainerRecordHeader {
    uint8_t dimensionCount = 0;
    uint8_t symmetric = 0;
    int16_t elementKind = 0;
    int16_t elementBits = 0;
    int16_t reserved0 = 0;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;

    bool operator==(const ContainerRecordHeader&) const = default;
};

// 16 + 4 x the dimension count.
int ContainerRecordHeaderBytes(const ContainerRecordHeader& header);
// The seven header fields in order (two 8-bit, three 16-bit, two 32-bit).
void WriteContainerHeader(const ContainerRecordHeader& header, diskBuffer& buffer);
void ReadContainerHeader(ContainerRecordHeader& header, diskBuffer& context);

void WriteRecord(const BitVector& v, workIOFile& file, DirectoryEntry& entry);
void WriteRecord(const IntVector& v, workIOFile& file, DirectoryEntry& entry);
void WriteRecord(const IntMatrix& m, workIOFile& file, DirectoryEntry& entry);
void WriteRecord(const DblVector& v, workIOFile& file, DirectoryEntry& entry);
void WriteRecord(const DblMatrix& m, workIOFile& file, DirectoryEntry& entry);
void WriteRecord(const PackedSym& s, workIOFile& file, DirectoryEntry& entry);

void ReadRecord(BitVector& v, diskBuffer& context);
void ReadRecord(IntVector& v, diskBuffer& context);
void ReadRecord(IntMatrix& m, diskBuffer& context);
void ReadRecord(DblVector& v, diskBuffer& context);
void ReadRecord(DblMatrix& m, diskBuffer& context);
void ReadRecord(PackedSym& s, diskBuffer& context);
