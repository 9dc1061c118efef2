#include "NamedObject.h"

#include <cstring>
#include <new>

#include "ErrorState.h"
#include "ObjectNames.h"
#include "ObjectPreview.h"
#include "ObjectTypes.h"
#include "PhantomDep.h"
#include "ProgramObjectRefs.h"
#include "ThreadState.h"
#include "UiHost.h"
#include "krvcommon.h"

namespace {

constexpr int kErrAlreadyExists = 8;
constexpr int kErrCannotRename = 11;
constexpr int kErrDifferentType = 72;

// Protection flags of the page's own objects.
constexpr int kConstSeriesProtection = 135;
constexpr int kPageObjectProtection = 131;

// A name cut to the longest object name.
vstring CutName(const char* name)
{
    vstring text(name ? name : "");
    if (text.len() > kMaxObjectName)
        text.trunc(kMaxObjectName);
    return text;
}

// The long type keyword with its first letter upper-case, the rest lower.
vstring TypeWord(const nobject& object)
{
    vstring word(object.TypeName());
    word.capitalize();
    return word;
}

// The replace question; true when the answer is Yes. Inside a running
// program, or without a host, the question counts as answered Yes.
bool ConfirmReplace(const nobject& existing, const nobject& replacement, const vstring& name)
{
    ProgramRunState* run = CurrentProgramRunState();
    UiHost* host = CurrentUiHost();
    if ((run && run->IsFromProgram()) || !host)
        return true;
    vstring text(TypeWord(existing));
    text += " ";
    text += name;
    text += " already exists.\r\n\r\nReplace it in the workfile";
    if (existing.TypeCode() != replacement.TypeCode()) {
        text += " with the ";
        text += TypeWord(replacement);
        text += " ";
        text += name;
    }
    text += "?";
    return host->Ask(nullptr, "Korvan", text.optr(), UiButtons::YesNo, UiAnswer::Yes) == UiAnswer::Yes;
}

} // namespace

nobject::nobject(int dataSize) { AllocateHeader(dataSize); }

nobject::~nobject()
{
    nobHeader* header = Header();
    if (!header)
        return;
    if (ObjectPreview* preview = CurrentObjectPreview())
        preview->ForgetObject(*this);
    if (m_ole) {
        m_ole->Detach();
        m_ole = nullptr;
    }
    delete header->dependency;
    header->dependency = nullptr;
    delete m_extra;
    m_extra = nullptr;
    delete header->labels;
    header->labels = nullptr;
    delete header->graphAttributes;
    header->graphAttributes = nullptr;
    delete header->dependencyText;
    header->dependencyText = nullptr;
    if (header->name[0]) {
        if (ObjectPage* page = OwningPage(false))
            page->DetachObject(*this);
        if (ProgramObjectRefs* refs = CurrentProgramObjectRefs())
            refs->ForgetObject(*this);
    }
    // The block itself goes with the storage part.
}

void nobject::AllocateHeader(int dataSize)
{
    if (dataSize < 0 || dataSize > INT32_MAX - static_cast<int>(sizeof(nobHeader)))
        dataSize = 0;
    void* block = AllocateBuffer(static_cast<int>(sizeof(nobHeader)) + dataSize);
    if (!block)
        return;
    nobHeader* header = new (block) nobHeader{};
    header->listed = 1;
    Touch();
    header->created = StampNow();
}

// ---- names ----

int nobject::TypeCode() const { return kTypeAll; }

vstring& nobject::TypeDescription(bool shortForm) const
{
    const int kind = TypeCode();
    vstring& out = NextRingString();
    if (kind == kTypeSeries) {
        const DependencyRecord* dependency = Dependency();
        const int dependencyKind = dependency ? dependency->Kind() : 0;
        if (dependencyKind == 2 || dependencyKind == 211)
            out = "FRML";
        else if (IsDatabaseLink())
            out = shortForm ? "LINK" : "DB Link";
        else if (IsDatasetLink())
            out = shortForm ? "LINK" : "Data Set Link";
        else if (IsFormula())
            out = shortForm ? "FRML" : "Formula";
        else
            out = TypeKeywordText(kind, false);
    } else if (kind == kTypeLink) {
        out = shortForm ? "LINK" : "Series Link";
    } else {
        out = TypeKeywordText(kind, false);
    }
    return out;
}

const char* nobject::Name() const { return Header() ? Header()->name : nullptr; }

vstring& nobject::NameString() const
{
    vstring& out = NextRingString();
    out = Header() ? Header()->name : "";
    return out;
}

int nobject::IsListed() const { return Header() ? Header()->listed : 0; }

void nobject::CopyName(const char* text)
{
    nobHeader* header = Header();
    if (!header)
        return;
    const size_t length = text ? std::strlen(text) : 0;
    const size_t kept = length > kMaxObjectName ? kMaxObjectName : length;
    if (kept)
        std::memcpy(header->name, text, kept);
    header->name[kept] = '\0';
}

int nobject::SetName(const char* name, bool check)
{
    const vstring text = check ? CutName(name) : vstring(name ? name : "");
    if (check) {
        if (CheckObjectName(text, 1))
            return ErrorCode() ? ErrorCode() : kErrIllegalName;
    }
    CopyName(text.optr());
    Touch();
    return 0;
}

void nobject::SetNameRaw(const char* text)
{
    CopyName(text);
    Touch();
}

void nobject::MarkTemporary()
{
    if (!IsTemporary())
        SetFlags(kDeleteWhenReleased);
}

// ---- page membership ----

ObjectPage* nobject::OwningPage(bool current)
{
    PageDirectory* directory = CurrentPageDirectory();
    const bool loadingWorkfile = directory && directory->IsLoadingWorkfile();
    if (m_page) {
        if (loadingWorkfile || m_page->IsLoading() || m_page->ContainsObject(*this))
            return m_page;
        m_page = nullptr;
    }
    ObjectPage* page = CurrentObjectPage();
    if (current || !page)
        return page;
    if (loadingWorkfile) {
        m_page = page->ActivePage();
        return page;
    }
    if (page->IsLoading())
        return page;
    if (!page->ContainsObject(*this))
        return nullptr;
    m_page = page->ActivePage();
    return page;
}

ObjectPage* nobject::SetOwningPage(ObjectPage* holder)
{
    m_page = holder ? holder->ActivePage() : nullptr;
    return m_page;
}

int nobject::RenameIn(ObjectPage* page, const char* name, bool check, bool listed)
{
    return RenameWithPhantoms(*this, page, name, check, listed);
}

int nobject::PlaceInPage(ObjectPage* page, const char* name, bool check, bool listed)
{
    if (ErrorCode() || !name || !*name)
        return 0;
    if (!page)
        page = CurrentObjectPage();
    nobHeader* header = Header();
    if (!page || !header)
        return 0;
    const vstring newName = check ? CutName(name) : vstring(name);
    if (check && CheckObjectName(newName, 1))
        return 0;
    header->listed = listed ? 1 : 0;

    if (!header->name[0]) {
        SetName(newName.optr(), false);
        if (page->AddEntry(*this, PageList::Main)) {
            page->ContentsChanged();
            return 1;
        }
        CopyName("");
        return 0;
    }

    if (IsPageSpecial()) {
        SetErrorText(kErrCannotRename, header->name, "");
        return 0;
    }
    // The entry under the old name leaves its list; the object goes back to
    // the list it came from under its new name. A named object that was in
    // no list joins the object list.
    bool found = true;
    PageList list = PageList::Secondary;
    if (!page->RemoveEntry(*this, PageList::Secondary)) {
        list = PageList::Main;
        found = page->RemoveEntry(*this, PageList::Main);
    }
    if (found) {
        if (ProgramObjectRefs* refs = CurrentProgramObjectRefs())
            refs->ObjectLeavesPage(*this);
    }
    const vstring oldName(header->name);
    SetName(newName.optr(), false);
    if (page->AddEntry(*this, list)) {
        if (list == PageList::Secondary)
            SetOwningPage(page);
        page->ContentsChanged();
        return 1;
    }
    if (found) {
        ErrorGuard held;
        SetName(oldName.optr(), false);
        page->AddEntry(*this, list);
    } else {
        CopyName("");
    }
    return 0;
}

void nobject::PlaceNamed(ObjectPage* page, const char* name, bool silent, bool ask, const nobject* reserved)
{
    if (!page)
        page = CurrentObjectPage();
    if (!page)
        return;
    const vstring text = CutName(name);
    nobject* existing = page->FindObject(text.optr());
    if (!existing) {
        RenameIn(page, text.optr(), true, true);
        return;
    }
    if (existing == this)
        return;
    if (existing == reserved) {
        SetErrorText(kErrAlreadyExists, text, "");
        return;
    }
    if (existing->TypeCode() != TypeCode() && (silent || existing->RefCount() > 0)) {
        SetErrorText(kErrDifferentType, text, "");
        return;
    }
    if (text == "C" || text == "RESID") {
        vstring before(text);
        before += " already exists and";
        SetErrorText(kErrCannotRename, before, "");
        return;
    }
    if (ask && !ConfirmReplace(*existing, *this, text)) {
        SetError(kErrSilent);
        return;
    }
    // The replaced object leaves the page as it is destroyed.
    delete existing;
    RenameIn(page, text.optr(), false, true);
}

bool nobject::IsOneOfPageObjects(ObjectPage& page) const
{
    return this == page.CoefVector() || this == page.ResidSeries() || this == page.ConstSeries();
}

int nobject::ProtectionFlags() const
{
    nobHeader* header = Header();
    // The cache is read without re-checking: protection is asked often and
    // a stale page only drops the page's own objects, which never move.
    if (m_page) {
        if (this == m_page->ConstSeries())
            return kConstSeriesProtection;
        if (this == m_page->CoefVector() || this == m_page->ResidSeries())
            return kPageObjectProtection;
    }
    return header ? header->options[kProtectionOptionByte] : 0;
}

int nobject::IsOrdinaryMember()
{
    ObjectPage* page = OwningPage(false);
    return page && IsOneOfPageObjects(*page) ? 0 : 1;
}

int nobject::IsPageSpecial() const
{
    PageDirectory* directory = CurrentPageDirectory();
    return directory && directory->IsActivePageSpecial(*this) ? 1 : 0;
}

// ---- windows and views ----

TBaseWindow* nobject::Window() const { return Header() ? Header()->window : nullptr; }
int nobject::CurrentView() const { return Header() ? Header()->currentView : 0; }

// ---- stamps ----

void nobject::Touch()
{
    nobHeader* header = Header();
    if (!header)
        return;
    if (!IsDatabaseOrDatasetLink() && !IsAutoUpdating())
        header->updateStamp.Touch();
    TellPageOfChange();
    if (ObjectPreview* preview = CurrentObjectPreview(); preview && !IsView())
        preview->ObjectChanged(*this);
}

void nobject::TouchAt(int32_t t)
{
    nobHeader* header = Header();
    if (t == 0 || t > StampNow() || !header) {
        Touch();
        return;
    }
    header->updateStamp = ChangeStamp::At(t);
    TellPageOfChange();
}

void nobject::TellPageOfChange()
{
    ObjectPage* page = OwningPage(false);
    nobHeader* header = Header();
    if (!page || !header)
        return;
    const bool isSample = page->SampleObject() == this;
    if (!isSample && !header->name[0])
        return;
    page->PageObject().SetUpdateTime(header->updateStamp);
    if (!IsPageRefreshSuspended())
        page->MarkWindowForRefresh();
    if (isSample)
        page->SetChanged();
}

void nobject::SetUpdateTime(const ChangeStamp& stamp)
{
    if (nobHeader* header = Header())
        header->updateStamp = ChangeStamp{stamp.seconds, stamp.counter, 1};
}

ChangeStamp nobject::UpdateStamp() const { return Header() ? Header()->updateStamp : ChangeStamp{}; }

int32_t nobject::LastWriteTime() const { return m_writeStamp.valid ? m_writeStamp.seconds : 0; }
void nobject::SetLastWriteTime(int32_t t) { m_writeStamp = ChangeStamp::At(t); }

// ---- header options ----

void nobject::SetHeaderFlag(int i, uint8_t value)
{
    nobHeader* header = Header();
    if (!header || i < 0 || i >= kHeaderOptionBytes || header->options[i] == value)
        return;
    header->options[i] = value;
    if (!header->name[0] || IsPageRefreshSuspended())
        return;
    if (ObjectPage* page = OwningPage(false))
        page->MarkWindowForRefresh();
}

uint8_t nobject::HeaderFlag(int i) const
{
    nobHeader* header = Header();
    return header && i >= 0 && i < kHeaderOptionBytes ? header->options[i] : 0;
}

// ---- owned records ----

void nobject::SetLabels(LabelRecordBase* labels)
{
    nobHeader* header = Header();
    if (!header) {
        delete labels;
        return;
    }
    if (header->labels != labels)
        delete header->labels;
    header->labels = labels;
}

void nobject::SetGraphAttributes(GraphAttributeRecord* attributes)
{
    nobHeader* header = Header();
    if (!header) {
        delete attributes;
        return;
    }
    if (header->graphAttributes != attributes)
        delete header->graphAttributes;
    header->graphAttributes = attributes;
}

void nobject::SetDependency(DependencyRecord* dependency, const vstring& text)
{
    nobHeader* header = Header();
    if (!header) {
        delete dependency;
        return;
    }
    if (header->dependency != dependency)
        delete header->dependency;
    header->dependency = dependency;
    delete header->dependencyText;
    header->dependencyText = text.IsEmpty() ? nullptr : new vstring(text);
}

void nobject::DeleteDependency()
{
    if (nobHeader* header = Header()) {
        delete header->dependency;
        header->dependency = nullptr;
    }
}

void nobject::SetOwnedExtra(object* extra)
{
    if (m_extra != extra)
        delete m_extra;
    m_extra = extra;
}

void* nobject::DependencyHook()
{
    DependencyRecord* dependency = Dependency();
    return dependency ? dependency->OnAddRef() : nullptr;
}

// ---- estimation results of objects that are not estimated ----

double nobject::StandardError() const { return dNA; }

int nobject::Hook110()
{
    SetError(kErrInternal);
    return 0;
}
void nobject::Hook111() { SetError(kErrInternal); }
void nobject::Hook112() { SetError(kErrInternal); }
void nobject::Hook113() { SetError(kErrInternal); }
double nobject::ObservationCount()
{
    SetError(kErrInternal);
    return 0.0;
}
int nobject::CoefficientCount()
{
    SetError(kErrInternal);
    return 0;
}
int nobject::Hook116()
{
    SetError(kErrInternal);
    return 1;
}
void nobject::Hook118() { SetError(kErrInternal); }
