#pragma once

// The stacks an execution handler runs a program with: its lines, the
// blocks now open, the subroutine calls now running and the list of
// subroutines. Each element owns what it points at; popping an element
// releases that. Indexes handed in and out are 1-based, as line numbers of
// the run loop are.

#include <cstdint>
#include <memory>
#include <vector>

#include "ExprNode.h"
#include "FlowRecord.h"
#include "ObjectBase.h"
#include "SymbolTable.h"
#include "command.h"
#include "vstring.h"

class ProgramText;
class objectList;
class workfile;

// Texts put before a command line by the run loop's classification.
enum CommandPrefix : int16_t {
    kPrefixNone = 0,
    kPrefixDo = 1,   // "DO_ "
    kPrefixGenr = 2, // "GENR "
    kPrefixNew = 3,  // "NEW "
};
const char* CommandPrefixText(int prefix);

// One line of the line stack.
struct ProgramLine {
    // The compiled tree (or, for a subroutine header, the parameter list).
    std::unique_ptr<ExprNode> node;
    // The program text the line is read from; null for a line of command
    // text, which is the handler's command-line text.
    const ProgramText* text = nullptr;
    std::unique_ptr<FlowRecord> flow;
    // The first physical line in the text (0-based) and the line number
    // shown with errors.
    int position = 0;
    int lineNumber = 0;
    int kind = 0;
    int classified = 0;
    // 1 when the line held a "{": its tree is rebuilt and the line is
    // classified again every time it runs.
    int recompile = 0;
    int16_t prefix = kPrefixNone;
    // 1 when the line is used as stored: no comment stripping, no joined
    // continuation lines, no prefix.
    int raw = 0;
};

class ProgramLineRecordStack {
public:
    explicit ProgramLineRecordStack(int capacity) { m_lines.reserve(static_cast<size_t>(capacity)); }

    int Count() const { return static_cast<int>(m_lines.size()); }
    ProgramLine& Push() { return m_lines.emplace_back(); }
    void Pop();
    void Clear() { m_lines.clear(); }
    // Line `index` (1-based); the index must lie within the stack.
    ProgramLine& At(int index) { return m_lines[static_cast<size_t>(index - 1)]; }
    // Drops the trees of lines first to last (1-based, inclusive); error
    // 500 when the range does not lie within the stack.
    void DiscardTrees(int first, int last);

private:
    std::vector<ProgramLine> m_lines;
};

// An open block: a FOR, WHILE, IF or CALL entry.
struct FlowStackEntry {
    int target = 0;
    int body = 0;
    int headLine = 0;
    int16_t code = kFlowNone;
    // A numeric FOR: its limit and step, evaluated once when it opens.
    double limit = 0.0;
    double step = 0.0;
    // A string FOR: the reader over its name list, upper-cased, and the
    // reader over its value list (null when it has none).
    std::unique_ptr<command> names;
    std::unique_ptr<command> values;
};

class FlowStack {
public:
    explicit FlowStack(int capacity) { m_entries.reserve(static_cast<size_t>(capacity)); }

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    FlowStackEntry& Push(const FlowRecord& record);
    void Pop();
    // The top entry; the stack must not be empty.
    FlowStackEntry& Top() { return m_entries.back(); }

private:
    std::vector<FlowStackEntry> m_entries;
};

// The evaluated arguments of a CALL, in order; owned results are released
// with the array.
class ExtendedObjectArray {
public:
    explicit ExtendedObjectArray(int room) { m_items.reserve(static_cast<size_t>(room)); }
    ~ExtendedObjectArray();
    ExtendedObjectArray(const ExtendedObjectArray&) = delete;
    ExtendedObjectArray& operator=(const ExtendedObjectArray&) = delete;

    int Count() const { return static_cast<int>(m_items.size()); }
    // Slots that hold the object (which is being destroyed by its owner)
    // become empty.
    void Forget(const object& target);
    void Append(const ObjectRef& item) { m_items.push_back(item); }
    ObjectRef& At(int i) { return m_items[static_cast<size_t>(i)]; }

private:
    std::vector<ObjectRef> m_items;
};

// One running subroutine call.
struct CallFrame {
    CallFrame() = default;
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;
    ~CallFrame();

    // The "!" and "%" parameters, and the variables of a LOCAL routine;
    // `symbols` points at both for the handler's symbol scope.
    std::unique_ptr<SymbolTable> parameters;
    std::unique_ptr<SymbolTable> locals;
    FrameSymbols symbols;
    // Objects a LOCAL routine creates in the current page, and the page
    // that was told to put new objects there.
    std::unique_ptr<objectList> localObjects;
    workfile* localPage = nullptr;
    std::unique_ptr<ExtendedObjectArray> arguments;
    // The parameters bound to the arguments' own objects.
    std::vector<SymbolEntry*> boundParameters;
    int routine = 0;
    int callerRoutine = 0;
    int returnLine = 0;
    int local = 0;
};

class CallStack {
public:
    explicit CallStack(int capacity) { m_frames.reserve(static_cast<size_t>(capacity)); }

    int Count() const { return static_cast<int>(m_frames.size()); }
    bool IsEmpty() const { return m_frames.empty(); }
    CallFrame& Push();
    // Pops the top frame, releasing everything it holds.
    void Pop();
    CallFrame& Top() { return *m_frames.back(); }
    // The top frame's symbol tables, or null without a frame.
    const FrameSymbols* TopSymbols() const { return m_frames.empty() ? nullptr : &m_frames.back()->symbols; }
    // Every frame's symbols let a cached object go; unless `cachesOnly`,
    // arguments and parameters that stand for the object are dropped too,
    // so that nothing in a frame points at an object that is gone.
    void ForgetObject(const nobject& object, bool cachesOnly);
    // Turns the top frame into a LOCAL frame: it gets its own variable
    // table and, when a page is current, the objects made there go into the
    // frame's list until it is popped.
    void MakeLocal();

private:
    std::vector<std::unique_ptr<CallFrame>> m_frames;
};

class RoutineList {
public:
    explicit RoutineList(int capacity) { m_entries.reserve(static_cast<size_t>(capacity)); }

    int Count() const { return static_cast<int>(m_entries.size()); }
    void Add(const RoutineEntry& entry) { m_entries.push_back(entry); }
    void Clear() { m_entries.clear(); }
    // The 1-based index of the last routine of that (upper-case) name, or
    // 0; with report, a miss is error 218 with the name.
    int Find(const vstring& name, bool report) const;
    // Routine `index`; null while an error is pending, and error 500 for an
    // index outside the list.
    const RoutineEntry* Get(int index) const;

private:
    std::vector<RoutineEntry> m_entries;
};
