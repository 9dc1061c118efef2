// The command reader's date words: a date word with a following time of
// day, the longest run of words that names a date, and the count of date
// phrases in a text.
#include "AsciiText.h"
#include "DatePhrase.h"
#include "command.h"
#include "krvcommon.h"

namespace {

constexpr int kLongestDateRun = 8; // words

bool ReadsAsDate(const char* text, int length) { return NamesDate(ReadDatePhrase(text, length, CommonDateHint())); }

// A word that may follow a date as its time of day: an hour (two digits
// only from 00 to 23) directly followed by "am" or "pm" in any case, or
// that hour, ":" and two minute digits, optionally ":" and two second
// digits, with no further digit.
bool LooksLikeTimeOfDay(const char* s)
{
    using ascii::IsDigit;
    if (!IsDigit(s[0]))
        return false;
    int i = 1;
    if (IsDigit(s[1])) {
        if (s[0] > '2' || (s[0] == '2' && s[1] > '3'))
            return false;
        i = 2;
    }
    const char m = ascii::ToUpper(s[i + 1]);
    const char ap = ascii::ToUpper(s[i]);
    if ((ap == 'A' || ap == 'P') && m == 'M')
        return true;
    auto twoDigitsUnder60 = [&](int at) { return s[at] == ':' && IsDigit(s[at + 1]) && s[at + 1] <= '5' && IsDigit(s[at + 2]); };
    if (!twoDigitsUnder60(i))
        return false;
    i += 3;
    if (twoDigitsUnder60(i))
        i += 3;
    return !IsDigit(s[i]);
}

} // namespace

vstring& command::word_date()
{
    vstring& first = word(1);
    const int dateStart = m_backup;
    const int afterDate = m_offset;
    const bool candidate = first.len() > 4 && ascii::IsAlphaNumeric(first[0]);
    if (!candidate || !ReadsAsDate(first.optr(), first.len()))
        return first;
    const vstring& next = word(0);
    if (next.len() > 0 && LooksLikeTimeOfDay(next.optr())) {
        first.cat(' ');
        first.cat(next);
    } else {
        m_offset = afterDate;
    }
    m_backup = dateStart;
    return first;
}

vstring command::word_date(const RegularFreq& /*frequency*/) { return vstring(word_date()); }

vstring& command::word_date_full(int flag)
{
    if (flag != 0)
        return word(1);
    const int start = Cursor();
    // Ends of the runs of two to eight words from the cursor.
    int ends[kLongestDateRun - 1];
    int runs = 0;
    word(0);
    while (runs < kLongestDateRun - 1 && !AtEnd()) {
        word(0);
        ends[runs++] = m_offset;
    }
    const char* t = optr();
    for (int i = runs - 1; i >= 0; --i) {
        int from = start;
        int to = ends[i];
        while (from < to && static_cast<unsigned char>(t[from]) <= 32)
            ++from;
        while (to > from && static_cast<unsigned char>(t[to - 1]) <= 32)
            --to;
        if (ReadsAsDate(t + from, to - from)) {
            m_offset = ends[i];
            m_backup = start;
            return Piece(from, to);
        }
    }
    m_offset = start;
    return word(1);
}

int command::num_dates(int flag)
{
    reset();
    int count = 0;
    while (!AtEnd()) {
        if (word_date_full(flag).len() > 0)
            ++count;
    }
    reset();
    return count;
}
