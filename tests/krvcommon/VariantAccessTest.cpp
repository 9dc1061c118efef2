#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CDateMin.h"
#include "FakeHost.h"
#include "SafeArray.h"
#include "SafeArrayAccessDataHelper.h"
#include "Variant.h"
#include "VariantHelper.h"
#include "common_exception.h"
#include "krvcommon.h"

namespace {

constexpr double kDay2020 = 737424;  // day number of 1 January 2020
constexpr double kOle2020 = 43831;   // its OLE serial

// A variant holding a new array of element type `vt`, lower bound `lower`
// in every dimension.
_variant_t MakeArray(VARTYPE vt, std::vector<uint32_t> counts, int32_t lower = 0)
{
    std::vector<SAFEARRAYBOUND> bounds;
    for (uint32_t n : counts)
        bounds.push_back({n, lower});
    _variant_t v;
    v.parray = SafeArrayCreate(vt, static_cast<uint32_t>(bounds.size()), bounds.data());
    v.vt = static_cast<VARTYPE>(VT_ARRAY | vt);
    return v;
}

// Stores `value` at zero-based (i, j) of the array of `v`.
void Put(_variant_t& v, int32_t i, int32_t j, const void* value)
{
    const int32_t lower = v.parray->rgsabound[0].lLbound;
    const int32_t at[2] = {lower + i, lower + j};
    ASSERT_EQ(SafeArrayPutElement(v.parray, at, value), S_OK);
}

void PutVariant(_variant_t& v, int32_t i, int32_t j, const _variant_t& element) { Put(v, i, j, &element); }

template <typename Exception>
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// An object whose "Value" property answers `value`.
class ValueObject : public IDispatch {
public:
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    HRESULT GetIDsOfNames(const char* name, LCID locale, DISPID* id) override
    {
        askedLocale = locale;
        if (!hasValue || std::strcmp(name, "Value") != 0)
            return DISP_E_UNKNOWNNAME;
        *id = 7;
        return S_OK;
    }
    HRESULT Invoke(DISPID id, LCID, uint16_t flags, VARIANT* result) override
    {
        if (id != 7 || flags != DISPATCH_PROPERTYGET)
            return DISP_E_MEMBERNOTFOUND;
        return VariantCopy(result, &value);
    }
    _variant_t AsVariant()
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_DISPATCH;
        v.pdispVal = this;
        return _variant_t(v);  // counts a reference of its own
    }

    uint32_t refs = 1;
    bool hasValue = true;
    LCID askedLocale = 0;
    _variant_t value;
};

class VariantAccess : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

TEST_F(VariantAccess, ShapesAndSizes)
{
    struct Case {
        std::vector<uint32_t> counts;  // empty: a scalar
        bool vector, matrix;
        uint32_t size1, size2;
    };
    const Case cases[] = {
        {{}, false, false, 1, 1},
        {{4}, true, false, 4, 1},
        {{3, 1}, true, true, 3, 1},
        {{2, 3}, false, true, 2, 3},
    };
    for (const Case& c : cases) {
        _variant_t v = c.counts.empty() ? _variant_t(1.5) : MakeArray(VT_R8, c.counts, 1);
        VariantHelper h(&v);
        EXPECT_EQ(h.IsScalar(), c.counts.empty());
        EXPECT_EQ(h.IsArray(), !c.counts.empty());
        EXPECT_EQ(h.GetDim(), static_cast<int>(c.counts.size()));
        EXPECT_EQ(h.IsVector(), c.vector) << c.counts.size();
        EXPECT_EQ(h.IsMatrix(), c.matrix);
        EXPECT_EQ(h.ArraySize(1), c.size1);
        EXPECT_EQ(h.ArraySize(2), c.size2);
        EXPECT_EQ(h.ArraySize(3), 1u);
        EXPECT_EQ(h.GetType(), VT_R8);
        EXPECT_EQ(MessageOf<InvalidArgument>([&] { h.ArraySize(0); }), "Invalid dimension passed to ArraySize.");
    }

    _variant_t cube = MakeArray(VT_R8, {2, 2, 2});
    EXPECT_EQ(MessageOf<InvalidArgument>([&] { VariantHelper h(&cube); }),
              "The data object cannot be more than 2 dimensions.");
    EXPECT_EQ(cube.parray->cLocks, 0u);  // the refused array is not left locked
}

TEST_F(VariantAccess, ArrayDataStaysLockedWhileAHelperLives)
{
    _variant_t v = MakeArray(VT_R8, {2});
    {
        VariantHelper first(&v);
        VariantHelper second(first);
        VariantHelper third(&v);
        third = second;
        EXPECT_EQ(v.parray->cLocks, 3u);
        EXPECT_EQ(SafeArrayDestroy(v.parray), DISP_E_ARRAYISLOCKED);
    }
    EXPECT_EQ(v.parray->cLocks, 0u);

    SafeArrayAccessDataHelper lock(v.parray);
    SafeArrayAccessDataHelper copy(lock);
    SafeArrayAccessDataHelper assigned(nullptr);
    EXPECT_EQ(assigned.Data(), nullptr);
    assigned = copy;
    EXPECT_EQ(v.parray->cLocks, 3u);
    EXPECT_EQ(assigned.Data(), v.parray->pvData);
    lock.Release();
    lock.Release();
    copy = std::move(assigned);
    EXPECT_EQ(v.parray->cLocks, 1u);
}

TEST_F(VariantAccess, ScalarsAsNumbersTextAndDates)
{
    struct Case {
        std::function<_variant_t()> make;
        double number;        // NaN: NA
        const char* text;     // the GetString result
        double date;          // NaN: NA
    };
    const double na = std::nan("");
    const Case cases[] = {
        {[] { return _variant_t(1.5); }, 1.5, "1.500000", kDay2020 - kOle2020 + 1.5},
        {[] { return _variant_t(int32_t{43831}); }, 43831, "43831.000000", kDay2020},
        {[] { return _variant_t(true); }, 1, "1.000000", kDay2020 - kOle2020 + 1},
        {[] { return _variant_t(kOle2020 + 0.5, VT_DATE); }, kDay2020 + 0.5, "737424.500000", kDay2020 + 0.5},
        {[] { return _variant_t(std::nan("")); }, na, "NA", na},
        {[] { return _variant_t(); }, na, "", na},
        {[] {
             _variant_t v;
             v.vt = VT_NULL;
             return v;
         },
         na, "", na},
    };
    for (const Case& c : cases) {
        _variant_t v = c.make();
        VariantHelper h(&v);
        const double number = h.GetDouble(0, 0);
        if (std::isnan(c.number))
            EXPECT_TRUE(ISNA(number)) << c.text;
        else
            EXPECT_EQ(number, c.number) << c.text;
        EXPECT_STREQ(h.GetString(0, 0).optr(), c.text);
        const double date = h.GetDate(0, 0);
        if (std::isnan(c.date))
            EXPECT_TRUE(ISNA(date)) << c.text;
        else
            EXPECT_EQ(date, c.date) << c.text;
        EXPECT_TRUE(ISNA(h.GetDouble(1, 0)));
        EXPECT_TRUE(ISNA(h.GetDouble(0, -1)));
        EXPECT_STREQ(h.GetString(0, 1).optr(), "");
    }

    // A numeric scalar is changed to VT_R8 in the caller's variant.
    _variant_t count(int32_t{7});
    VariantHelper(&count).GetDouble(0, 0);
    EXPECT_EQ(count.vt, VT_R8);
}

TEST_F(VariantAccess, TextAndUnknownValuesAreRefused)
{
    _variant_t text("1.5");
    VariantHelper h(&text);
    EXPECT_EQ(MessageOf<ConversionException>([&] { h.GetDouble(0, 0); }),
              "Cannot convert string value '1.5' to double.");
    EXPECT_EQ(MessageOf<ConversionException>([&] { h.GetDate(0, 0); }), "Cannot convert string value '1.5' to date.");
    EXPECT_TRUE(h.IsString(0));
    EXPECT_FALSE(h.IsNumeric(0));

    ValueObject object;
    VARIANT unknown;
    VariantInit(&unknown);
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = &object;
    VariantHelper u(&unknown);
    EXPECT_EQ(MessageOf<ConversionException>([&] { u.GetDouble(0, 0); }),
              "Cannot convert this unknown data type to double.");
    EXPECT_EQ(MessageOf<ConversionException>([&] { u.GetString(0, 0); }),
              "Cannot convert this unknown data type to string.");
    EXPECT_EQ(MessageOf<ConversionException>([&] { u.GetDate(0, 0); }),
              "Cannot convert this unknown data type to date.");
}

TEST_F(VariantAccess, TypedArrayElements)
{
    // Two columns, lower bound 1: elements are still addressed from 0.
    _variant_t numbers = MakeArray(VT_R8, {3, 2}, 1);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            const double value = kOle2020 + 10 * j + i;
            Put(numbers, i, j, &value);
        }
    VariantHelper h(&numbers);
    EXPECT_EQ(h.GetDouble(2, 1), kOle2020 + 12);
    EXPECT_EQ(h.GetDate(0, 0), kDay2020);
    EXPECT_EQ(h.GetAsVariant(1, 1).dblVal, kOle2020 + 11);
    EXPECT_STREQ(h.GetString(1, 0).optr(), "43832.000000");
    EXPECT_EQ(h.GetMaxStringSize(), 12);
    EXPECT_TRUE(ISNA(h.GetDouble(3, 0)));
    EXPECT_TRUE(ISNA(h.GetDouble(0, 2)));
    EXPECT_EQ(h.GetAsVariant(5, 0).vt, VT_EMPTY);

    _variant_t flags = MakeArray(VT_BOOL, {2});
    const VARIANT_BOOL yes = VARIANT_TRUE;
    Put(flags, 1, 0, &yes);
    VariantHelper b(&flags);
    EXPECT_TRUE(b.IsBool(0));
    EXPECT_TRUE(b.IsNumeric(0));
    const _variant_t element = b.GetAsVariant(1, 0);
    EXPECT_EQ(element.vt, VT_INT);
    EXPECT_EQ(element.intVal, 1);
    EXPECT_EQ(b.GetDouble(1, 0), 1.0);
    EXPECT_EQ(b.GetDouble(0, 0), 0.0);

    _variant_t words = MakeArray(VT_BSTR, {2});
    BSTR word = SysAllocStringUtf8("na\xC3\xAFve");
    Put(words, 0, 0, word);
    VariantHelper w(&words);
    EXPECT_STREQ(w.GetString(0, 0).optr(), "na\xC3\xAFve");
    EXPECT_STREQ(w.GetString(1, 0).optr(), "");
    EXPECT_EQ(w.GetMaxStringSize(), 6);
    const _variant_t copied = w.GetAsVariant(0, 0);
    EXPECT_NE(copied.bstrVal, word);
    SysFreeString(word);

    _variant_t objects = MakeArray(VT_DISPATCH, {1});
    VariantHelper o(&objects);
    EXPECT_EQ(MessageOf<InvalidArgument>([&] { o.GetAsVariant(0, 0); }),
              "An invalid data type was encountered (type=9). [GetAsVariant]");
}

TEST_F(VariantAccess, ArraysOfVariantsAreReadElementByElement)
{
    _variant_t table = MakeArray(VT_VARIANT, {3, 2});
    PutVariant(table, 0, 0, _variant_t(int32_t{4}));
    PutVariant(table, 1, 0, _variant_t("x"));
    PutVariant(table, 0, 1, _variant_t(kOle2020, VT_DATE));
    VariantHelper h(&table);
    EXPECT_TRUE(h.IsVariant());
    EXPECT_EQ(h.GetDouble(0, 0), 4.0);
    EXPECT_EQ(MessageOf<ConversionException>([&] { h.GetDouble(1, 0); }), "Cannot convert string value 'x' to double.");
    EXPECT_TRUE(ISNA(h.GetDouble(2, 0)));
    EXPECT_STREQ(h.GetString(1, 0).optr(), "x");
    EXPECT_EQ(h.GetDate(0, 1), kDay2020);
    EXPECT_TRUE(h.IsDate(1));
    EXPECT_TRUE(h.IsNumeric(0));  // the first non-empty element decides
    EXPECT_FALSE(h.IsString(0));
    EXPECT_EQ(h.GetVariantPointer(1, 0)->vt, VT_BSTR);
    EXPECT_EQ(h.GetVariantPointer(3, 0), nullptr);
    // Nested reads work on copies: the stored element keeps its type.
    EXPECT_EQ(h.GetVariantPointer(0, 0)->vt, VT_I4);

    // Only the first 100 elements of a column are examined.
    _variant_t sparse = MakeArray(VT_VARIANT, {101});
    PutVariant(sparse, 100, 0, _variant_t("late"));
    VariantHelper s(&sparse);
    EXPECT_FALSE(s.IsString(0));
    EXPECT_TRUE(s.IsNumeric(0));
    EXPECT_FALSE(s.IsBool(0));
}

TEST_F(VariantAccess, ValuesHeldByReference)
{
    _variant_t inner("held");
    VARIANT byVariant;
    VariantInit(&byVariant);
    byVariant.vt = VT_VARIANT | VT_BYREF;
    byVariant.pvarVal = &inner;
    VariantHelper h(&byVariant);
    EXPECT_EQ(h.GetType(), VT_BSTR);
    EXPECT_STREQ(h.GetString(0, 0).optr(), "held");

    int32_t number = 12;
    VARIANT byNumber;
    VariantInit(&byNumber);
    byNumber.vt = VT_I4 | VT_BYREF;
    byNumber.plVal = &number;
    VariantHelper n(&byNumber);
    EXPECT_EQ(n.GetDouble(0, 0), 12.0);
    EXPECT_EQ(number, 12);

    _variant_t array = MakeArray(VT_R8, {2});
    const double value = 3.25;
    Put(array, 1, 0, &value);
    VARIANT byArray;
    VariantInit(&byArray);
    byArray.vt = VT_ARRAY | VT_R8 | VT_BYREF;
    byArray.pparray = &array.parray;
    VariantHelper a(&byArray);
    EXPECT_TRUE(a.IsByRef());
    EXPECT_EQ(a.GetSafeArray(), array.parray);
    EXPECT_EQ(a.GetDouble(1, 0), 3.25);
}

TEST_F(VariantAccess, ObjectsAreReadThroughTheirValueProperty)
{
    ValueObject object;
    object.value = MakeArray(VT_R8, {3});
    {
        _variant_t v = object.AsVariant();
        VariantHelper h(&v);
        EXPECT_EQ(object.askedLocale, LOCALE_SYSTEM_DEFAULT);
        EXPECT_TRUE(h.IsVector());
        EXPECT_EQ(h.ArraySize(1), 3u);
    }
    EXPECT_EQ(object.refs, 1u);

    object.hasValue = false;
    _variant_t noValue = object.AsVariant();
    EXPECT_EQ(MessageOf<InvalidArgument>([&] { VariantHelper h(&noValue); }), "This data object is not recognized.");

    // An object whose value is the object itself is refused, not followed.
    object.hasValue = true;
    object.value = object.AsVariant();
    _variant_t cycle = object.AsVariant();
    EXPECT_EQ(MessageOf<InvalidArgument>([&] { VariantHelper h(&cycle); }), "This data object is not recognized.");
    object.value.Clear();

    VARIANT missing;
    VariantInit(&missing);
    missing.vt = VT_DISPATCH;
    EXPECT_EQ(MessageOf<UnexpectedException>([&] { VariantHelper h(&missing); }),
              "Could not find the IDispatch interface for the passed in object.");
}

TEST_F(VariantAccess, MalformedVariantsAreRefusedNotRead)
{
    _variant_t mismatched = MakeArray(VT_I2, {4});
    mismatched.vt = VT_ARRAY | VT_R8;  // claims wider elements than it holds
    EXPECT_EQ(MessageOf<InvalidArgument>([&] { VariantHelper h(&mismatched); }), "This data object is not recognized.");
    mismatched.vt = VT_ARRAY | VT_I2;

    VARIANT noArray;
    VariantInit(&noArray);
    noArray.vt = VT_ARRAY | VT_R8;
    EXPECT_EQ(MessageOf<UnexpectedException>([&] { VariantHelper h(&noArray); }),
              "Could not data elements in safe array.");

    ScopedFakeHost host;
    VariantHelper none(nullptr);
    EXPECT_EQ(host.host.assertCount, 1);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(ISNA(none.GetDouble(0, 0)));
}

TEST_F(VariantAccess, DatesStoredIntoVariants)
{
    struct Case {
        CDateMin date;
        int format;
        VARTYPE vt;
        double value;
    };
    const Case cases[] = {
        {CDateMin(kDay2020 + 0.5), COM_DATE_OLE, VT_DATE, kOle2020 + 0.5},
        {CDateMin(kDay2020 + 0.5), COM_DATE_DAY_COUNT, VT_R8, kDay2020 + 365},
        {CDateMin(0.25), COM_DATE_OLE, VT_DATE, 0.25},
        {CDateMin(-1.5), COM_DATE_OLE, VT_I4, 86400000 + 43200000},
        {CDateMin(-49.0), COM_DATE_OLE, VT_I8, 48.0 * 86400000},
    };
    for (const Case& c : cases) {
        _variant_t out("previous");
        VariantHelper::ConvertDate(out, c.date, c.format);
        ASSERT_EQ(out.vt, c.vt) << c.value;
        const double stored = c.vt == VT_I4 ? out.lVal : c.vt == VT_I8 ? static_cast<double>(out.llVal) : out.dblVal;
        EXPECT_EQ(stored, c.value);
    }
    _variant_t untouched("kept");
    VariantHelper::ConvertDate(untouched, CDateMin(), COM_DATE_OLE);
    EXPECT_EQ(untouched.vt, VT_BSTR);

    vstring text("old");
    VariantHelper::ConvertBSTRToVString(text, nullptr);
    EXPECT_EQ(text.len(), 0);
}

} // namespace
