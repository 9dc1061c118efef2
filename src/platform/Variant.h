#pragma once

// VARIANT: the tagged value in which COM clients hand over data, with the
// type codes, result codes and operations that the VARIANT readers of the
// libraries rely on. A plain C++ layer of our own: a VARIANT is a type code
// and a union; VT_BYREF variants point at a value held elsewhere, VT_ARRAY
// variants hold a SAFEARRAY (SafeArray.h) whose elements have the type of
// the low bits. Also the wrapper `_variant_t`, which owns its value, and the
// exception `_com_error` that it throws with the failing result code.

#include <cstdint>
#include <exception>

#include "Bstr.h"

// ---- result codes ----

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000Du);

inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

// ---- type codes ----

using VARTYPE = uint16_t;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

using VARIANT_BOOL = int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Days since 30 December 1899, the fraction the time of day.
using DATE = double;
using SCODE = int32_t;

// Currency: the amount times 10,000.
struct CY {
    int64_t int64;
};

// A 96-bit unsigned integer scaled by 10^-scale (scale 0..28), with a sign.
struct DECIMAL {
    uint16_t wReserved;
    uint8_t scale;
    uint8_t sign;  // DECIMAL_NEG for a negative value
    uint32_t Hi32;
    uint64_t Lo64;
};
constexpr uint8_t DECIMAL_NEG = 0x80;

struct SAFEARRAY;
struct VARIANT;

// ---- object interfaces ----

// A reference-counted object: AddRef and Release answer the new count, and
// the object frees itself when it reaches 0.
class IUnknown {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

using DISPID = int32_t;
using LCID = uint32_t;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 2048;
constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;

// An object whose members are reached by name: the identifier of a member
// name, then a call of that member without arguments.
class IDispatch : public IUnknown {
public:
    // The identifier of the member `name` (UTF-8); DISP_E_UNKNOWNNAME when
    // there is none.
    virtual HRESULT GetIDsOfNames(const char* name, LCID locale, DISPID* id) = 0;
    // Calls member `id` as `flags` says (DISPATCH_PROPERTYGET reads a
    // property) and stores the answer in `result`, which the caller passes
    // empty and then owns.
    virtual HRESULT Invoke(DISPID id, LCID locale, uint16_t flags, VARIANT* result) = 0;
};

// ---- the value ----

struct VARIANT {
    VARTYPE vt;
    uint16_t wReserved1;
    uint16_t wReserved2;
    uint16_t wReserved3;
    union {
        int64_t llVal;
        int32_t lVal;
        uint8_t bVal;
        int16_t iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        int8_t cVal;
        uint16_t uiVal;
        uint32_t ulVal;
        uint64_t ullVal;
        int32_t intVal;
        uint32_t uintVal;
        DECIMAL decVal;
        // VT_BYREF forms: the value lives elsewhere.
        uint8_t* pbVal;
        int16_t* piVal;
        int32_t* plVal;
        int64_t* pllVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        int8_t* pcVal;
        uint16_t* puiVal;
        uint32_t* pulVal;
        uint64_t* pullVal;
        int32_t* pintVal;
        uint32_t* puintVal;
        DECIMAL* pdecVal;
        void* byref;
    };
};

// Makes `v` VT_EMPTY without releasing anything.
void VariantInit(VARIANT* v);
// Releases what `v` owns (a string, an array, an object reference; nothing
// for VT_BYREF) and makes it VT_EMPTY.
HRESULT VariantClear(VARIANT* v);
// Clears `dest`, then makes it an independent copy of `src`: strings and
// arrays are duplicated, object references counted; a VT_BYREF value is
// copied as the reference.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// As VariantCopy, but a VT_BYREF value is copied as the value it refers to.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src);
// Converts `src` (read through a reference) to type `vt` into `dest`, which
// may be `src` itself. Converts among the numeric types, booleans, dates and
// currency (VT_EMPTY reads as 0; true is -1 as a number); conversions to
// integers round half to even and give DISP_E_OVERFLOW outside the target's
// range. Text, objects, arrays and VT_NULL give DISP_E_TYPEMISMATCH, and
// `dest` is then left unchanged.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, VARTYPE vt);

// ---- owning wrapper and its exception ----

// A failing result code from an operation that cannot return one.
class _com_error : public std::exception {
public:
    explicit _com_error(HRESULT hr);
    HRESULT Error() const { return m_hr; }
    const char* what() const noexcept override { return m_text; }

private:
    HRESULT m_hr;
    char m_text[32];
};

// A VARIANT that owns its value: copies are deep, the destructor clears.
// Failures of the underlying operations throw _com_error.
class _variant_t : public VARIANT {
public:
    _variant_t() { VariantInit(this); }
    _variant_t(const VARIANT& v);
    _variant_t(const _variant_t& v);
    _variant_t(_variant_t&& v) noexcept;
    // VT_R8, or VT_DATE when `type` says so.
    _variant_t(double value, VARTYPE type = VT_R8);
    _variant_t(int32_t value);
    _variant_t(int64_t value);
    _variant_t(bool value);
    // A VT_BSTR from UTF-8 text; null gives an empty string.
    _variant_t(const char* text);
    ~_variant_t();

    _variant_t& operator=(const VARIANT& v);
    _variant_t& operator=(const _variant_t& v);
    _variant_t& operator=(_variant_t&& v) noexcept;

    void Clear();
    // Takes over the value of `v`, which is left VT_EMPTY.
    void Attach(VARIANT& v);
    // Hands the value over to the caller, leaving this VT_EMPTY.
    VARIANT Detach();
    // Converts in place (VariantChangeType).
    void ChangeType(VARTYPE type);
};
