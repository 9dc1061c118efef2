#pragma once

// The declaration commands: a type word (or NEW and a type word), an object
// name, possibly joined by a dot to a procedure, and the rest of the line.
// The object of that name is found in the current page, or made and stored
// under the name, and the rest of the line is handed to it: a series
// declaration with an assignment generates the series, a group takes its
// member list, a sample its specification, and an equation the estimation
// verb and its specification.
//
//   EQUATION EQ1.LS Y C X1 X2      SERIES X1 = NRND      GROUP G X1 X2
//   SAMPLE S1 1995 2000            STRING S              SCALAR K
//   NEW SER X                      NEW TABLE(3, 4) T
//
// Types whose objects this program does not have yet are refused with a
// message that names the type. The console has no dialogs: a declaration
// that would ask for its type, name or members fails as it does in a
// program (error 80 "Incomplete command in batch mode").

#include "CommandDispatcher.h"
#include "vstring.h"

class CommandContext;

// The handler of "ALPHA", "EQUATION", "FACTOR", "GEOMAP", "GRAPH", "GROUP",
// "LINK", "LOGL", "MODEL", "NEW", "POOL", "SAMPLE", "SERIES", "SPOOL",
// "SSPACE", "STATESPACE", "STRING", "SVECTOR", "SYSTEM", "TEXT", "USEROBJ",
// "VALMAP" and "VAR". Failures stay on the calling thread's error record.
void DeclareObjectCommand(CommandContext& context);

// The group branch: the group of the name (error 83 when the name holds
// another kind) takes the rest of the line as its members (an existing
// group has them replaced); a new group is stored under the name.
void DeclareGroup(CommandContext& context, const vstring& name, int fromDialog);

// The rows of the declaration words, ending with a row whose word is null.
const CommandServiceEntry* DeclareObjectCommandServices();
