// The process-wide command context and the splitting of a command line into
// word, options and the rest of the line.
#include "CommandContext.h"

#include "CommandOptions.h"
#include "Substitution.h"

CommandContext& TheCommandContext()
{
    static CommandContext context;
    return context;
}

bool CommandContext::HasOption(const char* word) const { return ::HasOption(word, options, kCommandOptionCount); }

vstring& CommandContext::GetOptionValue(const char* key) const
{
    return ::GetOptionValue(key, options, kCommandOptionCount, true);
}

vstring& CommandContext::GetOptionByLetter(char letter) const
{
    return ::GetOptionByLetter(letter, options, kCommandOptionCount);
}

void ParseCommandLine(CommandContext& context, const vstring& line)
{
    context.text = line;
    // Programs substitute their lines before they hand them over; a typed
    // line gets its names in braces replaced here. A failure is left
    // pending, so that the command does not run.
    if (!context.IsFromProgram())
        SubstituteBraces(context.text, 0);
    SplitCommandLine(context);
}

void SplitCommandLine(CommandContext& context)
{
    command& text = context.text;
    text.reset();
    // The word reader reports unbalanced parentheses and quotes but still
    // hands back what it read, so the word is kept for the message.
    vstring word(text.word(1));

    context.rawArgs = text.Remainder();
    context.args = context.rawArgs;
    context.args.uprnq();

    // The library's option splitter takes a trailing group only when its
    // parentheses balance and its quotes close, cuts it off the word and
    // reports a 26th option (216, "in " and the word after the message).
    word.split_options(context.rawOptions, kCommandOptionCount, 0);
    context.word = word;
    context.word.upr();
    for (int i = 0; i < kCommandOptionCount; ++i) {
        context.options[i] = context.rawOptions[i];
        context.options[i].upr();
    }

    const int n = context.args.len();
    if (n > 0 && context.args[n - 1] == '\n')
        context.args.trunc(n - 1);
    context.initialView = 0;
}
