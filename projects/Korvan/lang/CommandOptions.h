#pragma once

// Reading and editing the option lists of commands. An option list is an
// array of `count` strings, positional, with empty places where no option
// stands (a context has 25). Caseless comparisons act on ASCII letters.
// Texts are handed back as slots of the calling thread's ring of 96
// temporaries: copy what you keep.

#include "vstring.h"

class CommandContext;
class UiWindow;

// True when a non-empty option equals the word, caseless. False at once
// when the list is absent or its first place is empty (a list whose first
// option was cleared reads as having none).
bool HasOption(const char* word, const vstring* options, int count);
// True when some option begins with the letter, caseless.
bool HasOptionLetter(char letter, const vstring* options, int count);
// The value of the first non-empty option "key=value" whose key (the
// trimmed text before its first "=") equals `key` caselessly: the text
// after that "=", trimmed, its enclosing quotes removed when asked. Empty
// when there is none. An option without "=" has no value.
vstring& GetOptionValue(const char* key, const vstring* options, int count, bool stripQuotes);
// The value of the first option that begins with exactly the letter and
// holds "=": the trimmed text after its first "=". Empty when none.
vstring& GetOptionByLetter(char letter, const vstring* options, int count);
// Index of the first empty place; -1 when none is free, when the list is
// absent, or while the calling thread has an error pending (so that a
// service stops adding options after a failure).
int FindFreeOptionSlot(const vstring* options, int count);
// Empties every option that matches and closes the gap of the last one
// (the options after it move up one place). An option "key=value" matches
// every option with "=" whose key equals that key caselessly; an option
// without "=" matches every option equal to it, caseless. True when any was
// removed.
bool RemoveOption(const char* option, vstring* options, int count);
// Empties the first of the context's upper-case options that equals the
// word exactly; nothing moves. True when one was emptied.
bool ClearOption(CommandContext& context, const char* word);
// Rebuilds the context's upper-case options from the typed ones,
// upper-casing outside quotes only (quoted text keeps its case).
void RestoreUpperOptions(CommandContext& context);
// Over options of one or two characters: the letter alone or after "+"
// gives +1, after "-" gives -1 (the letter compared exactly); the first such
// option decides; 0 when none.
int SignedOptionLetter(char letter, const vstring* options, int count);
// For each non-empty item with its blanks removed: a leading "+" or no sign
// gives +1, a leading "-" gives -1, and the rest must equal the word
// exactly; the first match decides; 0 when none.
int SignedListWord(const char* word, const vstring* items, int count);
// The contents of the n-th item (from 1) of the form name(contents), the
// name compared caselessly; empty when there is none.
vstring& ListItemArgument(const char* name, const vstring* items, int count, int n);
// True when some item begins with the name (caseless) followed at once by
// "(".
bool ListHasCall(const char* name, const vstring* items, int count);

// Whether a service shows its dialog: when the command is interactive, or
// when its options (25 places, null for none) hold PROMPT.
bool ShouldPrompt(const vstring* options);
// ShouldPrompt, but only while the dispatcher is running a command.
bool ShouldPromptNow(const vstring* options);
// Asks the user for a command's missing argument list. This program has no
// prompt dialog, so the request fails as it does for a program's command:
// error 80 "Incomplete command in batch mode" is set and 2 (no text) is
// returned; the context is not changed.
int PromptForArguments(CommandContext& context, int dialogId, int maxLength, const vstring& defaultText,
                       UiWindow* parent);
