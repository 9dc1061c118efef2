#include "ProgramStacks.h"

#include <iterator>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "PageObjectList.h"
#include "Workfile.h"

namespace {

constexpr const char* kPrefixTexts[] = {"", "DO_ ", "GENR ", "NEW "};

} // namespace

const char* CommandPrefixText(int prefix)
{
    if (prefix < 0 || prefix >= static_cast<int>(std::size(kPrefixTexts)))
        return "";
    return kPrefixTexts[prefix];
}

void ProgramLineRecordStack::Pop()
{
    if (!m_lines.empty())
        m_lines.pop_back();
}

void ProgramLineRecordStack::DiscardTrees(int first, int last)
{
    if (first < 1 || last < first || last > Count()) {
        if (ErrorCode() == 0)
            SetError(kErrInternal);
        return;
    }
    for (int i = first; i <= last; ++i)
        At(i).node.reset();
}

FlowStackEntry& FlowStack::Push(const FlowRecord& record)
{
    FlowStackEntry& entry = m_entries.emplace_back();
    entry.target = record.target;
    entry.body = record.body;
    entry.headLine = record.headLine;
    entry.code = record.code;
    return entry;
}

void FlowStack::Pop()
{
    if (!m_entries.empty())
        m_entries.pop_back();
}

ExtendedObjectArray::~ExtendedObjectArray()
{
    for (ObjectRef& item : m_items)
        DropObjectRef(item);
}

void ExtendedObjectArray::Forget(const object& target)
{
    for (ObjectRef& item : m_items)
        if (item.target == &target)
            ClearObjectRef(item);
}

CallFrame::~CallFrame()
{
    // Objects the routine made locally go with it; the page was told to
    // stop putting new objects into the list when the frame was popped.
    if (localObjects)
        localObjects->DestroyAll();
}

CallFrame& CallStack::Push()
{
    m_frames.push_back(std::make_unique<CallFrame>());
    return *m_frames.back();
}

void CallStack::Pop()
{
    if (m_frames.empty())
        return;
    // The page stops putting new objects into the frame's list (a page that
    // is no longer current is not touched: it may be gone). The bound
    // parameters are the callers' objects and are not released.
    CallFrame& frame = *m_frames.back();
    workfile* page = frame.localPage;
    if (page && page == CurrentPage() && frame.localObjects && page->LocalObjects() == frame.localObjects.get())
        page->SetLocalObjects(nullptr);
    m_frames.pop_back();
}

void CallStack::ForgetObject(const nobject& object, bool cachesOnly)
{
    for (const std::unique_ptr<CallFrame>& frame : m_frames) {
        if (frame->parameters)
            frame->parameters->ForgetObject(object);
        if (frame->locals)
            frame->locals->ForgetObject(object);
        if (cachesOnly)
            continue;
        for (SymbolEntry* parameter : frame->boundParameters)
            if (parameter->value.target == &object)
                ClearObjectRef(parameter->value);
        if (frame->arguments)
            frame->arguments->Forget(object);
    }
}

void CallStack::MakeLocal()
{
    if (m_frames.empty())
        return;
    CallFrame& frame = *m_frames.back();
    frame.local = 1;
    if (!frame.locals) {
        frame.locals = std::make_unique<SymbolTable>(kFrameSymbolBuckets);
        frame.symbols.locals = frame.locals.get();
    }
    workfile* page = CurrentPage();
    if (page && !frame.localObjects) {
        frame.localObjects = std::make_unique<objectList>(true, 20);
        frame.localPage = page;
        page->SetLocalObjects(frame.localObjects.get());
    }
}

int RoutineList::Find(const vstring& name, bool report) const
{
    for (int i = Count(); i >= 1; --i)
        if (m_entries[static_cast<size_t>(i - 1)].name == name)
            return i;
    if (report)
        SetErrorText(218, name, vstring());
    return 0;
}

const RoutineEntry* RoutineList::Get(int index) const
{
    if (ErrorCode() != 0)
        return nullptr;
    if (index < 1 || index > Count()) {
        SetError(kErrInternal);
        return nullptr;
    }
    return &m_entries[static_cast<size_t>(index - 1)];
}
