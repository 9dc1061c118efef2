#pragma once

// A string as an object of the chain (kind 50, keyword "STRING"), so that
// text can go where an object is expected: member values, option values and
// stored string items. The object either stands for a string that lives
// elsewhere or holds its own copy; its text routines serve the command
// language and the dialogs. Routines that return text hand out a slot of the
// thread's result ring. Every routine does nothing while an error is
// pending and answers its empty result (0, empty text).

#include <memory>

#include "ObjectBase.h"
#include "vstring.h"

class diskBuffer;
class workIOFile;

// Record type of a string body: an empty record part followed by the
// text's bytes and one NUL. An empty string is not written at all.
constexpr int kStringRecordType = 3;

class vstring_krv : public object {
public:
    // Its own empty string.
    vstring_krv();
    // Stands for the outside string, which must outlive the object; routines
    // that rewrite the text (MakeValidName) rewrite that string.
    explicit vstring_krv(vstring* outside);
    // Holds a copy of the text; with `takeOwnership` the passed heap string
    // is also deleted with this object.
    vstring_krv(vstring* text, bool takeOwnership);
    explicit vstring_krv(const char* text);
    // Reads the text from the trailing data of a string body; a record the
    // file does not hold gives error 502 and an empty text.
    explicit vstring_krv(diskBuffer& buffer);
    ~vstring_krv() override;

    int TypeCode() const override;
    // Writes the text as a string body through `buffer` (made for record
    // type 3 with an empty record part); an empty text writes nothing and
    // leaves the buffer's entry at length 0. Returns 1.
    int WriteData(diskBuffer& buffer) override;

    vstring& Text() { return *m_text; }
    const vstring& Text() const { return *m_text; }

    // 1 when the whole text matches any pattern of a blank-separated list;
    // "*" matches any run and "?" any one byte, letters without regard to
    // case. A pattern in double quotes may hold blanks, with "" standing
    // for one double quote.
    int MatchesPatterns(const vstring& patterns) const;
    // One step of a name filter. kind 0: matches include and not exclude;
    // kind 1: r or matches include; kind 2: r and not matches exclude.
    // While an error is pending r comes back unchanged.
    int FilterStep(int r, const vstring& include, const vstring& exclude, int kind) const;
    // Rewrites the text in place into a valid name free in the current
    // page (the name rules of ObjectNames.h). Never sets an error.
    void MakeValidName(int skipPageCheck, int allowDefaults, int maxLength);
    // Puts the text on the clipboard as plain text; 1 on success, 0 when
    // no clipboard is installed.
    int CopyToClipboard() const;
    // The names of the files that the path pattern matches, blank-separated
    // and sorted by byte order, a name holding a blank in double quotes.
    // Folders and hidden entries (names starting with ".") are left out. A
    // folder named without a pattern lists all its files; a pattern without
    // a folder searches the default data folder, else the working folder.
    // Error 40 when the folder cannot be searched.
    vstring& ListFiles() const;
    // The text with `word` inserted before the first word that sorts after
    // it (the words read with their quotes stripped), followed by a blank;
    // at the end, after one blank, when no word sorts after it.
    vstring& InsertWord(const vstring& word) const;
    // The words sorted (descending when `order` starts with "d" or "D"),
    // empty words last, joined by single blanks; a word that came in
    // double quotes gets them back.
    vstring& SortWords(const vstring& order) const;
    // The text with every "&" doubled.
    vstring& EscapeAmpersands() const;

private:
    vstring m_own;
    vstring* m_text;
    std::unique_ptr<vstring> m_owned;
};

// The order of two texts in the user's collation: the host's comparison
// when a host is installed, else ASCII case ignored first, then byte
// order. Negative, 0 or positive.
int CollateTexts(const char* a, int lengthA, const char* b, int lengthB);
