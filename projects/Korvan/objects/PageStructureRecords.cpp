// The stored record of a page structure (record type 61), written into the
// page record of its segment and read back through the object factory.
//
//   #   field                 width     when
//   1   first date            double    always (see below)
//   2   last date             double    always
//   3   observation count     int32     always
//   4   legacy id count       int16     idCount for an index an older reader
//                                       can use (legacy frequency and index),
//                                       else -1
//   5   date slot             int16     field 4 >= 0
//   6   identifiers           string +  field 4 >= 0: name and flags for
//                             int32     slots 0 up
//   7   indexed               int16     field 4 >= 0
//   8,9 common start, end     double    field 4 >= 0
//   10  regular within        int16     field 4 >= 0
//   11  legacy unstructured   int16     unstructured when 1 and 2 are real
//                                       dates, else 1
//   12  unstructured          int16
//   13-16 first date, common end, common start, last date (doubles)
//   17  identifier count      int16     idCount when field 4 is -1 and an
//                                       index exists, else -1
//   18-21 date slot, identifiers, indexed, regular within (field 17 >= 0)
//
// The index travels once: in 4-10 where an older reader can use it,
// otherwise in 17-21 (older readers then see an undated page numbered from
// 1). Fields 1 and 2 carry the real first and last date only for a legacy
// frequency and a legacy index; else the dates of the same observations on
// an undated axis numbered from 1. Dates are date doubles (NA for a value
// without a day). The cell map, cross-section ends, dimension sizes and
// the order flag are not stored: reading rebuilds them from the identifier
// series of the page being read.
//
// Identifier columns that the index owns are no page objects; the page
// writer stores each of them as a series of its name beside the page's
// objects (StoresIdentifierColumn), and reading takes such a series back
// out of the page into a column of the index (flag bit 0 on file).

#include <memory>

#include "DateFormat.h"
#include "DependencySpec.h"
#include "DisplayFormatCode.h"
#include "ErrorState.h"
#include "ObjectFactory.h"
#include "PageStructure.h"
#include "Series.h"
#include "Workfile.h"
#include "WorkfileFields.h"
#include "WorkfileRecordBuffer.h"

namespace {

constexpr int kStructureRecordType = 61;
// Versions from which fields were added to the record.
constexpr int kIndexFlagsVersion = 800468;      // fields 7 on
constexpr int kCommonRangeVersion = 800474;     // fields 8 to 10 above it
constexpr int kLegacyUnstructuredVersion = 800479;
constexpr int kTrueDatesVersion = 800599;       // fields 13 to 21 above it
constexpr int kUnstructuredVersion = 800604;

// The fixed fields (1-3, 4, 11-17: 60 bytes) and one identifier block of
// at most eight identifiers with every optional field (262 bytes).
constexpr int kRecordRoom = 60 + 2 + kMaxIdentifiers * (26 + 4) + 2 + 8 + 8 + 2;

double DateDouble(const DateTimeVal& date)
{
    return date.IsInvalid() ? dNA : date.AsDayNumber();
}

// The calendar an older reader understands: multiple 1, no day span, and
// none of the units it never had.
bool IsLegacyFrequency(const Calendar& calendar)
{
    if (calendar.multiple != 1 || calendar.HasRestriction())
        return false;
    switch (calendar.unit) {
    case kUnitSixthMonth:
    case kUnitTenDay:
    case kUnitFortnight:
    case kUnitHalfMonth:
    case kUnitHour:
    case kUnitMinute:
    case kUnitSecond:
    case kUnitMillisecond:
    case kUnitRawMs:
        return false;
    default:
        return true;
    }
}

} // namespace

bool WFStructure::StoresIdentifierColumn(int slot) const
{
    if (!index || slot < 0 || slot >= index->idCount || !(index->idFlags[slot] & kIdOwned))
        return false;
    // A page series of the name already carries the values.
    return !page || !page->FindObject(index->idNames[slot].optr());
}

int WFStructure::WriteData(diskBuffer& buffer)
{
    if (ErrorCode())
        return 0;
    buffer.Restart(kStructureRecordType, kRecordRoom);
    const bool legacyIndex = !index || !index->HasCellMap() || index->outerOrdered;
    const bool legacy = IsLegacyFrequency(calendar) && legacyIndex;
    const auto writeIdentifiers = [&](bool withCommonRange) {
        buffer.WriteInt16(static_cast<int16_t>(index->dateSlot));
        for (int slot = 0; slot < index->idCount; ++slot) {
            const vstring& name = index->idNames[slot];
            WriteStringField(buffer, &name);
            // Bit 0 on file says that the series came from the index and
            // goes back into it on reading.
            const int flags = (index->idFlags[slot] & ~kIdOwned) | (StoresIdentifierColumn(slot) ? kIdOwned : 0);
            buffer.WriteInt32(flags);
        }
        buffer.WriteInt16(static_cast<int16_t>(indexed));
        if (withCommonRange) {
            buffer.WriteDouble(DateDouble(commonStart));
            buffer.WriteDouble(DateDouble(commonEnd));
        }
        buffer.WriteInt16(static_cast<int16_t>(index->regularWithin));
    };

    if (legacy) {
        buffer.WriteDouble(DateDouble(firstDate));
        buffer.WriteDouble(DateDouble(lastDate));
    } else {
        // The observations of the two dates, numbered from 1 on an
        // undated axis.
        const auto undated = [this](const DateTimeVal& date, int fallback) {
            const int32_t obs = calendar.DateToObs(date, false, nullptr);
            return DateDouble(DateTimeVal::Raw(obs >= 0 ? obs + 1 : fallback));
        };
        buffer.WriteDouble(undated(firstDate, 1));
        buffer.WriteDouble(undated(lastDate, obsCount));
    }
    buffer.WriteInt32(obsCount);
    const int legacyCount = index && legacy ? index->idCount : -1;
    buffer.WriteInt16(static_cast<int16_t>(legacyCount));
    if (legacyCount >= 0)
        writeIdentifiers(true);
    buffer.WriteInt16(static_cast<int16_t>(legacy ? unstructured : 1));
    buffer.WriteInt16(static_cast<int16_t>(unstructured));
    buffer.WriteDouble(DateDouble(firstDate));
    buffer.WriteDouble(DateDouble(commonEnd));
    buffer.WriteDouble(DateDouble(commonStart));
    buffer.WriteDouble(DateDouble(lastDate));
    const int count = legacyCount < 0 && index ? index->idCount : -1;
    buffer.WriteInt16(static_cast<int16_t>(count));
    if (count >= 0)
        writeIdentifiers(false);
    DirectoryEntry entry;
    buffer.Flush(entry);
    return ErrorCode() ? 0 : 1;
}

namespace {

// Reads the identifier part of fields 5-10 or 18-21 into a new index of
// the structure; names and flags stop at a pending error.
void ReadIdentifiers(diskBuffer& buffer, WFStructure& structure, int count, bool withFlag, bool withRange)
{
    if (count < 1 || count > kMaxIdentifiers) {
        SetError(kErrRecordShort);
        return;
    }
    if (!structure.index)
        structure.index = std::make_unique<WFIrregular>(&structure, structure.obsCount);
    WFIrregular& index = *structure.index;
    index.idCount = count;
    index.dateSlot = buffer.ReadInt16();
    for (int slot = 0; slot < count && !ErrorCode(); ++slot) {
        index.idNames[slot] = ReadStringField(buffer);
        index.idFlags[slot] = buffer.ReadInt32();
    }
    structure.indexed = withFlag ? buffer.ReadInt16() : 1;
    if (withRange) {
        structure.commonStart = DateTimeFromDouble(buffer.ReadDouble());
        structure.commonEnd = DateTimeFromDouble(buffer.ReadDouble());
        index.regularWithin = buffer.ReadInt16();
    }
}

// Builds the stored index over the page's series of its names. A series
// that came from the index leaves the page again; the index keeps a
// column of the values of every identifier.
void RebuildIndex(WFStructure& structure)
{
    WFIrregular& stored = *structure.index;
    workfile* page = structure.page;
    if (ErrorCode() || !page)
        return;
    const int count = stored.idCount;
    // A stored date identifier sits innermost, as every index build puts it.
    if (stored.dateSlot > 0) {
        SetError(kErrRecordShort);
        return;
    }
    std::unique_ptr<IdColumn> columns[kMaxIdentifiers];
    IdentifierColumn* list[kMaxIdentifiers] = {};
    int fileFlags[kMaxIdentifiers] = {};
    for (int slot = 0; slot < count; ++slot) {
        fileFlags[slot] = stored.idFlags[slot];
        auto* column = dynamic_cast<series*>(page->FindObject(stored.idNames[slot].optr()));
        if (!column) {
            SetErrorText(kErrNameNotDefined, stored.idNames[slot], "");
            return;
        }
        DblVector values(structure.obsCount);
        for (int obs = 0; obs < structure.obsCount; ++obs)
            values[obs] = column->ValueAt(obs);
        DisplayFormatCode code = IdColumn::kDefaultDisplayCode;
        if (slot == stored.dateSlot)
            DefaultDateDisplayFormat(code, 1, CurrentDateTextSettings().dayFirst);
        columns[slot] = std::make_unique<IdColumn>(stored.idNames[slot].optr(), values, code);
        list[count - 1 - slot] = columns[slot].get();
    }
    const bool dated = stored.dateSlot >= 0;
    const Calendar calendar = structure.calendar;
    if (!structure.BuildIndexFromList(list, count, dated, dated ? &calendar : nullptr))
        return;
    WFIrregular& built = *structure.index;
    for (int slot = 0; slot < count; ++slot) {
        built.idFlags[slot] = (fileFlags[slot] & kIdDates) | kIdOwned;
        columns[slot].release();
        if (fileFlags[slot] & kIdOwned)
            if (nobject* column = page->FindObject(built.idNames[slot].optr())) {
                page->DetachObject(*column);
                delete column;
            }
    }
}

} // namespace

WFStructure::WFStructure(diskBuffer& buffer)
{
    // The page being read gives the calendar (from its date axis, which
    // the segment header set) and the count.
    page = buffer.File().ReadingPage();
    const basedate* axis = page ? page->BaseDates() : nullptr;
    SetFromAxis(axis ? *axis : basedate(), page ? page->ObsCount() : 0);
    if (ErrorCode())
        return;
    const int version = buffer.File().Version();
    firstDate = commonStart = DateTimeFromDouble(buffer.ReadDouble());
    lastDate = commonEnd = DateTimeFromDouble(buffer.ReadDouble());
    obsCount = buffer.ReadInt32();
    indexed = dateIndexed = unstructured = 0;
    const int legacyCount = buffer.ReadInt16();
    if (ErrorCode())
        return;
    if (legacyCount >= 0)
        ReadIdentifiers(buffer, *this, legacyCount, version >= kIndexFlagsVersion,
                        version >= kIndexFlagsVersion && version > kCommonRangeVersion);
    if (version > kLegacyUnstructuredVersion)
        unstructured = buffer.ReadInt16();
    if (version > kUnstructuredVersion)
        unstructured = buffer.ReadInt16();
    if (version > kTrueDatesVersion) {
        firstDate = DateTimeFromDouble(buffer.ReadDouble());
        commonEnd = DateTimeFromDouble(buffer.ReadDouble());
        commonStart = DateTimeFromDouble(buffer.ReadDouble());
        lastDate = DateTimeFromDouble(buffer.ReadDouble());
        const int count = buffer.ReadInt16();
        if (!ErrorCode() && count >= 0)
            ReadIdentifiers(buffer, *this, count, true, false);
        if (!ErrorCode() && count >= 0 && index)
            index->regularWithin = buffer.ReadInt16();
    }
    if (ErrorCode() || !index || !indexed)
        return;
    const int keepUnstructured = unstructured;
    RebuildIndex(*this);
    unstructured = keepUnstructured;
    dateIndexed = index && index->dateSlot >= 0 ? 1 : 0;
}

namespace {

object* ReadStructureRecord(diskBuffer& buffer, int)
{
    return new WFStructure(buffer);
}

// The factory learns of the record from here, so that it never depends on
// the page structure.
[[maybe_unused]] const bool kStructureReaderRegistered =
    RegisterRecordReader(kStructureRecordType, ReadStructureRecord);

} // namespace
