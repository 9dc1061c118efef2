#pragma once

// The argument-less @-functions that describe the running program's
// surroundings as texts: the folder for temporary files (@TEMPPATH), the
// type of the object "_THIS" stands for (@GETTHISTYPE), the current
// workfile's name and folder (@WFNAME, @WFPATH), and the current page's
// range and sample (@PAGERANGE, @PAGESMPL). @XGETSTR, @XGETNUM, @XVERSTR
// and @XVERNUM yield no object.
//
// None looks at its arguments: arguments written after these names are
// neither evaluated nor refused.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator: chooses by the node's code.
ObjectRef EvalWorkfileInformationFamily(ExprNode& node);

// Installs EvalWorkfileInformationFamily for its family.
void InstallWorkfileInformation();
