#pragma once

// The argument-less @-functions that report the state of the running
// program, the current workfile page and the installation: the last error
// met by a program (@LASTERRNUM, @LASTERRSTR), the process (@PID), folders
// (@LINEPATH, @DATAPATH, @KRVPATH), the command's options (@GETOPTIONS),
// the version (@VERNUM, @VERSTR), the program timer (@TOC), and the current page's names, frequency,
// identifiers and counts (@PAGENAME, @PAGELIST, @PAGECOUNT, @PAGEFREQ,
// @PAGEIDS, @ISPANEL, @OBSRANGE, @OBSSMPL).
//
// None looks at its arguments. Texts are new string values, numbers
// temporary scalars. Only the last-error functions (outside programs) and
// the four page texts (without a page) raise errors; the others give empty
// or zero values when their source is absent. @ADDINSPATH, @DBNAME and
// @ACTIVE have no source in this build (no add-in folder, default database
// or window) and answer that they are not available.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator: chooses by the node's code.
ObjectRef EvalProgramEnvironmentFamily(ExprNode& node);

// Installs EvalProgramEnvironmentFamily for its family.
void InstallProgramEnvironment();
