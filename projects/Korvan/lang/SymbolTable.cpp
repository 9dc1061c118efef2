#include "SymbolTable.h"

#include <cstdint>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "MatrixObject.h"
#include "NamedObject.h"
#include "ObjectNames.h"
#include "ObjectTypes.h"
#include "Scalar.h"
#include "StringObject.h"
#include "Substitution.h"
#include "Workfile.h"

namespace {

// Names of 301 characters and more are never valid.
constexpr int kMaxSymbolNameLength = kMaxObjectNameLength;

SymbolScope* g_currentScope = nullptr;
int g_scannerNameFlag = 1;

// Declaration codes by object kind; kinds not listed give 1409.
struct DeclarationCode {
    int kind;
    int code;
};

constexpr DeclarationCode kDeclarationCodes[] = {
    {1, 1416},  {2, 1429},  {3, 1403},  {4, 1404},  {5, 1420},  {6, 1421},  {7, 1411},
    {8, 1407},  {9, 1419},  {10, 1422}, {11, 1428}, {12, 1410}, {13, 1425}, {14, 1424},
    {15, 1423}, {17, 1427}, {18, 1426}, {19, 1404}, {35, 1414}, {38, 1405}, {40, 1418},
    {41, 1406}, {42, 1402}, {43, 1401}, {44, 1415}, {45, 1415}, {50, 1417},
};

// The ELF object-file hash.
uint32_t HashName(const vstring& name)
{
    uint32_t h = 0;
    for (int i = 0; i < name.len(); ++i) {
        h = (h << 4) + static_cast<unsigned char>(name[i]);
        const uint32_t g = h & 0xF0000000u;
        if (g)
            h = (h ^ (g >> 24)) & 0x0FFFFFFFu;
    }
    return h;
}

bool IsBlankOrControl(unsigned char c) { return c <= 32; }

// A "!" or "%" after the first character.
bool HasEmbeddedVariable(const vstring& name)
{
    for (int i = 1; i < name.len(); ++i)
        if (name[i] == '!' || name[i] == '%')
            return true;
    return false;
}

// The name before the message, or "An empty string" for a name of nothing
// but blanks.
void ReportBadName(int code, const vstring& name)
{
    bool blank = true;
    for (int i = 0; i < name.len() && blank; ++i)
        blank = IsBlankOrControl(static_cast<unsigned char>(name[i]));
    SetErrorText(code, blank ? vstring("An empty string") : name, vstring());
}

bool BelongsToWorkbook(const workfile* page, const workfile& workbook)
{
    return page && (page == &workbook || page->Workbook() == &workbook);
}

} // namespace

// ---- entries ----

SymbolEntry::SymbolEntry(const vstring& canonicalName, int kindCode) : kind(kindCode), name(canonicalName)
{
    if (kind == kSymbolScalarVariable) {
        auto* scalar = new Scalar(0.0);
        scalar->MarkTemporary();
        scalar->AddRef();
        SetObjectRef(value, scalar, 1);
    } else if (kind == kSymbolStringVariable) {
        SetObjectRef(value, new vstring_krv(), 1);
    }
}

SymbolEntry::~SymbolEntry()
{
    ReleaseCache();
    if (!(valueFlags & kSymbolBound))
        ReleaseValue();
}

void SymbolEntry::ReleaseValue()
{
    object* target = value.target;
    ClearObjectRef(value);
    if (!target)
        return;
    if (target->IsBufferObject() && static_cast<bufferObject*>(target)->IsTemporary())
        target->Release();
    else
        delete target;
}

void SymbolEntry::CacheObject(nobject* object, workfile* page)
{
    if (object)
        object->AddRef();
    ReleaseCache();
    cachedObject = object;
    cachedPage = object ? page : nullptr;
}

void SymbolEntry::ReleaseCache()
{
    nobject* object = cachedObject;
    cachedObject = nullptr;
    cachedPage = nullptr;
    if (object)
        object->Release();
}

// ---- tables ----

SymbolTable::SymbolTable(int buckets)
    : m_bucketCount(buckets > 0 ? buckets : 1), m_buckets(new SymbolEntry*[static_cast<size_t>(m_bucketCount)]())
{
}

SymbolTable::~SymbolTable() { Clear(); }

int SymbolTable::Bucket(const vstring& name) const { return static_cast<int>(HashName(name) % static_cast<uint32_t>(m_bucketCount)); }

SymbolEntry* SymbolTable::Add(const vstring& canonicalName, int kind)
{
    auto* entry = new SymbolEntry(canonicalName, kind);
    SymbolEntry*& head = m_buckets[static_cast<size_t>(Bucket(canonicalName))];
    entry->next = head;
    head = entry;
    return entry;
}

SymbolEntry* SymbolTable::Find(const vstring& canonicalName) const
{
    for (SymbolEntry* e = m_buckets[static_cast<size_t>(Bucket(canonicalName))]; e; e = e->next)
        if (e->name == canonicalName)
            return e;
    return nullptr;
}

void SymbolTable::Clear()
{
    for (int b = 0; b < m_bucketCount; ++b) {
        SymbolEntry* e = m_buckets[static_cast<size_t>(b)];
        m_buckets[static_cast<size_t>(b)] = nullptr;
        while (e) {
            SymbolEntry* next = e->next;
            delete e;
            e = next;
        }
    }
}

void SymbolTable::ForgetObject(const nobject& object)
{
    for (int b = 0; b < m_bucketCount; ++b)
        for (SymbolEntry* e = m_buckets[static_cast<size_t>(b)]; e; e = e->next)
            if (e->cachedObject == &object)
                e->ReleaseCache();
}

void SymbolTable::ForgetWorkbook(const workfile& workbook)
{
    for (int b = 0; b < m_bucketCount; ++b)
        for (SymbolEntry* e = m_buckets[static_cast<size_t>(b)]; e; e = e->next)
            if (BelongsToWorkbook(e->cachedPage, workbook))
                e->ReleaseCache();
}

// ---- scopes ----

SymbolScope::SymbolScope(int buckets) : m_table(buckets), m_outer(g_currentScope) { g_currentScope = this; }

SymbolScope::~SymbolScope()
{
    if (g_currentScope == this)
        g_currentScope = m_outer;
}

SymbolScope* SymbolScope::Current() { return g_currentScope; }

SymbolEntry* SymbolScope::FindSymbol(const vstring& name) const
{
    const vstring canonical = CanonicalSymbolName(name);
    if (m_frame) {
        if (m_frame->parameters)
            if (SymbolEntry* e = m_frame->parameters->Find(canonical))
                return e;
        if (m_frame->locals)
            return m_frame->locals->Find(canonical);
    }
    return m_table.Find(canonical);
}

SymbolTable* SymbolScope::TableForNewSymbol()
{
    if (m_frame && m_frame->locals)
        return m_frame->locals;
    return &m_table;
}

SymbolEntry* SymbolScope::FindOrAddSymbol(const vstring& name, int kind)
{
    const vstring canonical = CanonicalSymbolName(name);
    SymbolEntry* e = FindSymbol(canonical);
    int resolved = 0;
    const int k = SymbolKind(*this, canonical, kind, e, resolved);
    if (!e)
        e = TableForNewSymbol()->Add(canonical, k);
    else if (e->kind == kSymbolUndefined)
        e->kind = k;
    if (k == kSymbolSubstituted)
        e->resolvedKind = resolved;
    return e;
}

void SymbolScope::SetStringVariable(const vstring& name, const vstring& text)
{
    SymbolEntry* e = FindSymbol(name);
    if (!e)
        e = TableForNewSymbol()->Add(CanonicalSymbolName(name), kSymbolStringVariable);
    if (ErrorCode())
        return;
    if (!e->value.target)
        SetObjectRef(e->value, new vstring_krv(), 1);
    if (vstring* target = ProgramStringText(e->value.target))
        *target = text;
}

void SymbolScope::ForgetObject(const nobject& object)
{
    m_table.ForgetObject(object);
    if (m_frame && m_frame->parameters)
        m_frame->parameters->ForgetObject(object);
    if (m_frame && m_frame->locals)
        m_frame->locals->ForgetObject(object);
}

void SymbolScope::ForgetWorkbook(const workfile& workbook)
{
    m_table.ForgetWorkbook(workbook);
    if (m_frame && m_frame->parameters)
        m_frame->parameters->ForgetWorkbook(workbook);
    if (m_frame && m_frame->locals)
        m_frame->locals->ForgetWorkbook(workbook);
}

// ---- names and kinds ----

vstring CanonicalSymbolName(const vstring& name)
{
    const int n = name.len();
    int first = 0;
    while (first < n && IsBlankOrControl(static_cast<unsigned char>(name[first])))
        ++first;
    int end = n;
    while (end > first && IsBlankOrControl(static_cast<unsigned char>(name[end - 1])))
        --end;
    vstring canonical(name.optr() + first, end - first);
    const bool literal = canonical.len() >= 10 && canonical.cmp(kStringLiteralPrefix, 9) == 0;
    if (!literal)
        canonical.upr();
    return canonical;
}

SymbolEntry* FindProgramVariable(const vstring& name)
{
    SymbolScope* scope = SymbolScope::Current();
    if (!scope)
        return nullptr;
    SymbolEntry* e = scope->FindSymbol(name);
    if (!e || (e->kind != kSymbolScalarVariable && e->kind != kSymbolStringVariable))
        return nullptr;
    return e;
}

int SymbolKind(const SymbolScope& scope, const vstring& name, int kind, const SymbolEntry* entry, int& resolvedKind)
{
    if (kind)
        return kind;
    const char first = name.len() ? name[0] : '\0';
    const bool prefixed = first == '!' || first == '%';
    if (!HasEmbeddedVariable(name)) {
        if (!prefixed)
            return ObjectKind(scope, name);
        if (!CheckProgramVariableName(name, first == '!' ? 1 : 2, false))
            return 0;
        return first == '!' ? kSymbolScalarVariable : kSymbolStringVariable;
    }
    if (entry && entry->resolvedKind && entry->resolvedKind != kSymbolUndefined) {
        resolvedKind = entry->resolvedKind;
        return kSymbolSubstituted;
    }
    vstring copy(name);
    SubstituteBraces(copy, 0);
    SubstituteProgramVariables(copy);
    copy.uprnq();
    if (ErrorCode()) {
        ClearError();
        resolvedKind = kSymbolUndefined;
    } else {
        resolvedKind = ObjectKind(scope, copy);
    }
    return kSymbolSubstituted;
}

int ObjectKind(const SymbolScope&, const vstring& name)
{
    if (workfile* page = CurrentPage()) {
        if (nobject* found = page->FindObject(name.optr(), kTypeAll, false))
            return DeclarationCodeOf(*found);
    }
    if (name.isNumber())
        return kSymbolNumber;
    if (CheckProgramVariableName(name, 0, true))
        return kSymbolUndefined;
    if (ErrorCode())
        return 0;
    ReportBadName(ScannerNameFlag() ? kErrBadSymbolName : kErrUnrecognizedName, name);
    return 0;
}

int CheckProgramVariableName(const vstring& name, int type, bool silent)
{
    if (ErrorCode())
        return 0;
    bool valid = name.len() <= kMaxSymbolNameLength;
    if (valid && type != 0) {
        if (type == 1 && (name.isNull() || name[0] != '!')) {
            valid = false;
        } else {
            vstring rest("X");
            if (name.len() > 1)
                rest += vstring(name.optr() + 1, name.len() - 1);
            rest.upr();
            valid = CheckObjectName(rest, 0) == 0;
        }
    }
    if (silent) {
        if (ErrorCode())
            ClearError();
    } else if (!valid && !ErrorCode()) {
        ReportBadName(kErrBadSymbolName, name);
    }
    return valid ? 1 : 0;
}

int DeclarationCodeOf(const object& object)
{
    const int kind = object.TypeCode();
    if (kind == kTypeLink && object.ValueKind() == kTypeAlpha)
        return 1423;
    if (kind == kTypeVector) {
        const auto* vector = dynamic_cast<const BaseMatrix*>(&object);
        if (vector && !vector->IsColumnVector())
            return 1413;
    }
    for (const DeclarationCode& row : kDeclarationCodes)
        if (row.kind == kind)
            return row.code;
    return kSymbolOtherType;
}

int ScannerNameFlag() { return g_scannerNameFlag; }

void SetScannerNameFlag(int flag) { g_scannerNameFlag = flag; }

vstring* ProgramStringText(object* value)
{
    if (!value || value->TypeCode() != kTypeStringObject)
        return nullptr;
    return &static_cast<vstring_krv*>(value)->Text();
}
