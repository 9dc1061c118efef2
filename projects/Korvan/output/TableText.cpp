// The plain-text form of a table: fixed-width lines in which each column
// takes its width in characters (a tenth of its width value). It is the
// table's display on a console and the text that text exports and the
// clipboard carry. Positions count characters, not bytes, so UTF-8 texts
// keep their columns.

#include <algorithm>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "Table.h"
#include "Utf8Text.h"

namespace {

// Widths above this total are shown 1024 characters wide.
constexpr int kMaxTotalWidth = 10239;
constexpr int kMaxLineWidth = 1024;
// Room past the table's width that long texts may run into.
constexpr int kOverflowRoom = 10;
constexpr const char* kRuleStart = "==========";

// A line as one UTF-8 character per position.
class TextLine {
public:
    TextLine(int width, char fill) : m_chars(static_cast<size_t>(width < 0 ? 0 : width), std::string(1, fill)) {}

    // Writes the characters of `text` from position `at`, growing the line.
    void Write(int at, const char* text, int length)
    {
        int position = at < 0 ? 0 : at;
        for (int i = 0; i < length;) {
            int n = 1;
            while (i + n < length && IsUtf8Continuation(text[i + n]))
                ++n;
            if (position >= static_cast<int>(m_chars.size()))
                m_chars.resize(static_cast<size_t>(position) + 1, " ");
            m_chars[static_cast<size_t>(position)].assign(text + i, static_cast<size_t>(n));
            i += n;
            ++position;
        }
    }
    void Fill(int at, int count, char c)
    {
        const std::string one(1, c);
        for (int i = 0; i < count; ++i)
            Write(at + i, one.c_str(), 1);
    }
    // The line without trailing blanks.
    std::string Text() const
    {
        size_t end = m_chars.size();
        while (end > 0 && m_chars[end - 1] == " ")
            --end;
        std::string out;
        for (size_t i = 0; i < end; ++i)
            out += m_chars[i];
        return out;
    }

private:
    std::vector<std::string> m_chars;
};

// The field of one rendered column: where it starts and how wide it is in
// characters; an anchor of a merged run spans the run's columns.
struct Field {
    int start;
    int width;
};

} // namespace

vstring Table::RenderAsText(int firstColumn, int lastColumn, int firstRow, int lastRow, bool withHeaders)
{
    vstring out;
    if (ErrorCode())
        return out;

    // The columns and rows to render.
    std::vector<int> columns;
    std::vector<int> rows;
    const bool whole = firstColumn == -1 || lastColumn == -1 || firstRow == -1 || lastRow == -1;
    if (whole) {
        for (int c = 0; c < m_columnCount; ++c)
            columns.push_back(c);
        for (int r = 0; r < m_rowCount; ++r) {
            if (!RowSkipped(GetRowFlags(r), 1))
                rows.push_back(r);
        }
    } else {
        if (withHeaders && firstColumn > 0)
            columns.push_back(0);
        for (int c = std::max(firstColumn, 0); c <= lastColumn && c < m_columnCount; ++c)
            columns.push_back(c);
        if (withHeaders && headerRowStart >= 0 && headerRowStart < m_rowCount)
            rows.push_back(headerRowStart);
        int row = SeekDisplayRow(firstRow, 1);
        for (int n = firstRow; n <= lastRow && row >= 0 && row < m_rowCount; ++n) {
            if (row != headerRowStart || !withHeaders)
                rows.push_back(row);
            row = NextVisibleRow(1);
        }
    }

    // Column positions in characters.
    std::vector<int> starts;
    int total = 0;
    int position = 0;
    for (int c : columns) {
        starts.push_back(position);
        position += GetColumnWidth(c) / 10;
        total += GetColumnWidth(c);
    }
    const int width = total <= kMaxTotalWidth ? total / 10 : kMaxLineWidth;

    std::vector<std::string> lines;
    const auto rule = [width]() { return std::string(static_cast<size_t>(width), '='); };
    if (m_title.len() > 0) {
        TextLine title(0, ' ');
        const int pad = (width - Utf8CharacterCount(m_title.optr(), m_title.len())) / 2;
        title.Write(pad > 0 ? pad : 0, m_title.optr(), m_title.len());
        lines.push_back(title.Text());
    }
    lines.push_back(rule());

    const size_t n = columns.size();
    for (size_t ri = 0; ri < rows.size() && !ErrorCode(); ++ri) {
        const int row = rows[ri];
        const uint16_t rowFlags = GetRowFlags(row);
        TextLine line(rowFlags & kRowRule ? width : width + kOverflowRoom, rowFlags & kRowRule ? '=' : ' ');

        std::vector<uint32_t> flags(n);
        for (size_t k = 0; k < n; ++k)
            flags[k] = GetCellFlags(columns[k], row);
        const auto inRun = [&](size_t k, uint32_t memberBit) {
            return (flags[k] & memberBit) && !(flags[k] & kCellMergeAnchor);
        };
        const auto adjacent = [&](size_t a, size_t b) { return columns[b] == columns[a] + 1; };

        for (size_t k = 0; k < n; ++k) {
            const int column = columns[k];
            const int own = GetColumnWidth(column) / 10;
            if (flags[k] & kCellDoubleRule)
                line.Fill(starts[k], own, '=');
            // Members of a merged run show through their anchor.
            if (inRun(k, kCellMergeRight) || inRun(k, kCellMergeLeft))
                continue;
            Field field{starts[k], own};
            if ((flags[k] & kCellMergeAnchor) && (flags[k] & kCellMergeRight)) {
                for (size_t e = k + 1; e < n && adjacent(e - 1, e) && inRun(e, kCellMergeRight); ++e)
                    field.width += GetColumnWidth(columns[e]) / 10;
            } else if ((flags[k] & kCellMergeAnchor) && (flags[k] & kCellMergeLeft)) {
                for (size_t b = k; b > 0 && adjacent(b - 1, b) && inRun(b - 1, kCellMergeLeft); --b) {
                    field.start = starts[b - 1];
                    field.width += GetColumnWidth(columns[b - 1]) / 10;
                }
            }
            cell* c = CellAt(column, row);
            if (!c)
                continue;
            const bool textKind = c->kind == kCellText || c->kind == kCellInline || c->kind == kCellTextRef;
            if (textKind && c->IsEmpty())
                continue;
            const vstring* text = c->TextForWidth(this, field.width);
            if (!text)
                continue;
            int length = text->len();
            while (length > 0 && (*text)[length - 1] == ' ')
                --length;
            const int characters = Utf8CharacterCount(text->optr(), length);
            int offset = 0;
            if ((rowFlags & kRowSpanning) && column > 0) {
                offset = (width - field.start - characters) / 2;
                if (offset < 0)
                    offset = 0;
            } else if (characters < field.width) {
                const int justification = c->Justification();
                if (justification == kCellJustifyRight)
                    offset = field.width - characters;
                else if (justification == kCellJustifyCentre)
                    offset = (field.width - characters) / 2;
            }
            line.Write(field.start + offset, text->optr(), length);
            if (c->flags & kCellDoubleRule)
                line.Fill(starts[k], own, '=');
        }
        lines.push_back(line.Text());

        if (row == headerRowStart) {
            bool nextIsRule = false;
            if (ri + 1 < rows.size()) {
                const int next = rows[ri + 1];
                nextIsRule = (GetRowFlags(next) & kRowRule) != 0;
                if (!nextIsRule && n > 0) {
                    nextIsRule = true;
                    for (size_t k = 0; k < n && nextIsRule; ++k)
                        nextIsRule = (GetCellFlags(columns[k], next) & kCellDoubleRule) != 0;
                }
            }
            if (!nextIsRule)
                lines.push_back(rule());
        }
    }
    if (lines.back().compare(0, 10, kRuleStart) != 0)
        lines.push_back(rule());

    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    out = vstring(text.c_str(), static_cast<long>(text.size()));
    return out;
}
