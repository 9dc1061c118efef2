#include "StringDefView.h"

#include <vector>

#include "CommandContext.h"
#include "ErrorState.h"
#include "StringObj.h"
#include "UiHost.h"
#include "command.h"

namespace {

constexpr const char* kUpdateQuestion = "Changes have been made. Do you want to update the String?";
constexpr int kTabWidth = 8;

bool EndsLine(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// The lines of a text as a text view reads them: a line ends at CR, LF, CR
// LF or NUL; its leading blanks and tabs are skipped and its other tabs
// become blanks up to the next multiple of eight columns. A line end at the
// end of the text starts no further line.
std::vector<vstring> ReadLines(const vstring& text)
{
    std::vector<vstring> lines;
    const char* p = text.optr();
    const char* end = p + text.len();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        vstring line;
        int column = 0;
        for (; p < end && !EndsLine(*p); ++p) {
            if (*p == '\t') {
                do {
                    line += ' ';
                } while (++column % kTabWidth != 0);
            } else {
                line += *p;
                ++column;
            }
        }
        lines.push_back(line);
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        if (p < end)
            ++p;
    }
    return lines;
}

// A word-list line as a word of the string: trimmed, and put in double
// quotes (inner quotes doubled) unless the command reader takes it as one
// word.
vstring AsOneWord(const vstring& line)
{
    vstring trimmed(line);
    trimmed.TrimRight();
    command reader(trimmed);
    const vstring first(reader.word(0));
    if (first.len() != trimmed.len())
        trimmed.AddQuotesEx();
    return trimmed;
}

// The words of the text, one per line, as the command reader splits them
// with its error reports on.
vstring WordLines(const vstring& text)
{
    command reader(text);
    vstring lines;
    for (;;) {
        const int before = reader.GetOffset();
        const vstring word(reader.word(1));
        if (word.len() == 0 || reader.GetOffset() == before)
            break;
        if (lines.len())
            lines += '\n';
        lines += word;
    }
    return lines;
}

} // namespace

StringDefView::StringDefView(StringObj& string, int listMode) : viewObject(0), m_string(string), m_listMode(listMode)
{
    SetOwner(&string);
    Fill();
}

StringDefView::~StringDefView() = default;

void StringDefView::Fill()
{
    m_text = m_listMode == kWordListMode ? WordLines(m_string.Text()) : vstring(m_string.Text());
    m_text += '\n';
}

int StringDefView::Reload()
{
    m_text.clear();
    Fill();
    return 1;
}

void StringDefView::EditText(const vstring& text)
{
    m_edit = text;
    m_edited = true;
}

bool StringDefView::TakeEdits()
{
    if (!m_edited)
        return false;
    m_text = m_edit;
    return true;
}

int StringDefView::CommitEdits()
{
    if (!TakeEdits())
        return 1;
    if (!TheCommandContext().IsFromProgram()) {
        UiHost* host = CurrentUiHost();
        const UiAnswer answer =
            host ? host->Ask(nullptr, "Korvan", kUpdateQuestion, UiButtons::YesNoCancel, UiAnswer::Yes) : UiAnswer::Yes;
        if (answer == UiAnswer::Cancel)
            return 0;
        if (answer == UiAnswer::No) {
            m_edited = false;
            Reload();
            return 1;
        }
    }
    m_edited = false;
    return ApplyEdits();
}

int StringDefView::ApplyEditsNow()
{
    TakeEdits();
    m_edited = false;
    return ApplyEdits();
}

int StringDefView::ApplyEdits()
{
    vstring joined;
    bool first = true;
    for (const vstring& line : ReadLines(m_text)) {
        if (!first)
            joined += ' ';
        joined += m_listMode == kWordListMode ? AsOneWord(line) : line;
        first = false;
    }
    m_string.SetText(joined);
    m_string.Touch();
    if (ErrorCode()) {
        ReportError(nullptr);
        return 0;
    }
    Touch();
    return 1;
}
