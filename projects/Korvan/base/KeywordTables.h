#pragma once

// Keyword tables through which the command language reaches an object's
// data members, views and procedures by number. A table is an array of
// records ended by a record without a name; names are upper-case ASCII.
//
// Data-member records carry the member name (starting with "@"), the token
// the expression reader gives the member, the member code the object
// answers, and flags. View and procedure records carry the name, the code
// and flags. Flag 2 marks an alternative name of a code listed before.

#include "vstring.h"

// The token of a name that no member table knows.
constexpr int kTokenNoMember = 1401;
// Member names longer than this never match.
constexpr int kMaxMemberNameLength = 16;
// Flag of a record that is an alternative name.
constexpr int kKeywordAlternative = 2;

struct MemberKeyword {
    const char* name;
    int token;
    int code;
    int flags;
};

struct ViewKeyword {
    const char* name;
    int code;
    int flags;
};

// The record of the table whose name equals the upper-cased name, or null.
// Names longer than 16 characters match nothing; a null table matches
// nothing.
const MemberKeyword* FindMemberKeyword(const MemberKeyword* table, const vstring& name);
// The record of the table whose name equals the upper-cased name, or null.
const ViewKeyword* FindViewKeyword(const ViewKeyword* table, const vstring& name);
