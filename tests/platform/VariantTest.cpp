#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "Bstr.h"
#include "SafeArray.h"
#include "Variant.h"

namespace {

// An object that only counts its references.
class CountedObject : public IDispatch {
public:
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    HRESULT GetIDsOfNames(const char*, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, LCID, uint16_t, VARIANT*) override { return DISP_E_MEMBERNOTFOUND; }
    uint32_t refs = 1;
};

TEST(Bstr, Utf8RoundTripsAndMalformedInputIsReplaced)
{
    struct Case {
        std::string utf8;
        uint32_t units;
        std::string back;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"plain", 5, "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC", 6, "caf\xC3\xA9 \xE2\x82\xAC"},   // two- and three-byte forms
        {"\xF0\x9D\x84\x9E", 2, "\xF0\x9D\x84\x9E"},                  // a surrogate pair
        {"a\xFF" "b", 3, "a\xEF\xBF\xBD" "b"},                         // a stray byte
        {"\xC3", 1, "\xEF\xBF\xBD"},                                   // cut short at the end
        {"\xC0\xAF", 2, "\xEF\xBF\xBD\xEF\xBF\xBD"},                   // overlong
        {"\xED\xA0\x80", 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},   // an encoded surrogate
    };
    for (const Case& c : cases) {
        BSTR text = SysAllocStringUtf8(c.utf8);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(SysStringLen(text), c.units) << c.utf8;
        EXPECT_EQ(text[c.units], 0);
        EXPECT_EQ(Utf8FromBstr(text), c.back) << c.utf8;
        SysFreeString(text);
    }

    const OLECHAR lone[] = {u'x', 0xD800, u'y', 0};
    BSTR text = SysAllocString(lone);
    EXPECT_EQ(Utf8FromBstr(text), "x\xEF\xBF\xBDy");
    SysFreeString(text);
    EXPECT_EQ(Utf8FromBstr(nullptr), "");
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    SysFreeString(nullptr);

    // Embedded zeros count as code units.
    const OLECHAR withZero[] = {u'a', 0, u'b'};
    text = SysAllocStringLen(withZero, 3);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(Utf8FromBstr(text), std::string("a\0b", 3));
    SysFreeString(text);
}

TEST(Variant, CopiesAreIndependentAndReferencesCounted)
{
    _variant_t text("hello");
    _variant_t copy = text;
    ASSERT_NE(copy.bstrVal, text.bstrVal);
    text.Clear();
    EXPECT_EQ(Utf8FromBstr(copy.bstrVal), "hello");

    CountedObject object;
    {
        VARIANT holder;
        VariantInit(&holder);
        holder.vt = VT_DISPATCH;
        holder.pdispVal = &object;
        object.AddRef();
        _variant_t first(holder), second;
        second = first;
        EXPECT_EQ(object.refs, 4u);
        VariantClear(&holder);
        EXPECT_EQ(object.refs, 3u);
    }
    EXPECT_EQ(object.refs, 1u);

    // Moves and Detach hand the value over without copying.
    _variant_t moved(std::move(copy));
    EXPECT_EQ(copy.vt, VT_EMPTY);
    VARIANT detached = moved.Detach();
    EXPECT_EQ(moved.vt, VT_EMPTY);
    EXPECT_EQ(detached.vt, VT_BSTR);
    _variant_t attached;
    attached.Attach(detached);
    EXPECT_EQ(detached.vt, VT_EMPTY);
    EXPECT_EQ(Utf8FromBstr(attached.bstrVal), "hello");
}

TEST(Variant, CopyIndReadsThroughReferences)
{
    double number = 2.5;
    BSTR text = SysAllocStringUtf8("ref");
    _variant_t inner("inner");
    VARIANT byNumber{}, byText{}, byVariant{};
    byNumber.vt = VT_R8 | VT_BYREF;
    byNumber.pdblVal = &number;
    byText.vt = VT_BSTR | VT_BYREF;
    byText.pbstrVal = &text;
    byVariant.vt = VT_VARIANT | VT_BYREF;
    byVariant.pvarVal = &inner;

    _variant_t out;
    ASSERT_EQ(VariantCopyInd(&out, &byNumber), S_OK);
    EXPECT_EQ(out.vt, VT_R8);
    EXPECT_EQ(out.dblVal, 2.5);
    ASSERT_EQ(VariantCopyInd(&out, &byText), S_OK);
    EXPECT_NE(out.bstrVal, text);
    EXPECT_EQ(Utf8FromBstr(out.bstrVal), "ref");
    ASSERT_EQ(VariantCopyInd(&out, &byVariant), S_OK);
    EXPECT_EQ(Utf8FromBstr(out.bstrVal), "inner");

    // VariantCopy keeps the reference; clearing a reference frees nothing.
    ASSERT_EQ(VariantCopy(&out, &byText), S_OK);
    EXPECT_EQ(out.pbstrVal, &text);
    out.Clear();
    EXPECT_EQ(Utf8FromBstr(text), "ref");

    // A reference to a reference of a variant is malformed.
    VARIANT chained{};
    chained.vt = VT_VARIANT | VT_BYREF;
    chained.pvarVal = &byVariant;
    EXPECT_EQ(VariantCopyInd(&out, &chained), E_INVALIDARG);
    VARIANT dangling{};
    dangling.vt = VT_I4 | VT_BYREF;
    EXPECT_EQ(VariantCopyInd(&out, &dangling), E_INVALIDARG);
    SysFreeString(text);
}

TEST(Variant, ChangeTypeAmongNumbers)
{
    auto make = [](VARTYPE vt, auto setter) {
        VARIANT v;
        VariantInit(&v);
        v.vt = vt;
        setter(v);
        return v;
    };
    DECIMAL dec{};
    dec.scale = 2;
    dec.sign = DECIMAL_NEG;
    dec.Lo64 = 12345;
    struct Case {
        VARIANT source;
        VARTYPE target;
        HRESULT hr;
        double expected;  // the target value read back as a double
    };
    const Case cases[] = {
        {make(VT_I4, [](VARIANT& v) { v.lVal = -7; }), VT_R8, S_OK, -7},
        {make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }), VT_R8, S_OK, -1},
        {make(VT_EMPTY, [](VARIANT&) {}), VT_R8, S_OK, 0},
        {make(VT_CY, [](VARIANT& v) { v.cyVal.int64 = 12345678; }), VT_R8, S_OK, 1234.5678},
        {make(VT_DECIMAL, [&](VARIANT& v) { v.decVal = dec; }), VT_R8, S_OK, -123.45},
        {make(VT_UI8, [](VARIANT& v) { v.ullVal = 1ull << 63; }), VT_R8, S_OK, 9223372036854775808.0},
        {make(VT_R8, [](VARIANT& v) { v.dblVal = 2.5; }), VT_I4, S_OK, 2},  // half to even
        {make(VT_R8, [](VARIANT& v) { v.dblVal = 3.5; }), VT_I4, S_OK, 4},
        {make(VT_R8, [](VARIANT& v) { v.dblVal = -0.5; }), VT_I2, S_OK, 0},
        {make(VT_R8, [](VARIANT& v) { v.dblVal = 255.4; }), VT_UI1, S_OK, 255},
        {make(VT_R8, [](VARIANT& v) { v.dblVal = 255.6; }), VT_UI1, DISP_E_OVERFLOW, 0},
        {make(VT_R8, [](VARIANT& v) { v.dblVal = -1; }), VT_UI4, DISP_E_OVERFLOW, 0},
        {make(VT_R8, [](VARIANT& v) { v.dblVal = 1e10; }), VT_I4, DISP_E_OVERFLOW, 0},
        {make(VT_R8, [](VARIANT& v) { v.dblVal = std::nan(""); }), VT_I8, DISP_E_OVERFLOW, 0},
        {make(VT_R8, [](VARIANT& v) { v.dblVal = 1e39; }), VT_R4, DISP_E_OVERFLOW, 0},
        {make(VT_R8, [](VARIANT& v) { v.dblVal = 0.25; }), VT_BOOL, S_OK, -1},
        {make(VT_R8, [](VARIANT& v) { v.dblVal = 1.23456; }), VT_CY, S_OK, 1.2346},
        {make(VT_I8, [](VARIANT& v) { v.llVal = INT64_MAX; }), VT_UI8, S_OK, 9223372036854775807.0},
        {make(VT_NULL, [](VARIANT&) {}), VT_R8, DISP_E_TYPEMISMATCH, 0},
        {make(VT_I4, [](VARIANT& v) { v.lVal = 1; }), VT_DISPATCH, DISP_E_TYPEMISMATCH, 0},
    };
    for (const Case& c : cases) {
        _variant_t out(99.0);
        const HRESULT hr = VariantChangeType(&out, &c.source, c.target);
        EXPECT_EQ(hr, c.hr) << "from " << c.source.vt << " to " << c.target;
        if (FAILED(hr)) {
            EXPECT_EQ(out.vt, VT_R8);  // left as it was
            continue;
        }
        ASSERT_EQ(out.vt, c.target);
        _variant_t asDouble(out);
        asDouble.ChangeType(VT_R8);
        EXPECT_DOUBLE_EQ(asDouble.dblVal, c.expected) << "from " << c.source.vt << " to " << c.target;
    }

    // Text is no number here; in place, and through a reference.
    _variant_t text("1.5");
    EXPECT_EQ(VariantChangeType(&text, &text, VT_R8), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(text.vt, VT_BSTR);
    try {
        text.ChangeType(VT_R8);
        ADD_FAILURE() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
    }
    int16_t small = 12;
    VARIANT byRef{};
    byRef.vt = VT_I2 | VT_BYREF;
    byRef.piVal = &small;
    ASSERT_EQ(VariantChangeType(&byRef, &byRef, VT_R8), S_OK);
    EXPECT_EQ(byRef.vt, VT_R8);
    EXPECT_EQ(byRef.dblVal, 12.0);
    EXPECT_EQ(small, 12);
}

TEST(SafeArray, BoundsLayoutAndElementAccess)
{
    // Rows 1..3 by columns -1..0: dimension 1 varies fastest.
    const SAFEARRAYBOUND bounds[2] = {{3, 1}, {2, -1}};
    SAFEARRAY* array = SafeArrayCreate(VT_R8, 2, bounds);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(array), 2u);
    int32_t lower = 0, upper = 0;
    EXPECT_EQ(SafeArrayGetLBound(array, 2, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 2, &upper), S_OK);
    EXPECT_EQ(lower, -1);
    EXPECT_EQ(upper, 0);
    EXPECT_EQ(SafeArrayGetLBound(array, 3, &lower), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(array, 0, &upper), DISP_E_BADINDEX);

    for (int32_t j = -1; j <= 0; ++j)
        for (int32_t i = 1; i <= 3; ++i) {
            const int32_t at[2] = {i, j};
            const double value = i * 10 + j;
            ASSERT_EQ(SafeArrayPutElement(array, at, &value), S_OK);
        }
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
    const double* values = static_cast<const double*>(data);
    EXPECT_EQ(values[1], 19.0);      // (2, -1)
    EXPECT_EQ(values[1 + 3], 20.0);  // (2, 0)
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);

    const int32_t outside[][2] = {{0, 0}, {4, 0}, {1, -2}, {1, 1}};
    double value = 0;
    for (const auto& at : outside) {
        EXPECT_EQ(SafeArrayPutElement(array, at, &value), DISP_E_BADINDEX);
        EXPECT_EQ(SafeArrayGetElement(array, at, &value), DISP_E_BADINDEX);
    }
    const int32_t last[2] = {3, 0};
    EXPECT_EQ(SafeArrayGetElement(array, last, &value), S_OK);
    EXPECT_EQ(value, 30.0);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);

    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 3), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_R8, 0, bounds), nullptr);
    const SAFEARRAYBOUND huge[3] = {{0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_R8, 3, huge), nullptr);
    EXPECT_EQ(SafeArrayGetDim(nullptr), 0u);
}

TEST(SafeArray, OwnedElementsAreCopiedDeeplyAndReleased)
{
    CountedObject object;
    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 2);
    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    SAFEARRAY* objects = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
    const int32_t first[1] = {0};
    BSTR word = SysAllocStringUtf8("word");
    ASSERT_EQ(SafeArrayPutElement(texts, first, word), S_OK);
    SysFreeString(word);  // the array keeps its own copy
    _variant_t element("element");
    ASSERT_EQ(SafeArrayPutElement(variants, first, &element), S_OK);
    ASSERT_EQ(SafeArrayPutElement(objects, first, static_cast<IDispatch*>(&object)), S_OK);
    EXPECT_EQ(object.refs, 2u);

    // A variant holding an array copies the array with its elements.
    _variant_t holder;
    holder.vt = VT_ARRAY | VT_BSTR;
    holder.parray = texts;
    _variant_t copy(holder);
    ASSERT_NE(copy.parray, texts);
    ASSERT_EQ(SafeArrayPutElement(texts, first, static_cast<BSTR>(nullptr)), S_OK);
    BSTR out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(copy.parray, first, &out), S_OK);
    EXPECT_EQ(Utf8FromBstr(out), "word");
    SysFreeString(out);

    VARIANT got;
    ASSERT_EQ(SafeArrayGetElement(variants, first, &got), S_OK);
    EXPECT_EQ(Utf8FromBstr(got.bstrVal), "element");
    VariantClear(&got);

    SAFEARRAY* objectsCopy = nullptr;
    ASSERT_EQ(SafeArrayCopy(objects, &objectsCopy), S_OK);
    EXPECT_EQ(object.refs, 3u);
    EXPECT_EQ(SafeArrayDestroy(objectsCopy), S_OK);
    EXPECT_EQ(SafeArrayDestroy(objects), S_OK);
    EXPECT_EQ(object.refs, 1u);
    EXPECT_EQ(SafeArrayDestroy(variants), S_OK);
    // `texts` is released with `holder`; the leak checker watches the rest.
}

} // namespace
