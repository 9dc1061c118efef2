#pragma once

// The commands that run a view or procedure of an object named in the line
// (or of a list of objects) and show, print or freeze the result:
//
//   DO EQ1.LS Y C X        run; a procedure's result shows only in a
//                          window that already shows the object
//   DO_ X1.SHEET           a program's "object.procedure" line
//   SHOW EQ1, SHOW X1 X2   the object's view (a list becomes a temporary
//                          group) shown in its window
//   FREEZE(T1) EQ1.OUTPUT  the view copied into a free-standing object,
//   FIX                    named T1 (MODE=OVERWRITE replaces an old T1)
//   PRINT EQ1              the view printed
//
// The console has no windows: a view that would be shown in one is printed
// on standard output by the installed object windows (ObjectWindows.h),
// and a view that nothing holds afterwards is deleted. Also the equation
// shortcuts typed without an object ("WALD", "RESIDS" ...), which address
// the page's default equation under the name "DefaultEq", and the series
// views typed before the series ("HIST X1").

#include "CommandDispatcher.h"
#include "vstring.h"

class CommandContext;
class nobject;
class viewObject;

// Errors of object commands.
constexpr int kErrObjectNotDefined = 6;        // "is not defined"
constexpr int kErrMixedObjectList = 73;       // "Your list contains more than one type of Object"
constexpr int kErrNoObjectSpecified = 91;     // "No object specified"
constexpr int kErrNotOpenDatabase = 479;      // "is not an open database"
constexpr int kErrInvalidFreezeMode = 1558;   // "Invalid freeze mode"

// What RunObjectCommand does with the view or procedure.
enum ObjectCommandMode : int {
    kObjectRun = 0,
    kObjectShow = 1,
    kObjectPrint = 2,
    kObjectFreeze = 3,
};

// The outcome of RunObjectCommand: the object (a temporary one when
// `temporary` is set: made for this command from a list), the view made
// (null for none), the view or procedure code and the object's view before
// the command.
struct ObjectCommandResult {
    nobject* object = nullptr;
    nobject* result = nullptr;
    int code = 0;
    int previousView = 0;
    bool temporary = false;
};

// Splits the object name and procedure off the context's remainder, finds
// the object and runs the procedure (or makes the view) in the mode.
// Answers 1 when the command was a procedure (code 200 or more), else 0.
int RunObjectCommand(CommandContext& context, int mode, ObjectCommandResult& out);

// The object of an object command: with a procedure the named object
// ("DefaultEq" the page's default equation; "G(2)" member 2 of group G),
// without one ObjectFromList over `remainder`. Null with the error set.
nobject* ResolveCommandObject(CommandContext& context, const vstring& remainder, bool& temporary);
// One page object named by a list of one name; otherwise a temporary group
// of the names and expressions, or, for names of objects that no group can
// hold, the first of them when all are of one kind (error 73 otherwise).
nobject* ObjectFromList(const vstring& text, bool& temporary);
// Shows the result (or the view of the code) of the object in a window;
// `showCommand` 1 normal, 3 maximised, 6 minimised, 9 restored, -1 as is.
// Answers the object shown, or null.
nobject* ShowObjectWindow(CommandContext& context, ObjectCommandResult& run, int showCommand);
// Ends an object command: a temporary result or object that nothing holds
// goes, otherwise the object's view goes back to the one it had.
void FinishObjectCommand(ObjectCommandResult& run);
// A free-standing copy of a view: a table view becomes a sheet of its
// shown cells, the object itself or a view that belongs to it is copied;
// the result when it is already free-standing. Null with the error set.
nobject* FrozenResult(nobject& object, nobject* result);

// The command handlers.
void CmdDo(CommandContext& context);
void CmdDoProcedure(CommandContext& context);
void CmdShow(CommandContext& context);
void CmdFreeze(CommandContext& context);
void CmdPrint(CommandContext& context);
void DefaultEquationCommand(CommandContext& context);
// The series views typed before the series ("HIST X1" is "X1.HIST").
void SeriesViewCommand(CommandContext& context);
// DO in a program, SHOW when typed.
void RunShortcutCommand(CommandContext& context);

// The rows of the words above, ending with a row whose word is null.
const CommandServiceEntry* ObjectExpressionCommandServices();

// Gives the dispatcher the declaration words, the estimation verbs typed
// alone and the object commands.
void RegisterObjectCommands();
