#include "WorkfileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "BaseDate.h"
#include "DateFormat.h"
#include "EarlierWorkfile.h"
#include "ErrorState.h"
#include "KorvanIni.h"
#include "ObjectLabels.h"
#include "ObjectNames.h"
#include "PageJson.h"
#include "PageObjectList.h"
#include "PageReferences.h"
#include "PageStructure.h"
#include "PageSwitch.h"
#include "Series.h"
#include "Snapshots.h"
#include "Workbook.h"
#include "WorkfileProgress.h"
#include "WorkfileChannel.h"
#include "WorkfileFields.h"
#include "WorkfileRecordBuffer.h"

namespace {

constexpr int kStorageSinglePrecision = 0x100;
constexpr int kStorageCompressed = 0x200;
constexpr int kPageRecordRoom = 190;
constexpr int kExtraDirectorySlots = 5;

// Objects stored in the first pass: alpha series, value maps, scalars and
// every type above 41 (vectors, coefficients, series, links ...), so that
// groups, samples and equations that name them come after.
bool StoredFirst(int type) { return type == 15 || type == 16 || type == 35 || type > 41; }

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Keeps the save format switches for one save and clears them at its end.
class SaveFormatScope {
public:
    explicit SaveFormatScope(const SaveFormatChoice& choice)
    {
        SaveFormatSwitches().singlePrecision = choice.singlePrecision;
        SaveFormatSwitches().compressed = choice.compressed;
    }
    ~SaveFormatScope() { SaveFormatSwitches() = WorkfileSaveFormat{}; }
    SaveFormatScope(const SaveFormatScope&) = delete;
    SaveFormatScope& operator=(const SaveFormatScope&) = delete;
};

bool WritePages(workbook* book, workfile* lonePage, const std::string& path)
{
    auto channel = DiskFileChannel::Open(path, true, true);
    if (!channel)
        return false;
    DiskFileChannel* disk = channel.get();
    bool ok = true;
    {
        workIOFile file(std::move(channel), false);
        const int pages = book ? book->PageCount() : 1;
        file.SetHandedObject(book ? static_cast<nobject*>(book) : lonePage);
        for (int i = 0; i < pages && ok; ++i) {
            workfile* page = book ? book->PageAt(i) : lonePage;
            const int objects = page && page->Objects() ? page->Objects()->Count() : 0;
            file.SetLastSegment(i == pages - 1);
            ok = file.WriteHeader(objects + kExtraDirectorySlots) &&
                 SavePageObjects(*page, file, book ? i + 1 : -1, book) && file.Finish();
        }
        ok = ok && !ErrorCode() && disk->Close();
    }
    return ok && !ErrorCode();
}

struct PagesToWrite {
    workbook* book;
    workfile* page;
};

bool WritePagesThunk(void* context, const std::string& target)
{
    const auto* pages = static_cast<PagesToWrite*>(context);
    return WritePages(pages->book, pages->page, target);
}

bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    ::fsync(fd);
    ::close(fd);
    return true;
}

// The backup copy: a second name for the old file when the file system
// allows it, else a byte copy.
bool MakeBackupCopy(const std::string& path, const std::string& backup)
{
    ::unlink(backup.c_str());
    if (::link(path.c_str(), backup.c_str()) == 0)
        return true;
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = out >= 0;
    std::vector<char> chunk(1 << 16);
    while (ok) {
        const ssize_t n = ::read(in, chunk.data(), chunk.size());
        if (n == 0)
            break;
        ok = n > 0 && ::write(out, chunk.data(), static_cast<size_t>(n)) == n;
    }
    ::close(in);
    if (out >= 0)
        ::close(out);
    if (!ok)
        ::unlink(backup.c_str());
    return ok;
}

constexpr int kFileKindJson = 19;

// The file kind a save path names besides the native workfile: the earlier
// product's workfiles (3, 5) and the JSON export (19); 0 for the native one.
int OtherSaveKind(const std::string& fileName)
{
    if (const int earlier = EarlierWorkfileKind(fileName))
        return earlier;
    const size_t dot = fileName.find_last_of('.');
    if (dot != std::string::npos && strcasecmp(fileName.c_str() + dot, ".json") == 0)
        return kFileKindJson;
    return 0;
}

// The earlier product's formats hold one page, the current one; the JSON
// export describes the workbook (or the page alone for a page save). The
// workbook keeps its native path and modified flag: neither file holds all
// of it.
bool SaveOtherKind(workfile& target, workfile& page, const std::string& path, int kind, bool onePage)
{
    switch (kind) {
    case kFileKindQuorelix:
        return WriteQuorelixWorkfile(page, path);
    case kFileKindMac:
        return WriteMacWorkfile(page, path);
    case kFileKindJson:
        return SaveWorkfileJson(onePage ? page : target, path);
    default:
        SetErrorText(kErrWritingFile, vstring(), vstring(path.c_str()));
        return false;
    }
}

} // namespace

SaveFormatChoice SaveFormatFromOptions(const vstring* options, int count)
{
    SaveFormatChoice choice;
    bool given = false;
    for (int i = 0; i < count && options; ++i) {
        const vstring& option = options[i];
        if (option.len() != 1)
            continue;
        switch (option[0]) {
        case '1':
            choice.singlePrecision = true;
            choice.compressed = false;
            given = true;
            break;
        case '2':
            choice.singlePrecision = false;
            choice.compressed = false;
            given = true;
            break;
        case 'C':
        case 'c':
            choice.compressed = true;
            given = true;
            break;
        default:
            break;
        }
    }
    if (!given && pKorvanIni) {
        choice.singlePrecision = (pKorvanIni->wfStorageOptions & kStorageSinglePrecision) != 0;
        choice.compressed = (pKorvanIni->wfStorageOptions & kStorageCompressed) != 0;
    }
    return choice;
}

namespace {

// Series over the page with the values of the index's own identifier
// columns (numeric ones; an alpha column has no series form here).
bool IdentifierSeries(workfile& page, std::vector<std::unique_ptr<series>>& made)
{
    const WFStructure* structure = page.Structure();
    if (!structure || !structure->HasIndex())
        return true;
    const WFIrregular& index = *structure->index;
    CurrentPageSwitch pageSwitch(&page);
    for (int slot = 0; slot < index.idCount; ++slot) {
        if (!structure->StoresIdentifierColumn(slot))
            continue;
        const IdentifierColumn* column = index.idSeries[slot];
        if (!column || column->IsAlpha()) {
            SetError(kErrNoWriter);
            return false;
        }
        auto values = std::make_unique<series>(true);
        if (ErrorCode())
            return false;
        values->SetNameRaw(index.idNames[slot].optr());
        const int count = std::min(column->Count(), page.ObsCount());
        for (int obs = 0; obs < count; ++obs)
            values->SetValueAt(obs, column->Value(obs));
        made.push_back(std::move(values));
    }
    return !ErrorCode();
}

} // namespace

bool SavePageObjects(workfile& page, workIOFile& file, int pageNumber, workbook* book)
{
    if (ErrorCode())
        return false;
    FileHeader& header = file.Header();
    header.observations = page.ObsCount();
    if (const basedate* axis = page.BaseDates()) {
        EncodeBaseDateShort(*axis, header.dateBaseShort);
        EncodeBaseDateLong(*axis, header.dateBaseLong);
    }
    header.activePage = static_cast<uint8_t>(book ? book->CurrentPageIndex() : 0);
    header.dateOrder = CurrentDateTextSettings().dayFirst ? 1 : 0;
    if (book && !book->IsModified())
        header.updateTime = page.UpdateStamp().seconds;

    std::vector<nobject*> objects;
    if (objectList* list = page.Objects())
        for (int i = 0; i < list->Count(); ++i)
            if (nobject* obj = list->At(i); obj && obj->IsListed())
                objects.push_back(obj);

    // Identifier columns that only the page index holds travel as series
    // of their names; reading the structure takes them back into the index.
    std::vector<std::unique_ptr<series>> identifierSeries;
    if (!IdentifierSeries(page, identifierSeries))
        return false;
    for (const auto& made : identifierSeries)
        objects.push_back(made.get());

    const int n = static_cast<int>(objects.size());
    WorkfileProgress progress("Saving", pageNumber, n);
    int stored = 0;
    diskBuffer record(file, kPageRecordType, 4 * n + kPageRecordRoom);
    record.WriteInt32(n);
    for (int pass = 0; pass < 2 && !ErrorCode(); ++pass) {
        for (nobject* obj : objects) {
            if (StoredFirst(obj->TypeCode()) != (pass == 0))
                continue;
            const int index = file.StoreObject(*obj);
            if (ErrorCode()) {
                AppendErrorInName(vstring(obj->Name()));
                return false;
            }
            record.WriteInt32(index);
            if (file.TimeLimitPassed()) {
                SetError(kErrUserBreak);
                return false;
            }
            if (progress.Step(++stored))
                return false;
        }
    }
    if (ErrorCode())
        return false;

    // The page range travels in the header's date bases and count.
    record.WriteEntry(DirectoryEntry{});
    const vstring fileName(FileNameOf(std::string(page.WorkfileName().optr())).c_str());
    WriteStringField(record, &fileName);
    vstring labelsText;
    if (book)
        if (const auto* labels = dynamic_cast<const nobLabel*>(book->Labels()))
            labelsText = labels->LabelText(true);
    // The segment's labels text is the workbook's alone: what the last
    // stored object kept must not pass for it.
    file.KeepLabels(0, 0);
    const int64_t labelsAt = file.Size();
    WriteStringField(record, &labelsText);
    if (labelsText.len() > 0)
        file.KeepLabels(labelsAt, labelsText.len());
    const vstring pageName(page.Name());
    WriteStringField(record, &pageName);
    WriteSubObject(record, page.SampleObject());
    // A regular structure is rebuilt on opening from the header's date base
    // and count; an indexed one (panel, irregular) must travel whole.
    WFStructure* structure = page.Structure();
    WriteSubObject(record, structure && structure->indexed ? structure : nullptr);
    const vstring displayColumns;
    WriteStringField(record, &displayColumns);
    record.WriteInt32(0);
    if (ErrorCode())
        return false;

    DirectoryEntry entry;
    record.Flush(entry);
    NobEntry fields;
    fields.longName = fields.shortName = "";
    fields.objectType = 0;
    const int index = file.FileEntry(entry, fields);
    header.pageRecordIndex = index;
    return !ErrorCode() && index != 0;
}

std::string BackupPathOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".~";
    if (dot + 1 == path.size())
        return path + "~";
    std::string backup = path;
    backup[dot + 1] = '~';
    return backup;
}

bool SafeReplaceFile(const std::string& path, bool backup, bool (*write)(void* context, const std::string& target),
                     void* context)
{
    if (ErrorCode())
        return false;
    const std::string folder = FolderOf(path);
    std::string pattern = folder + "/." + FileNameOf(path) + ".saving-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        SetErrorText(kErrWritingFile, vstring(), vstring(path.c_str()));
        return false;
    }
    // The new file takes the old one's permissions, or those a newly
    // created file gets.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    ::close(fd);
    const std::string temporary(name.data());
    bool ok = write(context, temporary) && !ErrorCode();
    if (ok) {
        if (backup && FileExists(path))
            MakeBackupCopy(path, BackupPathOf(path));
        ok = WorkfileWriteAllowed() && ::rename(temporary.c_str(), path.c_str()) == 0;
        if (!ok && !ErrorCode())
            SetErrorText(kErrWritingFile, vstring(), vstring(path.c_str()));
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool SaveWorkbookPages(workbook& book, const std::string& path)
{
    if (ErrorCode())
        return false;
    if (book.PageCount() == 0)
        return true;
    return WritePages(&book, nullptr, path);
}

bool SaveSinglePage(workfile& page, const std::string& path)
{
    if (ErrorCode())
        return false;
    return WritePages(nullptr, &page, path);
}

bool CmdWfSave(workfile& target, const vstring& pathText, const vstring* options, int optionCount, bool fromProgram,
               bool onePage)
{
    if (ErrorCode())
        return false;
    std::string path(pathText.optr());
    if (path.empty()) {
        SetError(kErrWritingFile);
        return false;
    }
    const std::string base = FileNameOf(path);
    const size_t dot = base.find_last_of('.');
    int otherKind = OtherSaveKind(base);
    for (int i = 0; i < optionCount && options && otherKind == 0; ++i)
        if (strcasecmp(options[i].optr(), "TYPE=JSON") == 0)
            otherKind = kFileKindJson;
    if (otherKind == 0 && dot == std::string::npos)
        path += ".kwf";
    else if (otherKind == 0 && strcasecmp(base.c_str() + dot, ".kwf") != 0) {
        // Other file kinds are written by their own writers elsewhere.
        SetErrorText(kErrWritingFile, vstring(), vstring(path.c_str()));
        return false;
    }
    if (CheckFileBaseName(vstring(path.c_str()), 1))
        return false;

    if (FileExists(path) && fromProgram) {
        for (int i = 0; i < optionCount && options; ++i) {
            const vstring& option = options[i];
            if (strncasecmp(option.optr(), "MODE=", 5) == 0 && strcasecmp(option.optr() + 5, "CREATE") == 0) {
                SetErrorText(kErrAlreadyExists, vstring(path.c_str()), vstring());
                return false;
            }
        }
    }

    auto* book = dynamic_cast<workbook*>(&target);
    workfile* page = &target;
    if (book && onePage)
        page = book->CurrentPage();
    if (!page) {
        SetError(kErrWritingFile);
        return false;
    }
    if (otherKind != 0) {
        // A workbook mirrors its current page; the writers take the page.
        workfile* current = book && book->CurrentPage() ? book->CurrentPage() : page;
        return SaveOtherKind(target, *current, path, otherKind, onePage);
    }
    SnapshotBeforeSave(book);
    bool ok = false;
    {
        const SaveFormatScope format(SaveFormatFromOptions(options, optionCount));
        PagesToWrite pages{book && !onePage ? book : nullptr, book && !onePage ? nullptr : page};
        if (pages.book && pages.book->PageCount() == 0)
            return true;
        const bool backup = pKorvanIni ? pKorvanIni->backupWorkfile != 0 : false;
        ok = SafeReplaceFile(path, backup, WritePagesThunk, &pages);
    }
    if (!ok)
        return false;
    if (book && !onePage) {
        book->SetModified(false);
        // The workfile is now the saved file: its path, name and window
        // title follow it.
        book->SetPath(vstring(path.c_str()));
        book->SetWorkfileName(WorkfileNameOfText(vstring(path.c_str())));
        book->SetWindowFileName(vstring(path.c_str()));
        book->StampPage();
    }
    SnapshotAfterSave(book);
    return true;
}
