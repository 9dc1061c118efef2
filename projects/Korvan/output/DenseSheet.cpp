#include "DenseSheet.h"

#include <algorithm>
#include <numeric>

#include "ErrorState.h"
#include "TextFormatting.h"
#include "krvcommon.h"

namespace {

constexpr int kSheetColumnWidth = 100;
// Row flags a copied row keeps: the rule becomes cell flags, and the
// counting-mode bits belong to the source's view.
constexpr uint16_t kCopiedRowFlags = 0xff3a;
// Bits that make a row or column part of a sheet's used extent.
constexpr uint32_t kUsedRowBits = 0x4088;
constexpr uint32_t kUsedColumnBits = 0x688;

int FrozenRowCount(Table& source)
{
    int rows = source.CountVisibleRows(1) - source.firstDataRow;
    if (source.headerRowStart >= 0 && !source.noRowMapping)
        ++rows;
    return std::max(rows, 0);
}

int SelectionHeaderRows(const Table& source, bool withHeaders)
{
    return withHeaders && source.headerRowCount > 0 && source.headerRowStart >= 0 ? source.headerRowCount : 0;
}

int SelectionHeaderColumns(const Table& source, bool withHeaders)
{
    return withHeaders && source.headerColumnCount > 0 ? source.headerColumnCount : 0;
}

} // namespace

DenseSheet::DenseSheet(int columns, int rows, int columnWidth, bool header)
    : DenseTable(columns, rows, columnWidth, header)
{
    InitSheet();
}

void DenseSheet::InitSheet()
{
    viewKind = kViewFrozenSheet;
    ResetSelection();
    SetScroll(0, 0);
    noRowMapping = 1;
    m_selectionValue = 1;
    const TableFontRecord font = BuiltInTableFont();
    SetDefaultFont(&font);
    editMode = 0;
    pruneUnused = 1;
    m_lastUsedRow = -1;
    m_lastUsedColumn = -1;
}

void DenseSheet::OrRecordFlags(int column, int row, uint32_t bits)
{
    if (InGrid(column, row))
        Record(column, row).flags |= bits;
}

void DenseSheet::MarkRuleCells(int row, int firstColumn)
{
    for (int c = firstColumn; c < ColumnCount(); ++c)
        OrRecordFlags(c, row, kCellDoubleRule);
}

void DenseSheet::CopyRow(Table& source, int sourceRow, int sheetRow, const std::vector<int>& columns, int ruleFrom)
{
    for (size_t k = 0; k < columns.size() && !ErrorCode(); ++k) {
        const int sourceColumn = columns[k];
        cell* c = source.InGrid(sourceColumn, sourceRow) ? source.CellAt(sourceColumn, sourceRow) : nullptr;
        if (c)
            c->CopyInto(Record(static_cast<int>(k), sheetRow), *this, source, sourceColumn, sourceRow);
    }
    const uint16_t rowFlags = source.GetRowFlags(sourceRow);
    if (rowFlags & kRowRule)
        MarkRuleCells(sheetRow, ruleFrom);
    SetRowFlags(sheetRow, rowFlags & kCopiedRowFlags);
    SetRowHeight(sheetRow, source.GetRowHeight(sourceRow));
}

void DenseSheet::MirrorBorders()
{
    for (int row = 0; row < RowCount(); ++row) {
        for (int column = 0; column < ColumnCount(); ++column) {
            const uint32_t flags = Record(column, row).flags;
            if (flags & kCellRightBorder)
                OrRecordFlags(column + 1, row, kCellLeftBorder);
            if (flags & kCellTopBorder)
                OrRecordFlags(column, row - 1, kCellBottomBorder);
            if (flags & kCellLeftBorder)
                OrRecordFlags(column - 1, row, kCellRightBorder);
            if (flags & kCellBottomBorder)
                OrRecordFlags(column, row + 1, kCellTopBorder);
        }
    }
}

DenseSheet::DenseSheet(Table& source)
    : DenseSheet(source.ColumnCount(), FrozenRowCount(source), kSheetColumnWidth, false)
{
    if (ErrorCode())
        return;
    pruneUnused = 0;
    SetWidthColumnCount(source.WidthColumnCount());
    for (int c = 0; c < ColumnCount(); ++c)
        SetColumnWidth(c, source.GetColumnWidth(c));
    std::vector<int> columns(static_cast<size_t>(ColumnCount()));
    std::iota(columns.begin(), columns.end(), 0);
    int sheetRow = 0;
    for (int row = std::max(source.firstDataRow, 0); row < source.RowCount() && sheetRow < RowCount(); ++row) {
        if (ErrorCode())
            return;
        if (source.GetRowFlags(row) & (kRowHidden | kRowSkipMode1))
            continue;
        CopyRow(source, row, sheetRow, columns, 0);
        if (row == source.headerRowStart) {
            headerRowStart = sheetRow;
            if (!source.noRowMapping && sheetRow + 1 < RowCount())
                MarkRuleCells(++sheetRow, 0);
        }
        ++sheetRow;
    }
    MirrorBorders();
    headerColumnCount = 0;
    headerRowCount = 0;
    firstDataRow = 0;
    headerFlags = source.headerFlags;
    spareA = source.spareA;
    spareB = source.spareB;
    SetDefaultFont(source.GetFontRecord(-1));
    showGrid = 0;
    SetTitle(source.TitleText().optr());
    editMode = 0;
    for (int row = sheetRow; row < RowCount(); ++row)
        SetRowHeight(row, 10);
    pruneUnused = 1;
}

DenseSheet::DenseSheet(Table& source, int firstRow, int rowCount, int firstColumn, int columnCount, bool withHeaders)
    : DenseSheet(std::max(columnCount, 0) + SelectionHeaderColumns(source, withHeaders),
                 std::max(rowCount, 0) + SelectionHeaderRows(source, withHeaders), kSheetColumnWidth, false)
{
    if (ErrorCode())
        return;
    const int h = SelectionHeaderRows(source, withHeaders);
    const int k = SelectionHeaderColumns(source, withHeaders);
    pruneUnused = 0;
    std::vector<int> columns;
    for (int c = 0; c < k; ++c)
        columns.push_back(c);
    for (int c = 0; c < std::max(columnCount, 0); ++c)
        columns.push_back(firstColumn + c);
    for (size_t c = 0; c < columns.size(); ++c)
        SetColumnWidth(static_cast<int>(c), source.GetColumnWidth(columns[c]));

    const auto shown = [&source](int row) { return !(source.GetRowFlags(row) & (kRowHidden | kRowSkipMode0)); };
    int sheetRow = 0;
    for (int row = source.headerRowStart; h > 0 && row < source.RowCount() && sheetRow < h; ++row) {
        if (shown(row))
            CopyRow(source, row, sheetRow++, columns, k);
    }
    sheetRow = h;
    for (int row = source.VisibleToRow(firstRow, 0); row >= 0 && row < source.RowCount() && sheetRow < RowCount();
         ++row) {
        if (ErrorCode())
            return;
        if (shown(row))
            CopyRow(source, row, sheetRow++, columns, k);
    }

    TableSelection all;
    all.firstColumn = 0;
    all.firstRow = 0;
    all.lastColumn = ColumnCount() - 1;
    all.lastRow = RowCount() - 1;
    SetSelection(all, 1);
    headerColumnCount = k;
    headerRowCount = h;
    headerRowStart = h > 0 ? 0 : -1;
    firstDataRow = 0;
    headerFlags = 0;
    spareA = source.spareA;
    spareB = source.spareB;
    SetDefaultFont(source.GetFontRecord(-1));
    showGrid = source.showGrid;
    SetTitle(source.TitleText().optr());
    editMode = 0;
    pruneUnused = 1;
}

void DenseSheet::SetCellEntry(int column, int row, const char* text)
{
    if (column >= 0 && row >= 0) {
        m_lastUsedRow = std::max(m_lastUsedRow, row);
        m_lastUsedColumn = std::max(m_lastUsedColumn, column);
        modifiedState = 1;
    }
    if (!IsValidCell(column, row, 0))
        return;
    const vstring entry(text ? text : "");
    const bool formula = entry.len() > 1 && entry[0] == '=';
    if (formula || entry.isNumber()) {
        double value = dNA;
        if (formula) {
            vstring expression(entry.optr() + 1);
            expression.upr();
            vstring trimmed(expression.trim(0));
            value = trimmed.evaluate(nullptr);
            // The value is kept as twelve significant digits show it.
            value = vstring(FormatNumberText(value, "g.12")).number();
            if (ErrorCode())
                ReportError(nullptr);
        } else {
            value = entry.number();
        }
        if (cell* c = PrepareNumberCell(column, row)) {
            c->SetNumberDigits(value, -99);
            StoreCell(column, row, *c);
        }
    } else if (cell* c = PrepareTextCell(column, row, entry.len())) {
        c->SetText(entry.optr());
        StoreCell(column, row, *c);
    }
    Touch();
}

void DenseSheet::MarkLineRow(int row)
{
    if (!IsValidRow(row, 0))
        return;
    MarkRuleCells(row, 0);
    Touch();
}

void DenseSheet::GetSelection(TableSelection& selection, int& value) const
{
    DenseTable::GetSelection(selection, value);
    value = m_selectionValue;
}

void DenseSheet::SetSelection(const TableSelection& selection, int value)
{
    DenseTable::SetSelection(selection, value);
    m_selectionValue = value;
}

void DenseSheet::RefreshUsedExtent()
{
    int rows = 0;
    int columns = 0;
    UsedExtent(rows, columns, 0);
    m_lastUsedRow = rows - 1;
    m_lastUsedColumn = columns - 1;
}

void DenseSheet::UsedExtent(int& rows, int& columns, int mode)
{
    rows = 0;
    columns = 0;
    int lastRow = -1;
    for (int r = RowCount() - 1; r >= 0 && lastRow < 0; --r) {
        const uint16_t rowFlags = GetRowFlags(r);
        if (RowSkipped(rowFlags, mode))
            continue;
        if (rowFlags & kRowRule)
            lastRow = r;
        for (int c = 0; c < ColumnCount() && lastRow < 0; ++c) {
            const CellRecord& record = Record(c, r);
            if (HasContent(record) || (record.flags & kUsedRowBits))
                lastRow = r;
        }
    }
    if (lastRow < 0)
        return;
    int lastColumn = -1;
    for (int r = 0; r <= lastRow; ++r) {
        for (int c = ColumnCount() - 1; c > lastColumn; --c) {
            const CellRecord& record = Record(c, r);
            if (HasContent(record) || (record.flags & kUsedColumnBits)) {
                lastColumn = c;
                break;
            }
        }
    }
    int skipped = 0;
    for (int r = 0; r < lastRow; ++r)
        skipped += RowSkipped(GetRowFlags(r), mode) ? 1 : 0;
    rows = lastRow + 1 - skipped;
    columns = lastColumn + 1;
}
