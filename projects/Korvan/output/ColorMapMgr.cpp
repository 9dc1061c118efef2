#include "ColorMapMgr.h"

int ColorMapMgr::IndexOf(const ColorMap* map) const
{
    for (int i = 0; i < Count(); ++i) {
        const Entry& entry = m_maps[static_cast<size_t>(i)];
        if (entry.map == map || entry.source == map)
            return i;
    }
    return -1;
}

int ColorMapMgr::Add(const ColorMap& map, bool copy)
{
    Entry entry{&map, &map, nullptr};
    if (copy) {
        entry.owned = map.Clone();
        entry.map = entry.owned.get();
    }
    m_maps.push_back(std::move(entry));
    return Count() - 1;
}

const ColorMap* ColorMapMgr::MapAt(int number) const
{
    return number >= 0 && number < Count() ? m_maps[static_cast<size_t>(number)].map : nullptr;
}

bool ColorMapMgr::ColorFor(double value, int number, uint32_t& colour) const
{
    return ColorAt(value, MapAt(number), colour);
}

bool ColorMapMgr::ColorAt(double value, const ColorMap* map, uint32_t& colour) const
{
    return map && map->ColorFor(value, colour);
}
