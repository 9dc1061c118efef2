#include "DeferredUpdates.h"

#include <algorithm>

#include "NamedObject.h"

namespace {

// Initial room of a pending list.
constexpr size_t kPendingRoom = 20;

struct DeferredState {
    DeferredUpdates* head = nullptr;
    bool nesting = true;
    bool batch = false;
    DeferredRefresh* refresh = nullptr;
};

DeferredState& State()
{
    static DeferredState state;
    return state;
}

// Raises the batch flag for the length of a batch refresh.
class BatchScope {
public:
    BatchScope() { State().batch = true; }
    ~BatchScope() { State().batch = false; }
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;
};

std::vector<nobject*>& EmptyList()
{
    static std::vector<nobject*> empty;
    return empty;
}

} // namespace

DeferredUpdates::DeferredUpdates()
{
    DeferredState& state = State();
    if (state.nesting) {
        m_registered = true;
        m_outer = state.head;
        state.head = this;
    }
    if (!m_outer) {
        m_pending = new std::vector<nobject*>();
        m_pending->reserve(kPendingRoom);
    }
}

DeferredUpdates::~DeferredUpdates()
{
    if (m_registered) {
        Flush();
        // Scopes end in the reverse order of their start; should one end out
        // of turn, the newer scopes are relinked past it.
        DeferredState& state = State();
        if (state.head == this) {
            state.head = m_outer;
        } else {
            for (DeferredUpdates* scope = state.head; scope; scope = scope->m_outer) {
                if (scope->m_outer == this) {
                    scope->m_outer = m_outer;
                    break;
                }
            }
        }
        // An outermost scope that ends before its inner ones hands them its
        // list, so that they keep a list to add to.
        if (!m_outer && m_pending) {
            for (DeferredUpdates* scope = state.head; scope; scope = scope->m_outer) {
                if (!scope->m_outer) {
                    m_pending->clear();
                    scope->m_pending = m_pending;
                    scope->m_hasPending = false;
                    m_pending = nullptr;
                    break;
                }
            }
        }
    }
    delete m_pending;
}

const DeferredUpdates* DeferredUpdates::Outermost() const
{
    const DeferredUpdates* scope = this;
    while (scope->m_outer)
        scope = scope->m_outer;
    return scope;
}

DeferredUpdates* DeferredUpdates::Outermost()
{
    return const_cast<DeferredUpdates*>(static_cast<const DeferredUpdates*>(this)->Outermost());
}

const std::vector<nobject*>& DeferredUpdates::Pending() const
{
    const DeferredUpdates* last = Outermost();
    return last->m_pending ? *last->m_pending : EmptyList();
}

bool DeferredUpdates::Add(nobject& object)
{
    DeferredUpdates* last = Outermost();
    if (!last->m_pending)
        return false;
    std::vector<nobject*>& list = *last->m_pending;
    if (std::find(list.begin(), list.end(), &object) != list.end())
        return false;
    list.push_back(&object);
    last->m_hasPending = true;
    return true;
}

void DeferredUpdates::Forget(const nobject& object)
{
    DeferredUpdates* last = Outermost();
    if (!last->m_pending)
        return;
    std::vector<nobject*>& list = *last->m_pending;
    list.erase(std::remove(list.begin(), list.end(), &object), list.end());
}

void DeferredUpdates::Clear()
{
    DeferredUpdates* last = Outermost();
    if (last->m_pending)
        last->m_pending->clear();
    last->m_hasPending = false;
}

void DeferredUpdates::SetCollecting(bool on)
{
    for (DeferredUpdates* scope = this; scope; scope = scope->m_outer)
        scope->m_collecting = on;
    if (!on)
        Clear();
}

void DeferredUpdates::Flush()
{
    // Inner scopes only add; the outermost refreshes.
    if (m_outer || IsBatchUpdate() || !m_hasPending)
        return;
    m_hasPending = false;
    if (!m_pending || m_pending->empty())
        return;
    std::vector<nobject*> series;
    for (nobject* object : *m_pending)
        if (object->IsSeriesLike())
            series.push_back(object);
    DeferredRefresh* refresh = State().refresh;
    if (series.empty() || !refresh)
        return;
    BatchScope batch;
    refresh->RefreshSeries(series);
}

bool DeferUpdate(nobject& object)
{
    DeferredUpdates* head = State().head;
    if (!head || !LastNodeFlag(head) || IsBatchUpdate() || !object.IsSeriesLike())
        return false;
    head->Add(object);
    return true;
}

void ForgetDeferred(const nobject& series)
{
    if (DeferredUpdates* head = State().head)
        head->Forget(series);
}

bool LastNodeFlag(const DeferredUpdates* scope) { return scope && scope->Outermost()->m_collecting; }

DeferredUpdates* DeferredUpdatesHead() { return State().head; }

bool IsBatchUpdate() { return State().batch; }

bool IsCollectingDeferredUpdates() { return LastNodeFlag(State().head) && !IsBatchUpdate(); }

void SetDeferredNesting(bool on) { State().nesting = on; }

bool DeferredNesting() { return State().nesting; }

void InstallDeferredRefresh(DeferredRefresh* refresh) { State().refresh = refresh; }
