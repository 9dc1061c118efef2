#include "ObjectTypeNames.h"

#include <cstring>

#include "AsciiText.h"

namespace {

constexpr const char* kNames[kObjectTypeNameCount + 1] = {
    "Equation", "Factor", "GeoMap", "Graph",  "Group",  "LogL",   "Matrix-Vector-Coef", "Model",   "Pool",
    "Sample",   "Scalar", "Series", "Series Link", "Series Alpha", "Spool", "SSpace", "String", "SVector",
    "System",   "Table",  "Text",   "ValMap", "VAR",    "UserObj", "Workfile", "Program", nullptr,
};

// Words that name a type without beginning any entry of the list.
struct TypeAlias {
    const char* word;
    int index;
};
constexpr TypeAlias kAliases[] = {
    {"MATRIX", kObjMatrix}, {"VECTOR", kObjMatrix}, {"COEF", kObjMatrix},       {"SYM", kObjMatrix},
    {"ROWVECTOR", kObjMatrix}, {"STATESPACE", kObjSSpace}, {"LINK", kObjSeriesLink},
};

// Whether `name`, upper-cased and cut to the word's length, equals the word.
bool NameBeginsWith(const char* name, const vstring& word)
{
    const int n = word.len();
    if (static_cast<int>(std::strlen(name)) < n)
        return false;
    for (int i = 0; i < n; ++i)
        if (ascii::ToUpper(name[i]) != word[i])
            return false;
    return true;
}

} // namespace

const char* const* ObjectTypeNames() { return kNames; }

const char* ObjectTypeName(int index)
{
    return index >= 0 && index < kObjectTypeNameCount ? kNames[index] : nullptr;
}

int ObjectTypeFromWord(const vstring& typeWord)
{
    vstring word(typeWord);
    word.upr();
    if (word.isNull())
        return kObjNone;
    if (word == "ALPHA")
        return kObjSeriesAlpha;
    for (int i = 0; i < kObjectTypeNameCount; ++i)
        if (NameBeginsWith(kNames[i], word))
            return i;
    for (const TypeAlias& alias : kAliases)
        if (word == alias.word)
            return alias.index;
    return kObjNone;
}
