#pragma once

// The estimation commands of equations:
//
//   EQUATION EQ1.LS Y C X      declare (or find) EQ1 and estimate it
//   EQUATION EQ1               declare an empty equation
//   LS Y C X                   estimate a new untitled equation
//   TSLS Y C X @ C Z           the text after "@ " is the instrument list
//
// The object-declaration command hands the equation branch here with the
// procedure split from the name in the context's word; the dispatcher
// hands the estimation verbs typed alone to EstimateEquationCommand.

#include "CommandDispatcher.h"

class CommandContext;
class vstring;

// The estimation verbs typed alone ("LS", "NLS", "TSLS" ... and "EST",
// "ESTIMATE"), each answered by EstimateEquationCommand (with both flags
// 0), ending with a row whose word is null. The command set registers them
// with the dispatcher.
const CommandServiceEntry* EquationCommandServices();
// The dispatcher's service for those words.
void EstimationVerbCommand(CommandContext& context);

// The equation branch of a declaration: `name` may be empty; the context's
// word holds the procedure (the verb) split from the name.
void DeclareEquation(CommandContext& context, const vstring& name, int fromDialog);
// Estimates the context's target equation (a new one when there is none)
// with the context's word as the verb, its options and its remainder as
// the specification. A new equation whose estimation fails is deleted.
void EstimateEquationCommand(CommandContext& context, int prompt, int isNew);
// Whether the result of a command is printed at once; with takeP an
// option exactly "P" is removed from the context's options and answers 1.
int ShouldPrintResult(CommandContext& context, int takeP);
// Splits a specification at its first "@ ": the part before stays in
// `spec` (trimmed); the part after goes to `second` for the methods that
// take a second specification (instruments, variance, selection, MIDAS
// and functional-coefficient parts) and is dropped for the others.
// Answers 1 when a second specification was kept.
int SplitSecondSpecification(int baseMethod, vstring& spec, vstring& second);
