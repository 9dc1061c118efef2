// Colours of a table: the default and alternate colours, the shared colour
// and colour-combination tables with their use counts and the limit of 255
// combinations a cell's colour byte can name, colour rules, and the prefix
// and suffix strings of cells.

#include "ColorMapMgr.h"
#include "ErrorState.h"
#include "Table.h"
#include "krvcommon.h"

namespace {

// A colour byte names combination slot byte - 1, so slots 0 to 254 are
// reachable.
constexpr int kLastComboSlot = 254;
constexpr uint8_t kTableColourSlot = 255;

constexpr const char* kComboLimitText = "255 color combinations have been exceeded.";

// Without a combination table, the combination number of the two-colour
// form holds the alternate text colour in bit 1 and the alternate
// background in bit 0.
constexpr int kAltBack = 1;
constexpr int kAltText = 2;

} // namespace

// ---- combination lookups ----

int Table::GetComboTextIndex(int comboSlot) const
{
    if (comboSlot < 0)
        return -1;
    if (!m_comboTable)
        return (comboSlot & kAltText) ? 0 : -1;
    const ColorComboEntry* entry = m_comboTable->EntryAt(comboSlot);
    return entry && entry->textSlot != kTableColourSlot ? entry->textSlot : -1;
}

int Table::GetComboBackIndex(int comboSlot) const
{
    if (comboSlot < 0)
        return -1;
    if (!m_comboTable)
        return (comboSlot & kAltBack) ? 0 : -1;
    const ColorComboEntry* entry = m_comboTable->EntryAt(comboSlot);
    return entry && entry->backSlot != kTableColourSlot ? entry->backSlot : -1;
}

uint32_t Table::GetComboTextColor(int comboSlot) const
{
    const int index = GetComboTextIndex(comboSlot);
    if (index < 0)
        return textColor;
    if (!m_comboTable || !m_colorTable)
        return altTextColor;
    const ColorEntry* entry = m_colorTable->EntryAt(index);
    return entry ? entry->color : textColor;
}

uint32_t Table::GetComboBackColor(int comboSlot) const
{
    const int index = GetComboBackIndex(comboSlot);
    if (index < 0)
        return backColor;
    if (!m_comboTable || !m_colorTable)
        return altBackColor;
    const ColorEntry* entry = m_colorTable->EntryAt(index);
    return entry ? entry->color : backColor;
}

// The colour a cell is drawn with on one side: the colour of its
// combination, or a colour rule applied to the cell's value.
uint32_t Table::CellColor(int column, int row, bool forText)
{
    const uint32_t fallback = forText ? textColor : backColor;
    const uint32_t alternate = forText ? altTextColor : altBackColor;
    cell* c = InGrid(column, row) ? CellAt(column, row) : nullptr;
    if (!c) {
        return fallback;
    }
    const int cellKind = c->kind;
    const int combo = c->colour - 1;
    const int index = forText ? GetComboTextIndex(combo) : GetComboBackIndex(combo);
    double value = dNA;
    if (cellKind == kCellMatrix || cellKind == kCellNumber) {
        const auto* number = dynamic_cast<const numCell*>(c);
        value = number ? number->Value() : dNA;
    }
    const double ruleValue = ColorRuleValue(*c, forText);
    ColorMapMgr* manager = CellColorMapManager();
    uint32_t colour = fallback;
    if (index >= 0) {
        if (!m_colorTable)
            return alternate;
        const ColorEntry* entry = m_colorTable->EntryAt(index);
        if (entry && !entry->fromRule)
            return entry->color;
        if (entry && manager && (cellKind == kCellMatrix || cellKind == kCellNumber) &&
            manager->ColorFor(value, static_cast<int>(entry->color), colour))
            return colour;
        return fallback;
    }
    if (noRowMapping || !manager)
        return fallback;
    if (cellKind == kCellNumber)
        value = ruleValue;
    else if (cellKind != kCellMatrix)
        return fallback;
    const ColorMap* map = CellColorMap(column, row, forText);
    return manager->ColorAt(value, map, colour) ? colour : fallback;
}

uint32_t Table::GetCellTextColor(int column, int row) { return CellColor(column, row, true); }

uint32_t Table::GetCellBackColor(int column, int row) { return CellColor(column, row, false); }

int Table::FindOrAddCombo(int textIndex, int backIndex)
{
    if (!m_colorTable)
        return (textIndex >= 0 ? kAltText : 0) + (backIndex >= 0 ? kAltBack : 0);
    if (!m_comboTable)
        m_comboTable = std::make_unique<PtrTable<ColorComboEntry>>();
    const uint8_t text = textIndex < 0 ? kTableColourSlot : static_cast<uint8_t>(textIndex);
    const uint8_t back = backIndex < 0 ? kTableColourSlot : static_cast<uint8_t>(backIndex);
    return m_comboTable->FindOrAdd(new ColorComboEntry(text, back));
}

// ---- use counts ----

void Table::EnsureColorTables()
{
    if (!m_colorTable)
        m_colorTable = std::make_unique<PtrTable<ColorEntry>>();
    if (!m_comboTable)
        m_comboTable = std::make_unique<PtrTable<ColorComboEntry>>();
}

int Table::AcquireColorSlot(uint32_t colour, int fromRule)
{
    EnsureColorTables();
    return m_colorTable->Acquire(new ColorEntry(colour, fromRule));
}

void Table::ReleaseColorSlot(int slot)
{
    if (m_colorTable && slot != kTableColourSlot)
        m_colorTable->Release(slot, pruneUnused != 0);
}

void Table::ReleaseCombo(int comboSlot)
{
    if (m_comboTable && m_comboTable->Release(comboSlot, pruneUnused != 0))
        m_comboOverflow = 0;
}

uint8_t Table::AcquireCombo(int textSlot, int backSlot)
{
    EnsureColorTables();
    const int slot = FindOrAddCombo(textSlot == kTableColourSlot ? -1 : textSlot,
                                     backSlot == kTableColourSlot ? -1 : backSlot);
    ColorComboEntry* entry = m_comboTable->EntryAt(slot);
    if (slot > kLastComboSlot) {
        // A colour byte cannot name this slot: the combination is not kept
        // and the table refuses further range colour commands.
        if (entry && entry->useCount == 0)
            m_comboTable->RemoveAt(slot);
        m_comboOverflow = 1;
        return 0;
    }
    ++entry->useCount;
    return static_cast<uint8_t>(slot + 1);
}

// Gives one side of the cell's combination a new colour slot (255: the
// table's colour), keeping the other side. The old colour and combination
// are let go first, so that a slot they free can take the new combination;
// a cell that would need a combination beyond the limit keeps its colours
// and the table is marked as full.
void Table::SetCellColorSlot(cell& target, int slot, bool forText)
{
    EnsureColorTables();
    const int oldCombo = target.colour - 1;
    const ColorComboEntry* old = m_comboTable->EntryAt(oldCombo);
    const int oldText = old ? old->textSlot : kTableColourSlot;
    const int oldBack = old ? old->backSlot : kTableColourSlot;
    const uint8_t text = static_cast<uint8_t>(forText ? slot : oldText);
    const uint8_t back = static_cast<uint8_t>(forText ? oldBack : slot);
    if (!ComboFits(ColorComboEntry(text, back), old)) {
        m_comboOverflow = 1;
        ReleaseColorSlot(slot);
        return;
    }
    if (old) {
        ReleaseColorSlot(forText ? oldText : oldBack);
        ReleaseCombo(oldCombo);
    }
    target.colour = AcquireCombo(text, back);
}

// Whether the combination exists or can be stored in a slot a colour byte
// names, counting the slot that letting go of `replaced` frees.
bool Table::ComboFits(const ColorComboEntry& combo, const ColorComboEntry* replaced) const
{
    if (m_comboTable->FindEqual(combo) >= 0)
        return true;
    if (replaced && pruneUnused && replaced->useCount <= 1)
        return true;
    const int slots = m_comboTable->SlotCount();
    if (slots <= kLastComboSlot)
        return true;
    for (int i = 0; i <= kLastComboSlot; ++i) {
        if (!m_comboTable->EntryAt(i))
            return true;
    }
    return false;
}

void Table::SetCellColorSide(cell* target, uint32_t colour, int tableLevel, int tableMode, bool forText)
{
    if (tableLevel) {
        if (forText)
            textColor = colour;
        else
            backColor = colour;
    }
    if (!target)
        return;
    const uint32_t tableColour = forText ? textColor : backColor;
    if (tableMode == 0 && !m_colorTable) {
        // The two-colour form: one alternate colour a side, no tables.
        const bool alternate = colour != tableColour;
        if (alternate) {
            if (forText)
                altTextColor = colour;
            else
                altBackColor = colour;
        }
        const int combo = target->colour - 1;
        const int other = forText ? GetComboBackIndex(combo) : GetComboTextIndex(combo);
        const int mine = alternate ? 0 : -1;
        target->colour = static_cast<uint8_t>(1 + (forText ? FindOrAddCombo(mine, other) : FindOrAddCombo(other, mine)));
        return;
    }
    if (!target->IsPlain())
        return;
    EnsureColorTables();
    const int slot = colour == tableColour ? kTableColourSlot : AcquireColorSlot(colour, 0);
    SetCellColorSlot(*target, slot, forText);
}

void Table::SetCellBackColor(cell* target, uint32_t colour, int tableLevel, int tableMode)
{
    SetCellColorSide(target, colour, tableLevel, tableMode, false);
}

void Table::SetCellTextColor(cell* target, uint32_t colour, int tableLevel, int tableMode)
{
    SetCellColorSide(target, colour, tableLevel, tableMode, true);
}

bool Table::RefuseOnComboOverflow()
{
    if (!m_comboOverflow)
        return false;
    SetErrorText(kErrGeneral, kComboLimitText, "");
    ReportError(nullptr);
    return true;
}

void Table::SetRangeColor(bool forText, int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t colour,
                          int rowStep, int tableLevel, int tableMode)
{
    if (RefuseOnComboOverflow())
        return;
    if (tableLevel) {
        SetCellColorSide(nullptr, colour, tableLevel, 1, forText);
    } else if (IsValidCell(lastColumn, lastRow, 0)) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            for (int row = firstRow; row <= lastRow; row += rowStep) {
                cell* c = CellAt(column, row);
                if (c && c->IsPlain()) {
                    SetCellColorSide(c, colour, 0, tableMode, forText);
                    StoreCell(column, row, *c);
                }
            }
        }
    }
    Touch();
}

void Table::SetRangeBackColor(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t colour,
                              int alternateRows, int tableLevel, int tableMode)
{
    SetRangeColor(false, firstColumn, firstRow, lastColumn, lastRow, colour, alternateRows ? 2 : 1, tableLevel,
                  tableMode);
}

void Table::SetRangeTextColor(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t colour,
                              int tableLevel, int tableMode)
{
    SetRangeColor(true, firstColumn, firstRow, lastColumn, lastRow, colour, 1, tableLevel, tableMode);
}

void Table::SetRangeMapColor(bool forText, int firstColumn, int firstRow, int lastColumn, int lastRow,
                             const ColorMap& map, bool cloneMap)
{
    if (RefuseOnComboOverflow() || !IsValidCell(lastColumn, lastRow, 0))
        return;
    for (int column = firstColumn; column <= lastColumn && !ErrorCode(); ++column) {
        for (int row = firstRow; row <= lastRow && !ErrorCode(); ++row) {
            cell* c = CellAt(column, row);
            if (!c)
                continue;
            SetCellMapColor(forText, c, map, cloneMap);
            StoreCell(column, row, *c);
        }
    }
    Touch();
}

// ---- prefix and suffix strings ----

const vstring* Table::StringTableText(int slot) const
{
    const VStringEntry* entry = m_stringTable ? m_stringTable->EntryAt(slot) : nullptr;
    return entry ? &entry->text : nullptr;
}

void Table::ReleaseStringSlot(int slot)
{
    if (m_stringTable)
        m_stringTable->Release(slot, pruneUnused != 0);
}

void Table::SetCellAffix(cell& target, const char* text, bool prefix)
{
    const int old = prefix ? PrefixSlot(target) : SuffixSlot(target);
    int slot = -1;
    if (text && *text) {
        if (!m_stringTable)
            m_stringTable = std::make_unique<PtrTable<VStringEntry>>();
        slot = m_stringTable->Acquire(new VStringEntry(vstring(text)));
    }
    if (old >= 0)
        ReleaseStringSlot(old);
    if (prefix)
        SetPrefixSlot(target, slot);
    else
        SetSuffixSlot(target, slot);
}

void Table::SetCellPrefix(cell& target, const char* text) { SetCellAffix(target, text, true); }

void Table::SetCellSuffix(cell& target, const char* text) { SetCellAffix(target, text, false); }
