#pragma once

// The last step of an object's CopyTo: the fresh copy is stored under the
// requested name in the current page (the replace rule of PlaceNamed: an
// older object of that name is replaced after the usual checks and
// question), or handed back unnamed when no name is given.

class nobject;

// Answers the copy as stored; on failure the copy is deleted and null
// answered with the error pending. A null copy answers null.
nobject* PlaceCopy(nobject* copy, const char* name);
