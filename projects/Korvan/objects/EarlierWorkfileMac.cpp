// The Mac workfile, big-endian throughout; a string is an int16 length and
// that many bytes.
//
//   0    17  "Quorelix workfile"         27  4  n observations
//   17    6  zero bytes                  31  4  s series
//   23    2  2                           35  4  p periods per year
//   25    2  1                           39  4  start year y
//                                        43  4  start period q
//   47    4  the display scale (float)   51     the format text (string)
//   then r - 1; r first and r last 1-based observations of the sample
//   ranges; t and 8 (t + 1) bytes that readers skip; the sample condition
//   (string; the part before a byte 0xA5 is the condition); the n IEEE
//   singles of each series; the s names; then s + 1 int32, an int16 and a
//   string that readers ignore.
// NA is written as 0x7F8000FF; every single with all exponent bits set
// (infinities, NaNs) reads as NA.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "EarlierWorkfile.h"
#include "EarlierWorkfilePage.h"
#include "ErrorState.h"
#include "Series.h"
#include "Workfile.h"
#include "WorkfileChannel.h"
#include "krvcommon.h"

namespace {

constexpr char kMagic[] = "Quorelix workfile";
constexpr uint32_t kMacNA = 0x7F8000FFu;
constexpr size_t kCountsOffset = 27;

void SetBadFile()
{
    SetErrorText(kErrBadMacWorkfile, vstring("File does not meet Mac Workfile specification"), vstring());
}

// Big-endian fields from the file's bytes; a read past the end marks the
// reader failed and answers zeros.
class BigEndianReader {
public:
    BigEndianReader(const std::vector<unsigned char>& bytes, size_t at) : m_bytes(bytes), m_at(at) {}

    bool Failed() const { return m_failed; }
    size_t Remaining() const { return m_at <= m_bytes.size() ? m_bytes.size() - m_at : 0; }

    uint32_t U32()
    {
        if (!Has(4))
            return 0;
        const unsigned char* p = m_bytes.data() + m_at;
        m_at += 4;
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | p[3];
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    int16_t I16()
    {
        if (!Has(2))
            return 0;
        const unsigned char* p = m_bytes.data() + m_at;
        m_at += 2;
        return static_cast<int16_t>(static_cast<uint16_t>(p[0] << 8 | p[1]));
    }
    void Skip(uint64_t n)
    {
        if (Has(n))
            m_at += static_cast<size_t>(n);
    }
    // The int16-length string; a negative length fails.
    std::string String()
    {
        const int16_t length = I16();
        if (length < 0)
            m_failed = true;
        if (m_failed || !Has(static_cast<uint64_t>(length)))
            return std::string();
        std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_at), static_cast<size_t>(length));
        m_at += static_cast<size_t>(length);
        return text;
    }

private:
    bool Has(uint64_t n)
    {
        if (m_failed || n > Remaining())
            m_failed = true;
        return !m_failed;
    }

    const std::vector<unsigned char>& m_bytes;
    size_t m_at;
    bool m_failed = false;
};

// Strings longer than an int16 holds are cut to 32,767 bytes.
void PutString(WorkfileChannel& out, const char* text)
{
    const size_t length = std::min<size_t>(std::strlen(text), 32767);
    WriteInt16BE(out, static_cast<int16_t>(length));
    out.Append(text, static_cast<int64_t>(length));
}

double DoubleFromSingle(uint32_t bits)
{
    if ((bits & 0x7F800000u) == 0x7F800000u)
        return dNA;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return static_cast<double>(value);
}

uint32_t DoubleToSingle(double x)
{
    // Values a single cannot hold would become infinities, which read as
    // NA: they are written as NA at once.
    if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(FLT_MAX))
        return kMacNA;
    const auto value = static_cast<float>(x);
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

bool ReadMacWorkfile(workfile& page, const std::string& path)
{
    if (ErrorCode())
        return false;
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    {
        std::string head(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 26));
        head.resize(std::strlen(head.c_str()));
        if (bytes.size() < 26 || strcasecmp(head.c_str(), kMagic) != 0) {
            SetError(kErrNoMacMagic);
            return false;
        }
    }
    BigEndianReader in(bytes, kCountsOffset);
    const int32_t n = in.I32();
    const int32_t s = in.I32();
    const int32_t p = in.I32();
    const int32_t y = in.I32();
    const int32_t q = in.I32();
    in.U32();
    in.String();
    if (in.Failed() || n <= 0 || s <= 0) {
        SetBadFile();
        return false;
    }
    // The values alone need 4 n s bytes: a count beyond the file is damage.
    if (4ull * static_cast<uint64_t>(n) * static_cast<uint64_t>(s) > in.Remaining()) {
        SetBadFile();
        return false;
    }
    if (!SetLegacyPageDates(page, n, p, y, q))
        return false;

    const int32_t ranges = in.I32() + 1;
    if (in.Failed() || ranges < 1 || 8ull * static_cast<uint64_t>(ranges) > in.Remaining()) {
        SetBadFile();
        return false;
    }
    std::vector<int32_t> firsts(static_cast<size_t>(ranges)), lasts(static_cast<size_t>(ranges));
    for (int32_t& first : firsts)
        first = in.I32();
    for (int32_t& last : lasts)
        last = in.I32();
    vstring sampleText;
    for (size_t r = 0; r < firsts.size(); ++r) {
        // A range reaching outside the page keeps the part inside it.
        const int32_t a = std::max(firsts[r], 1);
        const int32_t b = std::min(lasts[r], n);
        if (a > b)
            continue;
        sampleText += LegacyObsText(page, a - 1);
        sampleText += " ";
        sampleText += LegacyObsText(page, b - 1);
        sampleText += " ";
    }
    const int32_t t = in.I32();
    if (t < 0) {
        SetBadFile();
        return false;
    }
    in.Skip(8ull * (static_cast<uint64_t>(t) + 1));
    const std::string condition = in.String();
    if (!condition.empty()) {
        sampleText += " IF ";
        const size_t mark = condition.find('\xA5');
        if (mark != std::string::npos)
            sampleText += condition.substr(0, mark).c_str();
    }

    std::vector<std::vector<double>> values(static_cast<size_t>(s), std::vector<double>(static_cast<size_t>(n)));
    for (auto& column : values)
        for (double& value : column)
            value = DoubleFromSingle(in.U32());
    std::vector<std::string> names(static_cast<size_t>(s));
    for (std::string& name : names)
        name = in.String();
    if (in.Failed()) {
        SetBadFile();
        return false;
    }
    for (size_t k = 0; k < names.size(); ++k) {
        series* column = AddLegacySeries(page, vstring(names[k].c_str()));
        if (!column)
            return false;
        for (int32_t obs = 0; obs < n; ++obs)
            column->SetValueAt(obs, values[k][static_cast<size_t>(obs)]);
    }
    if (!SetLegacyPageSample(page, sampleText))
        return false;
    FinishLegacyPage(page, path, p == 1 && y == 1);
    return ErrorCode() == 0;
}

bool WriteMacWorkfile(workfile& page, const std::string& path)
{
    if (ErrorCode())
        return false;
    const int n = page.ObsCount();
    const LegacyPageDates dates = LegacyDatesOfPage(page);
    const std::vector<series*> columns = LegacySeriesOfPage(page);
    const auto s = static_cast<int32_t>(columns.size());
    // The reader refuses a file without observations or series: such a
    // page is refused here with the reader's error, not written as a file
    // that cannot be opened.
    if (n <= 0 || s <= 0) {
        SetBadFile();
        return false;
    }

    MemoryChannel out;
    out.Append(kMagic, static_cast<int64_t>(std::strlen(kMagic)));
    const unsigned char reserved[6] = {};
    out.Append(reserved, sizeof reserved);
    WriteInt16BE(out, 2);
    WriteInt16BE(out, 1);
    for (const int32_t field : {n, s, dates.periodsPerYear, dates.year, dates.period})
        WriteInt32BE(out, field);
    WriteFloatBE(out, dates.scale);
    PutString(out, dates.format);
    // One sample range over the page, then t = 0 with the eight bytes that
    // readers skip.
    for (int twice = 0; twice < 2; ++twice) {
        WriteInt32BE(out, 0);
        WriteInt32BE(out, 1);
        WriteInt32BE(out, n);
    }
    PutString(out, "");
    out.Memory()->reserve(out.Memory()->size() + 4 * static_cast<size_t>(n) * columns.size() + 1024);
    for (const series* column : columns)
        for (int obs = 0; obs < n; ++obs)
            WriteInt32BE(out, static_cast<int32_t>(
                                  DoubleToSingle(obs < column->ObservationCount() ? column->ValueAt(obs) : dNA)));
    for (const series* column : columns)
        PutString(out, column->Name());
    for (int32_t k = 1; k <= s; ++k)
        WriteInt32BE(out, k);
    WriteInt32BE(out, 0);
    WriteInt16BE(out, 0);
    PutString(out, "");
    return WriteWholeFile(path, *out.Memory());
}
