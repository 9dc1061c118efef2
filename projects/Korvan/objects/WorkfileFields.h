#pragma once

// The composite fields of a workfile record, read and written through a
// record buffer (WorkfileRecordBuffer.h). Each writer appends its bytes;
// each reader takes them in the same order and answers the value read (an
// empty value while an error is pending). Every operation does nothing
// while an error is pending.
//
//   string        18/26  the entry of a string body (record type 3: an empty
//                        record part and a data block of the text and one
//                        NUL); an empty text gives an entry of type 3 and
//                        length 0 with nothing written; no text a zero entry
//   command text  18/26  the same with record type 8
//   sub-object    18/26  the entry of another stored body, written to the
//                        file before the entry is appended; a zero entry
//                        for none
//   display fmt   16     five int16, three bytes, three bytes; not reversed
//   base date     18     short form: stored frequency, periods per cycle,
//                        date kind (int16), then year, period, sub-period
//                        (int32)
//   base date     32     long form: the start as a date double, then the
//                        calendar's unit and multiple (int16) and its five
//                        further int32 fields
//   numeric array 18/26  the entry of a typed-array body (record type 63)

#include <cstdint>

#include "WorkfileRecordBuffer.h"
#include "vstring.h"

class basedate;
class object;
class DblVector;
class DblMatrix;
class PackedSym;
struct CellDisplayFormat;

constexpr int kCommandTextRecordType = 8;

// ---- texts ----
// `text` null writes a zero entry (no text at all).
void WriteStringField(diskBuffer& buffer, const vstring* text);
void WriteCommandField(diskBuffer& buffer, const vstring* text);
// Writes the text as a body of the record type (3 or 8) and answers its
// entry (type code set, length 0 for an empty text).
DirectoryEntry WriteTextBody(workIOFile& file, int recordType, const vstring& text);
// Reads a string or command-text entry and its text (empty for a zero or
// empty entry).
vstring ReadStringField(diskBuffer& buffer);
// The text of a string body given by its entry.
vstring ReadTextBody(workIOFile& file, const DirectoryEntry& entry);

// ---- sub-objects ----
// Asks the object to write its body, then appends its entry (a zero entry
// for null); answers the entry.
DirectoryEntry WriteSubObject(diskBuffer& buffer, object* sub);
// Reads an entry and builds its object through the factory; null for a
// zero entry. `recordType`, when given, receives the entry's type (9999999
// when an error was pending).
object* ReadSubObject(diskBuffer& buffer, int* recordType = nullptr);

// ---- display formats ----
void WriteDisplayFormat(diskBuffer& buffer, const CellDisplayFormat& format);
void ReadDisplayFormat(diskBuffer& buffer, CellDisplayFormat& format);

// ---- fonts ----
// A logical font as records keep it (50 bytes, not reversed): height,
// width, escapement, orientation and weight as int16, then italic,
// underline, strike-out, character set, output precision, clip precision,
// quality, pitch and family (one byte each), then the face name in 32
// bytes, NUL-padded (a longer name is cut to 31 characters).
struct StoredFont {
    int16_t height = 0;
    int16_t width = 0;
    int16_t escapement = 0;
    int16_t orientation = 0;
    int16_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char face[32] = {};
};
constexpr int kFontRecordBytes = 50;
void WriteFontRecord(diskBuffer& buffer, const StoredFont& font);
void ReadFontRecord(diskBuffer& buffer, StoredFont& font);

// ---- base dates ----
// Stored frequency of a frequency code (annual 0, quarterly 1, monthly 2,
// weekly 3, five-day 4, seven-day 5, semi-annual 7, invalid 50, others 6)
// and back (undated 39 for any other stored value).
int16_t StoredFrequency(int code);
int FrequencyFromStored(int16_t stored);
void WriteBaseDateShort(diskBuffer& buffer, const basedate& base);
void ReadBaseDateShort(diskBuffer& buffer, basedate& base);
void WriteBaseDateLong(diskBuffer& buffer, const basedate& base);
void ReadBaseDateLong(diskBuffer& buffer, basedate& base);
// The same two forms into and out of plain bytes (the page header holds
// them).
void EncodeBaseDateShort(const basedate& base, unsigned char out[18]);
void DecodeBaseDateShort(const unsigned char in[18], bool bigEndian, basedate& base);
void EncodeBaseDateLong(const basedate& base, unsigned char out[32]);
void DecodeBaseDateLong(const unsigned char in[32], bool bigEndian, basedate& base);

// ---- numeric arrays (typed-array bodies, ContainerRecords.h) ----
void WriteDblVectorField(diskBuffer& buffer, const DblVector* v);
void WriteDblMatrixField(diskBuffer& buffer, const DblMatrix* m);
void WritePackedSymField(diskBuffer& buffer, const PackedSym* s);
// Fill an existing container; a zero entry leaves it as it was and
// answers false.
bool ReadDblVectorInto(diskBuffer& buffer, DblVector& v);
bool ReadDblMatrixInto(diskBuffer& buffer, DblMatrix& m);
bool ReadPackedSymInto(diskBuffer& buffer, PackedSym& s);
