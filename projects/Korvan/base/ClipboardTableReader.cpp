#include "ClipboardTableReader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "AsciiText.h"
#include "Clipboard.h"
#include "DateParser.h"
#include "NumberText.h"
#include "krvcommon.h"

namespace {

struct ModeSets {
    const char* delimiters;
    const char* skipped;
    bool runDelimiter;
};

constexpr ModeSets kModes[] = {
    {"", "", false},
    {",", " \t", false},
    {";", " \t", false},
    {"\t", " ", false},
    {" \t", " \t", false},
    {" \t", " \t", true},
    {" \t,:;/\\|!", " \t,:;/\\|!", false},
};

bool IsWhite(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == 0; }

// A name: a letter or "_", then letters, digits, "$", "." or "_".
bool IsNameText(const char* s, int n)
{
    if (n <= 0 || !(ascii::IsLetter(s[0]) || s[0] == '_'))
        return false;
    for (int i = 1; i < n; ++i) {
        const char c = s[i];
        if (!(ascii::IsLetter(c) || (c >= '0' && c <= '9') || c == '$' || c == '.' || c == '_'))
            return false;
    }
    return true;
}

// What one separator kind looks like over the lines of a text.
struct SeparatorEvidence {
    double mean = 0;
    double irregularity = 1;
};

// Whether `challenger` separates the lines better than `incumbent`.
bool Beats(const SeparatorEvidence& challenger, const SeparatorEvidence& incumbent)
{
    return (challenger.irregularity == 0 && incumbent.irregularity >= 0.1 &&
            challenger.mean >= 0.4 * incumbent.mean) ||
           (challenger.irregularity < incumbent.irregularity && challenger.mean >= 0.7 * incumbent.mean) ||
           (challenger.mean > incumbent.mean && challenger.irregularity <= 1.25 * incumbent.irregularity);
}

} // namespace

bool DelimitedTextReader::AttachClipboard(const IClipboard& clipboard)
{
    std::string text;
    if (clipboard.GetText(ClipboardFormat::Text, text)) {
        AttachText(std::move(text), false);
        return true;
    }
    if (clipboard.GetText(ClipboardFormat::Csv, text)) {
        AttachText(std::move(text), true);
        return true;
    }
    return false;
}

void DelimitedTextReader::AttachText(std::string text, bool isCsv)
{
    m_text = std::move(text);
    m_length = static_cast<int>(m_text.size());
    m_isCsv = isCsv;
    ResizeColumns(0);
    Rewind();
    SetDelimiterMode(isCsv ? 1 : 3);
    m_byRecords = false;
    m_headerKind = 0;
    m_rows = m_columns = 0;
}

void DelimitedTextReader::Release()
{
    ResizeColumns(0);
    m_text.clear();
    m_length = 0;
    Rewind();
}

void DelimitedTextReader::SetDelimiterMode(int mode)
{
    if (mode == 7)
        mode = DetectDelimiterMode();
    if (mode < 0 || mode > 6)
        return;
    const ModeSets& sets = kModes[mode];
    SetDelimiters(sets.delimiters, sets.skipped, "\"'", true, false);
    m_runDelimiter = sets.runDelimiter;
}

int DelimitedTextReader::SetDelimiters(const char* delimiters, const char* skipChars, const char* quotes,
                                       bool stripQuotes, bool spanRecords)
{
    const char* d = delimiters ? delimiters : "";
    const char* s = skipChars ? skipChars : "";
    const char* q = quotes ? quotes : "";
    if (std::strlen(d) >= 32 || std::strlen(s) >= 32 || std::strlen(q) > 7)
        return 0;
    m_delimiters = d;
    m_skipChars = s;
    m_quotes = q;
    m_stripQuotes = stripQuotes;
    m_spanRecords = spanRecords;
    m_runDelimiter = false;
    return 1;
}

bool DelimitedTextReader::IsDelimiter(char c) const { return c != 0 && m_delimiters.find(c) != std::string::npos; }
bool DelimitedTextReader::IsSkipped(char c) const { return c != 0 && m_skipChars.find(c) != std::string::npos; }
bool DelimitedTextReader::IsQuote(char c) const { return c != 0 && m_quotes.find(c) != std::string::npos; }
bool DelimitedTextReader::AtLineEnd(int pos) const { return pos >= m_length || IsLineEnd(m_text[pos]); }

void DelimitedTextReader::Rewind()
{
    m_cursor = 0;
    m_recordIndex = 0;
    m_fieldIndex = 0;
    m_endOfRecord = false;
}

const char* DelimitedTextReader::NextField(int& length)
{
    length = 0;
    if (m_endOfRecord)
        return nullptr;
    const char* text = m_text.data();
    int pos = m_cursor;
    while (pos < m_length && !IsLineEnd(text[pos]) && IsSkipped(text[pos]))
        ++pos;
    if (m_fieldIndex == 0 && AtLineEnd(pos)) {
        m_cursor = pos;
        m_endOfRecord = true;
        return nullptr;
    }

    const int start = pos;
    if (pos < m_length && IsQuote(text[pos])) {
        const char q = text[pos++];
        while (pos < m_length && text[pos] != 0 && (m_spanRecords || !IsLineEnd(text[pos]))) {
            if (text[pos] == q) {
                if (pos + 1 < m_length && text[pos + 1] == q) {
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            ++pos;
        }
    }
    int fieldEnd = pos;
    for (;;) {
        if (AtLineEnd(pos)) {
            fieldEnd = pos;
            m_endOfRecord = true;
            break;
        }
        if (IsDelimiter(text[pos]) && (!m_runDelimiter || (pos + 1 < m_length && IsDelimiter(text[pos + 1])))) {
            fieldEnd = pos;
            if (IsSkipped(text[pos])) {
                while (pos < m_length && !IsLineEnd(text[pos]) && IsSkipped(text[pos]))
                    ++pos;
                if (AtLineEnd(pos))
                    m_endOfRecord = true;
            } else {
                ++pos;
            }
            break;
        }
        ++pos;
    }
    m_cursor = pos;

    int first = start;
    int last = fieldEnd;
    while (first < last && IsWhite(text[first]))
        ++first;
    if (m_stripQuotes && first < last && IsQuote(text[first])) {
        const char q = text[first];
        while (last > first + 1 && IsWhite(text[last - 1]))
            --last;
        ++first;
        if (last > first && text[last - 1] == q)
            --last;
    } else {
        while (last > first && IsWhite(text[last - 1]))
            --last;
    }
    ++m_fieldIndex;
    length = last - first;
    return text + first;
}

bool DelimitedTextReader::NextRecord()
{
    if (m_cursor >= m_length)
        return false;
    if (m_text[m_cursor] == '\r')
        ++m_cursor;
    if (m_cursor < m_length && m_text[m_cursor] == '\n')
        ++m_cursor;
    if (m_cursor < m_length && m_text[m_cursor] == 0)
        m_cursor = m_length;
    ++m_recordIndex;
    m_fieldIndex = 0;
    m_endOfRecord = false;
    return m_cursor < m_length;
}

bool DelimitedTextReader::SkipRecord()
{
    if (m_spanRecords) {
        int length = 0;
        while (NextField(length))
            ;
    } else {
        while (!AtLineEnd(m_cursor))
            ++m_cursor;
    }
    return NextRecord();
}

int DelimitedTextReader::DetectDelimiterMode() const
{
    enum { kComma, kSemicolon, kTab, kBlankRun, kLongRun, kKinds };
    double total[kKinds] = {}, variation[kKinds] = {};
    int previous[kKinds] = {};
    int lines = 0;
    const char* text = m_text.data();
    int pos = 0;
    while (pos < m_length) {
        int count[kKinds] = {};
        bool any = false;
        bool quoted = false;
        int lineStart = pos;
        while (pos < m_length && !IsLineEnd(text[pos])) {
            const char c = text[pos];
            any = true;
            if (quoted) {
                if (c == '"') {
                    if (pos + 1 < m_length && text[pos + 1] == '"')
                        ++pos;
                    else
                        quoted = false;
                }
                ++pos;
                continue;
            }
            if (c == '"') {
                quoted = true;
                ++pos;
                continue;
            }
            if (c == ',')
                ++count[kComma];
            else if (c == ';')
                ++count[kSemicolon];
            if (IsWhite(c) && (pos == lineStart || !IsWhite(text[pos - 1]))) {
                int end = pos;
                while (end < m_length && IsWhite(text[end]))
                    ++end;
                if (!AtLineEnd(end)) {
                    ++count[kBlankRun];
                    if (end - pos >= 2)
                        ++count[kLongRun];
                }
            }
            if (c == '\t')
                ++count[kTab];
            ++pos;
        }
        if (pos < m_length && text[pos] == 0)
            pos = m_length;
        if (pos < m_length && text[pos] == '\r')
            ++pos;
        if (pos < m_length && text[pos] == '\n')
            ++pos;
        if (!any)
            continue;
        for (int k = 0; k < kKinds; ++k) {
            total[k] += count[k];
            if (lines > 0)
                variation[k] += std::abs(count[k] - previous[k]);
            previous[k] = count[k];
        }
        ++lines;
    }
    if (lines == 0)
        return 3;
    SeparatorEvidence kinds[kKinds];
    for (int k = 0; k < kKinds; ++k) {
        kinds[k].mean = total[k] / lines;
        kinds[k].irregularity = total[k] > 0 ? variation[k] / total[k] : 1.0;
    }

    int mode = 4;
    SeparatorEvidence candidate = kinds[kBlankRun];
    if (total[kTab] > 0 && !Beats(kinds[kBlankRun], kinds[kTab]))
        mode = 3;
    if (candidate.mean == 0 || Beats(kinds[kComma], candidate)) {
        mode = 1;
        candidate = kinds[kComma];
    }
    const SeparatorEvidence& semi = kinds[kSemicolon];
    if (candidate.mean == 0 || Beats(semi, candidate) ||
        (semi.mean > 0 && semi.mean == candidate.mean && semi.irregularity == candidate.irregularity)) {
        mode = 2;
        candidate = semi;
    }
    if (candidate.mean == 0 || Beats(kinds[kLongRun], candidate)) {
        mode = 5;
        candidate = kinds[kLongRun];
    }
    if (candidate.mean > 0 && candidate.irregularity > 0.5)
        return 0;
    return mode;
}

void DelimitedTextReader::ResizeColumns(int n)
{
    if (n <= 0) {
        m_stats.clear();
        m_stats.shrink_to_fit();
        return;
    }
    const size_t size = static_cast<size_t>(n);
    while (m_stats.size() < size) {
        auto stats = std::make_unique<ColumnTypeStats>();
        stats->dates.dayFirst = m_dayFirst;
        InitColumnTypeStats(*stats);
        m_stats.push_back(std::move(stats));
    }
    m_stats.resize(size);
}

ColumnTypeStats& DelimitedTextReader::StatsAt(int i)
{
    int capacity = static_cast<int>(m_stats.size());
    if (i >= capacity) {
        while (capacity <= i)
            capacity = capacity > 0 ? capacity * 2 : 2;
        ResizeColumns(capacity);
    }
    return *m_stats[static_cast<size_t>(i)];
}

const ColumnTypeStats* DelimitedTextReader::Stats(int i) const
{
    return i >= 0 && i < static_cast<int>(m_stats.size()) ? m_stats[static_cast<size_t>(i)].get() : nullptr;
}

void DelimitedTextReader::FeedFirstRecord()
{
    Rewind();
    int length = 0;
    if (!m_byRecords) {
        for (int j = 0; const char* field = NextField(length); ++j)
            StatsAt(j).AddCell(field, length, true, false);
        return;
    }
    do {
        if (const char* field = NextField(length))
            StatsAt(m_recordIndex).AddCell(field, length, true, false);
    } while (SkipRecord());
}

void DelimitedTextReader::Analyse(int headerMode, int maxRecords, double x)
{
    Rewind();
    if (m_stats.empty())
        ResizeColumns(2);
    m_rows = m_columns = 0;
    m_headerKind = kHeaderNone;

    // First pass: the shape and the statistics of every record but the first.
    int length = 0;
    do {
        const int r = m_recordIndex;
        int fields = 0;
        while (const char* field = NextField(length)) {
            const int j = fields++;
            if (!m_byRecords && r > 0 && r <= maxRecords)
                StatsAt(j).AddCell(field, length, true, false);
            else if (m_byRecords && j >= 1 && j <= maxRecords)
                StatsAt(r).AddCell(field, length, true, false);
        }
        if (fields > 0) {
            m_rows = r + 1;
            if ((m_byRecords || r <= maxRecords) && fields > m_columns)
                m_columns = fields;
        }
    } while (NextRecord());

    const int variables = m_byRecords ? m_rows : m_columns;
    const int observations = m_byRecords ? m_columns : m_rows;
    if (observations >= 2) {
        for (int i = 0; i < variables; ++i)
            StatsAt(i).DecideType(x, false, false, nullptr);

        int names = 0, matches = 0, missing = 0, first = -1, last = -1;
        auto examine = [&](int i, const char* field, int n) {
            if (!field || n == 0) {
                ++missing;
                return;
            }
            last = i;
            if (first < 0)
                first = i;
            const ColumnTypeStats& stats = StatsAt(i);
            const int typeClass = ColumnTypeClass(stats.typeCode);
            bool match = true;
            if (typeClass == kColumnClassDate) {
                int day = -1, ms = -1;
                match = ParseDateTimeText(day, ms, field, n, nullptr, true, false, nullptr,
                                          static_cast<int>(stats.typeFlags));
            } else if (typeClass == kColumnClassNumber) {
                NumberFormatSpec spec;
                spec.kind = 'c';
                spec.flags = 0;
                spec.decimals = kDecimalsNotGiven;
                double value = dNA;
                int detail = 0;
                match = IsParsedNumber(ParseNumberText(spec, field, n, nullptr, &value, &detail));
            }
            if (match)
                ++matches;
            if (IsNameText(field, n))
                ++names;
        };
        Rewind();
        if (!m_byRecords) {
            int i = 0;
            for (const char* field = NextField(length); field && i < variables; field = NextField(length))
                examine(i++, field, length);
            for (; i < variables; ++i)
                examine(i, nullptr, 0);
        } else {
            do {
                const char* field = NextField(length);
                if (m_recordIndex < variables)
                    examine(m_recordIndex, field, length);
            } while (SkipRecord());
        }

        const int n = variables;
        const bool fewNames = n > 0 && static_cast<double>(names) / n < 0.75;
        const bool contiguous = first + names == last + 1;
        if (headerMode == 2) {
            if (names == n)
                m_headerKind = kHeaderNames;
            else if (missing + names != m_columns || fewNames || first > 1 || !contiguous)
                m_headerKind = kHeaderOther;
            else
                m_headerKind = kHeaderSomeNames;
        } else if (headerMode == 0) {
            m_headerKind = missing + matches != n ? kHeaderData : kHeaderNone;
        } else if (missing + matches == n) {
            m_headerKind = kHeaderNone;
        } else if (names == n) {
            m_headerKind = kHeaderNames;
        } else if (missing + names == m_columns && !fewNames && first <= 1 && contiguous) {
            m_headerKind = kHeaderSomeNames;
        } else {
            m_headerKind = matches < names ? kHeaderOther : kHeaderData;
        }
    }

    if (m_headerKind == kHeaderNone || m_headerKind == kHeaderData) {
        FeedFirstRecord();
        for (int i = 0; i < variables; ++i)
            StatsAt(i).DecideType(x, false, false, nullptr);
    }

    // Trailing variables that never had a non-empty field are dropped. The
    // type decision makes an all-empty column numeric, so the test is on the
    // counts rather than on a text type of width 0.
    int& count = m_byRecords ? m_rows : m_columns;
    while (count > 1) {
        const ColumnTypeStats* stats = Stats(count - 1);
        if (stats && stats->numeric + stats->dateLike + stats->text > 0)
            break;
        --count;
    }
    Rewind();
}

int DelimitedTextReader::ReadCellValue(double& value)
{
    int length = 0;
    const char* field = NextField(length);
    if (!field) {
        value = dNA;
        return 0;
    }
    const ColumnTypeStats* stats = Stats(m_byRecords ? m_recordIndex : m_fieldIndex - 1);
    value = stats ? ParseCellAsColumnType(*stats, field, length) : dNA;
    return 1;
}
