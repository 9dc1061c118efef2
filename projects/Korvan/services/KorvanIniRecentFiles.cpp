// The recent-file list of TKorvanIni: ten paths, most recent first, kept
// free of duplicates and stored as "F0" to "F9" of "History".

#include "ErrorState.h"
#include "KorvanIni.h"
#include "ThreadState.h"
#include "WorkfileUi.h"

namespace {

// Extensions that the filtered list takes (compared without case).
const char* const kListedExtensions[] = {".KWF", ".PRG", ".TXT", ".WF"};

bool HasListedExtension(const vstring& path)
{
    const int dot = path.rinstr('.');
    const int slash = path.rinstr('/');
    if (dot == 0 || dot < slash)
        return false;
    const vstring extension = path.mid(dot, path.len() - dot + 1);
    for (const char* listed : kListedExtensions)
        if (extension.caselessEqual(listed))
            return true;
    return false;
}

} // namespace

void TKorvanIni::AddRecentFile(const vstring& path, bool filter)
{
    if (ErrorCode() != 0 || IsCommandFromProgram())
        return;
    if (filter && !HasListedExtension(path))
        return;
    // Paths keep their case: file names here are case-sensitive.
    vstring entry(path);
    entry.removeCharacter('"');
    const vstring dropped = recentFiles[kRecentFiles - 1];
    for (int i = kRecentFiles - 1; i > 0; --i)
        recentFiles[i] = recentFiles[i - 1];
    recentFiles[0] = entry;
    for (int i = 1; i < kRecentFiles; ++i) {
        if (recentFiles[i].compare(entry) != 0)
            continue;
        for (int j = i; j < kRecentFiles - 1; ++j)
            recentFiles[j] = recentFiles[j + 1];
        recentFiles[kRecentFiles - 1] = dropped.compare(entry) == 0 ? vstring() : dropped;
        break;
    }
    for (int i = 0; i < kRecentFiles; ++i)
        WriteString(kIniHistory, kKeyF0 + i, recentFiles[i]);
}

vstring& TKorvanIni::FirstRecentFile()
{
    m_recentCursor = 0;
    return NextRecentFile();
}

vstring& TKorvanIni::NextRecentFile()
{
    vstring& result = NextRingString();
    result = "";
    if (m_recentCursor >= kRecentFiles)
        return result;
    result = "\"";
    result.cat(recentFiles[m_recentCursor++]);
    result.cat('"');
    return result;
}
