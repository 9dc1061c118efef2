#pragma once

// vstring: the string of the whole system. 8-bit text in one block of the
// library's own heap:
//   offset 0  int32 block size (capacity + 13)
//   offset 4  int32 length
//   offset 8  the text, its terminating zero, then spare bytes
// The text pointer points at offset 8; the empty string has no block and
// reads as the shared constant "". Positions returned by searches are
// 1-based (0: not found); indexes and byte counts are 0-based. Members that
// return a vstring& other than *this hand out a slot of the calling thread's
// ring of 96 temporaries: copy it before 96 more are taken.

#include <cstdint>

class command;
class StringSpool;
class vstringArray;

class vstring {
public:
    // ---- storage, construction and assignment ----
    vstring() = default;
    vstring(const char* s);
    vstring(const vstring& other);
    vstring(vstring&& other) noexcept;
    vstring(const char* buf, long n);
    vstring(const StringSpool& spool);
    virtual ~vstring();

    vstring& operator=(const char* s);
    vstring& operator=(const vstring& other);
    vstring& operator=(vstring&& other) noexcept;
    vstring& operator=(char c);
    vstring& operator=(const StringSpool& spool);

    void put(const char* s);
    void put(const vstring& other);
    void put(char c);

    vstring& clear();
    void del();
    void Empty();
    vstring& move(vstring& other);
    vstring& Swap(vstring& other);
    void swap(vstring& other);

    // Sets the length to n by the block reuse rule and returns the writable
    // text; the caller writes n bytes and the terminator. n = 0 empties the
    // string and returns the shared "" (not writable).
    char* alloc(unsigned n);
    // A new exact block of length n for an empty string; bytes not cleared.
    char* calloc(unsigned n);
    char* my_calloc(unsigned n);
    // Overwrites the length field of the existing block.
    void putLen(unsigned n);

    int blen() const;
    int len() const { return m_text ? Header()[1] : 0; }
    int GetLength() const { return len(); }
    int isNull() const { return len() == 0; }
    int IsEmpty() const { return len() == 0; }

    const char* optr() const { return m_text ? m_text : kEmpty; }
    char* ioptr() const { return m_text ? m_text : const_cast<char*>(kEmpty); }
    char* GetBuffer() const { return ioptr(); }
    char* GetBuffer(int) const { return ioptr(); }
    const char* GetString() const { return optr(); }
    operator const char*() const { return optr(); }
    char& operator[](int i) { return ioptr()[i]; }
    const char& operator[](int i) const { return optr()[i]; }

    // ---- comparison ----
    int compare(const vstring& other) const;

    // ---- appending ----
    vstring& cat(char c);
    vstring& cat(const vstring& s);
    vstring& cat(const char* s);
    vstring& operator+=(char c) { return cat(c); }
    vstring& operator+=(const vstring& s) { return cat(s); }
    vstring& operator+=(const char* s) { return cat(s); }

    // ==== begin: comparison, search, case, editing, substrings and numbers ====

    // Text order over at most n bytes (see compare).
    int cmp(const vstring& other, unsigned n) const;
    int cmp(const char* other, unsigned n) const;
    int fcmp(const char* other, unsigned n) const;
    // Ignoring ASCII case; texts equal that way are ordered by compare.
    int compareX(const vstring& other) const;
    int CompareNoCase(const vstring& other) const;
    int CompareNoCase(const char* other) const;
    // 1 when equal ignoring ASCII case (over the scratch length), else 0.
    int caselessEqual(const vstring& other) const;
    int caselessEqual(const char* other) const;
    // 1 when the text is exactly the one byte c.
    int operator==(char c) const;
    // Text order over at most the scratch length; 1 or 0.
    int operator<(const vstring& other) const;
    int operator>(const vstring& other) const;
    int operator<=(const vstring& other) const;
    int operator>=(const vstring& other) const;
    int operator<(const char* other) const;
    int operator>(const char* other) const;
    int operator<=(const char* other) const;
    int operator>=(const char* other) const;
    // Leading bytes in which both texts agree, the terminating zero
    // included (equal texts give their length + 1); 0 when either is empty.
    int MatchingStartChars(const vstring& other) const;

    // Search. Positions are 1-based and 0 means not found. The text forms
    // count overlapping occurrences as instrsub and rinstrsub do.
    int instr(const vstring& s, unsigned k = 1, unsigned start = 1) const;
    int instr(const char* s, unsigned k = 1, unsigned start = 1) const;
    int rinstr(const vstring& s, unsigned k = 1, unsigned end = 0) const;
    int rinstr(const char* s, unsigned k = 1, unsigned end = 0) const;
    // k-th byte c from position start (0 counts as 1); k = 0 gives start - 1.
    int instr(char c, unsigned k, unsigned start) const;
    int instr(char c) const;
    int inchar(int c) const;
    // k-th byte c counting back from position end (0 or past the end: the
    // last byte).
    int rinstr(char c, unsigned k, unsigned end) const;
    int rinstr(char c) const;
    int rinchar(int c) const;
    int CharCount(char c) const;
    // 1 when the text holds "*", or "?" when alsoQuestion is set.
    int hasWildCard(int alsoQuestion) const;
    // 0-based offset of the last blank or unprintable character that starts
    // before offset limit (-1: the whole text); -1 when none.
    int GetLastWordBreak(int limit) const;
    // 32-bit hash of the text for hash tables.
    unsigned hash() const;

    // Case. Whole-text mapping goes through the host's case functions (the
    // ASCII rule without a host); the "nq" forms change only what lies
    // outside quotes, by the ASCII rule.
    vstring& upr();
    vstring& MakeUpper();
    vstring& lwr();
    vstring& uprnq();
    vstring& outCase();
    vstring& mbuprnq();
    vstring& lwrnq();
    vstring& mblwrnq();
    // Lower-case outside quotes when the host's dialog setting asks for it,
    // else upper-case outside quotes. The argument has no effect.
    vstring& dlgCase(int mode = 0);
    // The spreadsheet case: the whole text lower-cased.
    vstring& sheetCase();
    // Lower-case the text, then upper-case its first byte.
    vstring& capitalize();
    // Upper-case the first byte of each word (words end at bytes 0 to 32);
    // lower-case the others when lowerRest is set; stop after the first
    // word when firstWordOnly is set.
    vstring& titleCase(int firstWordOnly, int lowerRest);
    // 1 when both upper- and lower-casing would change the text.
    int isMixedCase() const;
    vstring& TabToSpace();
    // Temporary: CR LF, LF CR and a lone CR each become one LF.
    vstring& CR_LF_to_LF() const;

    // Appending, replacing and inserting.
    // Append ", " and s when the string is not empty, else s.
    vstring& catwithcomma(const vstring& s);
    // Append a line feed and s when both are non-empty, else s.
    vstring& catwithlinebreak(const vstring& s);
    // Append "(n)" or "(n,m)".
    vstring& paren_int(int n);
    vstring& paren_int(int n, int m);
    vstring& replace(const vstring& find, const vstring& repl, int firstOnly = 0, int caseless = 0);
    vstring& caselessReplace(const vstring& find, const vstring& repl, int firstOnly = 0);
    // Replace at most count non-overlapping occurrences of find, left to
    // right; with caseless set, ASCII letters match in either case.
    vstring& replace_mult(const vstring& find, const vstring& repl, int count, int caseless = 0);
    // Replace the first occurrence of name that neither follows nor is
    // followed by a name byte ($, digits, A-Z, _); 1 when replaced.
    int replaceName(const vstring& name, const vstring& repl);
    // Insert s after the first pos bytes (pos past the end appends);
    // nothing when s is empty or pos <= 0.
    vstring& insert(const vstring& s, int pos);
    // Overwrite bytes from offset pos on with s, never past the length.
    void insertPart(const vstring& s, int pos);
    // Replace the text by the upper-case hexadecimal form of its first n
    // bytes (at most the length).
    vstring& bin2hex(unsigned n);

    // Substrings and numbers.
    // Temporary: at most n bytes from position start (<= 0 counts as 1).
    vstring& mid(int start, int n) const;
    vstring& Left(int n) const;
    vstring& TrimRight();
    // Decimal integer reading: leading white space, sign, digits; clamped
    // to the 32-bit range; 0 without digits.
    int lval() const;
    int ival() const;
    // NA for exactly "NA"; else the decimal number at the start (after
    // white space, "." as the decimal mark whatever the locale), 0 if none.
    double dval() const;

    // Temporaries: a followed by b; c followed by b.
    friend vstring& operator+(const char* a, const vstring& b);
    friend vstring& operator+(char c, const vstring& b);
    friend bool operator==(const char* a, const vstring& b);
    friend bool operator!=(const char* a, const vstring& b);

    // ==== end: comparison, search, case, editing, substrings and numbers ====

    // ==== begin: options, lists, assignments and comments in command text ====

    // Command text: a command word with an option group in parentheses,
    // lists, one top-level "=", comments after an apostrophe outside quotes.
    // Quote characters are those of IsQuoteChar.

    // Option groups. split_options(n) splits the trailing option group into
    // the library's process-wide array of 25 slots (at most n of them, all
    // 25 when n <= 0) and removes the group from the text; the array is
    // shared by all threads and overwritten by the next call.
    vstring* split_options(int n);
    // Append "(A,B,...)": the options up to the last non-empty one, joined by
    // "," and upper-cased outside quotes; nothing when all are empty.
    vstring& add_options(vstring* opts, int n);
    // Trim, then cut a trailing parenthesised group (a blank before it stays).
    vstring& strip_options();
    // 1 when the text, apart from bytes 1 to 32 around it, is exactly one
    // parenthesised group.
    int OnlyParenExpression() const;
    // Drop an enclosing "(" and ")" (or "[" and "]") when they match each
    // other.
    vstring& remove_parens();
    vstring& StripParens();
    vstring& remove_brackets();
    // Temporary: "{" + text + "}".
    vstring& SurroundWithBraces() const;

    // Lists. parse_commalist splits at every comma (quotes and parentheses
    // have no meaning) into a process-wide array of 25 slots: leading commas
    // are skipped, at most 24 pieces are stored and the slot after the last
    // one is emptied. The array is shared by all threads.
    vstring* parse_commalist();
    // Split at `sep` into the first n slots of `out`; slots past the last
    // piece keep their contents. Without the quote flag leading separators
    // are skipped and every piece is stored; with it (and in the text form)
    // leading empty pieces are dropped and separators inside quotes belong
    // to the piece (a quote after a backslash does not close quotes).
    void parse_delimitedlist(vstring* out, int n, char sep);
    void parse_delimitedlist(vstring* out, int n, char sep, int quotes);
    void parse_delimitedlist(vstring* out, int n, const char* sep, int sepLen, int quotes);

    // Assignments, comments and quoting.
    // Position of the "=" that makes the text an assignment: at bracket
    // depth 0, after an operand; 0 when the text is no assignment.
    int instrAssign() const;
    // Temporaries: the trimmed text before / after the first "="; empty
    // when there is none.
    vstring& left_of_equal() const;
    vstring& right_of_equal() const;
    // Position of the first byte c outside quotes, 0 when none.
    int incharnq(int c) const;
    // Position of the first apostrophe outside quotes, 0 when none.
    int findCommentChar() const;
    // Drop a comment; with atLine set, a text that starts with "@" and a
    // blank (or "@" alone) is emptied first.
    vstring& StripComments(int atLine);
    // MakeQuoted when the text holds white space (outside quotes only, when
    // the flag is set).
    vstring& AddQuotesIfNecessary(bool outsideQuotesOnly);
    vstring& AddQuotesEx();
    // Rewrite a regressor list with the constant "C" as word k (after the
    // last word when the list is shorter); every word is followed by one
    // blank.
    vstring& adjustCPosition(int k);

    // ==== end: options, lists, assignments and comments in command text ====

    // ==== begin: word lists ====

    // A string read as a list of words. A word starts at the first byte
    // above 32 (bytes 128-255 included) and ends before a byte 1-32 met
    // outside quotes and parentheses; a ")" that closes the outermost group
    // ends the word unless one of * + - . / < = > ^ follows. Results are
    // joined by single blanks; word numbers count from 1. Members returning
    // vstring& hand out a temporary unless stated otherwise.

    int WCount() const;
    vstring& WLeft(int n) const;
    vstring& WMid(int m, int n) const;
    vstring& WRight(int n) const;
    // Word n without its enclosing quotes, and as it stands.
    vstring& Word(int n) const;
    vstring& WordQ(int n) const;
    // Index of the first word equal to `word` (ASCII case ignored when
    // `caseless`), 0 when none; `offset`, when given, receives the word's
    // 0-based byte position, or -1.
    int WFind(const vstring& word, int caseless, int* offset);
    // The words matching at least one / none of the wildcard patterns.
    vstring& WKeep(const vstring& patterns) const;
    vstring& WDrop(const vstring& patterns) const;
    // Words matching `source` rewritten by `destination` (error 828 when the
    // pair is inconsistent; the list is then returned unchanged).
    vstring& WReplace(const vstring& source, const vstring& destination) const;
    // Set operations; each word once, words compared as they stand.
    vstring& WIntersect(const vstring& other) const;
    vstring& WUnion(const vstring& other) const;
    vstring& WUnique() const;
    vstring& WNotIn(const vstring& other) const;
    // The list re-joined with another one-byte delimiter; "T", "C" and "S"
    // (any case) stand for tab, comma and blank (error 2112 when refused).
    vstring& WDelim(const vstring& from, const vstring& to) const;
    // Every pair of words joined by a pattern with two "?" (error 2115).
    vstring& WCross(const vstring& other, const vstring& pattern) const;
    // Blocks of k1 words of this list alternating with k2 of the other,
    // padded with "" (error 110 when a block size is below 1).
    vstring& WInterleave(const vstring& other, int k1, int k2) const;
    // Element n (from 0) of a list split at every byte outside 33-127.
    vstring& GetElement(int n);
    // The list cut to at most n bytes before the word the limit falls in;
    // this string itself when it is not longer than n.
    vstring& truncateList(int n);

    // ==== end: word lists ====

    // ==== begin: file and object paths ====

    // File names and "database::object" names. Paths are POSIX: "/" is the
    // only separator and the only root; a backslash is an ordinary byte.
    // The host supplies three folders by host value: the default data path
    // ("pKorvanIni->DefPath()"), the folder of the program being run
    // ("pExecutionHandler->GetCurrentLinePath().GetPath()") and the add-in
    // folder ("pKRVProgReg->mAddinPath"); without a host they are empty.
    //
    // The extension of a name is the text from the last "." of its last path
    // component to the end, unless that "." begins the component. It counts
    // when it has at most five bytes, dot included, or is one of the long
    // extensions (".sas7bdat", ".accdb", ".rdata", ASCII case ignored).

    // Complete a file name to a full path, in place: enclosing quotes go;
    // "./name" is taken in the running program's folder; leading "../"
    // steps are resolved against `defaultPath` (null: the default data
    // path), and a name still holding ".." is canonicalised by the host;
    // "<ADDINS>" or "<ADD-INS>" (any case) at the start becomes the add-in
    // folder. Then a name that is absolute or holds a ":" (a URL scheme or
    // another prefix) stays; any other is put in the default folder.
    // Nothing changes while the host has an error pending.
    vstring& addPathIfNone(vstring* defaultPath = nullptr);
    // addPathIfNone, then insureExt; nothing while an error is pending.
    vstring& addPathAndExt(vstring& ext, vstring* defaultPath = nullptr);
    vstring& addPathAndExt(const char* ext, vstring* defaultPath = nullptr);
    // Drop enclosing quotes and append `ext` (a "." put in front when it has
    // none) unless the name's extension already is that one, case ignored:
    // "data.txt" with "csv" becomes "data.txt.csv".
    void insureExt(const vstring& ext);
    void insureExt(const char* ext);
    // Temporary: the extension with its dot, or empty (also while an error
    // is pending).
    vstring& GetExt() const;
    // Temporary: the folder part up to and including the last "/", or a
    // prefix such as "x:" when the last component holds a ":" that is not
    // the start of "::"; empty while an error is pending.
    vstring& GetPath(vstring* defaultPath = nullptr) const;
    // Resolve leading "../" steps against `base` (null: the default data
    // path), one "/" of the base up per step. A base with too few folders
    // reports error 415 through the host and leaves the name as it is.
    vstring& replaceDotDot(vstring* base = nullptr);
    // The bare name: quotes, folder, a "prefix:" and the extension removed.
    // `alsoSlash` is kept for callers; "/" always separates folders.
    vstring& stripPathAndExt(vstring* base, int alsoSlash);
    // The extension removed, the folder kept.
    vstring& stripExt();
    // The folder removed, the extension kept.
    vstring& stripPath();
    // Split "database::object" at the first "::"; without one the whole text
    // is the object and the database is empty. The object loses its quotes.
    void splitObDB(vstring& object, vstring& database) const;
    // Split at the last "/": the name after it, the folder before it; without
    // one the whole text is the name and the folder is empty.
    void splitObSubdir(vstring& name, vstring& folder) const;

    // -- random names and escaped line breaks --

    // A new string of random digits and lower-case letters, of `minLen`
    // characters, or from `minLen` to `maxLen` when `minLen` is the smaller;
    // empty when `minLen` is 0 or less. Unless `keepSeed` is set, the calling
    // thread's generator is first seeded with the current time in seconds.
    static vstring GetRandomAlphaNumericString(int minLen, int maxLen, bool keepSeed);
    // In place: "\\" becomes "\", "\n" and "\r" become CR LF, and the pairs
    // "\n\r", "\r\n" become one CR LF while "\n\n" and "\r\r" become two.
    vstring& ConvertEscSequences();
    // ==== end: file and object paths ====

    // ==== begin: quoting, trimming, case copies and character helpers ====

    // Members marked "temporary" leave the string alone and return a slot
    // of the thread's ring of temporaries; the others change the string and
    // return it. Blank bytes are 0 to 32 unless a member says otherwise.

    // Quotes and braces. Quotes that are written are always the plain '"'.
    vstring& SurroundWithQuotes();
    // Drop a first and last byte that are both quote characters.
    vstring& StripQuotes();
    // Drop enclosing quotes (trailing blanks after the closing one too) and
    // undouble doubled quotes inside, unless the inside holds an even number
    // of lone quotes and does not itself read as quoted.
    vstring& StripQuotesEx();
    // Quote the text, doubling every '"' in it.
    vstring& MakeQuoted();
    // A pair of quote characters becomes its first one.
    vstring& ConvertFromDblQuotes();
    // A '"' after every quote character.
    vstring& ConvertToDblQuotes();
    // Drop a leading '{' and a trailing '}' when both are there.
    vstring& StripBraces();

    // Trimming and cutting.
    vstring& itrim();
    vstring& ltrim() const;
    vstring& rtrim() const;
    // Temporary without trailing blanks (the byte 32 only).
    vstring& rtrim1() const;
    // Temporary trimmed at both ends; a text that starts with a byte of
    // 0x80 or above is kept whole; with flag set, trailing bytes of 0x80
    // and above go as well.
    vstring& trim(int flag) const;
    // Cut to n bytes (n <= 0 empties).
    vstring& trunc(int n);
    vstring& left(int n) const;
    vstring& right(int n) const;
    // n bytes of src from the 0-based offset (kept within src).
    vstring& cpytext(const vstring& src, unsigned offset, unsigned n);
    // The bytes of buf up to n or its first zero.
    vstring& putch(const char* buf, long n);
    vstring& operator+(const char* s) const;
    vstring& operator+(char c) const;
    vstring& operator+(const vstring& s) const;

    // Removing characters.
    vstring& removeWhiteSpace();
    // Outside quotes drop bytes 1 to 32 and 0x80 to 0xFF; inside keep all.
    vstring& removeWhiteSpacenq();
    vstring& removeCharacter(char c);
    // Temporary without the byte classes named by letters of `classes`
    // (any case): a letters, d digits, w white space, p everything else.
    vstring& dropchars(const vstring& classes) const;
    // Drop leading bytes up to the first ASCII letter or digit or one of
    // the n bytes of extra.
    vstring& MakeAlphaNumeric(const char* extra, int n);

    // Copies into caller buffers of at least len() + 1 bytes; each returns
    // buf.
    char* cpy(char* buf, int noNul = 0) const;
    char* cpylwr(char* buf) const;
    char* cpyupr(char* buf) const;
    char* cpylwrnq(char* buf) const;
    char* cpyDlgCase(char* buf, int mode = 0) const;
    // Assign s upper-cased (wholly, or outside quotes).
    vstring& putUpr(const char* s);
    vstring& putUprnq(const char* s);

    // Tests: 1 or 0.
    // Optional leading bytes 1 to 32 and sign, then only digits (at least one).
    int isInteger() const;
    // The first word of the command reader (with its error reports) is the
    // whole text.
    int isWord() const;
    // Every byte an ASCII letter or digit (true for the empty text).
    int IsAlphaNumeric() const;
    int hasWhiteSpace() const;
    // Some byte is NUL, tab, line feed, blank or one of ( ) * + , - / < = > ^.
    int hasSeperator() const;

    // Occurrences may overlap: each search starts one byte after the
    // previous hit. instrsub: the k-th from position start on (0 counts as
    // 1; k = 0 gives start - 1). rinstrsub: the k-th counting back from the
    // last one that starts at or before position end (0: the whole text).
    int instrsub(const char* s, unsigned k, unsigned start) const;
    int rinstrsub(const char* s, unsigned k, unsigned end) const;
    // Temporary: the text before its trailing run of blanks and digits;
    // `number` receives the run's value when it reads as a number, else 0
    // ("GDP12" gives "GDP" and 12).
    vstring& GetBaseStr(int& number) const;

    // ==== end: quoting, trimming, case copies and character helpers ====

    // ==== begin: equation, expression and option text, numbers in strings ====

    // Numbers in the text.
    // 1 when the text, after white space, is "NA" (any case, only white
    // space after it) or reads as a finite number, else 0.
    int isNumber() const;
    int IsNumberStrict() const;
    // The number written in the text ("$", sign and "." may lead; commas
    // before the decimal point are dropped), NA when it starts with none.
    double number() const;
    // The text evaluated by the host's expression engine; NA without a host.
    double evaluate(int* refersToData);
    // A plain integer directly (clamped to the int range), else the floor of
    // the host's value: 0 for NA, for a pending error and without a host;
    // a value outside the int range reports 65 and gives 0.
    int evaluateToInt(int* refersToData);

    // Number formatting (at most 30 characters; NA writes "NA").
    // Format code: 0 is "%.12g"; above 1 reads as w.d (width w, d decimals);
    // above 0 up to 1 is that many hundredths of significant digits (0.07:
    // 7); negative codes are places codes.
    vstring& format(double x, float code, unsigned flags);
    // `lead` blanks, x by the code, `trail` blanks.
    vstring& format(double x, float code, int lead, int trail);
    // Places code: p >= 0 fixed with p decimals; -999 to -1 grouped by
    // thousands with -p decimals; below -999 scientific with -p - 1000.
    vstring& iformat(double x, int places);

    // Equation text.
    // Wrap the text in parentheses when it holds + - < = > or " AND " or
    // " OR " outside parentheses (a leading sign does not count).
    vstring& surroundForMult();
    // Drop every word "C"; every other word is followed by one blank.
    vstring& removeC();
    // A stand-alone "C": an upper-case C between the text's ends, bytes 1
    // to 32 or bytes of 0x80 and above. hasC: 1 or 0; findC: its 0-based
    // offset or -1.
    int hasC() const;
    int findC() const;
    // Split "lhs = rhs + [bracket] @ instruments" into its four parts;
    // reports 701 for an unmatched "]" and 702 for a misplaced or empty
    // bracket term.
    void SplitEquation(vstring& lhs, vstring& rhs, vstring& bracket, vstring& instruments);
    // Chained equalities in comma-separated items become one equality per
    // name: "a=b=0" becomes "a=0,b=0".
    vstring& ConvertFromCompoundEquality();
    // Temporary: a copy of the text.
    vstring& ExpandOptionRangeNames() const;
    // Split the trailing option group into `slots` (count of them), or,
    // with slots null, into the process-wide array (-count slots when count
    // is negative, else all 25), and cut the text before the group; reports
    // 216 when there are more options than slots. `mode` has no effect.
    // Returns the slot array used.
    vstring* split_options(vstring* slots, int count, int mode);

    // ==== end: equation, expression and option text, numbers in strings ====


protected:
    // The whole text as written, for derived readers.
    char* m_text = nullptr;

private:
    static const char kEmpty[1];
    int32_t* Header() const { return reinterpret_cast<int32_t*>(m_text - 8); }
    void ReleaseBlock();
    void MakeExact(unsigned n);
    void AppendBytes(const char* bytes, unsigned n);
};

bool operator==(const vstring& a, const vstring& b);
bool operator==(const vstring& a, const char* b);
bool operator!=(const vstring& a, const vstring& b);
bool operator!=(const vstring& a, const char* b);
