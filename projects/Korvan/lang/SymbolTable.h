#pragma once

// Program variables and the names a statement line mentions.
//
// Every name the scanner meets is resolved to a SymbolEntry: a "!" scalar
// program variable, a "%" string program variable, a string literal, or a
// name that may stand for an object of the current page (the entry then
// caches the object it found). Entries live in hash tables: one per
// execution handler, and while a subroutine runs one for its "!" and "%"
// parameters and, for a LOCAL subroutine, one for its own variables. The
// order in which SymbolScope searches them is the scope rule of the
// language:
//   - inside a call frame, the frame's parameters first; then, when the
//     frame is LOCAL, its own table and nothing else;
//   - otherwise the handler's table.
// No outer handler's table is ever searched, so each line of command text
// starts with an empty scope.
//
// Names are canonical before they are hashed: blanks and control
// characters trimmed, ASCII letters upper-cased, except in string literals
// ("SLITERAL*" + text + "*"), which keep their case.

#include <memory>

#include "ObjectBase.h"
#include "vstring.h"

class nobject;
class workfile;

// Kinds of symbol entries.
enum SymbolKindCode : int {
    kSymbolNumber = 257,
    kSymbolDeclarationWord = 258,
    kSymbolStringLiteral = 260,
    kSymbolScalarMember = 263,
    kSymbolMatrixMember = 264,
    kSymbolIndexedMember = 265,
    kSymbolNamedMember = 298,
    kSymbolScalarVariable = 1400,
    kSymbolCoef = 1401,
    kSymbolOtherType = 1409,
    kSymbolScalar = 1414,
    // A valid name whose object does not exist (yet).
    kSymbolUndefined = 1408,
    // A name with program variables after its first character.
    kSymbolSubstituted = 1412,
    kSymbolStringVariable = 1417,
};

// Value flags of an entry.
constexpr int kSymbolAssigned = 8;
constexpr int kSymbolBound = 16;

// Bucket counts in use.
constexpr int kProgramSymbolBuckets = 257;
constexpr int kCommandLineSymbolBuckets = 1;
constexpr int kFrameSymbolBuckets = 33;

// Error codes of names.
constexpr int kErrNotDefined = 6;
constexpr int kErrBadSymbolName = 17;
constexpr int kErrNotStringOrScalarName = 166;
constexpr int kErrUnrecognizedName = 201;

// The prefix of a string literal's entry name.
constexpr const char* kStringLiteralPrefix = "SLITERAL*";

struct SymbolEntry {
    SymbolEntry(const vstring& canonicalName, int kind);
    ~SymbolEntry();
    SymbolEntry(const SymbolEntry&) = delete;
    SymbolEntry& operator=(const SymbolEntry&) = delete;

    // Lets the value object go: a "!" variable's temporary scalar is
    // released, any other value object deleted; the value becomes empty.
    void ReleaseValue();
    // Keeps the object a name resolved to, with a reference held on it,
    // and the page it was found in; drops the previous one.
    void CacheObject(nobject* object, workfile* page);
    // Releases the cached object and forgets the page.
    void ReleaseCache();

    // The object holding a program variable's value (owned unless the
    // entry is a bound parameter).
    ObjectRef value;
    // kSymbolAssigned, kSymbolBound.
    int valueFlags = 0;
    nobject* cachedObject = nullptr;
    workfile* cachedPage = nullptr;
    SymbolEntry* next = nullptr;
    int kind = 0;
    // For kind 1412: the kind of the name after substitution (1408 when
    // that failed); 0 until worked out.
    int resolvedKind = 0;
    vstring name;
};

// A hash table of entries; owns them.
class SymbolTable {
public:
    explicit SymbolTable(int buckets);
    ~SymbolTable();
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    // A new entry at the head of its chain, with the value object its kind
    // needs: a temporary Scalar holding 0, referenced once, for 1400; an
    // empty string value for 1417. The name must be canonical.
    SymbolEntry* Add(const vstring& canonicalName, int kind);
    SymbolEntry* Find(const vstring& canonicalName) const;
    // Destroys every entry.
    void Clear();
    int BucketCount() const { return m_bucketCount; }

    // Every entry caching the object releases it and clears the cache.
    void ForgetObject(const nobject& object);
    // Every entry whose cached page is the workbook or one of its pages
    // releases and clears its cache.
    void ForgetWorkbook(const workfile& workbook);

private:
    int Bucket(const vstring& name) const;

    int m_bucketCount;
    std::unique_ptr<SymbolEntry*[]> m_buckets;
};

// The tables of the innermost call frame, owned by the call stack.
struct FrameSymbols {
    // The "!" and "%" parameters; null until the arguments are bound.
    SymbolTable* parameters = nullptr;
    // The variables of a LOCAL subroutine; null for other subroutines.
    SymbolTable* locals = nullptr;
};

// The symbols of one execution handler. Making one makes it the current
// scope; destroying it makes the scope that was current before current
// again, so scopes nest as their handlers do.
class SymbolScope {
public:
    explicit SymbolScope(int buckets);
    ~SymbolScope();
    SymbolScope(const SymbolScope&) = delete;
    SymbolScope& operator=(const SymbolScope&) = delete;

    static SymbolScope* Current();
    SymbolScope* Outer() const { return m_outer; }
    SymbolTable& Table() { return m_table; }

    // The call stack tells the scope its top frame (null when no
    // subroutine runs); the frame's tables must outlive the setting.
    void SetTopFrame(const FrameSymbols* frame) { m_frame = frame; }
    const FrameSymbols* TopFrame() const { return m_frame; }

    // The entry of the name under the scope rule, or null.
    SymbolEntry* FindSymbol(const vstring& name) const;
    // The entry of the name, added when absent (to the LOCAL frame's table
    // when there is one, else to the handler's). Kind 0 asks for the kind
    // to be worked out (SymbolKind); an entry of kind 1408 takes the kind
    // found now. Errors met on the way stay pending.
    SymbolEntry* FindOrAddSymbol(const vstring& name, int kind);
    // Gives a "%" variable a text, adding it when absent.
    void SetStringVariable(const vstring& name, const vstring& text);

    // Object and workbook notifications over this handler's table and its
    // top frame's tables.
    void ForgetObject(const nobject& object);
    void ForgetWorkbook(const workfile& workbook);

private:
    SymbolTable* TableForNewSymbol();

    SymbolTable m_table;
    const FrameSymbols* m_frame = nullptr;
    SymbolScope* m_outer;
};

// The canonical form of a name (see the top of this file).
vstring CanonicalSymbolName(const vstring& name);

// The entry of the "!" or "%" program variable of that name in the current
// scope; null when there is no current scope or no such variable.
SymbolEntry* FindProgramVariable(const vstring& name);

// The kind of a name: a nonzero kind is returned as it is; names of
// program variables give 1400 or 1417 (0 with error 17 for a bad one);
// names with a "!" or "%" after their first character give 1412, with the
// kind of the substituted name in `resolvedKind` (1408 when substitution
// failed, whose error is cleared); other names go to ObjectKind. `entry`
// is the name's existing entry or null.
int SymbolKind(const SymbolScope& scope, const vstring& name, int kind, const SymbolEntry* entry, int& resolvedKind);

// The kind of a name that is no program variable: the declaration code of
// the current page's object of that name; 257 for a number; 1408 for any
// other name shorter than 301 characters; otherwise 0 with error 17 (201
// when the scanner reads past the first "=" of its line).
int ObjectKind(const SymbolScope& scope, const vstring& name);

// Nonzero when the name is valid: type 0 any name shorter than 301
// characters; type 1 a "!" name, type 2 a "%" name, whose rest is an
// object name once an "X" is put before it. An invalid name sets error 17
// with the name, unless `silent`; nothing is checked while an error is
// pending.
int CheckProgramVariableName(const vstring& name, int type, bool silent);

// The declaration code (1401 to 1429) that a program gives an object of
// this kind: the code of its type word, 1417 for a string value, 1411 for
// kind 7 and 1409 for kinds without a type word.
int DeclarationCodeOf(const object& object);

// Where the scanner stands on its line: 1 before the line's first "=", 0
// after it. Names that are not valid are error 17 before and 201 after.
int ScannerNameFlag();
void SetScannerNameFlag(int flag);

// The text of a string program variable's value object (a string value),
// or null for any other object.
vstring* ProgramStringText(object* value);
