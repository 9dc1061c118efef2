#include "KeywordRecord.h"

namespace {

template <class Record>
const Record* EndRow(const Record* table)
{
    while (table->name)
        ++table;
    return table;
}

// The row of the word, else the end row. The object base's finders
// upper-case the word; a word too long for any name is not looked at.
template <class Record, class Finder>
const Record* RowOf(const Record* table, const vstring& word, Finder find)
{
    const Record* row = word.len() <= kMaxKeywordLength ? find(table, word) : nullptr;
    return row ? row : EndRow(table);
}

} // namespace

int FindKeyword(const KeywordRecord* table, const vstring& word, int* code)
{
    const KeywordRecord* row = table ? RowOf(table, word, FindMemberKeyword) : nullptr;
    if (code)
        *code = row ? row->code : 0;
    return row ? row->token : 0;
}

int FindKeyword(const ViewKeyword* table, const vstring& word, int* code)
{
    const ViewKeyword* row = table ? RowOf(table, word, FindViewKeyword) : nullptr;
    const int value = row ? row->code : 0;
    if (code)
        *code = value;
    return value;
}
