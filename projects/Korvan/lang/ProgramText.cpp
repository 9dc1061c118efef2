#include "ProgramText.h"

#include <fstream>
#include <iterator>

namespace {

const vstring kNoLine;

vstring StrippedLine(const vstring& line)
{
    vstring text(line);
    text.StripComments(0);
    return text;
}

// A line that continues on the next: it ends in a blank or tab and "_".
bool EndsInContinuation(const vstring& text)
{
    const int n = text.len();
    return n >= 2 && text[n - 1] == '_' && (text[n - 2] == ' ' || text[n - 2] == '\t');
}

} // namespace

vstring TrimBlanks(const vstring& text)
{
    const char* begin = text.optr();
    const char* end = begin + text.len();
    while (begin < end && static_cast<unsigned char>(*begin) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32)
        --end;
    return vstring(begin, static_cast<long>(end - begin));
}

ProgramText::ProgramText(const vstring& path, const std::string& content) : m_path(path) { Split(content); }

bool ProgramText::Load(const vstring& path)
{
    std::ifstream in(path.optr(), std::ios::binary);
    if (!in)
        return false;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    m_path = path;
    m_lines.clear();
    Split(content);
    return true;
}

void ProgramText::Split(const std::string& content)
{
    size_t start = 0;
    const size_t n = content.size();
    while (start < n) {
        size_t end = start;
        while (end < n && content[end] != '\n' && content[end] != '\r' && content[end] != 0)
            ++end;
        m_lines.emplace_back(content.data() + start, static_cast<long>(end - start));
        if (end < n && content[end] == '\r' && end + 1 < n && content[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

vstring ProgramText::FileName() const
{
    const int slash = m_path.rinstr('/');
    return slash > 0 ? vstring(m_path.optr() + slash) : m_path;
}

vstring ProgramText::Folder() const
{
    const int slash = m_path.rinstr('/');
    if (slash <= 0)
        return vstring();
    return slash == 1 ? vstring("/") : vstring(m_path.optr(), slash - 1);
}

const vstring& ProgramText::Line(int position) const
{
    if (position < 0 || position >= LineCount())
        return kNoLine;
    return m_lines[static_cast<size_t>(position)];
}

vstring LogicalProgramLine(const ProgramText& text, int position, int* consumed)
{
    vstring line = TrimBlanks(StrippedLine(text.Line(position)));
    int next = position + 1;
    while (EndsInContinuation(line) && next < text.LineCount()) {
        line = vstring(line.optr(), line.len() - 2);
        line.cat(' ');
        line.cat(TrimBlanks(StrippedLine(text.Line(next))));
        ++next;
    }
    line.StripComments(0);
    if (consumed)
        *consumed = next - position;
    return line;
}
