// Stored records of the estimates of an equation (type 17) and of their
// statistics lists (101, and the older form 18).
//
// Estimates, in field order (version gates of the reader in brackets):
//    1 command text  estimation sample
//    2 sub-object    statistics, older form
//    3 sub-object    coefficient covariance (packed symmetric)
//    4 sub-object    second statistics, older form
//    5 sub-object    value array: the lag distribution (type 16), or none
//    6 sub-object    roots or category matrix
//    7 int32         estimation time
//    8 int16 n, n strings  the first (at most 10) notes
//    9 2 sub-objects statistics and second statistics, newer form [> 800492]
//   10 int16 count, per element string, double, double: restricted
//      coefficients (not held here: count 0) [> 800510]
//   11 int16 m, m strings  further notes [> 800607]
//   12 sub-object    instrument weighting factor [> 800607]
//   13 sub-object    cointegrating results (not held: none) [> 800611]
//   14 2 sub-objects switching and panel cointegrating results (none) [> 801000]
//   15 typed array   cluster counts [> 801020]
//   16 sub-object    regularisation results (none) [> 801033]
//   data block       the coefficients, NA as 1e-37
//
// The older statistics form stays in every record so that readers of files
// before 800493 (which know only that form) get the standard statistics.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "ContainerRecords.h"
#include "DblArray.h"
#include "EqEstimates.h"
#include "ErrorState.h"
#include "IntVector.h"
#include "Matrix.h"
#include "MatrixObject.h"
#include "ObjectFactory.h"
#include "StoredValueBlocks.h"
#include "SummaryStat.h"
#include "SymMatrix.h"
#include "WorkfileFields.h"
#include "WorkfileRecordBuffer.h"
#include "krvcommon.h"

namespace {

constexpr int kNewStatisticsVersion = 800492;
constexpr int kCoefficientElementsVersion = 800510;
constexpr int kMoreNotesVersion = 800607;
constexpr int kCointegratingVersion = 800611;
constexpr int kSwitchingVersion = 801000;
constexpr int kClusterCountsVersion = 801020;
constexpr int kRegularisationVersion = 801033;

// Notes in field 8; the rest go to field 11.
constexpr int kFirstNoteBlock = 10;
// The older statistics form: 20 fixed values, at most 20 labelled extras.
constexpr int kLegacyFixedValues = 20;
constexpr int kLegacyExtrasMax = 20;
// Bytes of an entry in its long form, the capacity unit of every field
// that is an entry.
constexpr int kEntryRoom = 26;
// Entry fields of the estimates record besides the notes.
constexpr int kEstimatesEntryFields = 14;

double ToStored(double value) { return ISNA(value) ? kFileNAValue : value; }
double FromStored(double value) { return ISNA(value) || value != kFileNAValue ? value : kNaValue; }

void WriteZeroEntry(diskBuffer& buffer) { buffer.WriteEntry(DirectoryEntry{}); }

// Writes a body for the record part `part` (and the optional data block)
// and appends its entry to `buffer`.
void AppendBody(diskBuffer& buffer, diskBuffer& part, const void* block, int64_t blockLength)
{
    if (ErrorCode())
        return;
    DirectoryEntry entry;
    if (blockLength > 0)
        part.FlushWith(entry, block, blockLength);
    else
        part.Flush(entry);
    if (!ErrorCode())
        buffer.WriteEntry(entry);
}

void WriteNewStatistics(diskBuffer& buffer, const SummaryStatList& list)
{
    const int count = std::min(list.Count(), 32767);
    diskBuffer part(buffer.File(), kStatisticsRecordType, 13 * count + 2);
    part.WriteInt16(static_cast<int16_t>(count));
    for (int i = 0; i < count && !ErrorCode(); ++i) {
        const SummaryStat& entry = list.At(i);
        part.WriteInt16(entry.code);
        part.WriteInt16(entry.labelCode);
        part.WriteU8(entry.force);
        part.WriteDouble(ToStored(entry.value));
    }
    AppendBody(buffer, part, nullptr, 0);
}

void WriteLegacyStatistics(diskBuffer& buffer, const SummaryStatList& list)
{
    std::vector<double> values(kLegacyFixedValues, kNaValue);
    list.ToLegacyArray(values.data());
    const int extras = std::min(list.CountVisibleExtras(), kLegacyExtrasMax);
    diskBuffer part(buffer.File(), kLegacyStatisticsRecordType, kEntryRoom * extras);
    int written = 0;
    for (int i = 0; i < list.Count() && written < extras && !ErrorCode(); ++i) {
        double value = 0.0;
        vstring label;
        if (!list.VisibleExtraAt(i, value, label))
            continue;
        WriteStringField(part, &label);
        values.push_back(value);
        ++written;
    }
    for (double& value : values)
        value = ToStored(value);
    AppendBody(buffer, part, values.data(), static_cast<int64_t>(values.size() * sizeof(double)));
}

// Reads the newer form; null with the error set when the record does not
// hold what its count says.
summary_stat* ReadNewStatistics(diskBuffer& buffer)
{
    auto statistics = std::make_unique<summary_stat>();
    const int count = buffer.ReadInt16();
    if (count < 0 || static_cast<int64_t>(count) * 13 > buffer.Remaining()) {
        if (!ErrorCode())
            SetError(kErrRecordShort);
        return nullptr;
    }
    for (int i = 0; i < count && !ErrorCode(); ++i) {
        const int16_t code = buffer.ReadInt16();
        const int16_t labelCode = buffer.ReadInt16();
        const uint8_t force = buffer.ReadU8();
        const double value = FromStored(buffer.ReadDouble());
        // Entries go in as stored, NA and repeated codes included, so that
        // the list reads back exactly as it was written.
        SummaryStat entry;
        entry.code = code;
        entry.labelCode = labelCode;
        entry.force = force;
        entry.value = value;
        statistics->list.Append(entry);
    }
    return ErrorCode() ? nullptr : statistics.release();
}

summary_stat* ReadLegacyStatistics(diskBuffer& buffer)
{
    auto statistics = std::make_unique<summary_stat>();
    std::vector<vstring> labels;
    while (buffer.Remaining() > 0 && !ErrorCode())
        labels.push_back(ReadStringField(buffer));
    const int64_t bytes = buffer.Entry().trailingLength;
    if (ErrorCode())
        return nullptr;
    if (bytes % 8 != 0 || bytes / 8 < kLegacyFixedValues ||
        bytes / 8 != kLegacyFixedValues + static_cast<int64_t>(labels.size()) || !buffer.HasTrailing(bytes)) {
        if (!ErrorCode())
            SetError(kErrRecordShort);
        return nullptr;
    }
    std::vector<double> values(static_cast<size_t>(bytes / 8));
    if (!ReadValueBlock(buffer, values.data(), static_cast<int64_t>(values.size())))
        return nullptr;
    statistics->list.AddFromLegacyArray(values.data());
    for (size_t i = 0; i < labels.size(); ++i)
        statistics->list.AddByLabel(values[kLegacyFixedValues + i], labels[i].optr());
    return statistics.release();
}

// A sub-object field that must hold an object of type T (or none); any
// other object read there is dropped.
template <class T>
T* ReadOwnedSubObject(diskBuffer& buffer)
{
    object* read = ReadSubObject(buffer);
    auto* typed = dynamic_cast<T*>(read);
    if (!typed)
        delete read;
    return typed;
}

// A sub-object field whose class this program does not keep in the
// estimates: read (so that a damaged body still fails) and dropped.
void SkipSubObject(diskBuffer& buffer) { delete ReadSubObject(buffer); }

void WriteNotes(diskBuffer& buffer, const EqEstimates& estimates, int first, int count)
{
    buffer.WriteInt16(static_cast<int16_t>(count));
    for (int i = first; i < first + count && !ErrorCode(); ++i)
        WriteStringField(buffer, &estimates.Note(i));
}

void WriteClusterCounts(diskBuffer& buffer, const std::vector<int>* counts)
{
    if (ErrorCode())
        return;
    DirectoryEntry entry;
    if (counts && !counts->empty()) {
        std::vector<int> copy(*counts);
        const IntVector view = IntVector::View(copy.data(), static_cast<int>(copy.size()));
        WriteRecord(view, buffer.File(), entry);
    }
    if (!ErrorCode())
        buffer.WriteEntry(entry);
}

std::vector<int>* ReadClusterCounts(diskBuffer& buffer)
{
    const DirectoryEntry entry = buffer.ReadEntry();
    if (ErrorCode() || entry.IsZero())
        return nullptr;
    IntVector counts;
    diskBuffer context(buffer.File(), entry);
    ReadRecord(counts, context);
    if (ErrorCode())
        return nullptr;
    auto* result = new std::vector<int>(static_cast<size_t>(counts.Length()));
    for (int i = 0; i < counts.Length(); ++i)
        (*result)[static_cast<size_t>(i)] = counts[i];
    return result;
}

// The coefficient count of a stored estimates record: its data block in
// doubles. 0 with error 502 when the block is not whole doubles or the file
// does not hold it.
int StoredCoefficientCount(diskBuffer& buffer)
{
    if (ErrorCode())
        return 0;
    const int64_t bytes = buffer.Entry().trailingLength;
    if (bytes < 0 || bytes % 8 != 0 || bytes / 8 > INT32_MAX / 8 || !buffer.HasTrailing(bytes)) {
        if (!ErrorCode())
            SetError(kErrRecordShort);
        return 0;
    }
    return static_cast<int>(bytes / 8);
}

object* ReadEstimatesRecord(diskBuffer& buffer, int) { return new EqEstimates(buffer); }

} // namespace

void WriteStatisticsField(diskBuffer& buffer, const summary_stat* statistics, bool legacyForm)
{
    if (ErrorCode())
        return;
    if (!statistics)
        WriteZeroEntry(buffer);
    else if (legacyForm)
        WriteLegacyStatistics(buffer, statistics->list);
    else
        WriteNewStatistics(buffer, statistics->list);
}

object* ReadStatisticsRecord(diskBuffer& buffer, int)
{
    if (ErrorCode())
        return nullptr;
    if (buffer.Entry().recordType == kLegacyStatisticsRecordType)
        return ReadLegacyStatistics(buffer);
    return ReadNewStatistics(buffer);
}

int EqEstimates::WriteData(diskBuffer& buffer)
{
    if (ErrorCode())
        return 0;
    const int notes = std::clamp(m_noteCount, 0, kNoteCapacity);
    const int firstBlock = std::min(notes, kFirstNoteBlock);
    buffer.Restart(kEqEstimatesRecordType, kEntryRoom * (notes + kEstimatesEntryFields) + 10);
    WriteCommandField(buffer, &sampleText);
    WriteStatisticsField(buffer, statistics, true);
    WriteSubObject(buffer, covariance);
    WriteStatisticsField(buffer, secondStatistics, true);
    WriteSubObject(buffer, lagDistribution);
    WriteSubObject(buffer, roots);
    buffer.WriteInt32(static_cast<int32_t>(estimationTime));
    WriteNotes(buffer, *this, 0, firstBlock);
    WriteStatisticsField(buffer, statistics, false);
    WriteStatisticsField(buffer, secondStatistics, false);
    buffer.WriteInt16(0);
    WriteNotes(buffer, *this, firstBlock, notes - firstBlock);
    WriteSubObject(buffer, instrumentWeighting);
    WriteZeroEntry(buffer);
    WriteZeroEntry(buffer);
    WriteZeroEntry(buffer);
    WriteClusterCounts(buffer, clusterCounts);
    WriteZeroEntry(buffer);
    if (ErrorCode())
        return 0;
    DirectoryEntry entry;
    FlushDoubleBlock(buffer, entry, Values(), RowCount());
    return ErrorCode() ? 0 : 1;
}

EqEstimates::EqEstimates(diskBuffer& buffer) : Vector(StoredCoefficientCount(buffer), Vector::kColumn, true)
{
    ResetPointers();
    for (vstring& note : m_notes)
        note = "";
    if (ErrorCode())
        return;
    const int version = buffer.File().Version();
    sampleText = ReadStringField(buffer);
    std::unique_ptr<summary_stat> legacyMain(ReadOwnedSubObject<summary_stat>(buffer));
    covariance = ReadOwnedSubObject<TriangularMatrix>(buffer);
    std::unique_ptr<summary_stat> legacySecond(ReadOwnedSubObject<summary_stat>(buffer));
    lagDistribution = ReadOwnedSubObject<dblArray>(buffer);
    // An empty array holds no distribution; kept, it would switch the
    // output to the six-column form with nothing to show.
    if (lagDistribution && lagDistribution->Count() == 0) {
        delete lagDistribution;
        lagDistribution = nullptr;
    }
    roots = ReadOwnedSubObject<Matrix>(buffer);
    estimationTime = static_cast<uint32_t>(buffer.ReadTimeStamp());

    int noteCount = 0;
    auto readNotes = [&] {
        const int n = buffer.ReadInt16();
        for (int i = 0; i < n && !ErrorCode(); ++i) {
            const vstring text = ReadStringField(buffer);
            // Notes past the fifteenth are dropped, as AddNote drops them.
            if (noteCount < kNoteCapacity)
                m_notes[noteCount++] = text;
        }
    };
    readNotes();
    if (version > kNewStatisticsVersion) {
        statistics = ReadOwnedSubObject<summary_stat>(buffer);
        secondStatistics = ReadOwnedSubObject<summary_stat>(buffer);
    } else {
        statistics = legacyMain.release();
        secondStatistics = legacySecond.release();
    }
    if (version > kCoefficientElementsVersion) {
        // Restricted coefficients are not kept by this program's estimates;
        // their fields are read past.
        const int count = buffer.ReadInt16();
        for (int i = 0; i < count && !ErrorCode(); ++i) {
            ReadStringField(buffer);
            buffer.ReadDouble();
            buffer.ReadDouble();
        }
    }
    if (version > kMoreNotesVersion) {
        readNotes();
        delete instrumentWeighting;
        instrumentWeighting = ReadOwnedSubObject<TriangularMatrix>(buffer);
    }
    if (version > kCointegratingVersion)
        SkipSubObject(buffer);
    if (version > kSwitchingVersion) {
        SkipSubObject(buffer);
        SkipSubObject(buffer);
    }
    if (version > kClusterCountsVersion)
        clusterCounts = ReadClusterCounts(buffer);
    if (version > kRegularisationVersion)
        SkipSubObject(buffer);
    m_noteCount = std::max(noteCount, static_cast<int>(kFirstFreeNote));
    if (ErrorCode())
        return;
    if (!statistics)
        statistics = new summary_stat();
    if (!covariance)
        covariance = new TriangularMatrix(RowCount());
    if (RowCount() > 0)
        ReadValueBlock(buffer, Values(), RowCount());
}

namespace {

[[maybe_unused]] const bool kEstimatesReadersRegistered =
    RegisterRecordReader(kEqEstimatesRecordType, ReadEstimatesRecord) &&
    RegisterRecordReader(kLegacyStatisticsRecordType, ReadStatisticsRecord) &&
    RegisterRecordReader(kStatisticsRecordType, ReadStatisticsRecord);

} // namespace
