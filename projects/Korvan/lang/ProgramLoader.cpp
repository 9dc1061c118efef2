// Dividing a program text into logical lines, and the nesting check that
// gives every flow line its record.
#include "ProgramLoader.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "ErrorLocation.h"
#include "ErrorState.h"
#include "IntToStr.h"
#include "command.h"

namespace {

constexpr int kErrNotDefined = 6;
constexpr int kErrEndsubOutside = 153;
constexpr int kErrNestedSubroutine = 154;
constexpr int kErrNoEndBeforeFileEnd = 155;
constexpr int kErrOutsideBlock = 213;
constexpr int kErrTooManySubroutines = 219;
constexpr int kErrControlSyntax = 1663;

// The words that give a line its flow record.
enum class Word { Other, For, Next, While, Wend, If, Else, Endif, ExitLoop, Stop, Goto, Call, Subroutine, Endsub, Return };

struct WordRow {
    const char* word;
    Word kind;
};

constexpr WordRow kFlowWords[] = {
    {"CALL", Word::Call},         {"ELSE", Word::Else},     {"ENDIF", Word::Endif},   {"ENDSUB", Word::Endsub},
    {"EXITLOOP", Word::ExitLoop}, {"FOR", Word::For},       {"GOTO", Word::Goto},     {"IF", Word::If},
    {"NEXT", Word::Next},         {"RETURN", Word::Return}, {"STOP", Word::Stop},     {"SUBROUTINE", Word::Subroutine},
    {"WEND", Word::Wend},         {"WHILE", Word::While},   {nullptr, Word::Other},
};

Word FlowWord(const vstring& upperWord)
{
    for (const WordRow* row = kFlowWords; row->word; ++row)
        if (upperWord == row->word)
            return row->kind;
    return Word::Other;
}

// An open FOR, WHILE or IF: its line and, for IF, its ELSE line.
struct OpenBlock {
    Word kind = Word::Other;
    int line = 0;
    int elseLine = 0;
};

class Analysis {
public:
    // A GOTO or a label: its line and the loops open around it.
    struct Place {
        int line = 0;
        // The lines of the loops, outermost first.
        std::vector<int> blocks;
    };
    using LabelKey = std::pair<int, std::string>;

    Analysis(const ProgramText& text, LoadedProgram& program) : m_text(text), m_program(program) {}

    bool Run();

private:
    bool Line(int position, const vstring& text);
    bool Fail(int code, const vstring& before, const vstring& after);

    FlowRecord& NewFlow(LoadedLine& line, int16_t code);
    FlowRecord& FlowOf(int line) { return *m_program.lines[static_cast<size_t>(line - 1)].flow; }
    bool CloseBlock(Word opener, const vstring& word, OpenBlock& closed);
    bool OpenSubroutine(const vstring& rest, int line);
    bool CloseSubroutine(int line);
    Place PlaceOf(int line) const;
    bool FailAt(int line, int code, const vstring& before);

    const ProgramText& m_text;
    LoadedProgram& m_program;
    // The blocks open in the current routine; those of the main program are
    // set aside while a subroutine is read.
    std::vector<OpenBlock> m_blocks;
    std::vector<OpenBlock> m_mainBlocks;
    // The subroutine being read (its index in the routine list + 1), and
    // its SUBROUTINE line.
    int m_routine = 0;
    int m_routineLine = 0;
    // Labels by routine (0 the main program) and upper-case name; the GOTO
    // lines waiting for their label.
    std::map<LabelKey, Place> m_labels;
    std::vector<std::pair<Place, LabelKey>> m_gotos;
    std::vector<int> m_stops;
    // The logical line being read, for the error location.
    vstring m_lineText;
    int m_lineNumber = 0;
};

bool Analysis::Fail(int code, const vstring& before, const vstring& after)
{
    SetErrorText(code, before, after);
    vstring lineText(m_lineText);
    lineText.upr();
    SetErrorLocation(lineText, vstring(IntToStr(m_lineNumber)), m_text.FileName());
    return false;
}

FlowRecord& Analysis::NewFlow(LoadedLine& line, int16_t code)
{
    line.flow = std::make_unique<FlowRecord>();
    line.flow->code = code;
    return *line.flow;
}

bool Analysis::CloseBlock(Word opener, const vstring& word, OpenBlock& closed)
{
    if (m_blocks.empty() || m_blocks.back().kind != opener)
        return Fail(kErrOutsideBlock, word, vstring());
    closed = m_blocks.back();
    m_blocks.pop_back();
    return true;
}

bool Analysis::OpenSubroutine(const vstring& rest, int line)
{
    if (m_routine != 0)
        return Fail(kErrNestedSubroutine, vstring(), vstring());
    if (static_cast<int>(m_program.routines.size()) >= kMaxSubroutines)
        return Fail(kErrTooManySubroutines, vstring(), vstring());
    command reader(rest);
    vstring name(reader.WordToSeperator());
    RoutineEntry routine;
    vstring upper(name);
    upper.upr();
    if (upper == "LOCAL") {
        routine.local = 1;
        name = reader.WordToSeperator();
    }
    name = TrimBlanks(name);
    name.upr();
    if (name.isNull() || name == "(")
        return Fail(kErrControlSyntax, vstring(), vstring("SUBROUTINE"));
    routine.name = name;
    routine.firstBodyLine = line + 1;
    m_program.routines.push_back(routine);
    m_routine = static_cast<int>(m_program.routines.size());
    m_routineLine = line;
    m_mainBlocks.swap(m_blocks);
    m_blocks.clear();
    return true;
}

bool Analysis::CloseSubroutine(int line)
{
    if (m_routine == 0)
        return Fail(kErrEndsubOutside, vstring(), vstring());
    m_program.routines[static_cast<size_t>(m_routine - 1)].lastLine = line;
    FlowRecord& header = FlowOf(m_routineLine);
    header.target = line + 1;
    header.terminated = 1;
    // Blocks left open inside the subroutine stay unterminated.
    m_blocks.swap(m_mainBlocks);
    m_mainBlocks.clear();
    m_routine = 0;
    m_routineLine = 0;
    return true;
}

bool Analysis::Line(int position, const vstring& text)
{
    LoadedLine record;
    record.position = position;
    record.lineNumber = position + 1;
    m_program.lines.push_back(std::move(record));
    LoadedLine& loaded = m_program.lines.back();
    const int line = static_cast<int>(m_program.lines.size());

    m_lineText = text;
    m_lineNumber = loaded.lineNumber;
    const vstring trimmed = TrimBlanks(m_lineText);
    if (trimmed.isNull())
        return true;

    command reader(trimmed);
    char separator = 0;
    int hadParens = 0;
    vstring word(reader.FirstWordToSeperator(separator, hadParens));
    word.upr();
    const vstring rest(reader.Remainder());

    // A label: one word ending in ":" and nothing else on the line.
    if (word.len() > 1 && word[word.len() - 1] == ':' && rest.isNull() && separator != '(') {
        const std::string name(word.optr(), static_cast<size_t>(word.len() - 1));
        m_labels[{m_routine, name}] = PlaceOf(line);
        return true;
    }

    loaded.kind = kLineExpression;
    // A word followed by "." or "=" is an object procedure or an
    // assignment, whatever the word.
    if (separator == '.' || separator == '=')
        return true;

    OpenBlock closed;
    switch (FlowWord(word)) {
    case Word::Other:
        return true;
    case Word::For:
    case Word::While:
    case Word::If: {
        const Word kind = FlowWord(word);
        FlowRecord& flow =
            NewFlow(loaded, kind == Word::For ? kFlowFor : kind == Word::While ? kFlowWhile : kFlowIf);
        flow.body = line + 1;
        flow.headLine = line;
        m_blocks.push_back({kind, line, 0});
        return true;
    }
    case Word::Next:
    case Word::Wend: {
        const bool next = FlowWord(word) == Word::Next;
        loaded.kind = kLineNotCompiled;
        if (!CloseBlock(next ? Word::For : Word::While, word, closed))
            return false;
        FlowRecord& flow = NewFlow(loaded, next ? kFlowNext : kFlowWend);
        FlowRecord& head = FlowOf(closed.line);
        head.target = line + 1;
        head.terminated = 1;
        flow.target = line + 1;
        flow.body = closed.line + 1;
        flow.headLine = closed.line;
        flow.terminated = 1;
        return true;
    }
    case Word::Else: {
        loaded.kind = kLineNotCompiled;
        if (m_blocks.empty() || m_blocks.back().kind != Word::If || m_blocks.back().elseLine != 0)
            return Fail(kErrOutsideBlock, word, vstring());
        m_blocks.back().elseLine = line;
        FlowOf(m_blocks.back().line).target = line + 1;
        NewFlow(loaded, kFlowElse);
        return true;
    }
    case Word::Endif: {
        loaded.kind = kLineNotCompiled;
        if (!CloseBlock(Word::If, word, closed))
            return false;
        FlowRecord& head = FlowOf(closed.line);
        if (closed.elseLine)
            FlowOf(closed.elseLine).target = line + 1;
        else
            head.target = line + 1;
        head.terminated = 1;
        NewFlow(loaded, kFlowEndif).target = line + 1;
        return true;
    }
    case Word::ExitLoop:
        loaded.kind = kLineNotCompiled;
        NewFlow(loaded, kFlowExitLoop);
        return true;
    case Word::Stop:
        loaded.kind = kLineNotCompiled;
        NewFlow(loaded, kFlowStop);
        m_stops.push_back(line);
        return true;
    case Word::Goto: {
        loaded.kind = kLineNotCompiled;
        vstring label = TrimBlanks(rest);
        label.upr();
        if (label.isNull())
            return Fail(kErrControlSyntax, vstring(), word);
        NewFlow(loaded, m_routine ? kFlowGotoSub : kFlowGoto);
        m_gotos.push_back({PlaceOf(line), {m_routine, std::string(label.optr())}});
        return true;
    }
    case Word::Call:
        NewFlow(loaded, kFlowCall).target = line + 1;
        return true;
    case Word::Subroutine:
        loaded.kind = kLineSubroutineHeader;
        NewFlow(loaded, kFlowSkip);
        return OpenSubroutine(rest, line);
    case Word::Endsub:
        loaded.kind = kLineNotCompiled;
        NewFlow(loaded, kFlowEndsub);
        return CloseSubroutine(line);
    case Word::Return:
        loaded.kind = kLineNotCompiled;
        NewFlow(loaded, kFlowReturn);
        return true;
    }
    return true;
}

Analysis::Place Analysis::PlaceOf(int line) const
{
    Place place;
    place.line = line;
    for (const OpenBlock& block : m_blocks)
        if (block.kind != Word::If)
            place.blocks.push_back(block.line);
    return place;
}

bool Analysis::FailAt(int line, int code, const vstring& before)
{
    const LoadedLine& loaded = m_program.lines[static_cast<size_t>(line - 1)];
    m_lineText = LogicalProgramLine(m_text, loaded.position);
    m_lineNumber = loaded.lineNumber;
    return Fail(code, before, vstring());
}

bool Analysis::Run()
{
    int position = 0;
    while (position < m_text.LineCount()) {
        int consumed = 1;
        const vstring text = LogicalProgramLine(m_text, position, &consumed);
        if (!Line(position, text))
            return false;
        position += consumed;
    }
    const int count = static_cast<int>(m_program.lines.size());
    if (m_routine != 0) {
        vstring before("Subroutine ");
        before.cat(m_program.routines[static_cast<size_t>(m_routine - 1)].name);
        return FailAt(m_routineLine, kErrNoEndBeforeFileEnd, before);
    }
    for (const int stop : m_stops)
        FlowOf(stop).target = count + 1;
    for (const auto& [from, label] : m_gotos) {
        const auto found = m_labels.find(label);
        vstring name(label.second.c_str());
        if (found == m_labels.end()) {
            vstring before("Label ");
            before.cat(name);
            return FailAt(from.line, kErrNotDefined, before);
        }
        // A jump may leave loops but never enter one: the loops around the
        // label must all be open at the GOTO too.
        const Place& to = found->second;
        const bool enters = to.blocks.size() > from.blocks.size() ||
                            !std::equal(to.blocks.begin(), to.blocks.end(), from.blocks.begin());
        if (enters) {
            vstring before("GOTO ");
            before.cat(name);
            before.cat(" jumps into a FOR or WHILE loop");
            return FailAt(from.line, kErrControlSyntax, before);
        }
        FlowOf(from.line).target = to.line;
    }
    return true;
}

} // namespace

bool AnalyseProgram(const ProgramText& text, LoadedProgram& program)
{
    program.lines.clear();
    program.routines.clear();
    Analysis analysis(text, program);
    return analysis.Run();
}
