#include "TableEntries.h"

#include <cstring>

namespace {

bool FacesEqualIgnoringCase(const char* a, const char* b)
{
    for (int i = 0; i < 32; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return false;
        if (x == 0)
            return true;
    }
    return true;
}

bool SameMetrics(const TableFontRecord& a, const TableFontRecord& b)
{
    return a.height == b.height && a.width == b.width && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.pitchAndFamily == b.pitchAndFamily;
}

} // namespace

void TableFontRecord::SetFace(const char* name)
{
    std::memset(face, 0, sizeof face);
    if (name)
        std::strncpy(face, name, sizeof face - 1);
}

TableFontRecord BuiltInTableFont()
{
    TableFontRecord font = FixedFontRecord();
    font.weight = 400;
    return font;
}

TableFontRecord FixedFontRecord()
{
    TableFontRecord font;
    font.height = 9;
    font.charSet = 1;
    font.quality = 1;
    font.pitchAndFamily = 0x22;
    font.SetFace("Arial");
    return font;
}

bool FontRecordsEqual(const TableFontRecord& a, const TableFontRecord& b)
{
    return SameMetrics(a, b) && FacesEqualIgnoringCase(a.face, b.face);
}

bool LogFontEntry::Equals(const TableEntry& other) const
{
    const auto* o = dynamic_cast<const LogFontEntry*>(&other);
    return o && SameMetrics(font, o->font) && std::strncmp(font.face, o->font.face, sizeof font.face) == 0;
}

bool ColorEntry::Equals(const TableEntry& other) const
{
    const auto* o = dynamic_cast<const ColorEntry*>(&other);
    return o && color == o->color && fromRule == o->fromRule;
}

bool ColorComboEntry::Equals(const TableEntry& other) const
{
    const auto* o = dynamic_cast<const ColorComboEntry*>(&other);
    return o && textSlot == o->textSlot && backSlot == o->backSlot;
}

bool VStringEntry::Equals(const TableEntry& other) const
{
    const auto* o = dynamic_cast<const VStringEntry*>(&other);
    return o && text.compare(o->text) == 0;
}
