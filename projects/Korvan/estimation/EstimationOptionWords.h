#pragma once

// Small services shared by the estimation option records: reading values
// from a command's 25 option words, appending words when writing them
// back, evaluating option texts, and the settings' estimation defaults.

#include <vector>

#include "vstring.h"

constexpr int kEstimationOptionWords = 25;

// The settings' estimation defaults: the iteration limit, the convergence
// tolerance (kept between 1e-24 and 0.2) and the option bits (bit 0 favour
// speed, bit 1 numeric derivatives only, bit 2 show settings). Without a
// settings object the built-in defaults 500, 1e-4 and 0 hold.
struct EstimationDefaults {
    int maxIterations = 500;
    double convergence = 1e-4;
    int optionBits = 0;

    static EstimationDefaults FromSettings();
    bool FavourSpeed() const { return (optionBits & 1) != 0; }
    bool NumericOnly() const { return (optionBits & 2) != 0; }
    bool ShowSettings() const { return (optionBits & 4) != 0; }
};

// Keeps a convergence tolerance in the range the optimisers accept; NA and
// values below the range give 1e-24.
double ClampConvergence(double value);

// The option words' value for the key (caseless, trimmed, quotes removed);
// a ring temporary, empty when absent or when there are no words.
vstring& OptionValue(const char* key, const vstring* options);
// The value of the first of the keys that has a non-empty value.
vstring& FirstOptionValue(const char* const* keys, int count, const vstring* options);
// A bare word among the options, caseless.
bool HasOptionWord(const char* word, const vstring* options);

// The index of the value (compared caselessly) in a keyword table, -1 when
// absent.
int FindKeyword(const char* const* table, int count, const vstring& value);

// The text, upper-cased outside quotes, as a number: a numeric literal
// directly, anything else through the expression engine. An error raised
// by the evaluation is cleared and gives NA; NA as well while an error is
// already pending.
double EvaluateOptionText(const vstring& text);
// The same as an integer (the floor of the value); `failed` is the value
// when the text gives no number.
int EvaluateOptionInt(const vstring& text, int failed);

// A count given as text (a replication count, say): upper-cased outside
// quotes, evaluated to an integer and kept within 1 .. 100,000.
int EvaluateCountText(const vstring& text);

// The place of a code in an offered list, -1 when absent.
int PositionInList(const std::vector<int>& list, int code);
// The entry of a name table for a code, "" outside 0 .. count - 1.
const char* TableEntry(const char* const* table, int count, int code);
// The word key + value (key holds its "=").
vstring OptionWord(const char* key, const vstring& value);

// Stores `word` at `index` when the array has room there; returns the next
// index (unchanged when the array is full).
int AppendOptionWord(vstring* options, int index, const vstring& word);
// Upper-cases (or lower-cases) outside quotes the words from `from` up to
// but not including `to`.
void CaseOptionWords(vstring* options, int from, int to, bool upper);
// The non-empty words among the first `count`, joined with ", ", as a ring
// temporary.
vstring& JoinOptionWords(const vstring* options, int count);

// A text stored from an option value: at most `maxLength` characters, in
// the letter case of the dialog setting.
void StoreDialogCase(vstring& target, const vstring& value, int maxLength);
// The trimmed text upper-cased outside quotes, as a ring temporary.
vstring& TrimmedUpper(const vstring& text);

// Reports an invalid value of a dialog field: "Please enter a valid value "
// + text on the status line when the thread shows status output and
// windows may be refreshed; the error record is not touched.
void ShowInvalidValueStatus(const vstring& text);
