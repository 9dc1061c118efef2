#include "KeywordTables.h"

#include <cstring>

namespace {

// Both record kinds are scanned the same way: upper-case once, then exact
// comparison up to the end record.
template <class Record>
const Record* FindRecord(const Record* table, const vstring& name)
{
    if (!table)
        return nullptr;
    vstring upper(name);
    upper.upr();
    const char* text = upper.optr();
    for (const Record* record = table; record->name; ++record) {
        if (std::strcmp(record->name, text) == 0)
            return record;
    }
    return nullptr;
}

} // namespace

const MemberKeyword* FindMemberKeyword(const MemberKeyword* table, const vstring& name)
{
    if (name.len() > kMaxMemberNameLength)
        return nullptr;
    return FindRecord(table, name);
}

const ViewKeyword* FindViewKeyword(const ViewKeyword* table, const vstring& name) { return FindRecord(table, name); }
