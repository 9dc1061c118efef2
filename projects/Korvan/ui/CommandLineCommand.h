#pragma once

// Turning the words the program was started with into the command it runs
// first: a program file named there is run with the words after it as its
// arguments; anything else runs as command text.

#include "vstring.h"

// The command-line text of a run. A single argument is the whole text, so
// that a command may be given as one quoted argument. Several arguments
// are joined by single blanks, each one that holds a blank put in double
// quotes (unless it holds one itself), so that a path with blanks stays
// one word; an empty argument becomes "".
vstring CommandLineText(int argc, char** argv);

// Looks for a file. True when `name` is an existing file. A name with a
// folder part is not looked for further. Otherwise `extension` (given a
// leading "." when it lacks one) is added and the name is looked for in
// the working folder, then in the data folder of the settings ("Path v11";
// "none" counts as empty); on this system names tell case apart, so the
// extension is tried in lower case and then as given. A hit replaces
// `name` by the found file's full path and sets `foundWithExtension`.
bool FindFileWithDefaultExt(vstring& name, const vstring& extension, int& foundWithExtension);
