#pragma once

// Deferred dependent updates. While a page-wide operation runs (a resize, a
// restructure, a recalculation of every object, a link refresh), series that
// would refresh their dependents are collected instead of refreshing many
// times over, and the collection is refreshed once, as a batch, when the
// operation ends.
//
// Each operation opens a scope. Scopes nest through one process-wide chain:
// the newest scope is its head and each scope points to the one before it.
// Only the outermost scope (the oldest) holds the list of waiting objects
// and the flags that count; inner scopes only add to it, and only the
// outermost flushes when it ends. While the batch refresh runs, the batch
// flag is up: objects then skip their own display refreshes and are not
// deferred again, so refreshes made by the batch itself happen at once.
//
// The refresh itself belongs to the series (database, dataset and formula
// links are renewed by their own code): the series code installs a
// DeferredRefresh that receives the waiting series.
//
// Used on the user-interface thread only; nothing here takes a lock.

#include <vector>

class nobject;

class DeferredUpdates {
public:
    // A collecting scope. With the nesting switch on it becomes the head of
    // the chain (the first scope of a chain makes the list); with it off the
    // scope stays off the chain and keeps a list of its own.
    DeferredUpdates();
    // A scope on the chain flushes and leaves it; the scope's own list, when
    // it has one, is emptied.
    ~DeferredUpdates();
    DeferredUpdates(const DeferredUpdates&) = delete;
    DeferredUpdates& operator=(const DeferredUpdates&) = delete;

    // Adds the object to the outermost list; false when it is there already.
    bool Add(nobject& object);
    // Takes the object out of the outermost list.
    void Forget(const nobject& object);
    // Empties the outermost list and clears its pending mark.
    void Clear();
    // Sets the collecting flag of this scope and every outer one; switching
    // it off drops what was collected.
    void SetCollecting(bool on);
    // On the outermost scope, unless a batch refresh runs or nothing was
    // added since the last flush: refreshes the waiting series in one batch.
    // The list is kept; closing the scope or switching collection off
    // empties it.
    void Flush();

    bool IsCollecting() const { return m_collecting; }
    bool IsRegistered() const { return m_registered; }
    // The objects waiting in the outermost list, in the order they came.
    const std::vector<nobject*>& Pending() const;

private:
    friend bool LastNodeFlag(const DeferredUpdates* scope);
    const DeferredUpdates* Outermost() const;
    DeferredUpdates* Outermost();

    // Present on the outermost scope of a chain and on a scope off the chain.
    std::vector<nobject*>* m_pending = nullptr;
    DeferredUpdates* m_outer = nullptr;
    bool m_hasPending = false;
    bool m_registered = false;
    bool m_collecting = true;
};

// The call a series makes when it would refresh its dependents: true when
// the series was put on the outermost list of the running chain, false when
// the caller must refresh at once (no chain, the outermost scope does not
// collect, a batch refresh runs, or the object is not a series: only series
// are refreshed by the batch).
bool DeferUpdate(nobject& object);
// A series that goes away leaves the list it waits in.
void ForgetDeferred(const nobject& series);

// The collecting flag of the outermost scope of the scope's chain; false
// for no scope.
bool LastNodeFlag(const DeferredUpdates* scope);
// The newest scope on the chain, or null.
DeferredUpdates* DeferredUpdatesHead();
// True while the batch refresh of collected series runs.
bool IsBatchUpdate();
// True while updates are being collected outside a batch refresh: page
// windows are then not redrawn.
bool IsCollectingDeferredUpdates();
// New scopes join the chain only while the switch is on (the default).
void SetDeferredNesting(bool on);
bool DeferredNesting();

// The batch refresh of waiting series, supplied by the series code: it
// renews database and dataset links and formulas, each key once, and
// repaints the windows of the refreshed series.
class DeferredRefresh {
public:
    virtual void RefreshSeries(const std::vector<nobject*>& series) = 0;

protected:
    ~DeferredRefresh() = default;
};

// Installs the batch refresh (null removes it); without one a flush has
// nothing to run.
void InstallDeferredRefresh(DeferredRefresh* refresh);
