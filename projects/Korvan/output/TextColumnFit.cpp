#include "TextColumnFit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "Table.h"
#include "Utf8Text.h"

namespace {

// Column widths are tenths of a character.
constexpr int kTenths = 10;
// Each pass fixes at least one overlap; a table needs few.
constexpr int kMaxPasses = 64;
// A column is never made wider than the widest line of the text form
// (widths are kept in 16 bits).
constexpr int kMaxColumnWidth = 10240;

// One text of a row as the text form places it.
struct Placed {
    int column;
    int lastColumn; // the last column of a merged run
    int start;      // first character position
    int end;        // one past the last character
    int justification;
};

// The texts of a row with their positions under the current widths.
std::vector<Placed> PlaceRow(Table& table, int row, const std::vector<int>& starts)
{
    std::vector<Placed> placed;
    const int columns = table.ColumnCount();
    for (int column = 0; column < columns; ++column) {
        const uint32_t flags = table.GetCellFlags(column, row);
        const bool member = (flags & (kCellMergeRight | kCellMergeLeft)) && !(flags & kCellMergeAnchor);
        if (member)
            continue;
        int last = column;
        if ((flags & kCellMergeAnchor) && (flags & kCellMergeRight)) {
            while (last + 1 < columns) {
                const uint32_t next = table.GetCellFlags(last + 1, row);
                if (!(next & kCellMergeRight) || (next & kCellMergeAnchor))
                    break;
                ++last;
            }
        }
        const int width = starts[static_cast<size_t>(last) + 1] - starts[static_cast<size_t>(column)];
        cell* c = table.CellAt(column, row);
        if (!c)
            continue;
        const bool textKind = c->kind == kCellText || c->kind == kCellInline || c->kind == kCellTextRef;
        if (textKind && c->IsEmpty())
            continue;
        const int justification = c->Justification();
        const vstring* text = c->TextForWidth(&table, width);
        if (!text)
            continue;
        int length = text->len();
        while (length > 0 && (*text)[length - 1] == ' ')
            --length;
        int leading = 0;
        while (leading < length && (*text)[leading] == ' ')
            ++leading;
        if (leading == length)
            continue;
        const int characters = Utf8CharacterCount(text->optr(), length);
        int offset = 0;
        if (characters < width) {
            if (justification == kCellJustifyRight)
                offset = width - characters;
            else if (justification == kCellJustifyCentre)
                offset = (width - characters) / 2;
        }
        const int start = starts[static_cast<size_t>(column)] + offset;
        placed.push_back({column, last, start + leading, start + characters, justification});
    }
    return placed;
}

std::vector<int> ColumnStarts(const Table& table)
{
    std::vector<int> starts(1, 0);
    for (int column = 0; column < table.ColumnCount(); ++column)
        starts.push_back(starts.back() + table.GetColumnWidth(column) / kTenths);
    return starts;
}

} // namespace

void WidenColumnsForText(Table& table, int gap)
{
    for (int pass = 0; pass < kMaxPasses && !ErrorCode(); ++pass) {
        bool widened = false;
        for (int row = 0; row < table.RowCount() && !ErrorCode(); ++row) {
            const uint16_t rowFlags = table.GetRowFlags(row);
            if ((rowFlags & (kRowRule | kRowHidden | kRowSpanning)) != 0)
                continue;
            const std::vector<int> starts = ColumnStarts(table);
            const std::vector<Placed> placed = PlaceRow(table, row, starts);
            for (size_t i = 1; i < placed.size(); ++i) {
                const Placed& left = placed[i - 1];
                const Placed& right = placed[i];
                const int missing = left.end + gap - right.start;
                if (missing <= 0)
                    continue;
                // A right-justified text moves right with its own column;
                // any other moves with the start of its column.
                int column = right.justification == kCellJustifyRight ? right.lastColumn : right.column - 1;
                if (column < left.lastColumn)
                    column = right.lastColumn;
                const int width = table.GetColumnWidth(column);
                if (width >= kMaxColumnWidth)
                    continue;
                table.SetColumnWidth(column, std::min(width + missing * kTenths, kMaxColumnWidth));
                widened = true;
                break;
            }
        }
        if (!widened)
            return;
    }
}
