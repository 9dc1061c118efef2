// The fonts of a table: the default font, the one extra font of tables
// without a font table, and the shared font table that cells refer to by
// slot.

#include <algorithm>
#include <iterator>

#include "ErrorState.h"
#include "Table.h"
#include "UiHost.h"

namespace {

// A cell's signed font byte names slots 0 to 127.
constexpr int kLastFontSlot = 127;

const TableFontRecord& BuiltInFont()
{
    static const TableFontRecord font = BuiltInTableFont();
    return font;
}

// Attributes SetRangeFont takes from the new font, by mask bit.
constexpr int kMaskAll = 63;
constexpr int kMaskFace = 1;
constexpr int kMaskHeight = 2;
constexpr int kMaskItalic = 4;
constexpr int kMaskUnderline = 8;
constexpr int kMaskWeight = 0x10;
constexpr int kMaskStrikeOut = 0x20;

TableFontRecord MergeFont(const TableFontRecord& current, const TableFontRecord& wanted, int mask)
{
    TableFontRecord result = current;
    if (mask & kMaskFace) {
        std::copy(std::begin(wanted.face), std::end(wanted.face), std::begin(result.face));
        result.charSet = wanted.charSet;
    }
    if (mask & kMaskHeight)
        result.height = wanted.height;
    if (mask & kMaskItalic)
        result.italic = wanted.italic;
    if (mask & kMaskUnderline)
        result.underline = wanted.underline;
    if (mask & kMaskWeight)
        result.weight = wanted.weight;
    if (mask & kMaskStrikeOut)
        result.strikeOut = wanted.strikeOut;
    return result;
}

} // namespace

const TableFontRecord* Table::GetFontRecord(int index) const
{
    if (index >= 0) {
        if (m_fontTable) {
            const LogFontEntry* entry = m_fontTable->EntryAt(index);
            return entry ? &entry->font : nullptr;
        }
        if (m_extraFont)
            return m_extraFont.get();
    }
    return m_defaultFont ? m_defaultFont.get() : &BuiltInFont();
}

const TableFontRecord* Table::GetCellFontRecord(int column, int row)
{
    cell* c = InGrid(column, row) ? CellAt(column, row) : nullptr;
    return GetFontRecord(c ? c->font : -1);
}

int Table::FindFontIndex(const TableFontRecord& record) const
{
    if (FontRecordsEqual(record, m_defaultFont ? *m_defaultFont : BuiltInFont()))
        return -1;
    if (m_fontTable) {
        for (int slot = 0; slot < m_fontTable->SlotCount(); ++slot) {
            const LogFontEntry* entry = m_fontTable->EntryAt(slot);
            if (entry && FontRecordsEqual(entry->font, record))
                return slot;
        }
    }
    return -9;
}

void Table::AddFontEntry(const TableFontRecord& record, int slot)
{
    if (!m_fontTable)
        m_fontTable = std::make_unique<PtrTable<LogFontEntry>>();
    m_fontTable->AddAt(new LogFontEntry(record), slot);
}

int Table::RegisterFont(const TableFontRecord& record)
{
    if (!m_fontTable)
        m_fontTable = std::make_unique<PtrTable<LogFontEntry>>();
    const int slot = m_fontTable->Acquire(new LogFontEntry(record));
    if (slot <= kLastFontSlot)
        return slot;
    m_fontTable->Release(slot, true);
    return -1;
}

void Table::ReleaseFontSlot(int slot)
{
    if (m_fontTable)
        m_fontTable->Release(slot, pruneUnused != 0);
}

void Table::SetDefaultFont(const TableFontRecord* record)
{
    if (record)
        m_defaultFont = std::make_unique<TableFontRecord>(*record);
    else
        m_defaultFont.reset();
}

void Table::SetCellFont(cell* target, const TableFontRecord& record, int tableLevel, int tableMode)
{
    if (tableLevel)
        SetDefaultFont(&record);
    if (!target)
        return;
    if (!m_fontTable && tableMode == 0) {
        // The one-extra-font form: index -1 is the default font, 1 the
        // table's extra font.
        if (tableLevel == 0) {
            if (m_defaultFont && FontRecordsEqual(*m_defaultFont, record)) {
                target->font = -1;
            } else {
                target->font = 1;
                m_extraFont = std::make_unique<TableFontRecord>(record);
            }
        }
        return;
    }
    const int index = FindFontIndex(record);
    int slot = index;
    if (index == -9) {
        if (!m_fontTable)
            m_fontTable = std::make_unique<PtrTable<LogFontEntry>>();
        slot = m_fontTable->FindOrAdd(new LogFontEntry(record));
    }
    if (slot > kLastFontSlot) {
        // A cell's signed font byte names slots 0 to 127 only; the cell
        // keeps its font.
        if (index == -9)
            m_fontTable->RemoveAt(slot);
        return;
    }
    if (slot >= 0) {
        if (LogFontEntry* entry = m_fontTable->EntryAt(slot))
            ++entry->useCount;
    }
    // The new font is counted before the old one is let go, so that a cell
    // keeping its font never loses the entry.
    if (target->font >= 0)
        ReleaseFontSlot(target->font);
    target->font = static_cast<int8_t>(slot);
}

void Table::SetRangeFont(int firstColumn, int firstRow, int lastColumn, int lastRow, const TableFontRecord& record,
                         int tableLevel, int mask)
{
    if (!IsValidCell(lastColumn, lastRow, 0))
        return;
    if (tableLevel) {
        SetCellFont(nullptr, record, tableLevel, 1);
        Touch();
        return;
    }
    bool stopped = false;
    for (int column = firstColumn; column <= lastColumn && !stopped; ++column) {
        for (int row = firstRow; row <= lastRow; ++row) {
            // A user break stops the work with the cells done so far changed.
            if (PumpMessages() != 0 || ErrorCode()) {
                stopped = true;
                break;
            }
            cell* c = CellAt(column, row);
            if (!c)
                continue;
            TableFontRecord font = record;
            if (mask != kMaskAll) {
                const TableFontRecord* current = GetFontRecord(c->font);
                font = MergeFont(current ? *current : BuiltInFont(), record, mask);
            }
            SetCellFont(c, font, 0, 1);
            StoreCell(column, row, *c);
        }
    }
    Touch();
}

TableFontRecord Table::TitleFontRecord() const
{
    if (m_title.len() > 0) {
        TableFontRecord font = FixedFontRecord();
        font.weight = 700;
        return font;
    }
    return *GetFontRecord(-1);
}
