#include "Variant.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "SafeArray.h"

namespace {

// The value that a VT_BYREF variant refers to, as a variant of its own (not
// owning anything: VariantCopy makes the owned copy).
HRESULT Dereference(const VARIANT& src, VARIANT& view)
{
    VariantInit(&view);
    if (!src.byref)
        return E_INVALIDARG;
    const VARTYPE type = static_cast<VARTYPE>(src.vt & ~VT_BYREF);
    view.vt = type;
    if (type & VT_ARRAY) {
        view.parray = *src.pparray;
        return S_OK;
    }
    switch (type) {
    case VT_I1: view.cVal = *src.pcVal; break;
    case VT_UI1: view.bVal = *src.pbVal; break;
    case VT_I2: view.iVal = *src.piVal; break;
    case VT_UI2: view.uiVal = *src.puiVal; break;
    case VT_BOOL: view.boolVal = *src.pboolVal; break;
    case VT_I4: view.lVal = *src.plVal; break;
    case VT_UI4: view.ulVal = *src.pulVal; break;
    case VT_INT: view.intVal = *src.pintVal; break;
    case VT_UINT: view.uintVal = *src.puintVal; break;
    case VT_ERROR: view.scode = *src.pscode; break;
    case VT_I8: view.llVal = *src.pllVal; break;
    case VT_UI8: view.ullVal = *src.pullVal; break;
    case VT_R4: view.fltVal = *src.pfltVal; break;
    case VT_R8: view.dblVal = *src.pdblVal; break;
    case VT_DATE: view.date = *src.pdate; break;
    case VT_CY: view.cyVal = *src.pcyVal; break;
    case VT_DECIMAL: view.decVal = *src.pdecVal; break;
    case VT_BSTR: view.bstrVal = *src.pbstrVal; break;
    case VT_DISPATCH: view.pdispVal = *src.ppdispVal; break;
    case VT_UNKNOWN: view.punkVal = *src.ppunkVal; break;
    case VT_VARIANT:
        // A reference to a variant holds the value itself, never a further
        // reference to a variant.
        if (src.pvarVal->vt == (VT_VARIANT | VT_BYREF))
            return E_INVALIDARG;
        view = *src.pvarVal;
        break;
    default: view.vt = VT_EMPTY; return DISP_E_BADVARTYPE;
    }
    return S_OK;
}

// The value of a numeric variant; long double holds every 64-bit integer
// exactly.
HRESULT NumberOf(const VARIANT& v, long double& x)
{
    switch (v.vt) {
    case VT_EMPTY: x = 0; break;
    case VT_BOOL: x = v.boolVal ? -1 : 0; break;
    case VT_I1: x = v.cVal; break;
    case VT_UI1: x = v.bVal; break;
    case VT_I2: x = v.iVal; break;
    case VT_UI2: x = v.uiVal; break;
    case VT_I4: x = v.lVal; break;
    case VT_UI4: x = v.ulVal; break;
    case VT_INT: x = v.intVal; break;
    case VT_UINT: x = v.uintVal; break;
    case VT_I8: x = v.llVal; break;
    case VT_UI8: x = v.ullVal; break;
    case VT_R4: x = v.fltVal; break;
    case VT_R8: x = v.dblVal; break;
    case VT_DATE: x = v.date; break;
    case VT_CY: x = v.cyVal.int64 / 10000.0L; break;
    case VT_DECIMAL: {
        const DECIMAL& d = v.decVal;
        if (d.scale > 28)
            return DISP_E_OVERFLOW;
        x = (std::ldexp(static_cast<long double>(d.Hi32), 64) + d.Lo64) / std::pow(10.0L, d.scale);
        if (d.sign & DECIMAL_NEG)
            x = -x;
        break;
    }
    default: return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

// Rounds half to even (the default rounding mode) into an integer type.
template <typename T>
HRESULT ToInteger(long double x, T& out)
{
    const long double r = std::nearbyint(x);
    if (!(r >= static_cast<long double>(std::numeric_limits<T>::min()) &&
          r <= static_cast<long double>(std::numeric_limits<T>::max())))
        return DISP_E_OVERFLOW;
    out = static_cast<T>(r);
    return S_OK;
}

HRESULT StoreNumber(long double x, VARTYPE vt, VARIANT& out)
{
    VariantInit(&out);
    HRESULT hr = S_OK;
    switch (vt) {
    case VT_R8: out.dblVal = static_cast<double>(x); break;
    case VT_DATE: out.date = static_cast<double>(x); break;
    case VT_R4:
        if (std::isfinite(x) && std::fabs(x) > FLT_MAX)
            return DISP_E_OVERFLOW;
        out.fltVal = static_cast<float>(x);
        break;
    case VT_BOOL: out.boolVal = x != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_I1: hr = ToInteger(x, out.cVal); break;
    case VT_UI1: hr = ToInteger(x, out.bVal); break;
    case VT_I2: hr = ToInteger(x, out.iVal); break;
    case VT_UI2: hr = ToInteger(x, out.uiVal); break;
    case VT_I4: hr = ToInteger(x, out.lVal); break;
    case VT_UI4: hr = ToInteger(x, out.ulVal); break;
    case VT_INT: hr = ToInteger(x, out.intVal); break;
    case VT_UINT: hr = ToInteger(x, out.uintVal); break;
    case VT_I8: hr = ToInteger(x, out.llVal); break;
    case VT_UI8: hr = ToInteger(x, out.ullVal); break;
    case VT_CY: hr = ToInteger(x * 10000, out.cyVal.int64); break;
    default: return DISP_E_TYPEMISMATCH;
    }
    if (SUCCEEDED(hr))
        out.vt = vt;
    return hr;
}

void ThrowIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        throw _com_error(hr);
}

} // namespace

void VariantInit(VARIANT* v)
{
    v->vt = VT_EMPTY;
    v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
    v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v)
{
    if (!v)
        return E_INVALIDARG;
    if (!(v->vt & VT_BYREF)) {
        if (v->vt & VT_ARRAY) {
            const HRESULT hr = SafeArrayDestroy(v->parray);
            if (FAILED(hr))
                return hr;
        } else if (v->vt == VT_BSTR) {
            SysFreeString(v->bstrVal);
        } else if (v->vt == VT_DISPATCH && v->pdispVal) {
            v->pdispVal->Release();
        } else if (v->vt == VT_UNKNOWN && v->punkVal) {
            v->punkVal->Release();
        }
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src)
{
    if (!dest || !src)
        return E_INVALIDARG;
    if (dest == src)
        return S_OK;
    VARIANT copy = *src;
    if (!(src->vt & VT_BYREF)) {
        if (src->vt & VT_ARRAY) {
            if (src->parray) {
                const HRESULT hr = SafeArrayCopy(src->parray, &copy.parray);
                if (FAILED(hr))
                    return hr;
            }
        } else if (src->vt == VT_BSTR && src->bstrVal) {
            copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        } else if (src->vt == VT_DISPATCH && src->pdispVal) {
            src->pdispVal->AddRef();
        } else if (src->vt == VT_UNKNOWN && src->punkVal) {
            src->punkVal->AddRef();
        }
    }
    const HRESULT hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *dest = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src)
{
    if (!dest || !src)
        return E_INVALIDARG;
    if (!(src->vt & VT_BYREF))
        return VariantCopy(dest, src);
    VARIANT view;
    const HRESULT hr = Dereference(*src, view);
    if (FAILED(hr))
        return hr;
    // A reference to a variant may hold a further reference of another type.
    return view.vt & VT_BYREF ? VariantCopyInd(dest, &view) : VariantCopy(dest, &view);
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, VARTYPE vt)
{
    if (!dest || !src)
        return E_INVALIDARG;
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = VariantCopyInd(&value, src);
    if (FAILED(hr))
        return hr;
    if (value.vt != vt) {
        long double x = 0;
        VARIANT converted;
        hr = NumberOf(value, x);
        if (SUCCEEDED(hr))
            hr = StoreNumber(x, vt, converted);
        VariantClear(&value);
        if (FAILED(hr))
            return hr;
        value = converted;
    }
    // `dest` may be `src`: its value has been copied already.
    hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&value);
        return hr;
    }
    *dest = value;
    return S_OK;
}

// ---- _com_error ----

_com_error::_com_error(HRESULT hr) : m_hr(hr)
{
    std::snprintf(m_text, sizeof m_text, "COM error 0x%08X", static_cast<unsigned>(hr));
}

// ---- _variant_t ----

_variant_t::_variant_t(const VARIANT& v)
{
    VariantInit(this);
    ThrowIfFailed(VariantCopy(this, &v));
}

_variant_t::_variant_t(const _variant_t& v) : _variant_t(static_cast<const VARIANT&>(v)) {}

_variant_t::_variant_t(_variant_t&& v) noexcept : VARIANT(v) { VariantInit(&v); }

_variant_t::_variant_t(double value, VARTYPE type)
{
    VariantInit(this);
    vt = VT_R8;
    dblVal = value;
    if (type != VT_R8)
        ChangeType(type);
}

_variant_t::_variant_t(int32_t value)
{
    VariantInit(this);
    vt = VT_I4;
    lVal = value;
}

_variant_t::_variant_t(int64_t value)
{
    VariantInit(this);
    vt = VT_I8;
    llVal = value;
}

_variant_t::_variant_t(bool value)
{
    VariantInit(this);
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(const char* text)
{
    VariantInit(this);
    BSTR copy = SysAllocStringUtf8(text ? text : "");
    if (!copy)
        throw _com_error(E_OUTOFMEMORY);
    vt = VT_BSTR;
    bstrVal = copy;
}

_variant_t::~_variant_t() { VariantClear(this); }

_variant_t& _variant_t::operator=(const VARIANT& v)
{
    ThrowIfFailed(VariantCopy(this, &v));
    return *this;
}

_variant_t& _variant_t::operator=(const _variant_t& v) { return *this = static_cast<const VARIANT&>(v); }

_variant_t& _variant_t::operator=(_variant_t&& v) noexcept
{
    if (this != &v) {
        VariantClear(this);
        static_cast<VARIANT&>(*this) = v;
        VariantInit(&v);
    }
    return *this;
}

void _variant_t::Clear() { ThrowIfFailed(VariantClear(this)); }

void _variant_t::Attach(VARIANT& v)
{
    Clear();
    static_cast<VARIANT&>(*this) = v;
    VariantInit(&v);
}

VARIANT _variant_t::Detach()
{
    const VARIANT value = *this;
    VariantInit(this);
    return value;
}

void _variant_t::ChangeType(VARTYPE type) { ThrowIfFailed(VariantChangeType(this, this, type)); }
