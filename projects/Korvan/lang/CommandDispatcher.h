#pragma once

// The top-level dispatcher: every global command of the language reaches its
// service here. The line is split into the command context, the word is
// looked up in the table of command words and the word's service runs with
// the context. A word without an entry creates a user object when it names
// a user-object class, does nothing when it names a global add-in procedure,
// and otherwise fails with error 2 "Illegal command" (the word before the
// message).
//
// Dispatch is re-entrant: a service may run further commands, which reuse
// the one context. It runs on the thread that runs commands, without locks,
// and never throws: failures stay on the calling thread's error record, or
// are shown and cleared when the caller passes report 1.

#include "vstring.h"

class CommandContext;
class CommandWindow;
class nobject;

// A command service: carries out the command the context holds, setting
// the calling thread's error record on failure.
using CommandService = void (*)(CommandContext& context);

// One row of a table of services; a table ends with a row whose word is
// null.
struct CommandServiceEntry {
    const char* word;
    CommandService service;
};

// Makes `service` the one that answers `word` (upper-cased here, as the
// dispatcher compares it with the upper-case command word), replacing what
// answered it before; a null service removes the word. The subsystems that
// carry commands register their words at start-up.
void RegisterCommandService(const char* word, CommandService service);
void RegisterCommandServices(const CommandServiceEntry* table);
// The service of an upper-case word, or null.
CommandService FindCommandService(const vstring& word);

// 1 from the moment a command is accepted until it ends (a flag: the end of
// a nested command clears it for the rest of the outer one).
int CommandRunning();
// Commands being run, nested ones included.
int CommandDepth();

// Runs one command line. `text` is emptied once the command is accepted (a
// caller that still needs it passes a copy); nothing is done while an error
// is pending or for an empty text. A workfile target is ignored. With
// report 1 a failure is shown and cleared before return.
void DispatchCommand(CommandContext& context, vstring& text, nobject* target, int report);
// DispatchCommand with the process's context and no target, or a target.
void RunCommand(vstring& text, int report);
void RunCommandForObject(vstring& text, nobject* object, int report);
// The window becomes the context's window and its object the target (both
// null without a window).
void DispatchWindowCommand(CommandContext& context, vstring& text, CommandWindow* window, int report);
void RunCommandInWindow(vstring& text, CommandWindow* window, int report);
// The same for a zero-terminated text, copied first.
void DispatchCommandString(CommandContext& context, const char* text, CommandWindow* window, int report);
void RunCommandString(const char* text, int report);
void RunCommandForWindow(const char* text, CommandWindow* window, int report);

// The path of a word without an entry (see above).
void DispatchUnknownCommand(CommandContext& context);
