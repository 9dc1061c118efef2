#include "FilePathSpec.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "CloudStorage.h"
#include "ErrorState.h"
#include "UiHost.h"

namespace fs = std::filesystem;

namespace {

vstring Quoted(const vstring& text, bool quoted)
{
    vstring out = text;
    if (quoted)
        out.SurroundWithQuotes();
    return out;
}

bool FileExists(const vstring& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::path(path.optr()), ec);
}

bool RemoveFile(const vstring& path)
{
    std::error_code ec;
    return fs::remove(fs::path(path.optr()), ec);
}

// Asks before a command overwrites an existing file of the location; a
// host that cannot ask answers its default, Yes.
bool ConfirmOverwrite(const vstring& path, const vstring& localFile)
{
    UiHost* host = CurrentUiHost();
    if (!host || !FileExists(localFile))
        return true;
    std::string question = std::string(path.optr()) + " already exists. Overwrite it?";
    return host->Ask(nullptr, "Korvan", question.c_str(), UiButtons::YesNoCancel, UiAnswer::Yes) == UiAnswer::Yes;
}

void ReportWithPath(int code, const vstring& path)
{
    if (ErrorCode() == 0)
        SetErrorText(code, path, vstring());
}

} // namespace

FilePathSpec::FilePathSpec(const vstring& name, bool writeBack, bool readFirst)
    : m_path(name), m_writeBack(writeBack), m_readFirst(readFirst)
{
    m_isCloud = IsCloudPath(name, true);
    m_path.StripQuotes();
    m_wasQuoted = std::strcmp(m_path.optr(), name.optr()) != 0;
}

FilePathSpec::~FilePathSpec()
{
    // An upload that fails stays in the error record for the caller.
    Commit();
    if (m_ownsCopy && !m_localCopy.IsEmpty()) {
        RemoveFile(m_localCopy);
        m_localCopy.clear();
        m_ownsCopy = false;
    }
}

vstring FilePathSpec::LocalPath()
{
    if (!m_isCloud)
        return Quoted(m_path, m_wasQuoted);
    if (m_localCopy.IsEmpty() && (!CloudSupportAvailable() || !CloudLocationServed(m_path, false))) {
        // Switched off (reported when the name was read), or no provider
        // serves the location: nothing can be read or written there.
        if (ErrorCode() == 0)
            CloudLocationServed(m_path, true);
        m_writeBack = false;
        return vstring();
    }
    if (!m_writeBack && m_localCopy.IsEmpty()) {
        m_localCopy = FetchCloudWorkingCopy(m_path, m_readFirst);
        // The copy is ours to delete whether or not it was downloaded.
        m_ownsCopy = !m_localCopy.IsEmpty();
        if (m_readFirst && !m_ownsCopy) {
            ReportWithPath(kErrCloudDownload, m_path);
            return m_path;
        }
    }
    // Later calls hand out the same downloaded copy.
    if (m_ownsCopy && m_readFirst)
        return Quoted(m_localCopy, m_wasQuoted);
    return ResolveRemotePath(m_path);
}

int FilePathSpec::PrepareWrite()
{
    if (!m_isCloud || !m_writeBack)
        return 1;
    const vstring local = ResolveRemotePath(m_path);
    if (!ConfirmOverwrite(m_path, local)) {
        m_writeBack = false;
        return 0;
    }
    if (FileExists(local))
        RemoveFile(local);
    return 1;
}

int FilePathSpec::Commit()
{
    if (!m_isCloud) {
        m_writeBack = false;
        return -1;
    }
    if (!m_writeBack)
        return -1;
    m_writeBack = false;
    int result = -1;
    if (ErrorCode() == 0 && FileExists(ResolveRemotePath(m_path))) {
        result = UploadCloudFile(m_path);
        if (result < 0)
            ReportWithPath(kErrCloudUpload, m_path);
    }
    return result;
}
