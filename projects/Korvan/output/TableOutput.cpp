// How output builders write into tables, so that every output looks alike:
// texts and numbers with the table's default format, justification and
// indent, rule lines, notes wrapped to the table's width, the standard
// sample lines, and whole matrices placed at an offset.

#include "TableOutput.h"

#include <algorithm>

#include "DblMatrix.h"
#include "DblVector.h"
#include "ErrorState.h"
#include "IntToStr.h"
#include "PackedSym.h"
#include "StringList.h"
#include "TextFormatting.h"
#include "Utf8Text.h"

namespace {

// The justification, rule and underline bits that SetCellText and
// PutNumber take from the table's defaults.
constexpr uint32_t kDefaultBitsMask = 0x27;
// Continuation lines of a wrapped text start with this indent.
constexpr const char* kWrapIndent = "        ";
constexpr int kWrapIndentLength = 8;
// At most this many description lines of a sample head a table.
constexpr int kMaxSampleLines = 5;

bool IsWrapBreak(unsigned char c)
{
    // A multibyte character is broken before its lead byte, never inside.
    return c < 0x20 || c == ' ' || c == '*' || c == '+' || c == '-' || c == '/' || c >= 0xC0;
}

} // namespace

void Table::SetCellText(int column, int row, const vstring& text)
{
    if (!IsValidCell(column, row, 0))
        return;
    cell* c = PrepareTextCell(column, row, text.len());
    if (!c || !c->IsPlain())
        return;
    c->SetText(text.optr());
    c->flags = (c->flags & ~kDefaultBitsMask) | (defaultCellBits & kDefaultBitsMask);
    c->indent = defaultIndent;
    StoreCell(column, row, *c);
}

void Table::PutNumber(int column, int row, double value)
{
    if (!IsValidCell(column, row, 0))
        return;
    cell* c = PrepareNumberCell(column, row);
    if (!c || !c->IsPlain())
        return;
    c->SetNumberFormatted(value, defaultFormat);
    c->flags = (c->flags & ~kDefaultBitsMask) | (defaultCellBits & kDefaultBitsMask);
    c->indent = defaultIndent;
    StoreCell(column, row, *c);
}

void Table::PutText(int column, int row, const char* text, uint32_t flags)
{
    SetCellStringFlagged(column, row, vstring(text ? text : ""), flags);
}

void Table::PutTextCopy(int column, int row, const char* text) { SetCellString(column, row, vstring(text ? text : "")); }

void Table::AddRuleLine(int row, int firstColumn, int lastColumn)
{
    if (row < 0 || row > RowCount())
        return;
    const int last = std::min(lastColumn, ColumnCount());
    for (int column = std::max(firstColumn, 0); column <= last && !ErrorCode(); ++column)
        SetCellStringFlagged(column, row, vstring(), kCellDoubleRule);
}

void Table::AddCellFlagsInRow(int row, int firstColumn, int lastColumn, uint32_t bits)
{
    if (row < 0 || row > RowCount())
        return;
    const int last = std::min(lastColumn, ColumnCount());
    for (int column = std::max(firstColumn, 0); column <= last && !ErrorCode(); ++column)
        AddCellFlags(column, row, bits);
}

void Table::AddCellFlagsWholeRow(int row, uint32_t bits) { AddCellFlagsInRow(row, 0, ColumnCount() - 1, bits); }

void Table::SetRangeIndent(int firstColumn, int firstRow, int lastColumn, int lastRow, int indent)
{
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int row = firstRow; row <= lastRow && !ErrorCode(); ++row) {
            cell* c = InGrid(column, row) ? CellAt(column, row) : nullptr;
            if (!c || !c->IsPlain())
                continue;
            c->indent = static_cast<uint8_t>(indent);
            StoreCell(column, row, *c);
        }
    }
}

void Table::HideRowsFrom(int row)
{
    for (int r = std::max(row, 0); r < RowCount(); ++r)
        SetRowFlags(r, kRowHidden);
    InvalidateRowCache();
}

void Table::AddWrappedText(int& rowCounter, const vstring& text)
{
    // The table's width in characters; a line holds fewer than W - 1.
    const int width = SumColumnWidths(0, -1, false, false) / 10;
    vstring rest(text);
    while (rest.len() > 0 && !ErrorCode()) {
        const int length = rest.len();
        const char* bytes = rest.optr();
        int d = std::min(width * 3 / 2 + 5, length);
        while (d > 0 && Utf8CharacterCount(bytes, d) >= width - 1)
            --d;
        while (d > 0 && d < length && IsUtf8Continuation(bytes[d]))
            --d;
        // A line that cannot hold more than the continuation indent would
        // never shorten the text: the rest goes on one row.
        if (d <= kWrapIndentLength)
            d = length;
        if (d == length) {
            SetCellString(0, rowCounter, rest);
            SetCellFlags(0, rowCounter, 0);
            return;
        }
        int cut = d;
        for (int i = d; i > std::max(d - 15, 10); --i) {
            if (IsWrapBreak(static_cast<unsigned char>(bytes[i]))) {
                cut = i;
                break;
            }
        }
        SetCellString(0, rowCounter, vstring(bytes, cut));
        SetCellFlags(0, rowCounter, 0);
        ++rowCounter;
        const char* tail = bytes + cut;
        while (*tail == ' ')
            ++tail;
        vstring next(kWrapIndent);
        next += tail;
        rest = next;
    }
}

void Table::AddWrappedLines(int& rowCounter, const vstring& text)
{
    VStringList lines;
    if (lines.SetLines(text) < 0)
        return;
    for (int i = 0; i < lines.Count() && !ErrorCode(); ++i) {
        AddWrappedText(rowCounter, lines.At(i));
        ++rowCounter;
    }
    if (lines.Count() > 0)
        --rowCounter;
}

void Table::AddSampleLines(const vstring& sampleText, int observations, int& rowCounter, bool withSeparator)
{
    PutText(0, rowCounter, TimeStampText(0).optr(), 0);
    ++rowCounter;
    vstring sample("Sample: ");
    sample += sampleText;
    AddWrappedText(rowCounter, sample);
    ++rowCounter;
    vstring included("Included observations: ");
    included += IntToStr(observations);
    PutText(0, rowCounter, included.optr(), 0);
    ++rowCounter;
    if (withSeparator) {
        MarkLineRow(rowCounter);
        ++rowCounter;
    }
}

void Table::WriteTableHeader(const std::vector<vstring>& sampleLines, int& row, bool withRule)
{
    if (ErrorCode())
        return;
    PutText(0, row, TimeStampText(0).optr(), 0);
    ++row;
    const size_t count = std::min(sampleLines.size(), static_cast<size_t>(kMaxSampleLines));
    for (size_t i = 0; i < count; ++i) {
        if (sampleLines[i].len() == 0)
            continue;
        AddWrappedText(row, sampleLines[i]);
        ++row;
    }
    if (withRule) {
        MarkLineRow(row);
        ++row;
    }
}

// ---- blocks ----

int TableBlock::BlockRows() const
{
    return rowStep == 1 ? lastRow - firstRow + 1 : (rowStep + lastRow - firstRow) / rowStep;
}

int TableBlock::BlockColumns() const
{
    return columnStep == 1 ? lastColumn - firstColumn + 1 : (columnStep + lastColumn - firstColumn) / columnStep;
}

void TableBlock::PutMatrix(const double* data, int rows, int columns, int leadingDimension)
{
    for (int c = 0; c < columns && !ErrorCode(); ++c) {
        for (int r = 0; r < rows; ++r)
            table->PutNumber(firstColumn + c, firstRow + r, data[r + static_cast<long>(c) * leadingDimension]);
    }
}

void TableBlock::PutMatrix(const DblMatrix& matrix)
{
    PutMatrix(matrix.Data(), matrix.Rows(), matrix.Cols(), matrix.LeadingDim());
}

void TableBlock::PutColumnVector(const DblVector& vector)
{
    for (int i = 0; i < vector.Length() && !ErrorCode(); ++i)
        table->PutNumber(firstColumn, firstRow + i, vector.Data()[static_cast<long>(i) * vector.Stride()]);
}

void TableBlock::PutRowVector(const DblVector& vector)
{
    for (int i = 0; i < vector.Length() && !ErrorCode(); ++i)
        table->PutNumber(firstColumn + i, firstRow, vector.Data()[static_cast<long>(i) * vector.Stride()]);
}

void TableBlock::PutSymmetric(const PackedSym& packed)
{
    const int n = packed.Order();
    const double* values = packed.Data();
    long k = 0;
    for (int i = 0; i < n && !ErrorCode(); ++i) {
        for (int j = i; j < n; ++j)
            table->PutNumber(firstColumn + i, firstRow + j, values[k++]);
    }
}

void TableBlock::SetRangeFormatCode(DisplayFormatCode format)
{
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int row = firstRow; row <= lastRow && !ErrorCode(); ++row) {
            cell* c = table->InGrid(column, row) ? table->CellAt(column, row) : nullptr;
            if (!c)
                continue;
            c->format = format;
            table->StoreCell(column, row, *c);
        }
    }
}

void TableBlock::DrawBlockRules(int top, int left, int bottom, int right)
{
    const int rows = BlockRows();
    const int columns = BlockColumns();
    if (top > 0 && top < rows) {
        const int row = firstRow + top - 1;
        table->SetBorderLines(firstColumn, row, lastColumn, row, kCellBottomBorder, 0, 0);
    }
    if (left > 0 && left < columns) {
        const int column = firstColumn + left - 1;
        table->SetBorderLines(column, firstRow, column, lastRow, kCellRightBorder, 0, 0);
    }
    if (bottom > 0 && bottom < rows) {
        const int row = lastRow - bottom + 1;
        table->SetBorderLines(firstColumn, row, lastColumn, row, kCellTopBorder, 0, 0);
    }
    if (right > 0 && right < columns) {
        const int column = lastColumn - right + 1;
        table->SetBorderLines(column, firstRow, column, lastRow, kCellLeftBorder, 0, 0);
    }
}

void TableBlock::MergeRows(bool anchorAtRight)
{
    for (int row = firstRow; row <= lastRow && !ErrorCode(); ++row)
        table->MergeRow(firstColumn, lastColumn, anchorAtRight ? lastColumn : firstColumn, row);
}
