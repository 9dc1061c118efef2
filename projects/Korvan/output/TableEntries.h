#pragma once

// The shared entry tables of a table: fonts, colours, colour combinations
// and strings. Cells refer to entries by slot number; each distinct entry is
// stored once and counts the references held to it. Slot numbers never
// change while an entry lives, so the numbers held by cells stay valid when
// other entries are removed.

#include <cstdint>

#include "PtrList.h"
#include "vstring.h"

// The 60-byte logical font record of a table (heights in points).
struct TableFontRecord {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char face[32] = {};

    void SetFace(const char* name);
};

static_assert(sizeof(TableFontRecord) == 60, "the font record keeps its stored size");

// The built-in table font: "Arial", 9 points, weight 400, character set 1,
// quality 1, pitch and family 0x22.
TableFontRecord BuiltInTableFont();
// The fixed font of title strips, editors and sheet headings: "Arial",
// 9 points, weight 0, otherwise as the built-in table font.
TableFontRecord FixedFontRecord();
// Equal height, width, weight, italic, underline, strike-out, pitch and
// family, and face names equal ignoring ASCII case.
bool FontRecordsEqual(const TableFontRecord& a, const TableFontRecord& b);

class TableEntry {
public:
    TableEntry() = default;
    TableEntry(const TableEntry&) = delete;
    TableEntry& operator=(const TableEntry&) = delete;
    virtual ~TableEntry() = default;
    virtual bool Equals(const TableEntry& other) const = 0;

    // References held by cells and by the table's own settings.
    int useCount = 0;
};

// A font. Equal fonts agree in the fields FontRecordsEqual compares, but
// the face name is compared byte for byte.
class LogFontEntry : public TableEntry {
public:
    explicit LogFontEntry(const TableFontRecord& record) : font(record) {}
    bool Equals(const TableEntry& other) const override;
    TableFontRecord font;
};

// A colour: an RGB value (red in the low byte), or with `fromRule` the
// number of a colour map of the table's colour-map manager.
class ColorEntry : public TableEntry {
public:
    ColorEntry(uint32_t value, int rule) : color(value), fromRule(rule) {}
    bool Equals(const TableEntry& other) const override;
    uint32_t color;
    int fromRule;
};

// A pair of colour slots (text, background); 255 stands for the table's
// default colour on that side.
class ColorComboEntry : public TableEntry {
public:
    ColorComboEntry(uint8_t text, uint8_t back) : textSlot(text), backSlot(back) {}
    bool Equals(const TableEntry& other) const override;
    uint8_t textSlot;
    uint8_t backSlot;
};

// A prefix or suffix text of cells.
class VStringEntry : public TableEntry {
public:
    explicit VStringEntry(const vstring& value) : text(value) {}
    bool Equals(const TableEntry& other) const override;
    vstring text;
};

// Numbered slots of owned entries; empty slots hold null.
template <class T>
class PtrTable : public PtrList<T> {
public:
    PtrTable() : PtrList<T>(0, 0, 1) {}

    // Entries added through FindOrAdd less those removed through RemoveAt.
    int UsedCount() const { return m_used; }
    int SlotCount() const { return this->Count(); }
    // The entry in a slot, null for an empty slot or a slot out of range.
    T* EntryAt(int slot) const { return slot >= 0 && slot < this->Count() ? this->At(slot) : nullptr; }

    // The lowest slot at or after `from` whose entry equals the entry; -1.
    int FindEqual(const T& entry, int from = 0) const
    {
        for (int i = from < 0 ? 0 : from; i < this->Count(); ++i) {
            const T* e = this->At(i);
            if (e && e->Equals(entry))
                return i;
        }
        return -1;
    }

    // The slot of an entry equal to the given one (which is then destroyed),
    // or the slot where the given one is stored by AddAt.
    int FindOrAdd(T* entry, int slot = -1, int from = 0)
    {
        const int found = FindEqual(*entry, from);
        if (found >= 0) {
            delete entry;
            return found;
        }
        const int stored = AddAt(entry, slot);
        if (stored >= 0)
            ++m_used;
        return stored;
    }

    // Stores the entry: a negative slot takes the lowest empty slot (or a
    // new one at the end); a slot past the end first grows the table. An
    // occupied slot's entry is destroyed and replaced. -1 when the table
    // cannot grow (the entry is then destroyed).
    int AddAt(T* entry, int slot)
    {
        if (slot < 0) {
            for (int i = 0; i < this->Count(); ++i) {
                if (!this->At(i)) {
                    this->Items()[i] = entry;
                    return i;
                }
            }
            slot = this->Count();
        }
        while (this->Count() <= slot) {
            if (this->Append(nullptr) < 0) {
                delete entry;
                return -1;
            }
        }
        delete this->At(slot);
        this->Items()[slot] = entry;
        return slot;
    }

    // FindOrAdd, then one more use of the entry; answers its slot.
    int Acquire(T* entry)
    {
        const int slot = FindOrAdd(entry);
        if (T* stored = EntryAt(slot))
            ++stored->useCount;
        return slot;
    }

    // One use less of the entry in the slot; with `prune`, an entry left
    // unused is removed. True when it was removed.
    bool Release(int slot, bool prune)
    {
        T* entry = EntryAt(slot);
        if (!entry)
            return false;
        --entry->useCount;
        if (!prune || entry->useCount > 0)
            return false;
        RemoveAt(slot);
        return true;
    }

    // Destroys the entry in the slot and leaves the slot empty; the other
    // slots keep their numbers.
    void RemoveAt(int slot) override
    {
        if (slot < 0 || slot >= this->Count())
            return;
        delete this->At(slot);
        this->Items()[slot] = nullptr;
        --m_used;
    }

private:
    int m_used = 0;
};
