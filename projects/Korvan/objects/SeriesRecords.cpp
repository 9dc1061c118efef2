// Stored records of series. The record part is the dimension record (one
// column of the observations); the data block holds the values as doubles
// (type 11), floats (10) or through the series codec (60). What is not
// values, the display format, value map, definition and kinds, travels in
// the extras record (type 55):
//
//   1  display format                                 read from 800467
//   2  string  value map name                         always
//   3  string  definition (formula, or a database link that is not the
//              object handed to the file)             always
//   4  byte    display option byte (header flag 0)    from 800478
//   5  byte    definition kind                        from 800513
//   6  string  further text (auxText)                 from 800801
//   7  int     further number (auxNumber)             from 800801
//   8  string  second definition: the definition text when field 3 was
//              left empty                             from 801007
//   9  byte    second definition kind                 from 801007
//   10 byte    second kind byte (lastKind)            from 801008
//   11 byte    1 when a colour map manager follows    from 801032
//   12 sub-object  the colour map manager             with field 11
//   13 int     conversion options                     from 801033

#include "CurrentWorkfile.h"
#include "PageSwitch.h"
#include "DependencySpec.h"
#include "ErrorState.h"
#include "FormulaSpec.h"
#include "Series.h"
#include "StoredValueBlocks.h"
#include "Workfile.h"
#include "WorkfileFields.h"

namespace {

constexpr int kExtrasRecord = 55;
// Display format, four string entries in their long form, four bytes,
// two ints and the colour map byte. (A colour map manager would add one
// more entry.)
constexpr int kSeriesExtrasCapacity = 16 + 4 * 26 + 5 + 2 * 4;
// Display kinds from 7 on (dates, times, ...) need doubles.
constexpr int kFirstDoubleOnlyDisplayKind = 7;
constexpr int kValueKindAlpha = 15;

int DisplayKind(const CellDisplayFormat& format) { return (static_cast<int>(format.codes[0]) >> 4) & 0xF; }

} // namespace

// ---- the record ----

series::series(diskBuffer& buffer) : Vector(ReadStoredDims(buffer, false), buffer)
{
    if (ErrorCode())
        return;
    // A series is one column; a record of any other shape is damaged.
    if (GetElementCount() > 0 && ColumnCount() != 1) {
        SetError(kErrRecordShort);
        return;
    }
    InitFields();
}

int series::WriteData(diskBuffer& buffer)
{
    if (ErrorCode())
        return 0;
    MatrixDimRecord dims;
    dims.cols = 1;
    dims.rows = GetElementCount();
    dims.stride = dims.rows;
    dims.elementCount = dims.rows;
    const WorkfileSaveFormat format = SaveFormatSwitches();
    DirectoryEntry entry;
    if (format.compressed) {
        buffer.Restart(kCompressedSeriesRecord, kMatrixDimRecordBytes);
        WriteMatrixDims(buffer, dims);
        if (FlushCompressedBlock(buffer, entry, Values(), dims.elementCount))
            return 1;
        if (ErrorCode())
            return 0;
    }
    if (format.singlePrecision && DisplayKind(DisplayFormat()) < kFirstDoubleOnlyDisplayKind) {
        buffer.Restart(kSingleSeriesRecord, kMatrixDimRecordBytes);
        WriteMatrixDims(buffer, dims);
        FlushSingleBlock(buffer, entry, Values(), dims.elementCount);
        return ErrorCode() ? 0 : 1;
    }
    buffer.Restart(kDoubleSeriesRecord, kMatrixDimRecordBytes);
    WriteMatrixDims(buffer, dims);
    FlushDoubleBlock(buffer, entry, Values(), dims.elementCount);
    return ErrorCode() ? 0 : 1;
}

// ---- the extras record ----

int series::WriteExtras(diskBuffer& buffer, workIOFile& file)
{
    if (ErrorCode())
        return 0;
    const bool handed = file.HandedObject() == this;
    const vstring definition(DefinitionTextOf(*this));
    const int alphaKind = ValueKind() == kValueKindAlpha ? 1 : 0;
    const vstring none;

    buffer.Restart(kExtrasRecord, kSeriesExtrasCapacity);
    WriteDisplayFormat(buffer, DisplayFormat());
    WriteStringField(buffer, &valueMapName);
    const bool firstText = IsFormula() || (IsDatabaseLink() && !handed);
    WriteStringField(buffer, firstText ? &definition : &none);
    buffer.WriteU8(HeaderFlag(0));
    const bool plainKind = kind > kSeriesDatabaseLink || (IsDatabaseLink() && !firstText);
    buffer.WriteU8(static_cast<uint8_t>(plainKind ? alphaKind : kind));
    WriteStringField(buffer, handed ? &none : &auxText);
    buffer.WriteInt32(handed ? 0 : auxNumber);
    const bool secondText = !firstText && !handed && !definition.IsEmpty();
    WriteStringField(buffer, secondText ? &definition : &none);
    buffer.WriteU8(static_cast<uint8_t>(secondText ? kind : alphaKind));
    buffer.WriteU8(static_cast<uint8_t>(lastKind));
    buffer.WriteU8(0);
    buffer.WriteInt32(conversionOptions);
    return ErrorCode() ? 0 : buffer.Position();
}

void series::ReadExtras(diskBuffer& buffer, workIOFile& file)
{
    if (ErrorCode())
        return;
    const int version = file.Version();
    if (version > 800466)
        ReadDisplayFormat(buffer, DisplayFormat());
    const vstring mapName = ReadStringField(buffer);
    const vstring definition = ReadStringField(buffer);
    if (version > 800477)
        SetHeaderFlag(0, buffer.ReadU8());
    const int definitionKind = version >= 800513 ? buffer.ReadU8() : 0;
    if (version > 800800) {
        auxText = ReadStringField(buffer);
        auxNumber = buffer.ReadInt32();
    }
    vstring second;
    int secondKind = definitionKind;
    if (version >= 801007) {
        second = ReadStringField(buffer);
        secondKind = buffer.ReadU8();
    }
    const int secondKindByte = version >= 801008 ? buffer.ReadU8() : kind;
    if (version > 801031 && buffer.ReadU8() == 1) {
        // No colour map class reads this record here: the factory refuses
        // it and the error reaches the page loader as a partial load.
        delete ReadSubObject(buffer);
    }
    if (version > 801032)
        conversionOptions = buffer.ReadInt32();
    if (ErrorCode())
        return;

    workfile* page = CurrentActivePage();
    if (!definition.IsEmpty()) {
        // The definition text is kept before it is set: while a workfile
        // loads the specification only records it and compiles later.
        SetDefinitionTextOf(*this, definition);
        SetDependency(definition, kDefinitionLenient, page, false);
        if (ErrorCode()) {
            // A definition that no longer compiles leaves the stored values
            // as ordinary data, the text kept with the former kind.
            ClearErrorUnlessBreak();
            if (ErrorCode())
                return;
            kind = definitionKind == kSeriesDatabaseLink ? kSeriesDatabaseLink : kSeriesFormula;
            UpdateDependency(false);
            SetDefinitionTextOf(*this, definition);
        }
    }
    if (secondKind > kSeriesDatabaseLink && !second.IsEmpty())
        kind = secondKind;
    lastKind = secondKindByte;
    if (!second.IsEmpty() && definition.IsEmpty())
        SetDefinitionTextOf(*this, second);
    if (valueMapName.IsEmpty())
        valueMapName = mapName;
}
