#pragma once

// Growable arrays of 32-bit integers or of 8-byte values (doubles,
// pointers) kept in the block of a bufferObject. The element count is the
// block's stored length divided by the element size (0 without a block).
// Resizing keeps the contents up to the smaller count, zeroes the added
// elements and, for a count of 0, leaves the object without a block.
// Resizing moves the elements, so their addresses change.

class bufferObject;

// Answer false, leaving the object as it was, when the block cannot be had
// or the count is negative or too large.
bool ResizeIntArray(bufferObject& object, int count);
bool ResizeWideArray(bufferObject& object, int count);
