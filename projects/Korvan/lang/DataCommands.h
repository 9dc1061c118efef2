#pragma once

// The commands over workfiles, pages, samples, series and matrix objects:
//
//   WFCLOSE, WFSELECT, WFORDER, WFUSE, WORKFILE/WF        (WorkfileCommands)
//   WFSAVE/SAVE, PAGESAVE/SAVEPAGE, WFOPEN/OPEN/WFLOAD     (WorkfileFileCommands)
//   PAGESELECT, PAGESELECTID, PAGERENAME/RENAMEPAGE,
//   PAGEDELETE/DELETEPAGE                                  (PageCommands)
//   SMPL                                                   (SampleCommands)
//   GENR                                                   (GenrCommand)
//   FRML, FORMULA                                          (FormulaCommand)
//   MATRIX, VECTOR, ROWVECTOR, SYM, SYMMETRICMATRIX,
//   COEF, COEFFICIENT                                      (DeclarationCommands)
//
// This program shows no dialogs: a command that would ask for its missing
// arguments fails as it does inside a program, with error 80 "Incomplete
// command in batch mode". Every service reads the one command context and
// leaves its failures on the calling thread's error record.

#include "CommandDispatcher.h"
#include "vstring.h"

class CommandContext;

// Gives the dispatcher the words above.
void RegisterDataCommands();

// Each family's rows, ending with a row whose word is null.
const CommandServiceEntry* WorkfileCommandServices();
const CommandServiceEntry* WorkfileFileCommandServices();
const CommandServiceEntry* PageCommandServices();
const CommandServiceEntry* SampleCommandServices();
const CommandServiceEntry* GenrCommandServices();
const CommandServiceEntry* FormulaCommandServices();
const CommandServiceEntry* DeclarationCommandServices();

// GENR[(R, sample)] equation: the equation assigned over the sample (the
// page's current sample without one), from the last observation back to
// the first with R. Also the road of a series declaration that carries an
// equation.
void GenrCommand(CommandContext& context);

// The declaration of a matrix object: `typeWord` names the kind (VECTOR and
// ROWVECTOR a vector, a word beginning with SYM a symmetric matrix, one
// beginning with COEF a coefficient vector, any other a matrix) and `name`
// the new object, which may carry its sizes in parentheses. Without them
// the sizes are the context's first two options (rows, columns). The
// object is declared in the current page, replacing an object of that
// name by the page's rules.
void DeclareMatrixObject(const CommandContext& context, const vstring& typeWord, const vstring& name);
