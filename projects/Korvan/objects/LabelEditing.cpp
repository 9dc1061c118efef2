#include "LabelEditing.h"

#include <strings.h>

#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectAttributes.h"
#include "ObjectLabels.h"

namespace {

bool g_autoLabel = true;

// The label fields a name selects for writing: description, display name,
// remarks, history; -1 for any other name.
int FieldId(const vstring& name)
{
    const char* text = name.optr();
    if (strcasecmp(text, "DESCRIPTION") == 0)
        return kLabelDescription;
    if (strcasecmp(text, "DISPLAY") == 0 || strcasecmp(text, "DISPLAY NAME") == 0 ||
        strcasecmp(text, "DISPLAY_NAME") == 0)
        return kLabelDisplayName;
    if (strcasecmp(text, "REMARKS") == 0)
        return kLabelRemarks;
    if (strcasecmp(text, "HISTORY") == 0)
        return kLabelHistory;
    return kLabelNoAttribute;
}

vstring* TextField(nobLabel& labels, int id)
{
    if (id == kLabelDescription)
        return &labels.description;
    if (id == kLabelDisplayName)
        return &labels.displayName;
    return nullptr;
}

std::vector<vstring>* ListField(nobLabel& labels, int id)
{
    if (id == kLabelRemarks)
        return &labels.remarks;
    if (id == kLabelHistory)
        return &labels.history;
    return nullptr;
}

vstring TitleCased(const vstring& name, bool titleCase = true)
{
    vstring out(name);
    if (titleCase)
        out.titleCase(0, 1);
    return out;
}

// "[" + name + "] " + value.
vstring CustomLine(const vstring& name, const vstring& value)
{
    vstring line("[");
    line += name;
    line += "] ";
    line += value;
    return line;
}

// The value of custom line i as the line stands: the text after its "]",
// trimmed.
vstring LineValue(const nobLabel& labels, int i)
{
    vstring name, value;
    labels.CustomAttribute(i, name, value);
    return value.trim(0);
}

vstring LineName(const nobLabel& labels, int i)
{
    vstring name, value;
    labels.CustomAttribute(i, name, value);
    return name;
}

// The text of a custom line after "[" + name + "] " (the name as asked).
vstring ValueAfterName(const vstring& line, const vstring& name)
{
    const int skip = name.len() + 3;
    return vstring(line.len() > skip ? line.optr() + skip : "");
}

void EraseAt(std::vector<vstring>& list, int i) { list.erase(list.begin() + i); }

// Sets (or for an empty text removes) entry i of a list.
void SetOrRemove(std::vector<vstring>& list, int i, const vstring& text)
{
    if (text.len())
        list[i] = text;
    else
        EraseAt(list, i);
}

} // namespace

bool AutoLabelSetting() { return g_autoLabel; }
void SetAutoLabelSetting(bool on) { g_autoLabel = on; }

// ---- the label record of a named object ----

nobLabel* nobject::Labels(bool create)
{
    nobLabel* labels = dynamic_cast<nobLabel*>(Labels());
    if (!labels && create && Header()) {
        labels = new nobLabel();
        SetLabels(labels);
    }
    return labels;
}

void nobject::ClearHistory()
{
    nobLabel* labels = Labels(false);
    if (labels && !labels->history.empty()) {
        labels->history.clear();
        Touch();
    }
}

void nobject::ClearRemarks()
{
    nobLabel* labels = Labels(false);
    if (labels && !labels->remarks.empty()) {
        labels->remarks.clear();
        Touch();
    }
}

void nobject::AddRemark(const vstring& text)
{
    if (text.len() == 0)
        return;
    if (nobLabel* labels = Labels(true)) {
        labels->remarks.push_back(text);
        Touch();
    }
}

void nobject::AddHistory(const vstring& text, bool touch)
{
    if (text.len() == 0)
        return;
    if (nobLabel* labels = Labels(true)) {
        labels->AddHistory(text);
        if (touch)
            Touch();
    }
}

void nobject::AddHistoryEntry(const vstring& command, const vstring& sampleText)
{
    if (ErrorCode() || !AutoLabelSetting() || command.len() == 0)
        return;
    if (nobLabel* labels = Labels(true)) {
        labels->AddHistoryEntry(sampleText, command);
        Touch();
    }
}

void nobject::CopyLabelsFrom(const nobject* source, bool keepOld)
{
    if (source == this)
        return;
    const nobLabel* from = source ? LabelRecordOf(*source) : nullptr;
    nobLabel* copy = from ? new nobLabel(*from) : nullptr;
    const nobLabel* old = Labels(false);
    if (keepOld && old && copy) {
        for (size_t i = 0; i < old->custom.size(); ++i) {
            if (copy->CustomIndex(LineName(*old, static_cast<int>(i))) == kLabelNoAttribute)
                copy->custom.push_back(old->custom[i]);
        }
    }
    SetLabels(copy);
}

void nobject::SetAttribute(const char* name, const vstring& value)
{
    SetAttributeByName(*this, kAppendAttributeIndex, vstring(name), value, true, false, true);
}

// ---- setters ----

int SetAttributeByName(nobject& object, int index, const vstring& name, const vstring& value, bool removeEmpty,
                       bool append, bool titleCase)
{
    if (ErrorCode() || index < 0)
        return -1;
    if (BuiltInAttributeId(name) != kLabelNoAttribute) {
        SetErrorText(kErrAttributeReadOnly, TitleCased(name), "");
        return -1;
    }
    nobLabel* labels = object.Labels(name.len() > 0);
    if (!labels)
        return -1;

    const int field = name.len() ? FieldId(name) : kLabelNoAttribute;
    if (vstring* text = TextField(*labels, field)) {
        *text = value;
        return -1;
    }
    if (std::vector<vstring>* list = ListField(*labels, field)) {
        // Remarks and history append; an empty value empties them.
        if (value.len() == 0)
            list->clear();
        else if (field == kLabelRemarks)
            object.AddRemark(value);
        else
            labels->AddHistory(value);
        return -1;
    }

    const int found = name.len() ? labels->CustomIndex(name) : kLabelNoAttribute;
    if (found != kLabelNoAttribute) {
        const vstring old = LineValue(*labels, found);
        const bool keepOld = append && old.len();
        if (value.len()) {
            vstring joined = keepOld ? old + " " : vstring();
            joined += value;
            labels->custom[found] = CustomLine(TitleCased(name, titleCase), joined);
            return -1;
        }
        if (removeEmpty && !keepOld) {
            EraseAt(labels->custom, found);
            return -1;
        }
        return found;
    }

    const int n = static_cast<int>(labels->custom.size());
    vstring line;
    if (name.len() || index >= n) {
        // A new attribute without a value would be lost on the next reading
        // of the stored text, so an empty value adds nothing when empty
        // values remove.
        if (value.len() == 0 && removeEmpty)
            return -1;
        line = CustomLine(TitleCased(name, titleCase), value);
    } else {
        const vstring& current = labels->custom[index];
        const int close = current.inchar(']');
        line = vstring(current.optr(), close);
        line += " ";
        line += value;
    }
    if (index < n)
        labels->custom[index] = line;
    else if (name.len())
        labels->custom.push_back(line);
    return -1;
}

bool SetLabelAttribute(nobject& object, const vstring& name, const vstring& value, int mode)
{
    if (BuiltInAttributeId(name) != kLabelNoAttribute)
        return false;
    const int field = FieldId(name);
    if (field == kLabelRemarks || field == kLabelHistory)
        return false;
    nobLabel* labels = object.Labels(value.len() > 0);
    if (!labels)
        return false;
    const bool overwrite = (mode & kLabelModeOverwrite) != 0;
    if (vstring* text = TextField(*labels, field)) {
        const bool store = overwrite || ((mode & kLabelModeNonEmpty) && value.len()) ||
                           ((mode & kLabelModeIfEmpty) && text->len() == 0);
        if (store)
            *text = value;
        return store;
    }
    const int found = labels->CustomIndex(name);
    if (found != kLabelNoAttribute) {
        if (value.len() && (overwrite || (mode & kLabelModeNonEmpty))) {
            labels->custom[found] = CustomLine(TitleCased(name), value);
            return true;
        }
        if (!value.len() && overwrite) {
            EraseAt(labels->custom, found);
            return true;
        }
        return false;
    }
    if (value.len() && name.len()) {
        labels->custom.push_back(CustomLine(TitleCased(name), value));
        return true;
    }
    return false;
}

bool CompareAndSetAttribute(nobject& object, const vstring& name, const vstring& oldValue, const vstring& newValue)
{
    nobLabel* labels = object.Labels(true);
    const int field = FieldId(name);
    if (!labels || field == kLabelRemarks || field == kLabelHistory)
        return false;
    if (vstring* text = TextField(*labels, field)) {
        if (*text != oldValue || oldValue == newValue)
            return false;
        *text = newValue;
        return true;
    }
    const int found = labels->CustomIndex(name);
    if (found != kLabelNoAttribute) {
        if (ValueAfterName(labels->custom[found], name) != oldValue)
            return false;
        if (newValue.len()) {
            const vstring line = CustomLine(TitleCased(name), newValue);
            const bool changed = line != labels->custom[found];
            labels->custom[found] = line;
            return changed;
        }
        EraseAt(labels->custom, found);
        return true;
    }
    if (oldValue.len() || !newValue.len() || !name.len())
        return false;
    labels->custom.push_back(CustomLine(TitleCased(name), newValue));
    return true;
}

bool MoveAttribute(nobject& object, const vstring& from, const vstring& to)
{
    nobLabel* labels = object.Labels(false);
    if (!labels)
        return true;
    const int fromField = FieldId(from);
    const int toField = FieldId(to);
    const int fromLine = fromField == kLabelNoAttribute ? labels->CustomIndex(from) : kLabelNoAttribute;
    const int toLine = toField == kLabelNoAttribute ? labels->CustomIndex(to) : kLabelNoAttribute;
    if ((fromField == kLabelNoAttribute && fromLine == kLabelNoAttribute) || from.caselessEqual(to))
        return false;

    // Renaming a custom line in place: "[" + to + the rest after the old name.
    if (fromLine != kLabelNoAttribute && toField == kLabelNoAttribute) {
        const vstring& line = labels->custom[fromLine];
        vstring renamed("[");
        renamed += to;
        renamed += vstring(line.len() > from.len() + 1 ? line.optr() + from.len() + 1 : "");
        labels->custom[fromLine] = renamed;
        if (toLine != kLabelNoAttribute)
            EraseAt(labels->custom, toLine);
        return false;
    }

    // Take the value out of the source.
    vstring value;
    if (fromLine != kLabelNoAttribute) {
        if (labels->custom[fromLine].len() < 5)
            return false;
        value = ValueAfterName(labels->custom[fromLine], from);
    } else if (vstring* text = TextField(*labels, fromField)) {
        value = *text;
    } else {
        std::vector<vstring>& list = *ListField(*labels, fromField);
        if (list.empty())
            return false;
        value = list.front();
    }
    if (value.len() == 0)
        return false;
    if (std::vector<vstring>* target = ListField(*labels, toField)) {
        if (target->empty())
            return false;
        target->front() = value;
    } else if (vstring* text = TextField(*labels, toField)) {
        *text = value;
    } else if (toLine != kLabelNoAttribute) {
        labels->custom[toLine] = CustomLine(TitleCased(to), value);
    } else {
        labels->custom.push_back(CustomLine(TitleCased(to), value));
    }

    // Empty the source (its line goes; a list loses its first line).
    if (fromLine != kLabelNoAttribute)
        EraseAt(labels->custom, labels->CustomIndex(from));
    else if (vstring* text = TextField(*labels, fromField))
        *text = vstring();
    else
        EraseAt(*ListField(*labels, fromField), 0);
    return false;
}

bool ClearAttribute(nobject& object, const vstring& name)
{
    nobLabel* labels = object.Labels(false);
    const int id = labels ? labels->AttributeId(name) : kLabelNoAttribute;
    if (id == kLabelNoAttribute)
        return false;
    if (vstring* text = TextField(*labels, id))
        *text = vstring();
    else if (std::vector<vstring>* list = ListField(*labels, id))
        list->clear();
    else
        EraseAt(labels->custom, id);
    return true;
}

void ClearLabels(nobject& object)
{
    if (nobLabel* labels = object.Labels(false))
        labels->Clear();
}

void RemoveCustomAttribute(nobject& object, const vstring& name)
{
    nobLabel* labels = object.Labels(false);
    if (!labels)
        return;
    vstring tag("[");
    tag += name;
    tag += "]";
    for (int i = static_cast<int>(labels->custom.size()) - 1; i >= 0; --i) {
        const vstring& line = labels->custom[i];
        if (line.len() >= tag.len() && strncasecmp(line.optr(), tag.optr(), tag.len()) == 0)
            EraseAt(labels->custom, i);
    }
}

void AddLabelText(nobject& object, const vstring& text)
{
    if (text.len() == 0)
        return;
    const int open = text.inchar('[');
    const int close = open ? text.instr(']', 1, open + 1) : 0;
    if (open && close) {
        const vstring name = vstring(text.optr() + open, close - open - 1).trim(0);
        const vstring value = vstring(text.optr() + close).trim(0);
        SetAttributeByName(object, kAppendAttributeIndex, name, value, true, false, true);
        return;
    }
    nobLabel* labels = object.Labels(true);
    if (!labels)
        return;
    if (labels->description.len() == 0)
        labels->description = text;
    else
        labels->remarks.push_back(text);
    object.Touch();
}

void SetLabelLine(nobject& object, int row, const vstring& text)
{
    if (row <= 0 || ErrorCode() || (!object.Labels(false) && text.len() == 0))
        return;
    object.Touch();
    nobLabel* labels = object.Labels(true);
    if (!labels)
        return;
    const bool hasDescription = labels->description.len() > 0;
    if (row == 1 && hasDescription) {
        labels->description = text;
        return;
    }
    int i = row - (hasDescription ? 2 : 1);
    const int remarks = static_cast<int>(labels->remarks.size());
    if (i < remarks) {
        SetOrRemove(labels->remarks, i, text);
        return;
    }
    i -= remarks;
    if (i < static_cast<int>(labels->history.size())) {
        SetOrRemove(labels->history, i, text);
        return;
    }
    if (text.len() == 0)
        return;
    if (hasDescription)
        labels->remarks.push_back(text);
    else
        labels->description = text;
}

void SetLabelLineByIndex(nobject& object, int i, const vstring& text)
{
    if (ErrorCode() || i < 0 || (!object.Labels(false) && text.len() == 0))
        return;
    nobLabel* labels = object.Labels(true);
    if (!labels)
        return;
    const int remarks = static_cast<int>(labels->remarks.size());
    const int h = i - (remarks + 1);
    if (i < remarks)
        SetOrRemove(labels->remarks, i, text);
    else if (h >= 0 && h < static_cast<int>(labels->history.size()))
        SetOrRemove(labels->history, h, text);
    else if (text.len())
        labels->remarks.push_back(text);
}

void MergeLabels(nobject& object, const nobject& other)
{
    const nobLabel* from = LabelRecordOf(other);
    if (!from || &object == &other)
        return;
    nobLabel* labels = object.Labels(true);
    if (!labels)
        return;
    for (size_t i = 0; i < from->custom.size(); ++i) {
        const int found = labels->CustomIndex(LineName(*from, static_cast<int>(i)));
        if (found == kLabelNoAttribute)
            labels->custom.push_back(from->custom[i]);
        else if (LineValue(*from, static_cast<int>(i)).len())
            labels->custom[found] = from->custom[i];
    }
    if (from->description.len())
        labels->description = from->description;
    if (from->displayName.len())
        labels->displayName = from->displayName;
    for (const vstring& remark : from->remarks) {
        if (remark.len() == 0)
            continue;
        bool present = false;
        for (const vstring& mine : labels->remarks)
            present = present || (mine.len() == remark.len() && mine.caselessEqual(remark));
        if (!present)
            labels->remarks.push_back(remark);
    }
}

void CopyCustomAttributes(nobject& object, const nobject& other, bool replace)
{
    const nobLabel* from = LabelRecordOf(other);
    if (!from || from->custom.empty() || &object == &other)
        return;
    nobLabel* labels = object.Labels(true);
    if (!labels)
        return;
    for (size_t i = 0; i < from->custom.size(); ++i) {
        const vstring name = LineName(*from, static_cast<int>(i));
        const int found = labels->CustomIndex(name);
        if (found == kLabelNoAttribute) {
            labels->custom.push_back(from->custom[i]);
            continue;
        }
        if (!replace)
            continue;
        labels->custom[found] = from->custom[i];
        for (int j = static_cast<int>(labels->custom.size()) - 1; j > found; --j)
            if (LineName(*labels, j).len() == name.len() && LineName(*labels, j).caselessEqual(name))
                EraseAt(labels->custom, j);
    }
}

void ParseLabelText(nobject& object, const vstring& text, bool touch)
{
    object.SetLabels(nullptr);
    if (text.len()) {
        if (nobLabel* labels = object.Labels(true))
            labels->ParseLabelText(text);
    }
    if (touch)
        object.Touch();
}
