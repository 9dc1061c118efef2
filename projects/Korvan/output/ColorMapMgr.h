#pragma once

// Colour rules of a table: a ColorMap gives a colour for a cell's value, and
// the ColorMapMgr of a dense table keeps the maps its colour entries refer
// to by number. The kinds of map (ranges, series-driven maps, NA colours)
// derive from ColorMap.

#include <cstdint>
#include <memory>
#include <vector>

class ColorMap {
public:
    virtual ~ColorMap() = default;
    virtual std::unique_ptr<ColorMap> Clone() const = 0;
    // The colour (RGB, red in the low byte) of the value; false when the
    // map gives none.
    virtual bool ColorFor(double value, uint32_t& colour) const = 0;
};

class ColorMapMgr {
public:
    int Count() const { return static_cast<int>(m_maps.size()); }
    // The number of the map (compared by identity; a copy is found by the
    // map it was made from), -1 when not held.
    int IndexOf(const ColorMap* map) const;
    // Adds the map and answers its number: a copy owned by the manager
    // when `copy` is set, else the map itself, which must outlive the
    // manager.
    int Add(const ColorMap& map, bool copy);
    const ColorMap* MapAt(int number) const;
    // The colour map `number` gives the value; false when none.
    bool ColorFor(double value, int number, uint32_t& colour) const;
    bool ColorAt(double value, const ColorMap* map, uint32_t& colour) const;

private:
    struct Entry {
        const ColorMap* source;
        const ColorMap* map;
        std::unique_ptr<ColorMap> owned;
    };
    std::vector<Entry> m_maps;
};
