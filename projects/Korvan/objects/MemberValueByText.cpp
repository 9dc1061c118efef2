// Data members by their written text.
#include "MemberValueByText.h"

#include "ErrorState.h"
#include "vstring.h"

void SplitMemberText(const vstring& text, vstring& name, vstring& options)
{
    const int open = text.instr('(');
    const int length = text.len();
    if (open < 2 || length < open + 1 || text[length - 1] != ')') {
        name = text;
        options.clear();
        return;
    }
    name = vstring(text.optr(), open - 1);
    options = vstring(text.optr() + open, length - open - 1);
}

ObjectRef MemberValueByText(object& target, const vstring& text)
{
    ObjectRef result;
    if (ErrorCode() != 0)
        return result;
    vstring upper(text);
    upper.uprnq();
    vstring name;
    vstring options;
    SplitMemberText(upper, name, options);
    name = vstring(name.trim(0));
    options = vstring(options.trim(0));
    int code = 0;
    target.LookupMember(name, code);
    target.DataMember(result, name, options, code);
    if (ErrorCode() != 0)
        DropObjectRef(result);
    return result;
}
