// The segment flow of a workfile file: reserving room for a header, writing an
// empty directory, storing objects with their directory entries, finishing
// a segment (directory and header rewritten in place), and reading headers,
// directories and objects back.

#include <algorithm>
#include <chrono>
#include <cstring>

#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectLabels.h"
#include "StringObject.h"
#include "WorkfileChannel.h"
#include "WorkfileFields.h"
#include "WorkfileRecordBuffer.h"

namespace {

constexpr int64_t k4GiB = int64_t{1} << 32;
constexpr int kOptionByte = 0;
constexpr int kFourOptionBytes = 1;
constexpr int kOptionByteFive = 5;
// The largest extras record of the base objects (a series with a colour
// map); classes with another bound restart the buffer.
constexpr int kExtrasCapacity = 155;

int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CopyMagic(FileHeader& header, const char* text)
{
    std::memset(header.magic, 0, kMagicBytes);
    std::memcpy(header.magic, text, std::strlen(text));
}

} // namespace

bool workIOFile::WriteHeader(int slots, bool singleObject)
{
    if (ErrorCode())
        return false;
    m_directory = ObjectDirectory{};
    m_header = FileHeader{};
    m_singleObject = singleObject;
    m_labelsOffset = 0;
    m_labelsLength = 0;
    m_version = kFileVersion;
    // The reserved room is the long form's, so that whichever form
    // the final header needs fits in place.
    const std::vector<unsigned char> zeros(kLongHeaderBytes, 0);
    if (m_headerPosition == Size())
        Write(zeros.data(), kLongHeaderBytes);
    else
        WriteAt(m_headerPosition, zeros.data(), kLongHeaderBytes);
    if (SaveFormatSwitches().compressed)
        CopyMagic(m_header, kCompressedMagic);
    else
        CopyMagic(m_header, singleObject ? kSingleObjectMagic : kPageMagic);
    m_header.singleObject = singleObject ? 1 : 0;
    m_directory.Reset(1, std::max(slots, 0));
    if (!singleObject) {
        m_directory.position = Size();
        const std::vector<unsigned char> bytes = EncodeDirectory(m_directory);
        Write(bytes.data(), static_cast<int64_t>(bytes.size()));
        m_header.directory.recordType = kDirectoryRecordType;
        m_header.directory.offset = m_directory.position;
        m_header.directory.totalLength = m_directory.RecordedLength();
    }
    return !ErrorCode();
}

int workIOFile::FileEntry(const DirectoryEntry& entry, const NobEntry& fields)
{
    if (ErrorCode())
        return 0;
    if (m_directory.next >= m_directory.SlotCount()) {
        SetError(kErrDirectoryFull);
        return 0;
    }
    NobEntry& slot = m_directory.slots[static_cast<size_t>(m_directory.next)];
    slot = fields;
    slot.entry = entry;
    ++m_directory.next;
    return m_directory.first + m_directory.next - 1;
}

int workIOFile::StoreObject(nobject& obj)
{
    if (ErrorCode())
        return 0;
    const char* name = obj.Name();
    const size_t nameLength = name ? std::strlen(name) : 0;
    if (nameLength > static_cast<size_t>(kLongNameMax)) {
        SetError(kErrNameTooLong);
        return 0;
    }
    DirectoryEntry entry = WriteObjectBody(obj);
    if (ErrorCode() || entry.totalLength == 0)
        return 0;

    NobEntry fields;
    diskBuffer extras(*this, kExtrasRecordTypeCode, kExtrasCapacity);
    if (obj.WriteExtras(extras, *this) > 0 && !ErrorCode()) {
        DirectoryEntry extrasEntry;
        extras.Flush(extrasEntry);
        fields.extrasOffset = WriteEntryAtEnd(extrasEntry);
    }
    if (ErrorCode())
        return 0;

    fields.longName.assign(name ? name : "", nameLength);
    fields.shortName = fields.longName.substr(0, kShortNameMax);
    fields.updateTime = static_cast<uint32_t>(obj.UpdateStamp().seconds);
    fields.objectType = static_cast<int16_t>(obj.TypeCode());
    fields.entryConstant = kEntryConstant;
    fields.option = obj.HeaderFlag(kOptionByte);
    for (int i = 0; i < 4; ++i)
        fields.options4[i] = obj.HeaderFlag(kFourOptionBytes + i);
    fields.option5 = obj.HeaderFlag(kOptionByteFive);
    fields.view = static_cast<uint8_t>(obj.Header() ? obj.Header()->currentView : 0);

    // The labels text is a string body; the directory points at a small
    // type-3 body holding that body's entry.
    const nobLabel* labels = dynamic_cast<const nobLabel*>(obj.Labels());
    if (labels) {
        const vstring text = labels->LabelText(true);
        if (text.len() > 0) {
            const DirectoryEntry textEntry = WriteTextBody(*this, kStringRecordType, text);
            KeepLabels(textEntry.offset, textEntry.totalLength - 1);
            if (m_singleObject) {
                fields.labelsReference = textEntry.offset;
            } else {
                unsigned char bytes[kLongEntryBytes];
                const int n = EncodeEntry(textEntry, kEntryModeAuto, bytes);
                fields.labelsReference = Size();
                Write(bytes, n);
            }
        }
    }
    if (ErrorCode())
        return 0;
    if (m_singleObject) {
        // A single-object file has no directory on disk: the header carries
        // the entry.
        m_header.object = entry;
        std::memset(m_header.shortName, 0, sizeof m_header.shortName);
        std::memcpy(m_header.shortName, fields.shortName.data(), fields.shortName.size());
        m_header.displayCode = fields.displayCode;
        m_header.entryConstant = fields.entryConstant;
        std::memcpy(m_header.options4, fields.options4, 4);
        m_header.option5 = fields.option5;
        m_header.extrasOffset = fields.extrasOffset;
    }
    return FileEntry(entry, fields);
}

bool workIOFile::Finish()
{
    if (ErrorCode())
        return false;
    if (m_handed) {
        m_header.labelsOffset = m_labelsOffset;
        m_header.labelsLength = static_cast<int32_t>(m_labelsLength);
        int type = m_handed->TypeCode();
        if (type == 30 || type == 34)
            type = 38;
        m_header.objectType = static_cast<int16_t>(type);
        if (m_header.updateTime == 0)
            m_header.updateTime = m_handed->UpdateStamp().seconds;
    }
    if (!m_singleObject) {
        const std::vector<unsigned char> bytes = EncodeDirectory(m_directory);
        WriteAt(m_directory.position, bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    const int64_t end = Size();
    m_header.nextSegment = m_lastSegment ? 0 : end;
    m_header.longForm = m_header.labelsOffset >= k4GiB || m_header.nextSegment >= k4GiB ||
                        (m_singleObject && m_header.extrasOffset >= k4GiB);
    const std::vector<unsigned char> bytes = EncodeHeader(m_header);
    WriteAt(m_headerPosition, bytes.data(), static_cast<int64_t>(bytes.size()));
    m_headerPosition = end;
    return !ErrorCode();
}

bool workIOFile::ReadHeader()
{
    if (ErrorCode())
        return false;
    m_directory = ObjectDirectory{};
    const int64_t available = std::min<int64_t>(kLongHeaderBytes, Size() - m_headerPosition);
    unsigned char bytes[kLongHeaderBytes] = {};
    if (available < kMagicBytes) {
        SetError(kErrNotWorkfile);
        return false;
    }
    if (!ReadAt(m_headerPosition, available, bytes))
        return false;
    const int magic = JudgeMagic(reinterpret_cast<const char*>(bytes));
    if (magic != 0) {
        SetError(magic);
        return false;
    }
    if (!DecodeHeader(bytes, static_cast<int>(available), m_header)) {
        SetError(kErrNotWorkfile);
        return false;
    }
    m_bigEndian = m_header.byteOrder != 0;
    m_version = m_header.Version();
    if (m_version <= 800449)
        m_header.nextSegment = 0;
    if (m_header.nextSegment != 0 && m_header.nextSegment <= m_headerPosition) {
        // A segment chain that points backwards would loop for ever.
        SetError(kErrNotWorkfile);
        return false;
    }
    m_headerPosition = m_header.nextSegment;
    m_lastSegment = m_header.nextSegment == 0;
    m_singleObject = m_header.singleObject != 0 && m_version > 800014;
    if (m_singleObject)
        return true;

    const int64_t position = m_header.directory.offset;
    unsigned char head[kDirectoryHeadBytes];
    if (position <= 0 || !ReadAt(position, kDirectoryHeadBytes, head)) {
        ClearError();
        SetError(kErrNotWorkfile);
        return false;
    }
    int32_t first = 0;
    int32_t last = 0;
    int16_t entrySize = 0;
    DecodeDirectoryHead(head, m_bigEndian, first, last, entrySize);
    const int64_t slots = static_cast<int64_t>(last) - first + 1;
    const bool extended = m_version > 800461 && entrySize > kVersion4PartBytes;
    const int64_t stride = extended ? entrySize : kVersion4PartBytes;
    if (slots < 0 || entrySize < kVersion4PartBytes || slots * stride > Size() - position - kDirectoryHeadBytes) {
        SetError(kErrNotWorkfile);
        return false;
    }
    m_directory.Reset(first, last);
    m_directory.entrySize = entrySize;
    m_directory.position = position;
    m_directory.next = static_cast<int>(slots);
    std::vector<unsigned char> table(static_cast<size_t>(slots * stride));
    if (!ReadAt(position + kDirectoryHeadBytes, static_cast<int64_t>(table.size()), table.data()))
        return false;
    return DecodeDirectorySlots(table.data(), static_cast<int64_t>(table.size()), m_bigEndian, m_version, m_directory);
}

const NobEntry* workIOFile::EntryAtIndex(int index)
{
    if (ErrorCode())
        return nullptr;
    if (m_singleObject) {
        static thread_local NobEntry built;
        built = NobEntry{};
        built.entry = m_header.object;
        built.shortName = m_header.shortName;
        built.longName = built.shortName;
        built.displayCode = m_header.displayCode;
        built.entryConstant = m_header.entryConstant;
        std::memcpy(built.options4, m_header.options4, 4);
        built.objectType = m_header.objectType;
        built.updateTime = static_cast<uint32_t>(m_header.updateTime);
        built.option = 1;
        if (m_version > 800461) {
            built.option5 = m_header.option5;
            built.extrasOffset = m_header.extrasOffset;
        }
        return &built;
    }
    if (index < m_directory.first || index > m_directory.last || !m_directory.present) {
        SetError(kErrBadDirectoryIndex);
        return nullptr;
    }
    return &m_directory.slots[static_cast<size_t>(index - m_directory.first)];
}

nobject* workIOFile::LoadObjectAt(int index)
{
    const NobEntry* found = EntryAtIndex(index);
    if (!found)
        return nullptr;
    const NobEntry entry = *found;
    object* built = ReadObject(entry.entry, nullptr, 0);
    auto* obj = dynamic_cast<nobject*>(built);
    if (!obj) {
        if (built)
            delete built;
        if (!ErrorCode())
            SetError(kErrUnknownRecord);
        return nullptr;
    }
    obj = obj->LiveVersion();

    // The name, trimmed; the page decides whether it can keep it.
    std::string name = entry.longName;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(name.begin());
    obj->SetNameRaw(name.c_str());
    obj->SetHeaderFlag(kOptionByte, entry.option);
    for (int i = 0; i < 4; ++i)
        obj->SetHeaderFlag(kFourOptionBytes + i, entry.options4[i]);
    obj->SetHeaderFlag(kOptionByteFive, entry.option5);
    int view = m_version >= 900000 ? 0 : entry.view;
    if (view == 52 && m_version < 800600)
        view = 0;
    if (m_version < 800485) {
        if (m_version > 800467 && entry.olderView < 2 &&
            (entry.objectType == 3 || entry.objectType == 9 || entry.objectType == 10 || entry.objectType == 12))
            view = entry.olderView;
        else
            view = entry.viewCopy < 2 ? entry.viewCopy : 0;
    }
    if (obj->Header())
        obj->Header()->currentView = static_cast<uint8_t>(view);

    // Labels: through the reference (a type-3 body holding the text's entry).
    const bool hasLabels = m_singleObject ? m_header.labelsLength > 0 : entry.labelsReference != 0;
    if (hasLabels && !ErrorCode()) {
        vstring text;
        if (m_singleObject) {
            DirectoryEntry textEntry;
            textEntry.recordType = kStringRecordType;
            textEntry.offset = m_header.labelsOffset;
            textEntry.totalLength = textEntry.trailingLength = m_header.labelsLength + 1;
            text = ReadTextBody(*this, textEntry);
        } else {
            DirectoryEntry textEntry;
            if (ReadEntryAt(entry.labelsReference, textEntry))
                text = ReadTextBody(*this, textEntry);
        }
        if (!ErrorCode() && text.len() > 0)
            obj->Labels(true)->ParseLabelText(text);
    }
    if (!ErrorCode() && entry.extrasOffset != 0)
        ReadChain(obj, entry.extrasOffset);
    if (ErrorCode()) {
        delete obj;
        return nullptr;
    }
    obj->SetLastWriteTime(static_cast<int32_t>(entry.updateTime));
    const int32_t current = obj->UpdateStamp().seconds;
    obj->TouchAt(std::min(static_cast<int32_t>(entry.updateTime), current));
    return obj;
}

void workIOFile::ReadChain(object* target, int64_t offset)
{
    auto* named = dynamic_cast<nobject*>(target);
    // Each chained entry moves forward through the file; a link that does
    // not would loop for ever on a damaged file.
    int guard = 0;
    while (offset != 0 && !ErrorCode() && guard++ < 1024) {
        DirectoryEntry entry;
        if (!ReadEntryAt(offset, entry))
            return;
        if (entry.recordType == kExtrasRecordTypeCode && named) {
            diskBuffer buffer(*this, entry);
            if (!ErrorCode())
                named->ReadExtras(buffer, *this);
        } else if ((entry.recordType == 47 || entry.recordType == 78) && m_version > 800599 && named) {
            object* attributes = ReadObject(entry, nullptr, 0);
            if (ErrorCode() == kErrUnknownRecord)
                ClearError();
            delete attributes;
        }
        offset = entry.link;
    }
}

bool workIOFile::TimeLimitPassed()
{
    if (m_timeLimit <= 0)
        return false;
    const int64_t now = NowSeconds();
    if (m_timeStart == 0) {
        m_timeStart = now;
        return false;
    }
    return now - m_timeStart > m_timeLimit;
}
