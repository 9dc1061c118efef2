#pragma once

// The profile functions over INI text files, as their callers use them.
//
// A file holds "[Section]" lines, each followed by its "key=value" lines;
// lines whose first non-blank byte is ";" are comments. Section and key
// names compare without regard to ASCII case and are trimmed of blanks;
// a value is the text after the first "=", trimmed, so it may itself hold
// "=" and inner blanks. When a name occurs twice, the first one counts.
//
// Every call opens the file by path; nothing is cached, so a value written
// is seen by the next read at once, in this process and in any other.
// A missing file, section or key reads as the caller's default.
//
// A write changes only the lines it concerns and keeps every other line,
// comments included. The new text goes to a temporary file beside the old
// one, which then replaces it by a rename, so a failed or interrupted
// write leaves the old file as it was. Writers of all processes take turns
// on a lock of the folder. Lines are written ending in LF; files with CR LF
// line ends read the same.

#include <cstdint>

// Copies into `buffer` (room for `size` bytes, terminating zeros included):
// - with `section` and `key`: the key's value, with one pair of matching
//   enclosing quotes (" or ') removed, or else `defaultValue` (null: the
//   empty text) without its trailing blanks. A value that does not fit is
//   cut to size - 1 bytes. Returns the number of bytes copied, without the
//   terminating zero.
// - with a null `key`: the names of the section's keys, a null `section`:
//   the names of all sections, each ended by a zero byte and the list by a
//   second one. A list that does not fit is cut, still ended by two zero
//   bytes, and the result is then size - 2.
// Nothing is copied and 0 is returned for a null buffer, a size of 0 or a
// null file name.
uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                                  uint32_t size, const char* fileName);

// The key's value as an integer: optional blanks and sign, then decimal
// digits, or hexadecimal ones after "0x", read up to the first other byte
// and held to the int range. A missing or empty value gives
// `defaultValue`; a value without leading digits gives 0.
int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName);

// The section's entries as "key=value" texts (a line without "=" as its
// key alone), without comments and blank lines, each ended by a zero byte
// and the list by a second one; cut as the lists above when it does not fit
// (the result is then size - 2). Returns the length of the list without
// its final zero; 0 for a missing file or section.
uint32_t GetPrivateProfileSectionA(const char* section, char* buffer, uint32_t size, const char* fileName);

// Sets the key to `value` (added at the end of the section, the section at
// the end of the file, the file made when missing); a null `value` deletes
// the key and a null `key` the whole section with its lines. Deleting what
// is not there succeeds and leaves the file alone. Non-zero on success; 0
// when the file cannot be written, and for texts that would not read back
// as written: a section name holding "]", a key holding "=" or starting
// with "[" or ";", or any of the three holding a line break.
int WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName);
