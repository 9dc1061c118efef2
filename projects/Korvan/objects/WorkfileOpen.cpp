#include "WorkfileOpen.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
#include <strings.h>
#include <vector>

#include "BaseDate.h"
#include "CurrentWorkfile.h"
#include "EarlierWorkfile.h"
#include "ErrorState.h"
#include "FinishLoadedRecords.h"
#include "MatrixObject.h"
#include "ObjectLabels.h"
#include "ObjectNames.h"
#include "ObjectTypes.h"
#include "OpenWorkfiles.h"
#include "PageObjectList.h"
#include "PageReferences.h"
#include "PageStructure.h"
#include "Sample.h"
#include "Series.h"
#include "Snapshots.h"
#include "StringObject.h"
#include "UiHost.h"
#include "Workbook.h"
#include "WorkfileChannel.h"
#include "WorkfileFields.h"
#include "WorkfileRecordBuffer.h"
#include "WorkfileProgress.h"
#include "WorkfileUi.h"
#include "command.h"

namespace {

constexpr int kMinObjectRoom = 300;
constexpr int kLinkRoom = 20;
constexpr int kErrObjectLoadFailed = 520;
constexpr int kCoefficientRoom = 750;
// Page records name their page from this version on.
constexpr int kPageNameVersion = 800450;
constexpr const char* kUntitledPageName = "Untitled";

// Restores the loading flag however the load ends.
class LoadingScope {
public:
    LoadingScope() : m_was(IsLoadingWorkfile()) { SetLoadingWorkfile(true); }
    ~LoadingScope() { SetLoadingWorkfile(m_was); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    bool m_was;
};

// The words of a page list, quotes stripped.
bool ListNamesPage(const vstring& pageList, const char* name)
{
    command reader(pageList);
    for (;;) {
        vstring word = reader.word(1);
        if (word.len() == 0)
            return false;
        if (word.len() >= 2 && word[0] == '"' && word[word.len() - 1] == '"')
            word = vstring(word.optr() + 1, word.len() - 2);
        if (name && strcasecmp(word.optr(), name) == 0)
            return true;
    }
}

vstring FirstWord(const vstring& pageList)
{
    command reader(pageList);
    vstring word = reader.word(1);
    if (word.len() >= 2 && word[0] == '"' && word[word.len() - 1] == '"')
        word = vstring(word.optr() + 1, word.len() - 2);
    return word;
}

// Places a loaded object in the page under its stored name; a name the page
// refuses is tried with "X" appended, then replaced by a free name.
bool PlaceLoadedObject(workfile& page, nobject& obj)
{
    const vstring name(obj.Name());
    if (obj.RenameIn(&page, name.optr(), true, true))
        return true;
    if (ErrorCode() != kErrIllegalName && ErrorCode() != 8)
        return false;
    ClearError();
    vstring withX(name);
    withX += "X";
    if (obj.RenameIn(&page, withX.optr(), true, true))
        return true;
    ClearError();
    const vstring unique = page.UniqueName(name);
    if (!ErrorCode() && obj.RenameIn(&page, unique.optr(), true, true))
        return true;
    ClearError();
    SetErrorText(kErrIllegalName, name, vstring());
    return false;
}

// "Snapshot (name) was last saved today at 14:05." or "... on Dec 3 2026
// 14:05."; the path itself when its time cannot be read.
std::string SnapshotSentence(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return path;
    const time_t written = st.st_mtime;
    const time_t now = ::time(nullptr);
    struct tm when {};
    struct tm today {};
    if (!::localtime_r(&written, &when) || !::localtime_r(&now, &today))
        return path;
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", when.tm_hour, when.tm_min);
    std::string sentence = "Snapshot (" + path.substr(path.find_last_of('/') + 1) + ") was last saved ";
    if (when.tm_year == today.tm_year && when.tm_yday == today.tm_yday)
        sentence += std::string("today at ") + time;
    else
        sentence += std::string("on ") + kMonths[when.tm_mon] + " " + std::to_string(when.tm_mday) + " " +
                    std::to_string(when.tm_year + 1900) + " " + time;
    return sentence + ".";
}

// The open workfile that an open of the path takes instead of reading the
// file again: with openHidden the first whose window shows the path (as
// typed or completed, case ignored), else the first such hidden one.
workbook* OpenCopyToReuse(const vstring& typed, const std::string& completed, bool openHidden)
{
    for (int i = 0; i < OpenWorkfileCount(); ++i) {
        workbook* open = OpenWorkfileAt(i);
        if (!open || (!openHidden && open->IsWindowShown()))
            continue;
        const char* shown = open->WindowFileName().optr();
        if (strcasecmp(shown, typed.optr()) == 0 || strcasecmp(shown, completed.c_str()) == 0)
            return open;
    }
    return nullptr;
}

// The page's samples (its own and its sample objects) belong to the page
// and point at its final structure.
void TieSamples(workfile& page)
{
    const auto tie = [&page](nobject* obj) {
        auto* s = dynamic_cast<sample*>(obj);
        if (!s)
            return;
        if (s->page == &page)
            s->structure = page.Structure();
        else
            s->AttachLoadedPage(&page);
    };
    tie(page.SampleObject());
    if (objectList* list = page.Objects())
        for (int i = 0; i < list->Count(); ++i)
            if (nobject* obj = list->At(i); obj && obj->TypeCode() == kTypeSample)
                tie(obj);
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

bool LoadPage(workfile& page, workIOFile& file, workbook& book, int pageNumber)
{
    if (ErrorCode())
        return false;
    const FileHeader& header = file.Header();
    if (header.observations > kMaxPageObservationsInFile) {
        SetError(kErrPageTooLarge);
        return false;
    }
    if (header.observations < 0) {
        SetError(kErrNotWorkfile);
        return false;
    }
    const NobEntry* recordEntry = header.pageRecordIndex != 0 ? file.EntryAtIndex(header.pageRecordIndex) : nullptr;
    (void)book;
    if (!recordEntry || recordEntry->entry.recordType != kPageRecordType) {
        ClearError();
        SetError(kErrNotWorkfile);
        return false;
    }
    // Records of the page (its structure) look their series up here.
    struct ReadingPageScope {
        workIOFile& file;
        ~ReadingPageScope() { file.SetReadingPage(nullptr); }
    } readingPage{file};
    file.SetReadingPage(&page);
    diskBuffer record(file, recordEntry->entry);
    const int32_t n = record.ReadInt32();
    if (ErrorCode())
        return false;
    if (n < 0 || static_cast<int64_t>(n) * 4 > record.Remaining()) {
        SetError(kErrNotWorkfile);
        return false;
    }

    // The page's date axis and count come from the header.
    basedate axis;
    DecodeBaseDateShort(header.dateBaseShort, file.BigEndian(), axis);
    if (file.Version() >= 800600)
        DecodeBaseDateLong(header.dateBaseLong, file.BigEndian(), axis);
    page.SetObsCount(header.observations);
    page.SetObjects(new objectList(true, std::max(n + 50, kMinObjectRoom)));
    page.SetLinks(new objectList(false, kLinkRoom));
    page.SetSampleObject(new sample(&page, header.observations, &axis));
    if (ErrorCode())
        return false;
    if (!page.Structure())
        page.SetStructure(new WFStructure(page));

    std::vector<int32_t> indexes(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        indexes[static_cast<size_t>(i)] = record.ReadInt32();
    bool partial = false;
    WorkfileProgress progress("Loading", pageNumber, n);
    for (int32_t i = 0; i < n && !ErrorCode(); ++i) {
        if (progress.Step(i))
            return false;
        nobject* obj = nullptr;
        try {
            obj = file.LoadObjectAt(indexes[static_cast<size_t>(i)]);
        } catch (const std::exception&) {
            // A reader that could not even allocate stops the page, not
            // the program.
            if (!ErrorCode())
                SetError(kErrObjectLoadFailed);
            return false;
        }
        if (!obj) {
            if (ErrorCode() == kErrUnknownRecord) {
                ClearError();
                partial = true;
                continue;
            }
            // The message names the object whose body was damaged.
            const int code = ErrorCode();
            ClearError();
            const NobEntry* failed = file.EntryAtIndex(indexes[static_cast<size_t>(i)]);
            const vstring name(failed ? failed->longName.c_str() : "");
            ClearError();
            SetError(code);
            if (name.len())
                AppendErrorInName(name);
            return false;
        }
        if (!PlaceLoadedObject(page, *obj)) {
            delete obj;
            return false;
        }
    }
    if (ErrorCode())
        return false;

    // Field 3, the provisional range, is replaced by the page sample below.
    delete record.File().ReadObject(record.ReadEntry(), nullptr, 0);
    if (ErrorCode() == kErrUnknownRecord) {
        ClearError();
        partial = true;
    }
    const vstring fileName = ReadStringField(record);
    if (fileName.len()) {
        vstring upper(fileName);
        upper.upr();
        page.SetWorkfileName(upper);
    }
    if (file.Version() >= 800009)
        ReadStringField(record);
    if (file.Version() >= kPageNameVersion) {
        const vstring pageName = ReadStringField(record);
        if (pageName.len())
            page.SetNameRaw(pageName.optr());
    } else {
        // Older files name the page after the workfile.
        vstring pageName(fileName);
        pageName.upr();
        if (pageName.len() == 0 || CheckObjectName(pageName, 0))
            pageName = kUntitledPageName;
        page.SetNameRaw(pageName.optr());
    }
    if (ErrorCode())
        return false;
    if (file.Version() >= 800470) {
        object* stored = ReadSubObject(record);
        if (auto* pageSample = dynamic_cast<sample*>(stored)) {
            page.SetSampleObject(pageSample);
        } else {
            delete stored;
            if (ErrorCode() == kErrUnknownRecord) {
                ClearError();
                partial = true;
            }
        }
        if (ErrorCode())
            return false;
        stored = ReadSubObject(record);
        if (auto* structure = dynamic_cast<WFStructure*>(stored))
            page.SetStructure(structure);
        else
            delete stored;
        if (ErrorCode() == kErrUnknownRecord) {
            ClearError();
            partial = true;
        }
    }
    if (file.Version() >= 800824) {
        ReadStringField(record);
        record.ReadInt32();
    }
    if (ErrorCode())
        return false;

    TieSamples(page);
    GiveBuiltInSeries(page);
    // Estimation writes into C by position: a short stored C is lengthened.
    if (auto* coefficients = dynamic_cast<BaseMatrix*>(page.CoefVector());
        coefficients && coefficients->GetElementCount() < kCoefficientRoom)
        coefficients->Resize(1, kCoefficientRoom, 0.0, true);
    page.SetDefaultEquation(nullptr);
    if (header.updateTime != 0)
        page.SetLastWriteTime(header.updateTime);
    if (partial && !ErrorCode())
        SetError(kErrUnknownRecord);
    return ErrorCode() == 0;
}

bool LoadWorkfilePages(workbook& book, const std::string& path, bool listedOnly, const vstring& pageList,
                       int* activePage)
{
    if (ErrorCode())
        return false;
    auto channel = DiskFileChannel::Open(path, false, false);
    if (!channel)
        return false;
    workIOFile file(std::move(channel), false);
    // Objects are only recorded while the load flag is up; the pages read
    // are finished once it is down again.
    std::optional<LoadingScope> loading(std::in_place);
    workfile* const previous = CurrentWorkfile();
    std::vector<workfile*> loaded;
    if (!file.ReadHeader()) {
        SetCurrentWorkfile(previous);
        return false;
    }
    bool partial = false;
    int recordedActive = 0;
    for (int g = 1;; ++g) {
        auto* page = new workfile();
        SetCurrentWorkfile(page);
        LoadPage(*page, file, book, g);
        if (ErrorCode() == kErrUnknownRecord) {
            ClearError();
            partial = true;
        }
        if (ErrorCode()) {
            SetCurrentWorkfile(previous);
            delete page;
            break;
        }
        if (listedOnly && pageList.len() && !ListNamesPage(pageList, page->Name())) {
            SetCurrentWorkfile(previous);
            delete page;
        } else {
            const bool first = book.PageCount() == 0;
            book.AddPage(page);
            loaded.push_back(page);
            if (first && file.Version() >= 800510 && file.Header().labelsLength > 0) {
                DirectoryEntry labels;
                labels.recordType = kStringRecordType;
                labels.offset = file.Header().labelsOffset;
                labels.totalLength = labels.trailingLength = file.Header().labelsLength + 1;
                const vstring text = ReadTextBody(file, labels);
                if (!ErrorCode() && text.len())
                    book.Labels(true)->ParseLabelText(text);
            }
            if (file.Version() >= 800613)
                recordedActive = file.Header().activePage;
        }
        if (ErrorCode() || file.LastSegment())
            break;
        if (!file.ReadHeader())
            break;
    }
    loading.reset();
    if (!ErrorCode()) {
        // Groups find their members, samples join their pages and formula
        // series compile, each page current while it is finished.
        for (workfile* page : loaded) {
            SetCurrentWorkfile(page);
            FinishLoadedRecords(*page);
        }
    }
    SetCurrentWorkfile(previous);
    if (ErrorCode()) {
        if (ErrorCode() == kErrInternal)
            SetError(kErrReadingFile);
        return false;
    }
    if (activePage && recordedActive >= 0 && recordedActive < book.PageCount())
        *activePage = recordedActive;
    if (partial)
        SetError(kErrUnknownRecord);
    return ErrorCode() == 0;
}

workbook* CmdWfOpen(const vstring& pathText, bool fromProgram, const vstring& pageList, bool listedOnly,
                    bool makeWindow, bool openHidden, bool* reused)
{
    if (reused)
        *reused = false;
    if (ErrorCode() || CheckOpenWorkfileRoom())
        return nullptr;
    std::string path(pathText.optr());
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // The earlier product's files are told by their names; the Quorelix
    // pair is found by its reader under either case of its extensions.
    const int earlierKind = EarlierWorkfileKind(path);
    if (!earlierKind && (dot == std::string::npos || (slash != std::string::npos && dot < slash)))
        path += ".kwf";
    if (workbook* open = OpenCopyToReuse(pathText, path, openHidden)) {
        if (reused)
            *reused = openHidden;
        if (!open->IsWindowShown())
            open->SetWindowShown(true);
        SetCurrentWorkfile(open);
        return open;
    }
    if (earlierKind != kFileKindQuorelix && !FileExists(path)) {
        SetErrorText(kErrOpeningFile, vstring(path.c_str()), vstring());
        return nullptr;
    }

    workfile* const previous = CurrentWorkfile();
    auto* book = new workbook();
    book->SetPath(vstring(path.c_str()));
    int active = 0;
    if (earlierKind)
        LoadEarlierWorkfile(*book, path, earlierKind);
    else
        LoadWorkfilePages(*book, path, listedOnly, pageList, &active);

    bool rolledBack = false;
    if (ErrorCode() == kErrNotWorkfile && makeWindow && !fromProgram) {
        vstring snapshot;
        if (FindLatestSnapshot(vstring(path.c_str()), snapshot, true) == 1) {
            vstring question("File does not meet .KWF workfile specification.\n\nRollback workfile to the latest "
                             "snapshot?  Original workfile will not be overwritten until you manually save.\n\n");
            question += SnapshotSentence(std::string(snapshot.optr())).c_str();
            UiHost* host = CurrentUiHost();
            if (host) {
                host->Beep();
                if (host->Ask(nullptr, "Korvan", question.optr(), UiButtons::YesNo, UiAnswer::Yes) == UiAnswer::Yes) {
                    ClearError();
                    delete book;
                    book = new workbook();
                    book->SetPath(vstring(path.c_str()));
                    LoadWorkfilePages(*book, std::string(snapshot.optr()), listedOnly, pageList, &active);
                    rolledBack = true;
                }
            }
        }
    }
    bool partial = false;
    if (ErrorCode() == kErrUnknownRecord) {
        ClearError();
        partial = true;
    }
    if (!ErrorCode() && book->PageCount() == 0)
        SetError(kErrNoPages);
    if (ErrorCode()) {
        delete book;
        SetCurrentWorkfile(previous);
        return nullptr;
    }

    workfile* chosen = nullptr;
    const vstring first = FirstWord(pageList);
    if (listedOnly && pageList.len())
        chosen = book->PageAt(0);
    else if (first.len())
        chosen = book->FindPage(first.optr());
    if (!chosen)
        chosen = book->PageAt(active);
    book->SetWorkfileName(WorkfileNameOfText(vstring(path.c_str())));
    book->SetWindowFileName(vstring(path.c_str()));
    SetCurrentWorkfile(book);
    if (chosen)
        book->SetCurrentPage(chosen);
    if (makeWindow) {
        const bool opened = CurrentWorkfileUi().OpenWorkbookWindow(*book, book->WindowFileName());
        if (!opened || !RegisterOpenWorkfile(*book)) {
            if (opened)
                CurrentWorkfileUi().CloseWorkbookWindow(*book);
            delete book;
            SetCurrentWorkfile(previous);
            if (!ErrorCode())
                SetError(kErrTooManyWorkfiles);
            return nullptr;
        }
        book->SetHasWindow(true);
        book->SetWindowShown(!openHidden);
    }
    book->SetModified(rolledBack || partial);
    if (partial) {
        // What could not be read is still in the file: a save without a
        // name must not replace it with the partial workbook.
        book->SetPath(vstring());
        SetError(kErrUnknownRecord);
    }
    return book;
}
