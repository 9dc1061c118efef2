// The option functions of commands.
#include "CommandOptions.h"

#include <cstring>

#include "AsciiText.h"
#include "CommandContext.h"
#include "CommandDispatcher.h"
#include "ErrorState.h"
#include "krvcommon.h"

namespace {

constexpr int kErrIncompleteInBatch = 80;
// The dialog result of a prompt left without text.
constexpr int kPromptNoText = 2;

vstring& EmptyTemp()
{
    vstring& slot = NextTempString();
    slot.clear();
    return slot;
}

// Whether `text` begins with `prefix`, ASCII letters compared caselessly.
bool StartsCaseless(const vstring& text, const char* prefix, int prefixLength)
{
    if (text.len() < prefixLength)
        return false;
    for (int i = 0; i < prefixLength; ++i)
        if (ascii::ToUpper(text[i]) != ascii::ToUpper(prefix[i]))
            return false;
    return true;
}

// Whether `item` is a call of `name`: the name (caseless) and at once "(".
bool IsCallOf(const vstring& item, const char* name, int nameLength)
{
    const char* text = item.optr();
    return nameLength >= 0 && item.len() > nameLength && text[nameLength] == '(' &&
           StartsCaseless(item, name, nameLength);
}

} // namespace

bool HasOption(const char* word, const vstring* options, int count)
{
    if (!word || !options || count <= 0 || options[0].isNull())
        return false;
    for (int i = 0; i < count; ++i)
        if (!options[i].isNull() && options[i].caselessEqual(word))
            return true;
    return false;
}

bool HasOptionLetter(char letter, const vstring* options, int count)
{
    if (!options)
        return false;
    for (int i = 0; i < count; ++i)
        if (!options[i].isNull() && ascii::ToUpper(options[i][0]) == ascii::ToUpper(letter))
            return true;
    return false;
}

vstring& GetOptionValue(const char* key, const vstring* options, int count, bool stripQuotes)
{
    if (!key || !options)
        return EmptyTemp();
    for (int i = 0; i < count; ++i) {
        const vstring& option = options[i];
        if (option.isNull() || !option.inchar('=') || !option.left_of_equal().caselessEqual(key))
            continue;
        vstring& value = option.right_of_equal();
        if (stripQuotes)
            value.StripQuotes();
        return value;
    }
    return EmptyTemp();
}

vstring& GetOptionByLetter(char letter, const vstring* options, int count)
{
    if (!options)
        return EmptyTemp();
    for (int i = 0; i < count; ++i) {
        const vstring& option = options[i];
        if (!option.isNull() && option[0] == letter && option.inchar('='))
            return option.right_of_equal();
    }
    return EmptyTemp();
}

int FindFreeOptionSlot(const vstring* options, int count)
{
    if (!options || ErrorCode())
        return -1;
    for (int i = 0; i < count; ++i)
        if (options[i].isNull())
            return i;
    return -1;
}

bool RemoveOption(const char* option, vstring* options, int count)
{
    if (!option || !options)
        return false;
    const vstring given(option);
    const bool keyed = given.inchar('=') != 0;
    const vstring key(keyed ? given.left_of_equal() : given);
    int last = -1;
    for (int i = 0; i < count; ++i) {
        vstring& candidate = options[i];
        if (candidate.isNull())
            continue;
        const bool match = keyed ? candidate.inchar('=') && candidate.left_of_equal().caselessEqual(key)
                                 : candidate.caselessEqual(key) != 0;
        if (match) {
            candidate.clear();
            last = i;
        }
    }
    if (last < 0)
        return false;
    // Only the gap of the last match closes: the empty place travels to the
    // end of the list.
    for (int j = last; j + 1 < count; ++j)
        options[j].swap(options[j + 1]);
    return true;
}

bool ClearOption(CommandContext& context, const char* word)
{
    if (!word || !*word)
        return false;
    for (vstring& option : context.options) {
        if (option == word) {
            option.clear();
            return true;
        }
    }
    return false;
}

void RestoreUpperOptions(CommandContext& context)
{
    for (int i = 0; i < kCommandOptionCount; ++i) {
        context.options[i] = context.rawOptions[i];
        context.options[i].uprnq();
    }
}

int SignedOptionLetter(char letter, const vstring* options, int count)
{
    if (!options)
        return 0;
    for (int i = 0; i < count; ++i) {
        const vstring& option = options[i];
        if (option.len() == 1 && option[0] == letter)
            return 1;
        if (option.len() == 2 && option[1] == letter) {
            if (option[0] == '+')
                return 1;
            if (option[0] == '-')
                return -1;
        }
    }
    return 0;
}

int SignedListWord(const char* word, const vstring* items, int count)
{
    if (!word || !items)
        return 0;
    for (int i = 0; i < count; ++i) {
        if (items[i].isNull())
            continue;
        vstring item(items[i]);
        item.removeWhiteSpace();
        const char* rest = item.optr();
        int sign = 1;
        if (*rest == '+') {
            ++rest;
        } else if (*rest == '-') {
            sign = -1;
            ++rest;
        }
        if (std::strcmp(rest, word) == 0)
            return sign;
    }
    return 0;
}

vstring& ListItemArgument(const char* name, const vstring* items, int count, int n)
{
    if (!name || !items)
        return EmptyTemp();
    const int nameLength = static_cast<int>(std::strlen(name));
    int seen = 0;
    for (int i = 0; i < count; ++i) {
        const vstring& item = items[i];
        const int length = item.len();
        if (!IsCallOf(item, name, nameLength) || item[length - 1] != ')')
            continue;
        if (++seen == n)
            return item.mid(nameLength + 2, length - nameLength - 2);
    }
    return EmptyTemp();
}

bool ListHasCall(const char* name, const vstring* items, int count)
{
    if (!name || !items)
        return false;
    const int nameLength = static_cast<int>(std::strlen(name));
    for (int i = 0; i < count; ++i)
        if (IsCallOf(items[i], name, nameLength))
            return true;
    return false;
}

bool ShouldPrompt(const vstring* options)
{
    return !TheCommandContext().IsFromProgram() || HasOption("PROMPT", options, kCommandOptionCount);
}

bool ShouldPromptNow(const vstring* options) { return CommandRunning() && ShouldPrompt(options); }

int PromptForArguments(CommandContext&, int, int, const vstring&, UiWindow*)
{
    SetError(kErrIncompleteInBatch);
    return kPromptNoText;
}
