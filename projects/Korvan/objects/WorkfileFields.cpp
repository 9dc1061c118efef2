#include "WorkfileFields.h"

#include <cmath>
#include <cstring>

#include "BaseDate.h"
#include "ContainerRecords.h"
#include "DblMatrix.h"
#include "DblVector.h"
#include "DisplayFormatCode.h"
#include "ErrorState.h"
#include "ObjectBase.h"
#include "PackedSym.h"
#include "StringObject.h"

namespace {

constexpr int kNoTypeRecord = 9999999;
constexpr uint64_t kNaBits = 0xFFF8000000000000ULL;

double NaValue()
{
    double v;
    std::memcpy(&v, &kNaBits, 8);
    return v;
}

template <typename T>
void Put(unsigned char*& out, T v)
{
    std::memcpy(out, &v, sizeof(T));
    out += sizeof(T);
}

template <typename T>
T Get(const unsigned char*& in, bool bigEndian)
{
    T v;
    std::memcpy(&v, in, sizeof(T));
    SwapBytesIf(sizeof(T), bigEndian, &v, 1);
    in += sizeof(T);
    return v;
}

int16_t PeriodsPerCycle(int code)
{
    switch (code) {
    case 11:
        return 2;
    case 12:
        return 4;
    case 13:
        return 12;
    case 17:
    case 18:
        return 5;
    case 19:
        return 7;
    default:
        return 1;
    }
}

int16_t DateKind(int code)
{
    if (code == 10 || code == 39)
        return 0;
    if (code == 11 || code == 12 || code == 13)
        return 1;
    return 2;
}

// The parts SetStartParts takes for the axis's observation 0.
DateParts StartParts(const basedate& base)
{
    DateParts parts;
    DateTimeVal date;
    base.DateOfObs(date, 0);
    if (base.IsUndated()) {
        parts.a = static_cast<int>(date.RawValue());
        return parts;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (!DayToYmd(date.day, year, month, day))
        return parts;
    parts.a = year;
    switch (base.freq) {
    case 10:
        break;
    case 11:
        parts.b = (month - 1) / 6 + 1;
        break;
    case 12:
        parts.b = (month - 1) / 3 + 1;
        break;
    case 13:
        parts.b = month;
        break;
    default:
        parts.b = month;
        parts.c = day;
        break;
    }
    return parts;
}

} // namespace

// ---- texts ----

DirectoryEntry WriteTextBody(workIOFile& file, int recordType, const vstring& text)
{
    DirectoryEntry entry;
    entry.recordType = recordType;
    if (ErrorCode() || text.len() == 0)
        return entry;
    diskBuffer body(file, recordType, 0);
    body.FlushWith(entry, text.optr(), static_cast<int64_t>(text.len()) + 1);
    return entry;
}

namespace {

void WriteTextField(diskBuffer& buffer, int recordType, const vstring* text)
{
    if (ErrorCode())
        return;
    const DirectoryEntry entry = text ? WriteTextBody(buffer.File(), recordType, *text) : DirectoryEntry{};
    buffer.WriteEntry(entry);
}

} // namespace

void WriteStringField(diskBuffer& buffer, const vstring* text) { WriteTextField(buffer, kStringRecordType, text); }

void WriteCommandField(diskBuffer& buffer, const vstring* text) { WriteTextField(buffer, kCommandTextRecordType, text); }

vstring ReadTextBody(workIOFile& file, const DirectoryEntry& entry)
{
    if (ErrorCode() || entry.totalLength <= 0)
        return vstring();
    // A text body is all data block; a damaged entry that says otherwise
    // still gives the bytes after its record part.
    const int64_t length = entry.trailingLength > 0 ? entry.trailingLength : entry.totalLength;
    const int64_t start = entry.offset + entry.totalLength - length;
    if (length > INT32_MAX) {
        SetError(kErrRecordTooLarge);
        return vstring();
    }
    std::vector<char> bytes(static_cast<size_t>(length));
    if (!file.ReadAt(start, length, bytes.data()))
        return vstring();
    const auto end = std::find(bytes.begin(), bytes.end(), '\0');
    return vstring(bytes.data(), static_cast<long>(end - bytes.begin()));
}

vstring ReadStringField(diskBuffer& buffer)
{
    const DirectoryEntry entry = buffer.ReadEntry();
    if (ErrorCode())
        return vstring();
    return ReadTextBody(buffer.File(), entry);
}

// ---- sub-objects ----

DirectoryEntry WriteSubObject(diskBuffer& buffer, object* sub)
{
    if (ErrorCode())
        return DirectoryEntry{};
    DirectoryEntry entry;
    if (sub)
        entry = buffer.File().WriteObjectBody(*sub);
    if (ErrorCode())
        return DirectoryEntry{};
    buffer.WriteEntry(entry);
    return entry;
}

object* ReadSubObject(diskBuffer& buffer, int* recordType)
{
    if (ErrorCode()) {
        if (recordType)
            *recordType = kNoTypeRecord;
        return nullptr;
    }
    const DirectoryEntry entry = buffer.ReadEntry();
    if (recordType)
        *recordType = ErrorCode() ? kNoTypeRecord : entry.recordType;
    if (ErrorCode() || entry.IsZero())
        return nullptr;
    return buffer.File().ReadObject(entry, nullptr, 0);
}

// ---- fonts ----

void WriteFontRecord(diskBuffer& buffer, const StoredFont& font)
{
    unsigned char bytes[kFontRecordBytes] = {};
    const int16_t sizes[5] = {font.height, font.width, font.escapement, font.orientation, font.weight};
    std::memcpy(bytes, sizes, sizeof sizes);
    const uint8_t flags[8] = {font.italic,       font.underline,     font.strikeOut, font.charSet,
                              font.outPrecision, font.clipPrecision, font.quality,   font.pitchAndFamily};
    std::memcpy(bytes + 10, flags, sizeof flags);
    std::memcpy(bytes + 18, font.face, sizeof font.face);
    // The name always ends inside its 32 bytes.
    bytes[kFontRecordBytes - 1] = 0;
    buffer.Append(bytes, kFontRecordBytes);
}

void ReadFontRecord(diskBuffer& buffer, StoredFont& font)
{
    unsigned char bytes[kFontRecordBytes] = {};
    if (!buffer.Read(bytes, kFontRecordBytes))
        return;
    int16_t sizes[5];
    std::memcpy(sizes, bytes, sizeof sizes);
    font.height = sizes[0];
    font.width = sizes[1];
    font.escapement = sizes[2];
    font.orientation = sizes[3];
    font.weight = sizes[4];
    uint8_t* const flags[8] = {&font.italic,       &font.underline,     &font.strikeOut, &font.charSet,
                               &font.outPrecision, &font.clipPrecision, &font.quality,   &font.pitchAndFamily};
    for (int i = 0; i < 8; ++i)
        *flags[i] = bytes[10 + i];
    std::memcpy(font.face, bytes + 18, sizeof font.face);
    font.face[sizeof font.face - 1] = 0;
}

// ---- display formats ----

void WriteDisplayFormat(diskBuffer& buffer, const CellDisplayFormat& format)
{
    uint8_t bytes[16];
    format.ToBytes(bytes);
    buffer.Append(bytes, 16);
}

void ReadDisplayFormat(diskBuffer& buffer, CellDisplayFormat& format)
{
    uint8_t bytes[16];
    if (buffer.Read(bytes, 16))
        format.FromBytes(bytes);
}

// ---- base dates ----

int16_t StoredFrequency(int code)
{
    switch (code) {
    case 10:
        return 0;
    case 12:
        return 1;
    case 13:
        return 2;
    case 17:
        return 3;
    case 18:
        return 4;
    case 19:
        return 5;
    case 11:
        return 7;
    case 150:
        return 50;
    default:
        return 6;
    }
}

int FrequencyFromStored(int16_t stored)
{
    switch (stored) {
    case 0:
        return 10;
    case 1:
        return 12;
    case 2:
        return 13;
    case 3:
        return 17;
    case 4:
        return 18;
    case 5:
        return 19;
    case 7:
        return 11;
    case 50:
        return 150;
    default:
        return 39;
    }
}

void EncodeBaseDateShort(const basedate& base, unsigned char out[18])
{
    unsigned char* p = out;
    const int code = base.freq;
    Put<int16_t>(p, StoredFrequency(code));
    if (code == kNoFrequencyCode) {
        Put<int16_t>(p, 1);
        Put<int16_t>(p, 0);
        Put<int32_t>(p, 1);
        Put<int32_t>(p, 0);
        Put<int32_t>(p, 0);
        return;
    }
    Put<int16_t>(p, PeriodsPerCycle(code));
    Put<int16_t>(p, DateKind(code));
    const DateParts parts = StartParts(base);
    Put<int32_t>(p, parts.a);
    Put<int32_t>(p, parts.b);
    Put<int32_t>(p, parts.c);
}

void DecodeBaseDateShort(const unsigned char in[18], bool bigEndian, basedate& base)
{
    const unsigned char* p = in;
    const int code = FrequencyFromStored(Get<int16_t>(p, bigEndian));
    Get<int16_t>(p, bigEndian);
    Get<int16_t>(p, bigEndian);
    const int a = Get<int32_t>(p, bigEndian);
    const int b = Get<int32_t>(p, bigEndian);
    const int c = Get<int32_t>(p, bigEndian);
    if (code == kNoFrequencyCode) {
        base.freq = kNoFrequencyCode;
        return;
    }
    if (code == 39) {
        base.SetUndated(a);
        return;
    }
    int unit = 0;
    int multiple = 1;
    Calendar calendar;
    if (SplitFrequencyCode(code, unit, multiple)) {
        calendar.SetPlain(unit, multiple, DateTimeVal::Date(0), 0, false);
        base.SetCalendar(calendar);
        base.SetStartParts(a, b, c);
    }
}

void EncodeBaseDateLong(const basedate& base, unsigned char out[32])
{
    unsigned char* p = out;
    const Calendar& c = base.calendar;
    const double start = c.start.day < 0 && c.start.ms == -1
                             ? NaValue()
                             : c.start.day + static_cast<double>(c.start.ms < 0 ? 0 : c.start.ms) / DateTimeVal::kMsPerDay;
    Put<double>(p, start);
    Put<int16_t>(p, static_cast<int16_t>(c.unit));
    Put<int16_t>(p, static_cast<int16_t>(c.multiple));
    Put<int32_t>(p, c.offset);
    Put<int32_t>(p, c.innerCount);
    Put<int32_t>(p, c.innerLength);
    Put<int32_t>(p, c.outerCount);
    Put<int32_t>(p, c.outerLength);
}

void DecodeBaseDateLong(const unsigned char in[32], bool bigEndian, basedate& base)
{
    const unsigned char* p = in;
    const double start = Get<double>(p, bigEndian);
    Calendar c;
    if (std::isfinite(start)) {
        const double day = std::floor(start);
        int64_t ms = std::llround((start - day) * DateTimeVal::kMsPerDay);
        int64_t d = static_cast<int64_t>(day);
        if (ms >= DateTimeVal::kMsPerDay) {
            ++d;
            ms = 0;
        }
        c.start.day = static_cast<int32_t>(d);
        c.start.ms = static_cast<int32_t>(ms);
    }
    c.unit = Get<int16_t>(p, bigEndian);
    c.multiple = Get<int16_t>(p, bigEndian);
    c.offset = Get<int32_t>(p, bigEndian);
    c.innerCount = Get<int32_t>(p, bigEndian);
    c.innerLength = Get<int32_t>(p, bigEndian);
    c.outerCount = Get<int32_t>(p, bigEndian);
    c.outerLength = Get<int32_t>(p, bigEndian);
    c.explicitStart = true;
    base.calendar = c;
    DayTimeSpan span;
    base.freq = c.Validate(&span);
}

void WriteBaseDateShort(diskBuffer& buffer, const basedate& base)
{
    unsigned char bytes[18];
    EncodeBaseDateShort(base, bytes);
    buffer.Append(bytes, 18);
}

void ReadBaseDateShort(diskBuffer& buffer, basedate& base)
{
    unsigned char bytes[18];
    if (buffer.Read(bytes, 18))
        DecodeBaseDateShort(bytes, buffer.File().BigEndian(), base);
}

void WriteBaseDateLong(diskBuffer& buffer, const basedate& base)
{
    unsigned char bytes[32];
    EncodeBaseDateLong(base, bytes);
    buffer.Append(bytes, 32);
}

void ReadBaseDateLong(diskBuffer& buffer, basedate& base)
{
    unsigned char bytes[32];
    if (buffer.Read(bytes, 32))
        DecodeBaseDateLong(bytes, buffer.File().BigEndian(), base);
}

// ---- numeric arrays ----

namespace {

template <typename T>
void WriteArrayField(diskBuffer& buffer, const T* array)
{
    if (ErrorCode())
        return;
    DirectoryEntry entry;
    if (array)
        WriteRecord(*array, buffer.File(), entry);
    if (!ErrorCode())
        buffer.WriteEntry(entry);
}

template <typename T>
bool ReadArrayInto(diskBuffer& buffer, T& array)
{
    const DirectoryEntry entry = buffer.ReadEntry();
    if (ErrorCode() || entry.IsZero())
        return false;
    diskBuffer context(buffer.File(), entry);
    ReadRecord(array, context);
    return !ErrorCode();
}

} // namespace

void WriteDblVectorField(diskBuffer& buffer, const DblVector* v) { WriteArrayField(buffer, v); }
void WriteDblMatrixField(diskBuffer& buffer, const DblMatrix* m) { WriteArrayField(buffer, m); }
void WritePackedSymField(diskBuffer& buffer, const PackedSym* s) { WriteArrayField(buffer, s); }
bool ReadDblVectorInto(diskBuffer& buffer, DblVector& v) { return ReadArrayInto(buffer, v); }
bool ReadDblMatrixInto(diskBuffer& buffer, DblMatrix& m) { return ReadArrayInto(buffer, m); }
bool ReadPackedSymInto(diskBuffer& buffer, PackedSym& s) { return ReadArrayInto(buffer, s); }
