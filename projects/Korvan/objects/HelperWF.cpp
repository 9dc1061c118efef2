#include "HelperWF.h"

#include <algorithm>
#include <memory>
#include <string>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ObjectFactory.h"
#include "ObjectLabels.h"
#include "ObjectNames.h"
#include "ObjectTypes.h"
#include "OpenWorkfiles.h"
#include "PageObjectList.h"
#include "PageStructure.h"
#include "Sample.h"
#include "SeriesList.h"
#include "Workbook.h"
#include "WorkfileChannel.h"
#include "WorkfileFields.h"
#include "WorkfileFormat.h"
#include "WorkfileOpen.h"
#include "WorkfileRecordBuffer.h"

namespace {

constexpr int kLinkRoom = 20;
constexpr int kGroupRoom = 30;
// Version from which a page segment's header carries the long form of its
// date base.
constexpr int kLongDateBaseVersion = 800600;
constexpr int kPageField5Version = 800009;
constexpr int kPageNameVersion = 800450;

// Makes the helper current for the loader's life and puts the previous
// current workfile back at the end.
class HelperScope {
public:
    explicit HelperScope(HelperWF& helper) { SetCurrentWorkfile(&helper); }
    ~HelperScope() { SetCurrentWorkfile(m_previous); }
    HelperScope(const HelperScope&) = delete;
    HelperScope& operator=(const HelperScope&) = delete;

private:
    workfile* m_previous = CurrentWorkfile();
};

void SetErrorWithName(int code, const vstring& name) { SetErrorText(code, name, vstring()); }

// The page axis of a segment's header.
basedate HeaderAxis(const workIOFile& file)
{
    basedate axis;
    DecodeBaseDateShort(file.Header().dateBaseShort, file.BigEndian(), axis);
    if (file.Version() >= kLongDateBaseVersion)
        DecodeBaseDateLong(file.Header().dateBaseLong, file.BigEndian(), axis);
    return axis;
}

// The path's base name (folder and extension removed), upper case.
vstring BaseName(const vstring& path)
{
    std::string text(path.optr());
    const size_t slash = text.find_last_of('/');
    if (slash != std::string::npos)
        text.erase(0, slash + 1);
    const size_t dot = text.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        text.erase(dot);
    vstring name(text.c_str());
    name.upr();
    return name;
}

std::string WithDefaultExtension(const vstring& path)
{
    std::string text(path.optr());
    const size_t slash = text.find_last_of('/');
    const size_t dot = text.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        text += ".kwf";
    return text;
}

// A file that is not a workfile record: error 491 with the source's name.
void ReportNotDatabank(const vstring& name)
{
    ClearError();
    SetErrorWithName(kErrNotDatabank, name);
}

// Adds the object to the helper under its own name; deletes it when the
// helper refuses it.
bool KeepInHelper(HelperWF& helper, nobject* object)
{
    if (!object)
        return false;
    if (!helper.AddObject(*object)) {
        delete object;
        return false;
    }
    return true;
}

// The directory index of the object named `name` among the page's indexes,
// 0 when none.
int FindIndexByName(workIOFile& file, const std::vector<int32_t>& indexes, const char* name)
{
    for (const int32_t index : indexes) {
        const NobEntry* entry = file.EntryAtIndex(index);
        if (ErrorCode())
            return 0;
        if (entry && entry->NameMatches(name))
            return index;
    }
    return 0;
}

// The member names of a stored group: the definition text that begins its
// record.
vstring StoredGroupText(workIOFile& file, const DirectoryEntry& entry)
{
    diskBuffer record(file, entry);
    return ReadStringField(record);
}

} // namespace

// ---- the helper page ----

HelperWF::HelperWF(const basedate& axis, int obsCount, int listRoom) : dates(axis)
{
    SetObjects(new objectList(true, std::max(listRoom, 1)));
    SetLinks(new objectList(false, kLinkRoom));
    SetDates(axis, obsCount);
}

HelperWF::HelperWF(HelperWF& from, int index) : HelperWF(from.dates, from.ObsCount(), 1)
{
    fetchAnswer = from.fetchAnswer;
    fetchText = from.fetchText;
    objectList* list = from.Objects();
    if (!list || index < 0 || index >= list->Count())
        return;
    nobject* object = list->At(index);
    if (object && list->Remove(*object))
        KeepInHelper(*this, object);
}

HelperWF::~HelperWF() = default;

void HelperWF::SetDates(const basedate& axis, int obsCount)
{
    dates = axis;
    SetObsCount(std::max(obsCount, 0));
    SetSampleObject(new sample(this, ObsCount(), &dates));
    SetStructure(new WFStructure(*this));
}

// ---- loaders ----

HelperWF* ReadHelperFromFile(workIOFile& file, const vstring& newName, const vstring& previousName)
{
    if (ErrorCode())
        return nullptr;
    auto helper = std::make_unique<HelperWF>(HeaderAxis(file), file.Header().observations, 1);
    {
        HelperScope current(*helper);
        nobject* object = file.LoadObjectAt(file.Header().pageRecordIndex);
        if (!object)
            return nullptr;
        if (newName.len() > 0 && CheckObjectName(newName, 0) == 0) {
            object->SetNameRaw(newName.optr());
            if (!(newName == previousName)) {
                vstring line("Original name: ");
                line += previousName;
                object->Labels(true)->AddHistory(line);
            }
        }
        if (!KeepInHelper(*helper, object))
            return nullptr;
    }
    return ErrorCode() ? nullptr : helper.release();
}

HelperWF* LoadHelperWorkfile(const vstring& path, const vstring* newName, vstring* finalName)
{
    if (ErrorCode())
        return nullptr;
    auto channel = DiskFileChannel::Open(std::string(path.optr()), false, false);
    if (!channel) {
        ReportNotDatabank(path);
        return nullptr;
    }
    workIOFile file(std::move(channel), false);
    if (!file.ReadHeader() || !file.SingleObject()) {
        ReportNotDatabank(path);
        return nullptr;
    }
    vstring name(newName && newName->len() ? *newName : BaseName(path));
    name.upr();
    if (finalName)
        *finalName = name;
    return ReadHelperFromFile(file, name, path);
}

HelperWF* LoadHelperFromBytes(const std::vector<unsigned char>& bytes)
{
    if (ErrorCode())
        return nullptr;
    workIOFile file;
    file.Bytes() = bytes;
    if (!file.ReadHeader() || !file.SingleObject()) {
        ReportNotDatabank(vstring("Clipboard"));
        return nullptr;
    }
    return ReadHelperFromFile(file, vstring(), vstring());
}

HelperWF* FetchHelper(const vstring& name)
{
    if (!ErrorCode())
        SetErrorWithName(kErrNotDatabank, name);
    return nullptr;
}

nobject* ReadObjectFromWorkfile(HelperWF& helper, const vstring& pathText, const vstring& objectName)
{
    if (ErrorCode())
        return nullptr;
    // "PAGE\NAME" selects the page.
    std::string wanted(objectName.optr());
    std::string pageName;
    if (const size_t cut = wanted.find('\\'); cut != std::string::npos) {
        pageName = wanted.substr(0, cut);
        wanted.erase(0, cut + 1);
    }
    const std::string path = WithDefaultExtension(pathText);
    auto channel = DiskFileChannel::Open(path, false, false);
    if (!channel)
        return nullptr;
    workIOFile file(std::move(channel), false);
    if (!file.ReadHeader())
        return nullptr;
    HelperScope current(helper);
    for (;;) {
        const FileHeader& header = file.Header();
        if (header.observations > kMaxPageObservationsInFile) {
            SetError(kErrPageTooLarge);
            return nullptr;
        }
        const NobEntry* recordEntry =
            header.pageRecordIndex != 0 ? file.EntryAtIndex(header.pageRecordIndex) : nullptr;
        if (!recordEntry || recordEntry->entry.recordType != kPageRecordType || header.observations < 0) {
            ClearError();
            SetError(kErrNotWorkfile);
            return nullptr;
        }
        helper.SetDates(HeaderAxis(file), header.observations);
        diskBuffer record(file, recordEntry->entry);
        const int32_t n = record.ReadInt32();
        if (ErrorCode())
            return nullptr;
        if (n < 0 || static_cast<int64_t>(n) * 4 > record.Remaining()) {
            SetError(kErrNotWorkfile);
            return nullptr;
        }
        std::vector<int32_t> indexes(static_cast<size_t>(n));
        for (int32_t& index : indexes)
            index = record.ReadInt32();
        record.ReadEntry();
        ReadStringField(record);
        if (file.Version() >= kPageField5Version)
            ReadStringField(record);
        vstring segmentPage;
        if (file.Version() >= kPageNameVersion)
            segmentPage = ReadStringField(record);
        if (ErrorCode())
            return nullptr;
        const bool otherPage =
            !pageName.empty() && segmentPage.len() > 0 && !segmentPage.caselessEqual(pageName.c_str());
        if (!otherPage) {
            const int index = FindIndexByName(file, indexes, wanted.c_str());
            if (ErrorCode())
                return nullptr;
            if (index == 0) {
                SetErrorWithName(kErrObjectNotFound, vstring(wanted.c_str()));
                return nullptr;
            }
            const NobEntry entry = *file.EntryAtIndex(index);
            // A group stored with its member names brings its members
            // first, so that it finds them when it is read.
            if (entry.entry.recordType == kGroupRecordType) {
                const vstring members = StoredGroupText(file, entry.entry);
                vstring word;
                for (int w = 1; !ErrorCode(); ++w) {
                    word = members.Word(w);
                    if (word.len() == 0)
                        break;
                    if (helper.FindObject(word.optr()))
                        continue;
                    if (const int member = FindIndexByName(file, indexes, word.optr()))
                        KeepInHelper(helper, file.LoadObjectAt(member));
                }
            }
            if (ErrorCode())
                return nullptr;
            nobject* object = file.LoadObjectAt(index);
            if (!object || !KeepInHelper(helper, object))
                return nullptr;
            return object;
        }
        if (file.LastSegment())
            return nullptr;
        if (!file.ReadHeader())
            return nullptr;
    }
}

HelperWF* HelperFromObject(nobject* object, workfile& page, const vstring* nameIn)
{
    if (ErrorCode())
        return nullptr;
    vstring name(nameIn && nameIn->len() ? *nameIn : vstring(object && object->Name() ? object->Name() : ""));
    if (!object) {
        SetErrorWithName(kErrObjectNotFound, name);
        return nullptr;
    }
    basedate axis;
    if (const basedate* pageAxis = page.BaseDates())
        axis = *pageAxis;
    auto helper = std::make_unique<HelperWF>(axis, page.ObsCount(), 1);
    {
        HelperScope current(*helper);
        if (auto* group = dynamic_cast<series_list*>(object); group && object->TypeCode() == kTypeGroup) {
            // A new group of the same member texts, over copies of the
            // named members made in the helper (an unnamed derived series
            // is made again from its text).
            auto* made = new series_list(kGroupRoom);
            made->SetNameRaw(name.optr());
            if (!KeepInHelper(*helper, made))
                return nullptr;
            for (int i = 0; i < group->Count() && !ErrorCode(); ++i) {
                nobject* member = group->GetMember(i);
                if (member && member->Name() && *member->Name() && !helper->FindObject(member->Name()))
                    member->CopyTo(member->Name());
                if (!ErrorCode())
                    made->AddMembersFromText(group->GetMemberText(i), false, true, 1, false, false);
            }
        } else {
            object->CopyTo(name.optr());
        }
    }
    return ErrorCode() ? nullptr : helper.release();
}

HelperWF* HelperFromOpenOrFile(const vstring& objectName, const vstring& path, const vstring* newName)
{
    if (ErrorCode())
        return nullptr;
    const std::string withExtension = WithDefaultExtension(path);
    for (int i = 0; i < OpenWorkfileCount(); ++i) {
        workbook* book = OpenWorkfileAt(i);
        if (!book || !(book->Path() == vstring(withExtension.c_str())))
            continue;
        workfile* page = book->CurrentPage();
        nobject* object = page ? page->FindObject(objectName.optr()) : nullptr;
        if (!object) {
            SetErrorWithName(kErrObjectNotFound, objectName);
            return nullptr;
        }
        return HelperFromObject(object, *page, newName);
    }
    auto helper = std::make_unique<HelperWF>(basedate(), 1, 1);
    nobject* object = ReadObjectFromWorkfile(*helper, path, objectName);
    if (!object)
        return nullptr;
    if (newName && newName->len() && CheckObjectName(*newName, 0) == 0) {
        helper->Objects()->Remove(*object);
        object->SetNameRaw(vstring(*newName).upr().optr());
        if (!KeepInHelper(*helper, object))
            return nullptr;
    }
    return ErrorCode() ? nullptr : helper.release();
}
