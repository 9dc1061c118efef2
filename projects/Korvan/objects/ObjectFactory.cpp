// The object factory of workfiles: the record type code of a stored body
// names the class that reads it. Several codes may lead to one class (they
// mark variants of its record; the from-file constructor sees the entry in
// its buffer and tells them apart).
//
// Codes that name a record of the file itself (1 directory, 4 page record,
// 55 extras, 63 typed array), the codes no release ever used, every code
// above 161, and the codes of classes that this program does not have are
// refused with error 456, so that the page loader can go on with the next
// object and report a partial load once.

#include <array>

#include "CoefVector.h"
#include "DblArray.h"
#include "ErrorState.h"
#include "Matrix.h"
#include "ObjectFactory.h"
#include "Sample.h"
#include "Scalar.h"
#include "Series.h"
#include "SeriesList.h"
#include "StoredValueBlocks.h"
#include "StringObj.h"
#include "StringObject.h"
#include "SymMatrix.h"
#include "Vector.h"
#include "WorkfileFields.h"
#include "WorkfileRecordBuffer.h"

namespace {

using ObjectReader = RecordReader;

template <class T>
object* Make(diskBuffer& buffer, int)
{
    return new T(buffer);
}

struct FactoryRow {
    int code;
    ObjectReader read;
};

// The codes this program reads, with their classes.
constexpr FactoryRow kFactoryRows[] = {
    {kStringRecordType, Make<vstring_krv>},
    {kMaskSampleRecordType, Make<sample>},
    {kCommandTextRecordType, Make<vstring_krv>},
    {kSingleSeriesRecord, Make<series>},
    {kDoubleSeriesRecord, Make<series>},
    {kCoefficientRecord, Make<coefficient>},
    {kMatrixRecord, Make<Matrix>},
    {kVectorRecord, Make<Vector>},
    {kSymmetricRecord, Make<TriangularMatrix>},
    {kDblArrayRecordType, Make<dblArray>},
    {kGroupRecordType, Make<series_list>},
    {kScalarRecordType, Make<Scalar>},
    {kCompressedSeriesRecord, Make<series>},
    {kSampleRecordType, Make<sample>},
    {kStringObjRecordType, Make<StringObj>},
    {kWideGroupRecordType, Make<series_list>},
};

constexpr std::array<ObjectReader, kLastRecordTypeCode + 1> BuildReaderTable()
{
    std::array<ObjectReader, kLastRecordTypeCode + 1> table{};
    for (const FactoryRow& row : kFactoryRows)
        table[static_cast<size_t>(row.code)] = row.read;
    return table;
}

constexpr std::array<ObjectReader, kLastRecordTypeCode + 1> kReaders = BuildReaderTable();

// Readers handed in by other areas; filled while the program starts (static
// registration of those areas), read afterwards.
std::array<ObjectReader, kLastRecordTypeCode + 1>& RegisteredReaders()
{
    static std::array<ObjectReader, kLastRecordTypeCode + 1> table{};
    return table;
}

ObjectReader ReaderOf(int code)
{
    if (code <= 0 || code > kLastRecordTypeCode)
        return nullptr;
    const auto index = static_cast<size_t>(code);
    return kReaders[index] ? kReaders[index] : RegisteredReaders()[index];
}

// Bodies whose chain is not theirs to follow: a state space object reads
// what hangs from its entry itself.
bool FollowsChain(int code) { return code != 42 && code != 49; }

constexpr int kChainVersion = 800040;

} // namespace

bool IsReadableRecordType(int code) { return ReaderOf(code) != nullptr; }

bool RegisterRecordReader(int code, RecordReader reader)
{
    if (code <= 0 || code > kLastRecordTypeCode || !reader || kReaders[static_cast<size_t>(code)])
        return false;
    ObjectReader& slot = RegisteredReaders()[static_cast<size_t>(code)];
    if (slot && slot != reader)
        return false;
    slot = reader;
    return true;
}

object* workIOFile::ReadObject(const DirectoryEntry& entry, object* existing, int flags)
{
    if (ErrorCode())
        return nullptr;
    const int code = entry.recordType;
    if (code == 0)
        return nullptr;
    if (!IsReadableRecordType(code)) {
        SetError(kErrUnknownRecord);
        return nullptr;
    }
    object* made = nullptr;
    {
        diskBuffer buffer(*this, entry);
        if (ErrorCode())
            return nullptr;
        made = ReaderOf(code)(buffer, flags);
    }
    if (FollowsChain(code) && entry.link != 0 && Version() > kChainVersion && !ErrorCode())
        ReadChain(existing ? existing : made, entry.link);
    return made;
}
