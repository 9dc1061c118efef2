#include "SplitObjectProcedure.h"

#include "AsciiText.h"
#include "CommandContext.h"
#include "ErrorState.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text after a dot at `dot` (0-based) starts a procedure name.
bool StartsProcedure(const vstring& word, int dot)
{
    const int n = word.len();
    int i = dot + 1;
    while (i < n && IsDigit(word[i]))
        ++i;
    // A signed exponent: the "E" is passed over and the sign is what
    // decides, so that "1.5E+3" stays a number.
    if (i + 1 < n && (word[i] == 'E' || word[i] == 'e') && (word[i + 1] == '+' || word[i + 1] == '-'))
        ++i;
    return i < n && ascii::IsLetter(word[i]);
}

// The options of the parenthesised group that ends `text`, which loses it,
// into the 25 places (all emptied first).
void TakeOptions(vstring& text, vstring* places)
{
    text.split_options(places, kCommandOptionCount, 0);
}

} // namespace

int TypedReadPosition(const CommandContext& context)
{
    // Both remainders hold the same text apart from case, the typed one
    // perhaps with a final line feed more; the same count of characters is
    // left in each.
    int typedLength = context.rawArgs.len();
    if (typedLength > 0 && context.rawArgs[typedLength - 1] == '\n')
        --typedLength;
    const int left = context.args.len() - context.args.GetOffset();
    return typedLength - left < 0 ? 0 : typedLength - left;
}

int ObjectProcedureDot(const vstring& word)
{
    int depth = 0;
    for (int i = word.len() - 1; i >= 0; --i) {
        const char c = word[i];
        if (c == ')')
            --depth;
        else if (c == '(')
            ++depth;
        else if (c == '.' && depth == 0 && StartsProcedure(word, i))
            return i + 1;
    }
    return 0;
}

void SplitObjectProcedure(CommandContext& context)
{
    context.rawArgs.SetOffset(TypedReadPosition(context));
    vstring typed(context.rawArgs.word(1));

    context.objectName = context.args.word(1);
    context.procName.clear();
    if (ErrorCode())
        return;

    const int dot = ObjectProcedureDot(context.objectName);
    if (dot == 0)
        return;
    if (dot == 1) {
        SetError(kErrNoObjectForProcedure);
        return;
    }
    vstring procedure(context.objectName.optr() + dot);
    procedure.upr();
    TakeOptions(procedure, context.options);
    context.procName = procedure;
    context.objectName = vstring(context.objectName.optr(), dot - 1);

    const int typedDot = ObjectProcedureDot(typed);
    if (typedDot > 0) {
        vstring typedProcedure(typed.optr() + typedDot);
        TakeOptions(typedProcedure, context.rawOptions);
    }
}
