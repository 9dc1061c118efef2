#pragma once

// Registry values by key path text, and the folder test.
//
// A key path is "ROOT\key\key...", the root named exactly (case matters) by
// its long or short name: HKEY_LOCAL_MACHINE or HKLM, HKEY_CLASSES_ROOT or
// HKCR, HKEY_USERS or HKU, HKEY_CURRENT_USER or HKCU. A key name holds at most
// 127 bytes; a path at most 15 names (root included) for reading and 16 for
// writing and deleting. Every function answers 1 for success and 0 for
// failure and reports nothing else; no host error is set.

#include <cstdint>

#include "Registry.h"

class vstring;

// The registry view asked for; any other value acts as RegistryDefault.
enum RegistryBitness { RegistryDefault = 0, Registry32Bit = 1, Registry64Bit = 2 };

// Reads the string value `name` (the empty name is the key's default value)
// of the key at `path` into `data`; `*size` is the room on entry and the
// byte count on return. Only a plain string value that fits is read. With a
// null `name` it only tells whether the key exists.
int GetRegKeyValue(const char* path, const char* name, char* data, int* size, RegistryBitness view);

// The same into a string, for values of up to 1,024 bytes; `value` is left
// empty when the read fails.
int GetRegKeyValue(const vstring& path, const vstring& name, vstring& value, RegistryBitness view);

// Reads a 32-bit number value; with a null `name` it only tells whether the
// key exists.
int GetRegKeyDWordValue(const char* path, const char* name, uint32_t& value, RegistryBitness view);

// Reads a 32-bit number value below an open key. `value` is first set to
// `fallback`, which also stands when the key or the value does not exist;
// a value of another type, or a key that cannot be opened for another
// reason, fails.
int GetRegKeyDWord(HKEY root, const char* subKey, const char* name, uint32_t& value, uint32_t fallback,
                   RegistryBitness view);

// Writes `size` bytes of `data` as the string value `name`, creating the
// keys of the path that do not exist yet.
int SetRegKeyValue(const char* path, const char* name, const char* data, int size, RegistryBitness view);

// The same for a text, stored with its terminating zero.
int SetRegKeyValue(const vstring& path, const vstring& name, const vstring& text, RegistryBitness view);

// Deletes the key at `path` with all its sub-keys and values. Answers 1 when
// every key of the path could be opened (and closed again); whether the
// deletion itself succeeded is not reported.
int DeleteRegKeyTree(const char* path, RegistryBitness view);
int DeleteRegKeyTree(const vstring& path, RegistryBitness view);

// 1 when `path` names an existing folder (symbolic links followed).
int CheckDirExists(vstring& path);

// 1: the library is built for 64-bit systems only.
int IsRunningOn64BitOS();
