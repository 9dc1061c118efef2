#pragma once

// The command being run: its word, its options, the rest of its line and
// the object and window it runs for. There is one context for the whole
// process; the dispatcher fills it at the start of every command and every
// command service reads its arguments from it. A service that runs a
// further command through the dispatcher finds every field replaced by the
// inner command's values afterwards (and text, args, objectName, procName,
// target and window emptied), so it copies what it still needs first.
//
// Used on the thread that runs commands only; it has no lock.

#include "command.h"
#include "vstring.h"

class nobject;

// Option places of a command: the first option of the line is in place 0;
// places without an option are empty.
constexpr int kCommandOptionCount = 25;

// What the dispatcher asks of a window whose action issues a command: the
// object the window shows, which becomes the command's target (null for
// none).
class CommandWindow {
public:
    virtual nobject* ShownObject() = 0;

protected:
    ~CommandWindow() = default;
};

class CommandContext {
public:
    CommandContext() = default;
    CommandContext(const CommandContext&) = delete;
    CommandContext& operator=(const CommandContext&) = delete;

    // The command word, upper-cased, without its option list.
    vstring word;
    // The options, upper-cased throughout (quoted letters too), and as typed.
    vstring options[kCommandOptionCount];
    vstring rawOptions[kCommandOptionCount];
    // The rest of the line after the word without its leading blanks:
    // upper-cased outside double quotes and without a final line feed, and
    // as typed.
    command args;
    command rawArgs;
    // The whole line as run; after splitting, its reading position stands
    // after the command word.
    command text;
    // The object and the view or procedure word of an object command, and
    // 1 when it addresses an open database by a name ending in "::"; the
    // object-command services fill them.
    vstring objectName;
    vstring procName;
    int databaseName = 0;
    // The object the command runs for (never a workfile), or null.
    nobject* target = nullptr;
    // The window whose action issued the command, or null.
    CommandWindow* window = nullptr;
    // The view an object made by the command is first shown in; 0 is the
    // default view, set before each command.
    int initialView = 0;

    // 0 for an interactive command (typed, or issued by a menu or a
    // dialog); non-zero while commands run from a program or automation.
    // The dispatcher never changes it.
    int IsFromProgram() const { return fromProgram; }
    void SetFromProgram(int value) { fromProgram = value; }

    // The option functions (CommandOptions.h) over the upper-case options;
    // GetOptionValue strips the value's enclosing quotes.
    bool HasOption(const char* word) const;
    vstring& GetOptionValue(const char* key) const;
    vstring& GetOptionByLetter(char letter) const;

private:
    int fromProgram = 0;
};

// The one context of the process.
CommandContext& TheCommandContext();

// Fills the context from a command line: the line becomes its text, an
// interactive line gets its names in braces substituted (SubstituteBraces),
// then SplitCommandLine.
void ParseCommandLine(CommandContext& context, const vstring& line);

// Splits the context's text into word, options and rest of line:
//   - the word is the first word of the text (command::word with error
//     reporting: 23 for unbalanced parentheses, 102 for an open quote; the
//     word is still taken);
//   - rawArgs is what follows it, leading blanks removed; args is rawArgs
//     upper-cased outside quotes and without a final line feed;
//   - a trailing option group "(a, b, ...)" of the word is split into
//     rawOptions at commas outside quotes and nested parentheses (items
//     trimmed, quotes kept, an empty item leaving its place empty; a 26th
//     item sets 216 "Too many arguments" and the first 25 stay) and cut
//     off the word; a group whose parentheses or quotes do not balance is
//     left in the word;
//   - word and options are upper-cased, initialView becomes 0.
// Errors are set on the calling thread's record.
void SplitCommandLine(CommandContext& context);
