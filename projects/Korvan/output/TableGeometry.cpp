// Column widths, row heights, row flags and the mapping of visible rows to
// table rows.

#include <algorithm>

#include "ErrorState.h"
#include "Table.h"
#include "Utf8Text.h"

namespace {

// Spare entries kept past the last column and row in the width and height
// arrays.
constexpr int kSpareEntries = 6;
constexpr uint16_t kLineHeight = 10;

// The counting mode of the last visible-row lookup, remembered for the
// whole process: tables are used on the user-interface thread only.
int g_lastRowMode = -1;

// Resizes a width or height array to `count` entries: old entries are kept,
// entries past the old end continue its last entry, and the default fills
// an array that had none.
void ResizeSizeArray(std::vector<uint16_t>& sizes, int count, int fallback)
{
    if (static_cast<int>(sizes.size()) == count)
        return;
    const uint16_t fill = sizes.empty() ? static_cast<uint16_t>(fallback) : sizes.back();
    sizes.resize(static_cast<size_t>(count), fill);
}

} // namespace

uint16_t Table::GetColumnWidth(int column) const
{
    return column >= 0 && column < m_columnCount ? m_columnWidths[static_cast<size_t>(column)] : 0;
}

void Table::SetColumnWidth(int column, int width)
{
    if (column >= 0 && column < m_columnCount)
        m_columnWidths[static_cast<size_t>(column)] = static_cast<uint16_t>(width);
}

int Table::GetRowHeight(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return 0;
    return m_rowHeights.empty() ? kLineHeight : m_rowHeights[static_cast<size_t>(row)];
}

void Table::SetRowHeight(int row, int height)
{
    if (!m_rowHeights.empty() && row >= 0 && row < m_rowCount)
        m_rowHeights[static_cast<size_t>(row)] = static_cast<uint16_t>(height);
}

void Table::SetRowHeightMode(int mode, int on)
{
    m_rowHeightMode[0] = mode;
    m_rowHeightMode[1] = on;
    if (!on)
        m_rowHeights.clear();
    else if (m_rowHeights.empty())
        m_rowHeights.assign(static_cast<size_t>(m_rowCount + kSpareEntries), kLineHeight);
}

uint16_t Table::GetRowFlags(int row) const
{
    return row >= 0 && row < m_rowCount ? m_rowFlags[static_cast<size_t>(row)] : 0;
}

void Table::SetRowFlags(int row, uint16_t flags)
{
    if (!IsValidRow(row, 0))
        return;
    uint16_t& stored = m_rowFlags[static_cast<size_t>(row)];
    if ((stored | flags) & kRowHidden)
        InvalidateRowCache();
    stored = flags;
}

void Table::MarkLineRow(int row) { SetRowFlags(row, kRowRule); }

bool Table::RowSkipped(uint16_t flags, int mode)
{
    if (flags & kRowHidden)
        return true;
    if (mode == 0)
        return (flags & kRowSkipMode0) != 0;
    if (mode == 1)
        return (flags & kRowSkipMode1) != 0;
    return false;
}

int Table::CountVisibleRows(int mode) const
{
    int count = 0;
    for (uint16_t flags : m_rowFlags)
        count += RowSkipped(flags, mode) ? 0 : 1;
    return count;
}

int Table::VisibleToRow(int n, int mode)
{
    if (noRowMapping)
        return n;
    if (mode != g_lastRowMode || n < m_cacheVisible / 2) {
        InvalidateRowCache();
        g_lastRowMode = mode;
    }
    int row = m_cacheRow;
    int visible = m_cacheVisible;
    if (n >= visible) {
        while (visible < n) {
            do
                ++row;
            while (row < m_rowCount && RowSkipped(GetRowFlags(row), mode));
            if (row >= m_rowCount)
                return m_rowCount;
            ++visible;
        }
    } else {
        while (visible > n) {
            do
                --row;
            while (row > 0 && RowSkipped(GetRowFlags(row), mode));
            if (row <= 0) {
                InvalidateRowCache();
                return 0;
            }
            --visible;
        }
    }
    m_cacheRow = row;
    m_cacheVisible = visible;
    return row;
}

int Table::NextVisibleRow(int mode)
{
    if (m_rowCursor < m_rowCount)
        ++m_rowCursor;
    while (m_rowCursor < m_rowCount && RowSkipped(GetRowFlags(m_rowCursor), mode))
        ++m_rowCursor;
    return m_rowCursor;
}

void Table::BeginRowIteration(int n, int mode)
{
    if (n != 0) {
        m_rowCursor = VisibleToRow(n, mode);
        return;
    }
    m_rowCursor = -1;
    NextVisibleRow(mode);
}

int Table::SeekDisplayRow(int displayRow, int mode)
{
    if (noRowMapping) {
        m_rowCursor = displayRow;
        return displayRow;
    }
    BeginRowIteration(displayRow, mode);
    return m_rowCursor;
}

int Table::SumColumnWidths(int first, int count, bool clampToColumns, bool addFirstColumn) const
{
    if (first < 0)
        first = 0;
    if (count < 0 || first + count >= m_widthColumnCount)
        count = m_widthColumnCount - first;
    int sum = 0;
    for (int column = first; column < first + count; ++column) {
        if (column < m_columnCount)
            sum += m_columnWidths[static_cast<size_t>(column)];
        else if (clampToColumns && m_columnCount > 0)
            sum += m_columnWidths[static_cast<size_t>(m_columnCount - 1)];
        else if (column < static_cast<int>(m_columnWidths.size()))
            sum += m_columnWidths[static_cast<size_t>(column)];
    }
    if (addFirstColumn && first > 0)
        sum += GetColumnWidth(0);
    return sum;
}

int Table::ColumnTextWidth(int column)
{
    int widest = 0;
    for (int row = 0; row < m_rowCount - 1 && !ErrorCode(); ++row) {
        if (GetRowFlags(row) & kRowSpanning)
            continue;
        cell* c = InGrid(column, row) ? CellAt(column, row) : nullptr;
        if (!c || c->IsEmpty())
            continue;
        const vstring* text = c->Text(this, 0, "NA");
        const int length = text ? Utf8CharacterCount(text->optr(), text->len()) : 0;
        if (length > 0)
            widest = std::max(widest, length + 2);
    }
    return widest;
}

void Table::ResizeGrid(int columns, int rows, int columnWidth, int rowHeight)
{
    if (ErrorCode())
        return;
    m_widthColumnCount += columns - m_columnCount;
    if (columns == 0 && rows == 0) {
        m_columnWidths.clear();
        m_rowHeights.clear();
        m_rowFlags.clear();
    } else {
        ResizeSizeArray(m_columnWidths, columns + kSpareEntries, columnWidth);
        if (m_rowHeightMode[1])
            ResizeSizeArray(m_rowHeights, rows + kSpareEntries, rowHeight);
        m_rowFlags.resize(static_cast<size_t>(rows), 0);
    }
    m_columnCount = columns;
    m_rowCount = rows;
    InvalidateRowCache();
}
