// Stored records of samples.
//
// Every sample object writes type 65 (capacity 80):
//   command text  the specification
//   int           observation count of the page
//   base date     short form (18 bytes)
//   base date     long form (32 bytes)
//
// Readers also take type 5, a sample with its observation mask:
//   string        the specification
//   int           count, first, last, gap count, included count, 0
//   base date     short form
//   count bytes   the mask (1 = in the sample)
//   base date     long form (from 800600)
//
// A type-65 record holds no mask: the sample comes back with every
// observation included and, outside a workfile load, it joins the current
// page when its count is the page's and applies its specification again.
// While a workfile loads it stays free (the page's structure is not read
// yet and its series may follow); FinishLoadedRecords attaches it.

#include <cstring>

#include "CurrentWorkfile.h"
#include "PageSwitch.h"
#include "ErrorState.h"
#include "ObjectFactory.h"
#include "PageStructure.h"
#include "Sample.h"
#include "Workfile.h"
#include "WorkfileFields.h"

namespace {

constexpr int kSampleRecordCapacity = 26 + 4 + 18 + 32;
constexpr int kLongBaseDateVersion = 800599;

} // namespace

int sample::WriteData(diskBuffer& buffer)
{
    if (ErrorCode())
        return 0;
    buffer.Restart(kSampleRecordType, kSampleRecordCapacity);
    WriteCommandField(buffer, &spec);
    buffer.WriteInt32(obsCount);
    WriteBaseDateShort(buffer, *this);
    WriteBaseDateLong(buffer, *this);
    DirectoryEntry entry;
    buffer.Flush(entry);
    return ErrorCode() ? 0 : 1;
}

sample::sample(diskBuffer& buffer) : nobject(1)
{
    if (ErrorCode())
        return;
    const bool withMask = buffer.Entry().recordType == kMaskSampleRecordType;
    const vstring text = ReadStringField(buffer);
    const int count = buffer.ReadInt32();
    // The mask block of the sample must fit one storage block with the
    // object header.
    constexpr int kMostObservations = INT32_MAX - kObjectHeaderBytes - 1;
    if (!ErrorCode() && (count < 0 || count > kMostObservations || (withMask && count > buffer.Remaining()))) {
        SetError(kErrRecordShort);
        return;
    }
    if (withMask)
        buffer.Skip(5 * 4);
    basedate axis;
    ReadBaseDateShort(buffer, axis);
    std::vector<unsigned char> mask;
    if (withMask && !ErrorCode()) {
        mask.resize(static_cast<size_t>(count));
        buffer.Read(mask.data(), count);
    }
    if (buffer.File().Version() > kLongBaseDateVersion)
        ReadBaseDateLong(buffer, axis);
    if (ErrorCode())
        return;

    page = nullptr;
    static_cast<basedate&>(*this) = axis;
    if (!SizeMask(count))
        return;
    AttachStructure();
    if (ErrorCode())
        return;
    if (withMask) {
        // The mask is the truth; the range and counts follow from it.
        for (int i = 0; i < count; ++i)
            Mask()[i] = mask[static_cast<size_t>(i)] ? 1 : 0;
        first = 0;
        last = count - 1;
        ResetCache(1, 1);
        spec = text;
        return;
    }
    SetMaskAll(1);
    spec = text;
    if (!IsLoadingWorkfile())
        AttachLoadedPage(CurrentActivePage());
}

void sample::AttachLoadedPage(workfile* target)
{
    if (ErrorCode() || !target || target == page || target->ObsCount() != obsCount)
        return;
    page = target;
    AttachStructure();
    if (ErrorCode())
        return;
    const vstring text(spec);
    vstring words(text);
    words.itrim();
    if (words.IsEmpty() || words.caselessEqual("@ALL"))
        return;
    Set(text.optr(), 0, 1);
    if (ErrorCode()) {
        ClearErrorUnlessBreak();
        if (ErrorCode())
            return;
        SetMaskAll(1);
        spec = text;
    }
}
