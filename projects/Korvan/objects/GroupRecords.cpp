// Stored records of groups (series_list): type 30 with 16-bit counts, type
// 161 with 32-bit counts for groups of 32,767 members or more.
//
//   string          the member list text
//   count           report entries: -1, this program keeps no group report
//   count           members
//   string          the group's second text (empty)
//   display format  of the group
//   byte            display option byte (header flag 0)
//   per member      display format, byte (display transform)
//   per member      byte (sort role), int 0
//   byte            0: no colour map manager follows
//
// Members are found again from the text. While a workfile loads the text is
// kept as the pending member text, with the members' display settings, so
// that members stored after the group are found once the page is complete
// (FinishLoadedRecords); outside a load the members are taken from the
// current page at once.

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "CurrentWorkfile.h"
#include "PageSwitch.h"
#include "ErrorState.h"
#include "ObjectFactory.h"
#include "SeriesList.h"
#include "WorkfileFields.h"

namespace {

constexpr int kDisplayFormatBytes = 16;
constexpr int kWideGroupMembers = std::numeric_limits<int16_t>::max();

bool IsWide(int recordType) { return recordType == kWideGroupRecordType; }

void WriteCount(diskBuffer& buffer, bool wide, int n)
{
    if (wide)
        buffer.WriteInt32(n);
    else
        buffer.WriteInt16(static_cast<int16_t>(n));
}

int ReadCount(diskBuffer& buffer, bool wide) { return wide ? buffer.ReadInt32() : buffer.ReadInt16(); }

} // namespace

int series_list::WriteData(diskBuffer& buffer)
{
    if (ErrorCode())
        return 0;
    // Members not found yet (a group read while its workfile loaded) are
    // written as they were read, so that saving again loses nothing.
    const bool pending = Count() == 0 && !pendingMemberText.IsEmpty();
    const int members = pending ? static_cast<int>(pendingMemberDisplays.size()) : Count();
    const bool wide = members >= kWideGroupMembers;
    // The fixed fields with both string entries in their long form, the
    // closing colour map byte, and per member a display format, two bytes
    // and an int (with one byte to spare).
    const int64_t capacity = (wide ? 77 : 73) + 1 + static_cast<int64_t>(kDisplayFormatBytes + 6 + 1) * members;
    if (capacity > kMaxRecordPartBytes) {
        SetError(kErrRecordTooLarge);
        return 0;
    }
    std::vector<StoredMemberDisplay> displays;
    if (pending) {
        displays = pendingMemberDisplays;
    } else {
        displays.resize(static_cast<size_t>(members));
        for (int i = 0; i < members; ++i) {
            displays[static_cast<size_t>(i)].format = MemberDisplayRecord(i);
            displays[static_cast<size_t>(i)].transform = static_cast<uint8_t>(MemberTransform(i));
            displays[static_cast<size_t>(i)].sortRole = static_cast<int8_t>(MemberSortRole(i));
        }
    }
    const vstring text(pending ? pendingMemberText : DefinitionText());
    const vstring none;
    buffer.Restart(wide ? kWideGroupRecordType : kGroupRecordType, static_cast<int>(capacity));
    WriteStringField(buffer, &text);
    WriteCount(buffer, wide, -1);
    WriteCount(buffer, wide, members);
    WriteStringField(buffer, &none);
    WriteDisplayFormat(buffer, DisplayFormat());
    buffer.WriteU8(HeaderFlag(0));
    for (const StoredMemberDisplay& display : displays) {
        WriteDisplayFormat(buffer, display.format);
        buffer.WriteU8(display.transform);
    }
    for (const StoredMemberDisplay& display : displays) {
        buffer.WriteU8(static_cast<uint8_t>(display.sortRole));
        buffer.WriteInt32(0);
    }
    buffer.WriteU8(0);
    DirectoryEntry entry;
    buffer.Flush(entry);
    return ErrorCode() ? 0 : 1;
}

void series_list::ApplyPendingMemberDisplays()
{
    const int n = std::min(Count(), static_cast<int>(pendingMemberDisplays.size()));
    for (int i = 0; i < n && !ErrorCode(); ++i) {
        const StoredMemberDisplay& display = pendingMemberDisplays[static_cast<size_t>(i)];
        MemberDisplayRecord(i) = display.format;
        SetMemberTransform(i, display.transform);
        MutableEntry(i).sortRole = display.sortRole;
    }
    pendingMemberDisplays.clear();
}

series_list::series_list(diskBuffer& buffer) : series_list(30)
{
    if (ErrorCode())
        return;
    const bool wide = IsWide(buffer.Entry().recordType);
    const int version = buffer.File().Version();
    const vstring text = ReadStringField(buffer);
    if (ErrorCode())
        return;
    if (IsLoadingWorkfile() || !CurrentActivePage()) {
        pendingMemberText = text;
    } else {
        AddMembersFromText(text, false, true, 1, false, true);
        // A member text that no longer reads leaves the group with what it
        // found; the text is kept for a later attempt.
        if (ErrorCode()) {
            ClearErrorUnlessBreak();
            if (ErrorCode())
                return;
            pendingMemberText = text;
        }
    }
    if (version > 800013) {
        const int reportEntries = ReadCount(buffer, wide);
        if (reportEntries != -1 && !ErrorCode()) {
            // A group report: its parts are read and dropped (this program
            // shows groups without one); the factory refuses their types.
            delete ReadSubObject(buffer);
            for (int i = 0; i < reportEntries && !ErrorCode(); ++i)
                delete ReadSubObject(buffer);
        }
    }
    int storedMembers = 0;
    if (version >= 800019) {
        storedMembers = ReadCount(buffer, wide);
        ReadStringField(buffer);
    }
    if (ErrorCode())
        return;
    if (storedMembers < 0) {
        SetError(kErrUnknownRecord);
        return;
    }
    // Settings stored for more members than the record can hold are
    // refused before anything is kept for them.
    if (storedMembers > buffer.Remaining()) {
        SetError(kErrRecordShort);
        return;
    }
    std::vector<StoredMemberDisplay> displays(static_cast<size_t>(storedMembers));
    if (version >= 800473) {
        ReadDisplayFormat(buffer, DisplayFormat());
        SetHeaderFlag(0, buffer.ReadU8());
        for (StoredMemberDisplay& display : displays) {
            ReadDisplayFormat(buffer, display.format);
            display.transform = buffer.ReadU8();
        }
    }
    if (version > 800609) {
        for (StoredMemberDisplay& display : displays) {
            display.sortRole = static_cast<int8_t>(buffer.ReadU8());
            buffer.ReadInt32();
        }
    }
    if (ErrorCode())
        return;
    if (version >= 800473)
        pendingMemberDisplays = std::move(displays);
    if (pendingMemberText.IsEmpty())
        ApplyPendingMemberDisplays();
    if (version > 801031 && !ErrorCode() && buffer.ReadU8() == 1)
        delete ReadSubObject(buffer);
}
