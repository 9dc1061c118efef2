#pragma once

// A data member asked for by its written text, such as "@R2", "@COEFS" or
// "C(2)": the text is upper-cased outside quotes, the options in
// parentheses are split off, the name is looked up in the object's member
// tables (own, class, common) and the object's data-member operation
// answers with those options. An unknown name reaches the object with
// code 0, so that the object raises its own lookup error (105 for a named
// object) or answers names its tables do not list (the coefficients of an
// equation). The answer is empty with the error record set on failure.

#include "ObjectBase.h"

class vstring;

ObjectRef MemberValueByText(object& target, const vstring& text);

// The name and the options of a member text: "C(2)" gives "C" and "2",
// "@COEFS" gives "@COEFS" and nothing. Only a final parenthesised group
// counts as options; the text is taken as it stands.
void SplitMemberText(const vstring& text, vstring& name, vstring& options);
