// The Quorelix workfile: a text header base.H and a data file base.WF.
//
// base.H, lines ending in a newline:
//   1  0,s,n,3,0,p,y,q,scale,"format",r-1
//      s series besides RESID, n observations, p periods per year, start
//      year y and period q (0 for annual and undated pages), the display
//      scale in "%f" form and its format text, r sample ranges
//   2  the r ranges as 1-based first,last observation pairs
//   3  one line per series: its name
// base.WF, MBF singles (MbfSingle.h), little-endian:
//   0                "QUORLIX" and four zero bytes
//   11               the n values of RESID
//   11 + 4n(k + 1)   the n values of the k-th series of the header
//   end              a 128-byte trailer, zero bytes, ignored on reading
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "EarlierWorkfile.h"
#include "EarlierWorkfilePage.h"
#include "ErrorState.h"
#include "MbfSingle.h"
#include "ObjectTypes.h"
#include "PageCreation.h"
#include "Sample.h"
#include "Series.h"
#include "Workfile.h"
#include "WorkfileFormat.h"
#include "krvcommon.h"

namespace {

constexpr char kDataMagic[] = "QUORLIX";
constexpr size_t kDataMagicLength = 11;
constexpr size_t kTrailerLength = 128;

void SetBadHeader()
{
    SetErrorText(kErrBadQuorelixWorkfile, vstring("File does not meet Quorelix workfile specification"), vstring());
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The path without surrounding quotes and without its extension.
std::string BaseOf(const std::string& given)
{
    std::string path = given;
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.resize(dot);
    return path;
}

// The first of the candidates that exists, else the first.
std::string FirstExisting(std::initializer_list<std::string> candidates)
{
    for (const std::string& candidate : candidates)
        if (Exists(candidate))
            return candidate;
    return *candidates.begin();
}

// Reads the header the way its writer's scanf forms do: a number, then
// everything up to and past the next comma.
class HeaderScanner {
public:
    explicit HeaderScanner(const std::vector<unsigned char>& bytes)
        : m_text(reinterpret_cast<const char*>(bytes.data()), bytes.size())
    {
    }

    bool Integer(long& value)
    {
        const char* start = m_text.c_str() + m_at;
        char* end = nullptr;
        errno = 0;
        value = std::strtol(start, &end, 10);
        if (end == start || errno != 0)
            return false;
        m_at += static_cast<size_t>(end - start);
        return true;
    }
    bool Real(double& value)
    {
        const char* start = m_text.c_str() + m_at;
        char* end = nullptr;
        value = std::strtod(start, &end);
        if (end == start)
            return false;
        m_at += static_cast<size_t>(end - start);
        return true;
    }
    // Past the next comma of the current line; false at a line end.
    bool SkipComma()
    {
        while (m_at < m_text.size() && m_text[m_at] != ',' && m_text[m_at] != '\n')
            ++m_at;
        if (m_at >= m_text.size() || m_text[m_at] != ',')
            return false;
        ++m_at;
        return true;
    }
    // Blanks and commas before the next number.
    void SkipSeparators()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ',' || m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            ++m_at;
    }
    void SkipRestOfLine()
    {
        while (m_at < m_text.size() && m_text[m_at] != '\n')
            ++m_at;
        if (m_at < m_text.size())
            ++m_at;
    }
    // The next line without its line end and surrounding blanks; false at
    // the end of the text.
    bool Line(std::string& line)
    {
        if (m_at >= m_text.size())
            return false;
        const size_t end = m_text.find('\n', m_at);
        line = m_text.substr(m_at, end == std::string::npos ? std::string::npos : end - m_at);
        m_at = end == std::string::npos ? m_text.size() : end + 1;
        const size_t first = line.find_first_not_of(" \t\r");
        const size_t last = line.find_last_not_of(" \t\r");
        line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        return true;
    }

private:
    std::string m_text;
    size_t m_at = 0;
};

struct QuorelixHeader {
    long series = 0;
    long observations = 0;
    long periodsPerYear = 0;
    long year = 0;
    long period = 0;
    long ranges = 0;
};

bool ReadFirstLine(HeaderScanner& scan, QuorelixHeader& header)
{
    long fields[8] = {};
    for (long& field : fields)
        if (!scan.Integer(field) || !scan.SkipComma())
            return false;
    if (fields[0] != 0)
        return false;
    double scale = 0;
    long rangesLess1 = 0;
    if (!scan.Real(scale) || !scan.SkipComma() || !scan.SkipComma() || !scan.Integer(rangesLess1))
        return false;
    header.series = fields[1];
    header.observations = fields[2];
    header.periodsPerYear = fields[5];
    header.year = fields[6];
    header.period = fields[7];
    header.ranges = rangesLess1 + 1;
    // Fields the page takes as int must fit one.
    constexpr long kIntLimit = 2147483647L;
    return header.series >= 0 && header.series < kIntLimit && header.observations > 0 && header.ranges >= 1 &&
           header.ranges < kIntLimit && std::labs(header.periodsPerYear) < kIntLimit &&
           std::labs(header.year) < kIntLimit && std::labs(header.period) < kIntLimit;
}

void AppendCell(std::vector<unsigned char>& out, uint32_t cell)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(cell >> shift));
}

uint32_t CellAt(const std::vector<unsigned char>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void ReadColumn(series& column, const std::vector<unsigned char>& data, size_t at, int n)
{
    for (int obs = 0; obs < n; ++obs)
        column.SetValueAt(obs, DoubleFromMbf(CellAt(data, at + 4 * static_cast<size_t>(obs))));
}

} // namespace

bool ReadQuorelixWorkfile(workfile& page, const std::string& path)
{
    if (ErrorCode())
        return false;
    const std::string base = BaseOf(path);
    std::string given = path;
    if (given.size() >= 2 && given.front() == '"' && given.back() == '"')
        given = given.substr(1, given.size() - 2);
    // Names differ by case on POSIX file systems: the header and data files
    // are looked for as the writer names them and as the user typed them.
    const std::string headerPath = FirstExisting({base + ".H", base + ".h"});
    const std::string dataPath = FirstExisting({given, base + ".wf", base + ".WF"});
    std::vector<unsigned char> headerBytes, data;
    if (!ReadWholeFile(headerPath, headerBytes) || !ReadWholeFile(dataPath, data))
        return false;

    HeaderScanner scan(headerBytes);
    QuorelixHeader header;
    if (!ReadFirstLine(scan, header)) {
        SetBadHeader();
        return false;
    }
    if (header.observations > kMaxPageObservations) {
        SetError(kErrWorkfileTooLarge);
        return false;
    }
    const auto n = static_cast<int>(header.observations);
    // Every value the header announces must be in the data file.
    const uint64_t needed =
        kDataMagicLength + 4ull * static_cast<uint64_t>(n) * (static_cast<uint64_t>(header.series) + 1);
    if (data.size() < needed) {
        SetErrorText(kErrReadingFile, vstring(), vstring(dataPath.c_str()));
        return false;
    }
    if (!SetLegacyPageDates(page, n, static_cast<int>(header.periodsPerYear), static_cast<int>(header.year),
                            static_cast<int>(header.period)))
        return false;

    vstring sampleText;
    scan.SkipRestOfLine();
    for (long r = 0; r < header.ranges; ++r) {
        long a = 0, b = 0;
        scan.SkipSeparators();
        if (!scan.Integer(a)) {
            SetBadHeader();
            return false;
        }
        scan.SkipSeparators();
        if (!scan.Integer(b)) {
            SetBadHeader();
            return false;
        }
        // A range reaching outside the page keeps the part inside it.
        a = std::max(a, 1L);
        b = std::min(b, static_cast<long>(n));
        if (a > b)
            continue;
        if (sampleText.len())
            sampleText += " ";
        sampleText += LegacyObsText(page, static_cast<int>(a - 1));
        sampleText += " ";
        sampleText += LegacyObsText(page, static_cast<int>(b - 1));
    }
    if (!SetLegacyPageSample(page, sampleText))
        return false;

    auto* resid = dynamic_cast<series*>(page.FindObject("RESID", kTypeSeries, false));
    if (resid)
        ReadColumn(*resid, data, kDataMagicLength, n);

    scan.SkipRestOfLine();
    for (long k = 0; k < header.series && !ErrorCode(); ++k) {
        std::string name;
        if (!scan.Line(name) || name.empty()) {
            SetBadHeader();
            return false;
        }
        series* column = AddLegacySeries(page, vstring(name.c_str()));
        if (!column)
            return false;
        ReadColumn(*column, data, kDataMagicLength + 4 * static_cast<size_t>(n) * static_cast<size_t>(k + 1), n);
    }
    FinishLegacyPage(page, dataPath, header.periodsPerYear == 1 && header.year == 1);
    return ErrorCode() == 0;
}

bool WriteQuorelixWorkfile(workfile& page, const std::string& path)
{
    if (ErrorCode())
        return false;
    const std::string base = BaseOf(path);
    const int n = page.ObsCount();
    LegacyPageDates dates = LegacyDatesOfPage(page);
    if (dates.periodsPerYear == 1)
        dates.period = 0;
    const std::vector<series*> columns = LegacySeriesOfPage(page);

    char line[256];
    std::snprintf(line, sizeof line, "0,%d,%d,3,0,%d,%d,%d,%f,\"%s\",0\n", static_cast<int>(columns.size()), n,
                  dates.periodsPerYear, dates.year, dates.period, static_cast<double>(dates.scale), dates.format);
    std::string text = line;
    int first = 1, last = n;
    if (const auto* pageSample = dynamic_cast<const sample*>(page.SampleObject());
        pageSample && pageSample->last >= pageSample->first && pageSample->first >= 0) {
        first = pageSample->first + 1;
        last = std::min(pageSample->last + 1, n);
    }
    std::snprintf(line, sizeof line, "%d,%d\n", first, last);
    text += line;
    for (const series* column : columns) {
        text += column->Name();
        text += '\n';
    }
    const std::vector<unsigned char> headerBytes(text.begin(), text.end());

    std::vector<unsigned char> data(kDataMagic, kDataMagic + std::strlen(kDataMagic));
    data.resize(kDataMagicLength, 0);
    data.reserve(kDataMagicLength + 4 * static_cast<size_t>(n) * (columns.size() + 1) + kTrailerLength);
    const auto* resid = dynamic_cast<const series*>(page.ResidSeries());
    for (int obs = 0; obs < n; ++obs)
        AppendCell(data, DoubleToMbfNA(resid && obs < resid->ObservationCount() ? resid->ValueAt(obs) : dNA));
    for (const series* column : columns)
        for (int obs = 0; obs < n; ++obs)
            AppendCell(data, DoubleToMbfNA(obs < column->ObservationCount() ? column->ValueAt(obs) : dNA));
    data.resize(data.size() + kTrailerLength, 0);

    return WriteWholeFile(base + ".H", headerBytes) && WriteWholeFile(base + ".WF", data);
}
