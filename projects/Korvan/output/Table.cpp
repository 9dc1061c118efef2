#include "Table.h"

#include <cstring>

#include "DenseSheet.h"
#include "ErrorState.h"
#include "IntToStr.h"
#include "NumberFormatEngine.h"
#include "krvcommon.h"

namespace {

// SetCellNumberText writes the value in general form with every digit it
// needs, in at most 24 characters.
constexpr int kNumberTextRoom = 24;

} // namespace

std::string ComboCellKey(int column, int row) { return "R" + std::to_string(row) + "C" + std::to_string(column); }

Table::Table(int columns, int rows, int columnWidth) : viewObject(0), m_comboScratch(this)
{
    m_textScratch.flags = kCellJustifyCentre;
    m_numberScratch.flags = kCellJustifyCentre;
    m_defaultColumnWidth = columnWidth;
    if (ErrorCode())
        return;
    ResizeGrid(columns, rows, columnWidth, 10);
    m_scrollColumn = m_scrollRow = -1;
    InvalidateRowCache();
}

Table::Table() : viewObject(0), m_comboScratch(this)
{
    m_textScratch.flags = kCellJustifyCentre;
    m_numberScratch.flags = kCellJustifyCentre;
}

Table::~Table() = default;

void Table::SetTitle(const char* text)
{
    if (text)
        m_title = text;
}

void Table::GetSelection(TableSelection& selection, int& value) const
{
    selection = m_selection;
    value = 1;
}

void Table::SetSelection(const TableSelection& selection, int) { m_selection = selection; }

void Table::GetScroll(int& column, int& row) const
{
    column = m_scrollColumn;
    row = m_scrollRow;
}

void Table::SetScroll(int column, int row)
{
    m_scrollColumn = column;
    m_scrollRow = row;
}

void Table::UsedExtent(int& rows, int& columns, int mode)
{
    rows = CountVisibleRows(mode);
    columns = m_columnCount;
}

Table* Table::FrozenCopy() { return new DenseSheet(*this); }

int Table::CommitEdits()
{
    SetOwner(nullptr);
    return 1;
}

void Table::AddColumnRangePair(int first, int last, LinkList& pairs)
{
    pairs.InsertBefore(new IntegerPairElem(kAttrRangePair, first, last), nullptr);
}

void Table::AddRowRangePair(int first, int last, LinkList& pairs)
{
    pairs.InsertBefore(new IntegerPairElem(kAttrRangePair, first, last), nullptr);
}

// ---- validity ----

int Table::IsValidCell(int column, int row, int report)
{
    if (column >= 0 && column < m_columnCount && row >= 0 && row < m_rowCount)
        return 1;
    if (report) {
        vstring prefix("(");
        prefix += IntToStr(row + 1);
        prefix += ",";
        prefix += IntToStr(column + 1);
        prefix += ")";
        vstring suffix("table ");
        suffix += NameString();
        SetErrorText(kErrBadTableIndex, prefix, suffix);
    }
    return 0;
}

int Table::IsValidRow(int row, int report)
{
    if (row >= 0 && row < m_rowCount)
        return 1;
    if (report) {
        vstring prefix("Row ");
        prefix += IntToStr(row + 1);
        vstring suffix("table ");
        suffix += NameString();
        SetErrorText(kErrBadTableIndex, prefix, suffix);
    }
    return 0;
}

bool Table::InGrid(int column, int row) const
{
    return column >= 0 && column < m_columnCount && row >= 0 && row < m_rowCount;
}

// ---- the cell interface: defaults that work through CellAt ----

cell* Table::CellAt(int, int)
{
    SetError(kErrNoCells);
    return nullptr;
}

cell* Table::PrepareTextCell(int column, int row, int) { return CellAt(column, row); }

cell* Table::PrepareNumberCell(int column, int row) { return CellAt(column, row); }

int Table::CellRawData(int column, int row, const void** data, int* length)
{
    *data = nullptr;
    *length = 0;
    cell* c = InGrid(column, row) ? CellAt(column, row) : nullptr;
    if (!c)
        return 0;
    if (auto* number = dynamic_cast<numCell*>(c)) {
        if (number->IsEmpty())
            return 0;
        m_rawValue = number->Value();
        *data = &m_rawValue;
        *length = static_cast<int>(sizeof m_rawValue);
        const bool isDate = c->kind == kCellNumber && IsDateDisplayCode(c->format) && m_rawValue >= 0;
        return isDate ? 7 : 6;
    }
    if (c->kind != kCellText && c->kind != kCellInline && c->kind != kCellTextRef)
        return 0;
    const vstring* text = c->Text(this, 0, nullptr);
    if (!text || text->len() == 0)
        return 0;
    *data = text->optr();
    *length = text->len();
    return 2;
}

double Table::GetCellValue(int column, int row)
{
    const void* data = nullptr;
    int length = 0;
    if (CellRawData(column, row, &data, &length) != 6)
        return dNA;
    return *static_cast<const double*>(data);
}

void Table::StoreCell(int, int, const cell&) {}

cell* Table::SetCellFlags(int column, int row, uint32_t flags)
{
    if (!IsValidCell(column, row, 0))
        return nullptr;
    cell* c = CellAt(column, row);
    if (!c)
        return nullptr;
    if (c->IsEmpty() && c->IsPlain()) {
        c = PrepareTextCell(column, row, 1);
        if (!c)
            return nullptr;
        c->SetText("");
    }
    c->flags = flags;
    StoreCell(column, row, *c);
    return c;
}

void Table::SetCellDigits(int column, int row, int digits)
{
    cell* c = IsValidCell(column, row, 0) ? CellAt(column, row) : nullptr;
    if (!c)
        return;
    SetDigits(*c, digits);
    StoreCell(column, row, *c);
}

void Table::SetCellFormat(int column, int row, DisplayFormatCode format)
{
    cell* c = IsValidCell(column, row, 0) ? CellAt(column, row) : nullptr;
    if (!c)
        return;
    c->format = format;
    StoreCell(column, row, *c);
}

void Table::SetCellNumberText(int column, int row, double value)
{
    char text[kNumberTextRoom + 1] = {};
    if (ISNA(value)) {
        std::strcpy(text, "NA");
    } else {
        NumberFormatSpec spec;
        spec.kind = 'g';
        int written = 0;
        FormatNumber(value, spec, text, kNumberTextRoom, nullptr, &written);
        text[written < 0 ? 0 : written > kNumberTextRoom ? kNumberTextRoom : written] = 0;
    }
    SetCellEntry(column, row, text);
}

void Table::WriteNumber(int column, int row, double value, std::optional<DisplayFormatCode> format, float spec,
                        std::optional<uint32_t> flags)
{
    cell* c = IsValidCell(column, row, 0) ? PrepareNumberCell(column, row) : nullptr;
    if (!c)
        return;
    if (format)
        c->SetNumberFormatted(value, *format);
    else
        c->SetNumberSpec(value, spec);
    if (flags)
        c->flags = *flags;
    StoreCell(column, row, *c);
}

void Table::WriteString(int column, int row, const vstring& text, std::optional<uint32_t> flags)
{
    cell* c = IsValidCell(column, row, 0) ? PrepareTextCell(column, row, text.len()) : nullptr;
    if (!c)
        return;
    c->SetText(text.optr());
    if (flags)
        c->flags = *flags;
    StoreCell(column, row, *c);
}

void Table::SetCellNumberFormatted(int column, int row, double value, DisplayFormatCode format)
{
    WriteNumber(column, row, value, format, 0, std::nullopt);
}

void Table::SetCellNumberFlagged(int column, int row, double value, float spec, uint32_t flags)
{
    WriteNumber(column, row, value, std::nullopt, spec, flags);
}

void Table::SetCellNumberFormattedFlagged(int column, int row, double value, DisplayFormatCode format,
                                          uint32_t flags)
{
    WriteNumber(column, row, value, format, 0, flags);
}

void Table::SetCellNumber(int column, int row, double value, float spec)
{
    WriteNumber(column, row, value, std::nullopt, spec, std::nullopt);
}

void Table::SetCellTextFlagged(int column, int row, const char* text, uint32_t flags)
{
    SetCellStringFlagged(column, row, vstring(text ? text : ""), flags);
}

void Table::SetCellStringFlagged(int column, int row, const vstring& text, uint32_t flags)
{
    WriteString(column, row, text, flags);
}

void Table::SetCellEntry(int column, int row, const char* text) { SetCellString(column, row, vstring(text ? text : "")); }

void Table::SetCellString(int column, int row, const vstring& text)
{
    WriteString(column, row, text, std::nullopt);
    Touch();
}

ComboCell* Table::FindComboCell(int column, int row) const
{
    auto it = m_comboCells.find(ComboCellKey(column, row));
    return it == m_comboCells.end() ? nullptr : it->second.get();
}

// ---- cell queries ----

uint32_t Table::GetCellFlags(int column, int row)
{
    cell* c = InGrid(column, row) ? CellAt(column, row) : nullptr;
    return c ? c->flags : 0;
}

void Table::AddCellFlags(int column, int row, uint32_t bits)
{
    if (IsValidCell(column, row, 0))
        SetCellFlags(column, row, GetCellFlags(column, row) | bits);
}

void Table::ClearCellLineFlags(int column, int row, uint32_t bits)
{
    if (IsValidCell(column, row, 0))
        SetCellFlags(column, row, GetCellFlags(column, row) & ~bits);
}

const vstring* Table::CellDisplayText(int column, int row)
{
    cell* c = InGrid(column, row) ? CellAt(column, row) : nullptr;
    if (!c || c->IsEmpty())
        return nullptr;
    return c->Text(this, 0, nullptr);
}

int Table::GetCellIndent(int column, int row)
{
    cell* c = InGrid(column, row) ? CellAt(column, row) : nullptr;
    return !c || c->IsEmpty() ? 1 : c->indent;
}

void Table::SetColumnCellFlags(int column, uint32_t flags)
{
    for (int row = 0; row < m_rowCount && !ErrorCode(); ++row)
        SetCellFlags(column, row, flags);
}

void Table::SetRowCellFlags(int row, uint32_t flags)
{
    for (int column = 0; column < m_columnCount && !ErrorCode(); ++column)
        SetCellFlags(column, row, flags);
}

void Table::MarkRangeChanged(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int row = firstRow; row <= lastRow; ++row)
            AddCellFlags(column, row, kCellChanged);
    }
    Touch();
}

int Table::IsCellEmpty(int column, int row, int anyKind)
{
    cell* c = InGrid(column, row) ? CellAt(column, row) : nullptr;
    if (!c)
        return 1;
    const bool textCell = c->kind == kCellText || c->kind == kCellInline || c->kind == kCellTextRef;
    if (!anyKind && !textCell)
        return 0;
    const vstring* text = c->TextForWidth(this, 1);
    return !text || text->len() == 0 ? 1 : 0;
}
