// Stored records of the base data objects and the object factory: every
// object is written to an in-memory workfile through its WriteData and
// built again by workIOFile::ReadObject, then compared bit for bit.

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoefVector.h"
#include "CurrentWorkfile.h"
#include "DblArray.h"
#include "DependencySpec.h"
#include "ErrorState.h"
#include "FinishLoadedRecords.h"
#include "FormulaTestSupport.h"
#include "Matrix.h"
#include "ObjectFactory.h"
#include "SampleTestSupport.h"
#include "Scalar.h"
#include "Series.h"
#include "SeriesCodec.h"
#include "SeriesList.h"
#include "SinglePrecision.h"
#include "StoredValueBlocks.h"
#include "StringObj.h"
#include "StringObject.h"
#include "SymMatrix.h"
#include "Vector.h"
#include "WorkfileFields.h"
#include "WorkfileRecordBuffer.h"
#include "krvcommon.h"

namespace {

using sampletest::Axis;
using sampletest::TestPage;

constexpr uint64_t kStoredNABits = 0x3841039D428A8B8FULL;

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

std::vector<uint64_t> BitsOf(const double* values, int n)
{
    std::vector<uint64_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Bits(values[i]));
    return out;
}

// Values that a careless writer or reader would change: NA, signed zero, a
// subnormal, the extremes and ordinary decimals.
const std::vector<double> kAwkwardValues = {
    3.141592653589793, kNaValue, -0.0, 5e-324, std::numeric_limits<double>::max(), -1e-300, 0.1, 42.0,
};

class ObjectRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearError();
        SaveFormatSwitches() = WorkfileSaveFormat{};
    }
    void TearDown() override
    {
        SaveFormatSwitches() = WorkfileSaveFormat{};
        SetLoadingWorkfile(false);
        ClearError();
    }

    // Writes the object's body and builds the object of its entry.
    template <class T>
    std::unique_ptr<T> RoundTrip(object& written, DirectoryEntry* entryOut = nullptr)
    {
        const DirectoryEntry entry = file.WriteObjectBody(written);
        EXPECT_EQ(ErrorCode(), 0);
        if (entryOut)
            *entryOut = entry;
        object* read = file.ReadObject(entry, nullptr, 0);
        EXPECT_EQ(ErrorCode(), 0);
        auto* typed = dynamic_cast<T*>(read);
        EXPECT_NE(typed, nullptr) << "record type " << entry.recordType;
        if (!typed)
            delete read;
        return std::unique_ptr<T>(typed);
    }

    workIOFile file;
};

// ---- the matrix family ----

struct MatrixCase {
    const char* name;
    int recordType;
    std::function<BaseMatrix*()> make;
};

TEST_F(ObjectRecordsTest, MatrixFamilyRoundTripsBitForBit)
{
    const MatrixCase cases[] = {
        {"matrix 4x2", kMatrixRecord, [] { return new Matrix(2, 4, true); }},
        {"matrix 0x0", kMatrixRecord, [] { return new Matrix(); }},
        {"column vector", kVectorRecord, [] { return new Vector(8, Vector::kColumn, true); }},
        {"row vector", kVectorRecord, [] { return new Vector(8, Vector::kRow, true); }},
        {"coefficient", kCoefficientRecord, [] { return new coefficient(8); }},
        {"sym order 3", kSymmetricRecord, [] { return new TriangularMatrix(3); }},
    };
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BaseMatrix> written(c.make());
        for (int i = 0; i < written->GetElementCount(); ++i)
            written->Values()[i] = kAwkwardValues[static_cast<size_t>(i) % kAwkwardValues.size()];
        const std::vector<uint64_t> before = BitsOf(written->Values(), written->GetElementCount());
        DirectoryEntry entry;
        std::unique_ptr<BaseMatrix> read = RoundTrip<BaseMatrix>(*written, &entry);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(entry.recordType, c.recordType);
        EXPECT_EQ(entry.totalLength - entry.trailingLength, kMatrixDimRecordBytes);
        EXPECT_EQ(entry.trailingLength, 8 * written->GetElementCount());
        EXPECT_EQ(read->TypeCode(), written->TypeCode());
        EXPECT_EQ(read->RowCount(), written->RowCount());
        EXPECT_EQ(read->ColumnCount(), written->ColumnCount());
        EXPECT_EQ(read->IsColumnVector(), written->IsColumnVector());
        EXPECT_EQ(BitsOf(read->Values(), read->GetElementCount()), before);
        // Writing converts a copy: the object keeps its own values.
        EXPECT_EQ(BitsOf(written->Values(), written->GetElementCount()), before);
    }
}

TEST_F(ObjectRecordsTest, NAIsStoredAsTenToTheMinus37AndComesBackAsNA)
{
    Vector v(3, Vector::kColumn, true);
    v.Values()[0] = kNaValue;
    v.Values()[1] = 1e-37; // indistinguishable from NA once stored
    v.Values()[2] = std::numeric_limits<double>::infinity();
    const DirectoryEntry entry = file.WriteObjectBody(v);
    double stored[3];
    ASSERT_TRUE(file.ReadAt(entry.offset + kMatrixDimRecordBytes, sizeof stored, stored));
    for (double x : stored)
        EXPECT_EQ(Bits(x), kStoredNABits);
    EXPECT_EQ(Bits(v.Values()[1]), Bits(1e-37));

    std::unique_ptr<object> read(file.ReadObject(entry, nullptr, 0));
    auto* vector = dynamic_cast<Vector*>(read.get());
    ASSERT_NE(vector, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Bits(vector->Values()[i]), Bits(kNaValue)) << i;
}

TEST_F(ObjectRecordsTest, MatrixExtrasCarryLabelsAndDisplayFormat)
{
    Matrix written(2, 2, true);
    written.SetRowLabels("north south");
    written.SetColumnLabels("\"first col\" second");
    written.DisplayFormat().width = 17;
    diskBuffer extras(file, 0, 0);
    ASSERT_GT(written.WriteExtras(extras, file), 0);
    DirectoryEntry entry;
    extras.Flush(entry);
    EXPECT_EQ(entry.recordType, 55);

    Matrix read(2, 2, true);
    diskBuffer reader(file, entry);
    read.ReadExtras(reader, file);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_NE(read.RowLabels(), nullptr);
    EXPECT_STREQ(read.RowLabels()->optr(), "north south");
    ASSERT_NE(read.ColumnLabels(), nullptr);
    EXPECT_STREQ(read.ColumnLabels()->optr(), "\"first col\" second");
    EXPECT_EQ(read.DisplayFormat().width, 17);
}

// ---- big-endian files ----

// Appends the bytes of a value most significant byte first.
template <class T>
void PutBig(std::vector<unsigned char>& out, T v)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (size_t i = sizeof(T); i-- > 0;)
        out.push_back(bytes[i]);
}

TEST_F(ObjectRecordsTest, BigEndianBodiesAreReversedFieldByField)
{
    workIOFile big(true);
    std::vector<unsigned char> body;
    // A 2 x 2 matrix: columns, rows, reserved, stride, count, flags.
    PutBig<int32_t>(body, 2);
    PutBig<int32_t>(body, 2);
    PutBig<int32_t>(body, 0);
    PutBig<int32_t>(body, 2);
    PutBig<int32_t>(body, 4);
    PutBig<int16_t>(body, 0);
    for (double x : {1.5, -2.25, 1e-37, 1e300})
        PutBig<double>(body, x);
    big.Write(body.data(), static_cast<int64_t>(body.size()));
    DirectoryEntry matrixEntry;
    matrixEntry.recordType = kMatrixRecord;
    matrixEntry.totalLength = static_cast<int64_t>(body.size());
    matrixEntry.trailingLength = 32;

    std::unique_ptr<object> read(big.ReadObject(matrixEntry, nullptr, 0));
    auto* matrix = dynamic_cast<Matrix*>(read.get());
    ASSERT_NE(matrix, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(matrix->RowCount(), 2);
    EXPECT_EQ(matrix->ColumnCount(), 2);
    EXPECT_EQ(matrix->Values()[0], 1.5);
    EXPECT_EQ(matrix->Values()[1], -2.25);
    EXPECT_TRUE(ISNA(matrix->Values()[2]));
    EXPECT_EQ(matrix->Values()[3], 1e300);

    // A single-precision series of three observations.
    body.clear();
    PutBig<int32_t>(body, 1);
    PutBig<int32_t>(body, 3);
    PutBig<int32_t>(body, 0);
    PutBig<int32_t>(body, 3);
    PutBig<int32_t>(body, 3);
    PutBig<int16_t>(body, 0);
    for (float x : {0.1f, 1e-37f, -2.5f})
        PutBig<float>(body, x);
    DirectoryEntry seriesEntry;
    seriesEntry.recordType = kSingleSeriesRecord;
    seriesEntry.offset = big.Size();
    seriesEntry.totalLength = static_cast<int64_t>(body.size());
    seriesEntry.trailingLength = 12;
    big.Write(body.data(), static_cast<int64_t>(body.size()));
    std::unique_ptr<object> readSeries(big.ReadObject(seriesEntry, nullptr, 0));
    auto* s = dynamic_cast<series*>(readSeries.get());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->ObservationCount(), 3);
    EXPECT_EQ(s->Data()[0], 0.1);
    EXPECT_TRUE(ISNA(s->Data()[1]));
    EXPECT_EQ(s->Data()[2], -2.5);
}

// ---- series ----

class SeriesRecordsTest : public ObjectRecordsTest {
protected:
    static constexpr int kObs = 8;
    TestPage page{Axis(39, "1"), kObs};

    std::unique_ptr<series> MakeSeries(const std::vector<double>& values)
    {
        auto s = std::make_unique<series>(true);
        EXPECT_EQ(s->ObservationCount(), kObs);
        for (int i = 0; i < kObs; ++i)
            s->Data()[i] = values[static_cast<size_t>(i) % values.size()];
        return s;
    }
};

struct StorageCase {
    const char* name;
    bool singlePrecision;
    bool compressed;
    std::vector<double> values;
    int recordType;
    int64_t dataBytes;
    // The values read back (empty: the values written, bit for bit).
    std::vector<double> expected;
};

TEST_F(SeriesRecordsTest, StorageFormsChosenAndReadBack)
{
    const std::vector<double> decimals = {1.25, -3.5, kNaValue, 100.0, 0.001, 2.0, 0.0, 123456.789};
    const std::vector<double> floats = {0.1, 1.0 / 3.0, kNaValue, 3.4e38, -7.25e-5, 1e-37, 16777217.0, 0.0};
    const StorageCase cases[] = {
        {"doubles", false, false, kAwkwardValues, kDoubleSeriesRecord, 8 * kObs, {}},
        {"compressed decimals", false, true, decimals, kCompressedSeriesRecord, 8 + 4 * kObs, {}},
        // pi has no short decimal form: the codec declines, doubles follow.
        {"compression declined", false, true, kAwkwardValues, kDoubleSeriesRecord, 8 * kObs, {}},
        // Seven significant digits come back as the decimal they stood for
        // when that lies within 2^-24 of the float: 1/3 and 2^24 (16777217
        // rounded to a float) stay as they are.
        {"single precision",
         true,
         false,
         floats,
         kSingleSeriesRecord,
         4 * kObs,
         {0.1, static_cast<double>(1.0f / 3.0f), kNaValue, 3.4e38, -7.25e-5, kNaValue, 16777216.0, 0.0}},
        // Compression comes first; singles only when it declines.
        {"compressed before single", true, true, decimals, kCompressedSeriesRecord, 8 + 4 * kObs, {}},
    };
    for (const StorageCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFormatSwitches().singlePrecision = c.singlePrecision;
        SaveFormatSwitches().compressed = c.compressed;
        std::unique_ptr<series> written = MakeSeries(c.values);
        DirectoryEntry entry;
        std::unique_ptr<series> read = RoundTrip<series>(*written, &entry);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(entry.recordType, c.recordType);
        EXPECT_EQ(entry.trailingLength, c.dataBytes);
        ASSERT_EQ(read->ObservationCount(), kObs);
        const std::vector<double>& expected = c.expected.empty() ? c.values : c.expected;
        std::vector<double> expectedValues;
        for (int i = 0; i < kObs; ++i)
            expectedValues.push_back(ISNA(expected[static_cast<size_t>(i)]) ? kNaValue
                                                                            : expected[static_cast<size_t>(i)]);
        EXPECT_EQ(BitsOf(read->Data(), kObs), BitsOf(expectedValues.data(), kObs));
    }
}

TEST_F(SeriesRecordsTest, SinglePrecisionRefusesValuesOutsideTheFloatRange)
{
    SaveFormatSwitches().singlePrecision = true;
    std::unique_ptr<series> written = MakeSeries({1.0, 3.4e39});
    const int64_t sizeBefore = file.Size();
    const DirectoryEntry entry = file.WriteObjectBody(*written);
    EXPECT_EQ(ErrorCode(), kErrSingleRange);
    EXPECT_EQ(entry.totalLength, 0);
    EXPECT_EQ(file.Size(), sizeBefore);
}

TEST_F(SeriesRecordsTest, DateDisplayKindsStayInDoublePrecision)
{
    SaveFormatSwitches().singlePrecision = true;
    std::unique_ptr<series> written = MakeSeries({730120.5, 730121.25});
    // Display kind 8 (a date kind) in bits 4 to 7 of the first code.
    written->DisplayFormat().codes[0] = static_cast<DisplayFormatCode>(8 << 4);
    DirectoryEntry entry;
    std::unique_ptr<series> read = RoundTrip<series>(*written, &entry);
    EXPECT_EQ(entry.recordType, kDoubleSeriesRecord);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Data()[1], 730121.25);
}

TEST_F(SeriesRecordsTest, ExtrasKeepFormulaTextValueMapAndFields)
{
    std::unique_ptr<series> written = MakeSeries({1.0});
    written->valueMapName = "GENDERMAP";
    written->auxText = "further";
    written->auxNumber = 77;
    written->conversionOptions = 5;
    written->DisplayFormat().width = 11;
    SetDefinitionTextOf(*written, "X+1");
    written->kind = kSeriesFormula;
    written->lastKind = kSeriesFormula;

    diskBuffer extras(file, 0, 0);
    ASSERT_GT(written->WriteExtras(extras, file), 0);
    DirectoryEntry entry;
    extras.Flush(entry);
    ASSERT_EQ(ErrorCode(), 0);

    // While a workfile loads a definition is recorded, not compiled.
    SetLoadingWorkfile(true);
    std::unique_ptr<series> read = MakeSeries({2.0});
    diskBuffer reader(file, entry);
    read->ReadExtras(reader, file);
    SetLoadingWorkfile(false);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(read->valueMapName.optr(), "GENDERMAP");
    EXPECT_STREQ(read->auxText.optr(), "further");
    EXPECT_EQ(read->auxNumber, 77);
    EXPECT_EQ(read->conversionOptions, 5);
    EXPECT_EQ(read->DisplayFormat().width, 11);
    EXPECT_EQ(read->kind, kSeriesFormula);
    EXPECT_EQ(read->lastKind, kSeriesFormula);
    EXPECT_STREQ(DefinitionTextOf(*read).optr(), "X+1");
    written->kind = kSeriesNumeric;
    read->kind = kSeriesNumeric;
}

TEST_F(SeriesRecordsTest, FormerFormulaKeepsItsTextAsTheSecondDefinition)
{
    std::unique_ptr<series> written = MakeSeries({1.0});
    SetDefinitionTextOf(*written, "LOG(Y)");
    written->kind = kSeriesNumeric;
    written->lastKind = kSeriesFormula;
    diskBuffer extras(file, 0, 0);
    ASSERT_GT(written->WriteExtras(extras, file), 0);
    DirectoryEntry entry;
    extras.Flush(entry);

    std::unique_ptr<series> read = MakeSeries({2.0});
    diskBuffer reader(file, entry);
    read->ReadExtras(reader, file);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(read->kind, kSeriesNumeric);
    EXPECT_EQ(read->lastKind, kSeriesFormula);
    EXPECT_STREQ(DefinitionTextOf(*read).optr(), "LOG(Y)");
}

// ---- one-value objects, arrays, samples, groups ----

TEST_F(ObjectRecordsTest, ScalarsStringsAndArraysRoundTrip)
{
    for (double value : {2.5, kNaValue, -0.0, 1e-37}) {
        SCOPED_TRACE(value);
        Scalar written(value);
        DirectoryEntry entry;
        std::unique_ptr<Scalar> read = RoundTrip<Scalar>(written, &entry);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(entry.recordType, kScalarRecordType);
        EXPECT_EQ(Bits(read->Value()), Bits(value == 1e-37 ? kNaValue : value));
        EXPECT_EQ(read->InPage(), 1);
    }
    for (const char* text : {"", "a", "line one\nline two \xC3\xA9"}) {
        SCOPED_TRACE(text);
        StringObj written{vstring(text)};
        std::unique_ptr<StringObj> read = RoundTrip<StringObj>(written);
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->Text().optr(), text);
    }
    for (int n : {0, 1, 5}) {
        SCOPED_TRACE(n);
        dblArray written(n);
        for (int i = 0; i < n; ++i)
            written.Values()[i] = kAwkwardValues[static_cast<size_t>(i)];
        std::unique_ptr<dblArray> read = RoundTrip<dblArray>(written);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->Count(), n);
        EXPECT_EQ(BitsOf(read->Values(), n), BitsOf(written.Values(), n));
    }
}

TEST_F(ObjectRecordsTest, SampleRecordReappliesItsSpecificationOnThePage)
{
    TestPage page(Axis(39, "1"), 10);
    sample written(page.page, "3 7");
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(written.included, 5);
    DirectoryEntry entry;
    std::unique_ptr<sample> read = RoundTrip<sample>(written, &entry);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(entry.recordType, kSampleRecordType);
    // Command text entry, count and both date base forms.
    EXPECT_EQ(entry.totalLength, 18 + 4 + 18 + 32);
    EXPECT_EQ(read->page, page.page);
    EXPECT_EQ(read->obsCount, 10);
    EXPECT_EQ(read->first, 2);
    EXPECT_EQ(read->last, 6);
    EXPECT_EQ(read->included, 5);
    EXPECT_EQ(std::memcmp(read->Mask(), written.Mask(), 10), 0);
    EXPECT_STREQ(read->spec.optr(), written.spec.optr());
    EXPECT_EQ(read->freq, written.freq);
}

TEST_F(ObjectRecordsTest, SampleWithMaskTakesTheMaskAsTheTruth)
{
    TestPage page(Axis(39, "1"), 6);
    const sample& axis = *dynamic_cast<sample*>(page.page->SampleObject());
    diskBuffer writer(file, kMaskSampleRecordType, 200);
    const vstring text("1 6");
    WriteStringField(writer, &text);
    // count, first, last, gaps, included (stale on purpose), 0
    for (int v : {6, 0, 5, 9, 9, 0})
        writer.WriteInt32(v);
    WriteBaseDateShort(writer, axis);
    const unsigned char mask[6] = {0, 1, 1, 0, 1, 0};
    writer.Append(mask, 6);
    WriteBaseDateLong(writer, axis);
    DirectoryEntry entry;
    writer.Flush(entry);

    std::unique_ptr<object> made(file.ReadObject(entry, nullptr, 0));
    auto* read = dynamic_cast<sample*>(made.get());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(read->first, 1);
    EXPECT_EQ(read->last, 4);
    EXPECT_EQ(read->included, 3);
    EXPECT_EQ(read->gaps, 1);
    EXPECT_EQ(std::memcmp(read->Mask(), mask, 6), 0);
}

TEST_F(ObjectRecordsTest, SampleWithoutMaskAndWithoutPageIsTheWholeRange)
{
    basedate axis = Axis(39, "1");
    diskBuffer writer(file, kSampleRecordType, 80);
    const vstring text("2 3");
    WriteCommandField(writer, &text);
    writer.WriteInt32(4);
    WriteBaseDateShort(writer, axis);
    WriteBaseDateLong(writer, axis);
    DirectoryEntry entry;
    writer.Flush(entry);
    std::unique_ptr<object> made(file.ReadObject(entry, nullptr, 0));
    auto* read = dynamic_cast<sample*>(made.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->page, nullptr);
    EXPECT_EQ(read->first, 0);
    EXPECT_EQ(read->last, 3);
    EXPECT_EQ(read->included, 4);
    EXPECT_STREQ(read->spec.optr(), "2 3");
}

TEST_F(ObjectRecordsTest, GroupKeepsItsMembersAndTheirDisplayRecords)
{
    TestPage page(Axis(39, "1"), 4);
    series* x = new series("X", true, true, kSeriesNumeric);
    series* y = new series("Y", true, true, kSeriesNumeric);
    ASSERT_EQ(ErrorCode(), 0);
    series_list written(4);
    written.AddMembersFromText("X Y(-1)", false, true, 1, false, false);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(written.Count(), 2);
    written.MemberDisplayRecord(1).width = 21;
    written.SetMemberTransform(0, 3);

    DirectoryEntry entry;
    std::unique_ptr<series_list> read = RoundTrip<series_list>(written, &entry);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(entry.recordType, kGroupRecordType);
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ(read->GetMember(0), x);
    EXPECT_EQ(read->GetMember(1), y);
    EXPECT_EQ(read->MemberElementIndex(1), -1);
    EXPECT_EQ(read->MemberDisplayRecord(1).width, 21);
    EXPECT_EQ(read->MemberTransform(0), 3);

    // While a workfile loads the members are left for the loader to find.
    SetLoadingWorkfile(true);
    std::unique_ptr<object> pending(file.ReadObject(entry, nullptr, 0));
    SetLoadingWorkfile(false);
    auto* group = dynamic_cast<series_list*>(pending.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Count(), 0);
    EXPECT_STREQ(group->pendingMemberText.optr(), written.DefinitionText().optr());
    // Written again before the loader ran, the text is not lost.
    std::unique_ptr<series_list> again = RoundTrip<series_list>(*group);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->Count(), 2);
    EXPECT_EQ(again->MemberDisplayRecord(1).width, 21);
    EXPECT_EQ(again->MemberTransform(0), 3);
}

TEST_F(ObjectRecordsTest, GroupsOf32767MembersTakeThirtyTwoBitCounts)
{
    TestPage page(Axis(39, "1"), 2);
    series* x = new series("X", true, true, kSeriesNumeric);
    ASSERT_EQ(ErrorCode(), 0);
    for (int members : {32766, 32767}) {
        SCOPED_TRACE(members);
        series_list written(members);
        for (int i = 0; i < members && !ErrorCode(); ++i)
            written.InsertMember(x, 0, false, i, true, nullptr);
        ASSERT_EQ(written.Count(), members);
        DirectoryEntry entry;
        std::unique_ptr<series_list> read = RoundTrip<series_list>(written, &entry);
        EXPECT_EQ(entry.recordType, members < 32767 ? kGroupRecordType : kWideGroupRecordType);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Count(), members);
    }
}

TEST_F(ObjectRecordsTest, RecordsReadDuringALoadAreFinishedWithThePage)
{
    TestPage page(Axis(39, "1"), 6);
    series* x = new series("X", true, true, kSeriesNumeric);
    ASSERT_EQ(ErrorCode(), 0);
    series_list group(4);
    group.AddMembersFromText("X", false, true, 1, false, false);
    group.SetMemberTransform(0, 5);
    sample range(page.page, "2 4");
    ASSERT_EQ(ErrorCode(), 0);
    const DirectoryEntry groupEntry = file.WriteObjectBody(group);
    const DirectoryEntry sampleEntry = file.WriteObjectBody(range);
    ASSERT_EQ(ErrorCode(), 0);

    SetLoadingWorkfile(true);
    auto* loadedGroup = dynamic_cast<series_list*>(file.ReadObject(groupEntry, nullptr, 0));
    auto* loadedSample = dynamic_cast<sample*>(file.ReadObject(sampleEntry, nullptr, 0));
    SetLoadingWorkfile(false);
    ASSERT_NE(loadedGroup, nullptr);
    ASSERT_NE(loadedSample, nullptr);
    EXPECT_EQ(loadedGroup->Count(), 0);
    EXPECT_EQ(loadedSample->page, nullptr);
    EXPECT_EQ(loadedSample->included, 6);
    loadedGroup->RenameIn(nullptr, "G", true, true);
    loadedSample->RenameIn(nullptr, "S", true, true);
    ASSERT_EQ(ErrorCode(), 0);

    FinishLoadedRecords(*page.page);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(loadedGroup->Count(), 1);
    EXPECT_EQ(loadedGroup->GetMember(0), x);
    EXPECT_EQ(loadedGroup->MemberTransform(0), 5);
    EXPECT_TRUE(loadedGroup->pendingMemberText.IsEmpty());
    EXPECT_TRUE(loadedGroup->pendingMemberDisplays.empty());
    EXPECT_EQ(loadedSample->page, page.page);
    EXPECT_EQ(loadedSample->first, 1);
    EXPECT_EQ(loadedSample->last, 3);
    EXPECT_EQ(loadedSample->included, 3);
}

TEST(ObjectRecordsFormulaTest, FormulaReadDuringALoadCompilesWhenThePageIsFinished)
{
    ClearError();
    formulatest::SumEvaluator evaluator;
    formulatest::FormulaPage p;
    series* x = p.Series("X", {1, 2, 3});
    series* y = p.Formula("Y", "x + 1");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    workIOFile file;
    const DirectoryEntry body = file.WriteObjectBody(*y);
    diskBuffer extras(file, 0, 0);
    ASSERT_GT(y->WriteExtras(extras, file), 0);
    DirectoryEntry extrasEntry;
    extras.Flush(extrasEntry);

    SetLoadingWorkfile(true);
    auto* back = dynamic_cast<series*>(file.ReadObject(body, nullptr, 0));
    ASSERT_NE(back, nullptr);
    diskBuffer reader(file, extrasEntry);
    back->ReadExtras(reader, file);
    SetLoadingWorkfile(false);
    ASSERT_EQ(ErrorCode(), 0);
    back->RenameIn(nullptr, "Y2", true, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(back->kind, kSeriesFormula);
    EXPECT_EQ(formulatest::FirstValues(*back, 3), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(DependentCount(*x), 1); // only Y follows X so far

    FinishLoadedRecords(*p.page);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(back->kind, kSeriesFormula);
    EXPECT_EQ(DependentCount(*x), 2);
    x->SetValueAt(0, 100);
    EXPECT_EQ(back->Data()[0], 101);
}

// ---- the factory ----

TEST_F(ObjectRecordsTest, FactoryRefusesCodesItCannotBuild)
{
    DirectoryEntry zero;
    EXPECT_EQ(file.ReadObject(zero, nullptr, 0), nullptr);
    EXPECT_EQ(ErrorCode(), 0);

    // Records of the file itself, codes no class reads here, codes past
    // the table.
    for (int code : {1, 2, 4, 55, 63, 22, 19, 58, 85, 162, 32767}) {
        SCOPED_TRACE(code);
        ClearError();
        DirectoryEntry entry;
        entry.recordType = code;
        entry.totalLength = 4;
        EXPECT_EQ(file.ReadObject(entry, nullptr, 0), nullptr);
        EXPECT_EQ(ErrorCode(), kErrUnknownRecord);
        EXPECT_FALSE(IsReadableRecordType(code));
    }
    for (int code : {3, 5, 8, 10, 11, 12, 13, 14, 15, 16, 30, 32, 60, 65, 114, 161})
        EXPECT_TRUE(IsReadableRecordType(code)) << code;
}

TEST_F(ObjectRecordsTest, DamagedBodiesGiveErrorsNotCrashes)
{
    Matrix written(3, 3, true);
    const DirectoryEntry good = file.WriteObjectBody(written);
    ASSERT_EQ(ErrorCode(), 0);

    struct Damage {
        const char* name;
        std::function<void(DirectoryEntry&)> apply;
    };
    const Damage damages[] = {
        {"body past the end of the file", [](DirectoryEntry& e) { e.offset += 40; }},
        {"data block one element short", [](DirectoryEntry& e) {
             e.trailingLength -= 8;
             e.totalLength -= 8;
         }},
        {"record part cut in the dimensions", [](DirectoryEntry& e) {
             e.totalLength = e.trailingLength + 10;
         }},
        {"series code on a matrix body", [](DirectoryEntry& e) { e.recordType = kSingleSeriesRecord; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        ClearError();
        DirectoryEntry entry = good;
        d.apply(entry);
        std::unique_ptr<object> read(file.ReadObject(entry, nullptr, 0));
        EXPECT_EQ(ErrorCode(), kErrRecordShort);
    }

    // A dimension record whose count does not match its shape, and one
    // that asks for far more than the file holds.
    for (int32_t rows : {5, 1 << 28}) {
        SCOPED_TRACE(rows);
        ClearError();
        diskBuffer writer(file, kMatrixRecord, kMatrixDimRecordBytes);
        MatrixDimRecord dims;
        dims.cols = 2;
        dims.rows = rows;
        dims.stride = rows;
        dims.elementCount = rows == 5 ? 9 : 2 * rows;
        WriteMatrixDims(writer, dims);
        const double values[2] = {1, 2};
        DirectoryEntry entry;
        writer.FlushWith(entry, values, sizeof values);
        std::unique_ptr<object> read(file.ReadObject(entry, nullptr, 0));
        EXPECT_EQ(ErrorCode(), kErrRecordShort);
    }
}

TEST_F(ObjectRecordsTest, SampleCountsBeyondOneBlockAreRefused)
{
    basedate axis = Axis(39, "1");
    for (int32_t count : {-1, std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(count);
        ClearError();
        diskBuffer writer(file, kSampleRecordType, 80);
        const vstring text("@ALL");
        WriteCommandField(writer, &text);
        writer.WriteInt32(count);
        WriteBaseDateShort(writer, axis);
        WriteBaseDateLong(writer, axis);
        DirectoryEntry entry;
        writer.Flush(entry);
        std::unique_ptr<object> read(file.ReadObject(entry, nullptr, 0));
        EXPECT_EQ(ErrorCode(), kErrRecordShort);
    }
}

// ---- the codecs ----

TEST(SeriesCodecTest, ExactDecimalsOnly)
{
    struct Case {
        std::vector<double> values;
        bool compresses;
    };
    const Case cases[] = {
        {{}, true},
        {{1.0, -2.0, 2147483647.0}, true},
        {{0.123456789, kNaValue, -1.5}, true},
        {{0.123456789, -99.5}, false}, // 9.95e10 at nine decimals
        {{2147483648.0}, false}, // past 31 bits at every scale
        {{-0.0}, false},         // the sign of zero would be lost
        {{0.1234567891}, false}, // ten decimals
        {{3.141592653589793}, false},
    };
    for (const Case& c : cases) {
        const auto n = static_cast<int64_t>(c.values.size());
        std::vector<unsigned char> buffer(static_cast<size_t>(SeriesCodecRoom(n)));
        const int64_t length = CompressSeries(buffer.data(), c.values.data(), n);
        ASSERT_EQ(length >= 0, c.compresses) << (n ? c.values[0] : 0.0);
        if (length < 0)
            continue;
        EXPECT_EQ(length, 8 + 4 * n);
        std::vector<double> back(static_cast<size_t>(n));
        ASSERT_TRUE(ExpandSeries(buffer.data(), length, back.data(), n, false));
        for (int64_t i = 0; i < n; ++i)
            EXPECT_EQ(Bits(back[static_cast<size_t>(i)]),
                      Bits(ISNA(c.values[static_cast<size_t>(i)]) ? kNaValue : c.values[static_cast<size_t>(i)]));
        // A block that is not one of n values is refused.
        EXPECT_FALSE(ExpandSeries(buffer.data(), length, back.data(), n + 1, false));
    }
}

TEST(SinglePrecisionTest, WidensToSevenSignificantDigits)
{
    struct Case {
        float stored;
        double expected;
    };
    // Expected values are the decimals of seven significant digits that the
    // floats round to, or the float itself where rounding would move it by
    // 2^-24 of its size or more: 1/3 as a float is 0.3333333432674408,
    // 0.0000000432674408 from 0.3333333 while 2^-24 of it is 0.0000000198682;
    // 2^24 would move by 4 to 16777220, against 1.
    const Case cases[] = {
        {0.1f, 0.1},
        {-0.1f, -0.1},
        {123456.7f, 123456.7},
        {3.4e38f, 3.4e38},
        {7.25e-5f, 7.25e-5},
        {1.0f / 3.0f, static_cast<double>(1.0f / 3.0f)},
        {0.0f, 0.0},
        {16777216.0f, 16777216.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidenSingle(c.stored), c.expected) << c.stored;
    EXPECT_TRUE(std::isinf(WidenSingle(std::numeric_limits<float>::infinity())));
}

} // namespace
