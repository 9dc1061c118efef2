// The defaults of the named object's slot table that reach it by code (data
// members, view names), copy or describe it, or write its extras record.
// The lifecycle, names, page membership and stamps are in NamedObject.cpp.

#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectAttributes.h"
#include "ObjectLabels.h"
#include "ObjectTypes.h"
#include "Scalar.h"
#include "StringObject.h"
#include "TextFormatting.h"
#include "ThreadState.h"
#include "UiHost.h"
#include "WorkfileRecordBuffer.h"

namespace {

// The record type of an object's extras record and the room of its buffer
// (the longest such record, that of a series with a colour map).
constexpr int kExtrasRecordType = 55;
constexpr int kExtrasRecordCapacity = 155;

// Ends every clipboard format list.
constexpr int kNoClipboardFormats[] = {-1};

// The member code HasMember asks for: "look the member up by its name".
constexpr int kMemberByName = -1;

vstring RemarksJoined(const nobject& object)
{
    vstring text;
    if (const nobLabel* labels = LabelRecordOf(object)) {
        for (const vstring& line : labels->remarks) {
            if (!text.IsEmpty())
                text += " ";
            text += line;
        }
    }
    return text;
}

// The kind @TYPE reports: a link its value kind, an undefined object its
// stored kind (through its type name), the symmetric matrix and the vector
// the matrix.
vstring TypeMemberText(const nobject& object)
{
    const int kind = object.TypeCode();
    if (kind == kTypeUndefined)
        return object.TypeName();
    int reported = kind == kTypeLink ? object.ValueKind() : kind;
    if (reported == kTypeSym || reported == kTypeVector)
        reported = kTypeMatrix;
    return TypeKeywordText(reported, false);
}

} // namespace

void nobject::StatusNote(const char* text)
{
    if (!CurrentThreadState().mayShowErrors)
        return;
    if (UiHost* host = CurrentUiHost())
        host->SetStatusText(text);
}

// ---- members and views by code ----

const MemberKeyword* nobject::ClassMemberTable() const { return CommonMemberKeywords(); }
const MemberKeyword* nobject::CommonMemberTable() const { return CommonMemberKeywords(); }

void nobject::DataMember(ObjectRef& result, const vstring& name, const vstring& args, int code)
{
    if (ErrorCode())
        return;
    ClearObjectRef(result);
    // A query by name (HasMember) reaches the member the tables give the
    // name; a name no table knows gets code 0 and is not a member.
    if (code == kMemberByName)
        LookupMember(name, code);
    vstring value;
    switch (code) {
    case kMemberName:
        value = NameString();
        break;
    case kMemberDisplayName:
        value = DisplayNameOrName(*this);
        break;
    case kMemberType:
        value = TypeMemberText(*this);
        break;
    case kMemberDetailedType:
        value = TypeDescription(true);
        break;
    case kMemberUnits:
        value = Attribute("Units");
        break;
    case kMemberSource:
        value = Attribute("Source");
        break;
    case kMemberDescription:
        value = Attribute("Description");
        break;
    case kMemberRemarks:
        value = RemarksJoined(*this);
        break;
    case kMemberUpdateTime:
        value = LastUpdatedText(UpdateStamp().seconds);
        break;
    case kMemberAttribute: {
        vstring attribute(args);
        attribute.StripQuotes();
        value = Attribute(attribute.optr());
        break;
    }
    case kMemberMembers:
        value = DefinitionText();
        break;
    case kMemberHasMember: {
        // The argument arrives as written, quotes and all, as for @ATTR.
        vstring member(args);
        member.StripQuotes();
        auto* answer = new Scalar(HasMember(member));
        if (ErrorCode()) {
            delete answer;
            return;
        }
        SetObjectRef(result, answer, 1);
        return;
    }
    default:
        SetErrorText(kErrNotAMember, name, NameString());
        return;
    }
    SetObjectRef(result, new vstring_krv(value.optr()), 1);
}

// A member the object does not have is an answer (0), not a failure: the
// query's error 105 is cleared, so that @HASMEMBER works on every object.
// Any other error of the query stays pending and the answer is 0.
int nobject::HasMember(const vstring& text)
{
    if (text.IsEmpty() || ErrorCode())
        return 0;
    ObjectRef result;
    DataMember(result, text, vstring(), kMemberByName);
    DropObjectRef(result);
    if (ErrorCode() == kErrNotAMember) {
        ClearError();
        return 0;
    }
    return ErrorCode() ? 0 : 1;
}

vstring& nobject::DefinitionText() const { return NextRingString().clear(); }
vstring& nobject::DefinitionCaption() const { return NextRingString().clear(); }

const ClassInfoRecord& nobject::ClassInfo() const { return CommonClassInfo(); }

int nobject::ViewCode(const vstring& name)
{
    const vstring key(name.IsEmpty() ? vstring("DEFAULT") : name);
    const ViewKeyword* record = FindViewKeyword(ClassInfo().views, key);
    if (!record)
        record = FindViewKeyword(CommonCommandKeywords(), key);
    if (!record) {
        SetErrorText(kErrNotAView, name, NameString());
        return -1;
    }
    return record->code == kViewLast ? CurrentView() : record->code;
}

// ---- names ----

int nobject::Rename(const char* name, bool check, bool listed) { return RenameIn(nullptr, name, check, listed); }

vstring& nobject::NameFor(int) const { return NameString(); }

vstring& nobject::DisplayLabel() const
{
    vstring& out = NextRingString();
    const char* name = Name();
    if (name && *name) {
        out = name;
        out.lwrnq();
    } else if (IsUnnamedDerived()) {
        out = "{%series}";
    } else {
        vstring keyword(TypeName());
        keyword.lwr();
        out = "{%";
        out += keyword;
        out += "}";
    }
    return out;
}

// ---- copying, attributes, clipboard ----

nobject* nobject::CopyTo(const char*)
{
    StatusNote("This object can not be copied");
    return nullptr;
}

void nobject::CopyAttributesFrom(const nobject* source, bool copy)
{
    if (!copy)
        return;
    CopyLabelsFrom(source, false);
}

const int* nobject::ClipboardFormats() const { return kNoClipboardFormats; }

// ---- files ----

int64_t nobject::StoreExtras(workIOFile& file)
{
    diskBuffer buffer(file, kExtrasRecordType, kExtrasRecordCapacity);
    if (WriteExtras(buffer, file) <= 0 || ErrorCode())
        return 0;
    DirectoryEntry entry;
    buffer.Flush(entry);
    return entry.offset;
}
