#include "CommandEcho.h"

#include <cstdio>
#include <string>

#include "CommandContext.h"
#include "ErrorState.h"

namespace {

constexpr int kErrUnableToOpenFile = 46;
constexpr int kErrTextOnly = 998;

struct EchoKind {
    int kind;
    const char* missingName;
    bool lineBreaks;
};

constexpr EchoKind kEchoKinds[] = {
    {kOutputRtf, "Must specify a RTF spool file.", true},
    {kOutputText, "Must specify a Text spool file.", true},
    {kOutputCsv, "Must specify a CSV spool file.", true},
    {kOutputTex, "Must specify a TeX spool file.", false},
};

const vstring& FileOfKind(const OutputRedirection& settings, int kind)
{
    switch (kind) {
    case kOutputRtf:
        return settings.rtfFile;
    case kOutputText:
        return settings.textFile;
    case kOutputCsv:
        return settings.csvFile;
    default:
        return settings.texFile;
    }
}

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File()
    {
        if (m_file)
            std::fclose(m_file);
    }
    bool Open(const vstring& path, const char* mode)
    {
        m_file = std::fopen(path.optr(), mode);
        return m_file != nullptr;
    }
    std::FILE* get() const { return m_file; }
    void Write(const std::string& text) const { std::fwrite(text.data(), 1, text.size(), m_file); }

private:
    std::FILE* m_file = nullptr;
};

// One UTF-8 sequence at text[i] as a code point; i moves past it. A byte
// that starts no valid sequence stands for itself.
unsigned NextCodePoint(const char* text, size_t n, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i);
    const int extra = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + static_cast<size_t>(extra) >= n) {
        ++i;
        return lead;
    }
    unsigned value = lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        value = (value << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return value;
}

// The command as an RTF paragraph: braces and backslashes escaped, text
// beyond ASCII written as Unicode escapes.
std::string RtfParagraph(const vstring& command)
{
    std::string out;
    const char* text = command.optr();
    const size_t n = static_cast<size_t>(command.len());
    for (size_t i = 0; i < n;) {
        const unsigned c = NextCodePoint(text, n, i);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c <= 0xFFFF) {
            out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
        } else {
            // Outside the basic plane: the surrogate pair.
            const unsigned v = c - 0x10000;
            out += "\\u" + std::to_string(static_cast<int16_t>(0xD800 + (v >> 10))) + "?";
            out += "\\u" + std::to_string(static_cast<int16_t>(0xDC00 + (v & 0x3FF))) + "?";
        }
    }
    return out + "\\par\n";
}

constexpr const char* kRtfHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\\f0\\fs20\n";

void EchoRtf(const vstring& path, const vstring& command)
{
    File file;
    if (file.Open(path, "rb+")) {
        // Before the document's closing brace; a file without one is
        // added to at its end.
        std::fseek(file.get(), 0, SEEK_END);
        const long size = std::ftell(file.get());
        long close = size;
        while (close > 0) {
            std::fseek(file.get(), close - 1, SEEK_SET);
            if (std::fgetc(file.get()) == '}')
                break;
            --close;
        }
        std::fseek(file.get(), close > 0 ? close - 1 : size, SEEK_SET);
        file.Write("\n" + RtfParagraph(command) + "}");
        return;
    }
    if (!file.Open(path, "wb+")) {
        SetError(kErrUnableToOpenFile);
        return;
    }
    file.Write(std::string(kRtfHeader) + RtfParagraph(command) + "}");
}

void EchoLine(const vstring& path, const vstring& command, bool lineBreaks)
{
    File file;
    const bool existed = file.Open(path, "rb+");
    if (!existed && !file.Open(path, "wb+"))
        return;
    std::fseek(file.get(), 0, SEEK_END);
    std::string text;
    if (existed && lineBreaks)
        text += '\n';
    text.append(command.optr(), static_cast<size_t>(command.len()));
    if (lineBreaks)
        text += '\n';
    file.Write(text);
}

} // namespace

OutputRedirection& OutputRedirectionSettings()
{
    static OutputRedirection settings;
    return settings;
}

void EchoCommandToOutput(const vstring& command)
{
    const OutputRedirection& settings = OutputRedirectionSettings();
    if (!settings.on)
        return;
    const bool fromProgram = TheCommandContext().IsFromProgram() != 0;
    const bool echo = fromProgram ? settings.echoProgramCommands && settings.programEchoAllowed
                                  : settings.echoInteractiveCommands != 0;
    if (!echo)
        return;
    for (const EchoKind& kind : kEchoKinds) {
        if (kind.kind != settings.targetKind)
            continue;
        const vstring& path = FileOfKind(settings, kind.kind);
        if (path.isNull()) {
            SetErrorText(kErrTextOnly, vstring(kind.missingName), vstring());
            return;
        }
        if (kind.kind == kOutputRtf)
            EchoRtf(path, command);
        else
            EchoLine(path, command, kind.lineBreaks);
        return;
    }
}
