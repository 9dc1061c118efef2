#include "ObjectLabels.h"

#include <cstring>
#include <deque>
#include <strings.h>

namespace {

constexpr const char* kTagDisplayName = "[Display Name]";
constexpr const char* kTagDescription = "[Description]";
constexpr const char* kTagRemarks = "[Remarks]";
constexpr const char* kTagHistory = "[History]";
constexpr const char* kTagLinkId = "[LinkId]";

bool StartsWith(const vstring& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return static_cast<size_t>(text.len()) >= n && std::memcmp(text.optr(), prefix, n) == 0;
}

bool EndsWith(const vstring& text, const char* suffix)
{
    const int n = static_cast<int>(std::strlen(suffix));
    return text.len() >= n && std::memcmp(text.optr() + text.len() - n, suffix, n) == 0;
}

// The text from 0-based offset `from` on.
vstring From(const vstring& text, int from)
{
    return from < text.len() ? vstring(text.optr() + from) : vstring();
}

// A custom-line item: "[" first and a "]" after it.
bool IsBracketed(const vstring& text) { return text.len() && text[0] == '[' && text.inchar(']') > 1; }

// The bracketed name of a custom line, trimmed.
vstring LineName(const vstring& line)
{
    const int close = line.inchar(']');
    if (close == 0)
        return vstring();
    vstring name(line.optr(), close - 1);
    name = name.trim(0);
    if (name.len() && name[0] == '[')
        name = From(name, 1).trim(0);
    return name;
}

void AddItem(vstring& out, const vstring& item)
{
    vstring clean(item);
    for (int i = 0; i < clean.len(); ++i)
        if (clean[i] == '\t')
            clean[i] = ' ';
    out += clean;
    out += '\t';
}

void AddTagged(vstring& out, bool tagged, const char* tag, const vstring& value)
{
    vstring item;
    if (tagged) {
        item = tag;
        item += ' ';
    }
    item += value;
    AddItem(out, item);
}

void AddList(vstring& out, bool tagged, const char* tag, const std::vector<vstring>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            AddTagged(out, tagged, tag, lines[i]);
        else
            AddItem(out, lines[i]);
    }
}

} // namespace

int nobLabel::AttributeId(const vstring& name) const
{
    const char* text = name.optr();
    if (strcasecmp(text, "DESCRIPTION") == 0)
        return kLabelDescription;
    if (strcasecmp(text, "DISPLAY_NAME") == 0 || strcasecmp(text, "DISPLAY") == 0)
        return kLabelDisplayName;
    if (strcasecmp(text, "REMARKS") == 0)
        return kLabelRemarks;
    if (strcasecmp(text, "HISTORY") == 0)
        return kLabelHistory;
    return CustomIndex(name);
}

int nobLabel::CustomIndex(const vstring& name) const
{
    for (size_t i = 0; i < custom.size(); ++i) {
        const vstring lineName = LineName(custom[i]);
        if (lineName.len() == name.len() && lineName.caselessEqual(name))
            return static_cast<int>(i);
    }
    return kLabelNoAttribute;
}

void nobLabel::CustomAttribute(int i, vstring& name, vstring& value) const
{
    name = vstring();
    value = vstring();
    if (i < 0 || i >= static_cast<int>(custom.size()))
        return;
    const vstring& line = custom[i];
    const int close = line.inchar(']');
    if (close == 0)
        return;
    name = LineName(line);
    value = From(line, close).ltrim();
}

vstring nobLabel::AttributeValue(const vstring& name) const
{
    const int id = AttributeId(name);
    auto joined = [](const std::vector<vstring>& lines) {
        vstring out;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i)
                out += '\r';
            out += lines[i];
        }
        return out;
    };
    switch (id) {
    case kLabelDescription:
        return description;
    case kLabelDisplayName:
        return displayName;
    case kLabelRemarks:
        return joined(remarks);
    case kLabelHistory:
        return joined(history);
    case kLabelNoAttribute:
        return vstring();
    default: {
        const vstring& line = custom[id];
        return From(line, line.inchar(']')).trim(0);
    }
    }
}

void nobLabel::AddHistory(const vstring& text)
{
    if (text.len() == 0)
        return;
    if (text.len() <= kMaxHistoryLine) {
        history.push_back(text);
        return;
    }
    vstring cut(text.optr(), kMaxHistoryLine - 4);
    cut += "...";
    history.push_back(cut);
}

void nobLabel::AddHistoryEntry(const vstring& sampleText, const vstring& command)
{
    if (command.len() == 0)
        return;
    vstring entry("Modified: ");
    entry += sampleText;
    if (sampleText.len() + command.len() < 50) {
        if (sampleText.len())
            entry += " // ";
        entry += command;
        AddHistory(entry);
    } else if (sampleText.len()) {
        entry += " =>";
        AddHistory(entry);
        AddHistory(command);
    } else {
        entry += command;
        AddHistory(entry);
    }
    while (history.size() > static_cast<size_t>(kMaxAutoHistoryLines)) {
        const bool continued = EndsWith(history.front(), " =>");
        history.erase(history.begin());
        if (continued && !history.empty())
            history.erase(history.begin());
    }
}

void nobLabel::Clear()
{
    description = vstring();
    displayName = vstring();
    remarks.clear();
    custom.clear();
    history.clear();
}

vstring nobLabel::LabelText(bool tagged) const
{
    vstring out;
    if (displayName.len())
        AddTagged(out, tagged, kTagDisplayName, displayName);
    if (description.len())
        AddTagged(out, tagged, kTagDescription, description);
    for (const vstring& line : custom)
        AddItem(out, line);
    AddList(out, tagged, kTagRemarks, remarks);
    AddList(out, tagged, kTagHistory, history);
    if (linkId.len())
        AddTagged(out, tagged, kTagLinkId, linkId);
    if (out.len())
        out.trunc(out.len() - 1);
    return out;
}

void nobLabel::ParseLabelText(const vstring& text)
{
    Clear();
    linkId = vstring();
    // Items end at tabs only: quotes and parentheses inside a field are text.
    std::deque<vstring> items;
    const char* start = text.optr();
    if (!*start)
        return;
    for (const char* p = start;; ++p) {
        if (*p == '\t' || *p == '\0') {
            items.emplace_back(start, static_cast<long>(p - start));
            if (*p == '\0')
                break;
            start = p + 1;
        }
    }

    enum class Mode { None, Remarks, History } mode = Mode::Remarks;
    while (!items.empty()) {
        const vstring item = items.front();
        items.pop_front();
        if (StartsWith(item, kTagDisplayName)) {
            displayName = From(item, 15);
            mode = Mode::None;
        } else if (StartsWith(item, kTagDescription)) {
            description = From(item, 14);
            mode = Mode::None;
        } else if (StartsWith(item, kTagHistory)) {
            history.push_back(From(item, 10));
            mode = Mode::History;
        } else if (StartsWith(item, kTagLinkId)) {
            linkId = From(item, 9);
        } else if (StartsWith(item, kTagRemarks)) {
            const vstring rest = From(item, 10).trim(0);
            if (IsBracketed(rest)) {
                // A custom line written right after the tag.
                items.push_front(vstring(kTagRemarks));
                items.push_front(rest);
                mode = Mode::None;
            } else {
                if (rest.len())
                    remarks.push_back(rest);
                mode = Mode::Remarks;
            }
        } else if (IsBracketed(item)) {
            const vstring line = item.trim(0);
            if (line.inchar(']') < line.len())
                custom.push_back(line);
            mode = Mode::None;
        } else if (mode == Mode::History) {
            history.push_back(item);
        } else if (mode == Mode::Remarks) {
            remarks.push_back(item);
        } else if (StartsWith(item, "Modified:")) {
            history.push_back(item);
            if (EndsWith(item, " =>") && !items.empty()) {
                history.push_back(items.front());
                items.pop_front();
            }
        } else if (description.len() == 0) {
            description = item;
        } else {
            remarks.push_back(item);
        }
    }
}
