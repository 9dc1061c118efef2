// Cutting a text file into the items of a word list.
#include "TextFileWords.h"

#include <fstream>
#include <iterator>
#include <string>

#include "ErrorState.h"

namespace {

constexpr int kErrUnableToOpen = 46; // "Unable to open file"

enum class Cut { Raw, Tab, Comma, Words };

Cut CutOfFormat(const vstring& format)
{
    vstring word(format);
    word.itrim();
    if (word.caselessEqual("RAW"))
        return Cut::Raw;
    if (word.caselessEqual("T") || word.caselessEqual("TAB"))
        return Cut::Tab;
    if (word.caselessEqual(",") || word.caselessEqual("C") || word.caselessEqual("COMMA"))
        return Cut::Comma;
    return Cut::Words;
}

// True when the byte stands somewhere in the text outside double quotes.
bool HasOutsideQuotes(const std::string& text, char wanted)
{
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (c == wanted && !quoted)
            return true;
        else if (c == '\n')
            quoted = false;
    }
    return false;
}

void AppendItem(vstring& words, const std::string& item)
{
    vstring word(item.c_str());
    word.itrim();
    word.StripQuotesEx();
    if (word.IsEmpty())
        return;
    word.AddQuotesIfNecessary(false);
    if (!words.IsEmpty())
        words += " ";
    words += word;
}

void CutLines(vstring& words, const std::string& text, char separator)
{
    std::string item;
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == '\n' || c == '\r') {
            // A line break closes an item and any quotes left open.
            AppendItem(words, item);
            item.clear();
            quoted = false;
            continue;
        }
        if (c == separator && !quoted) {
            AppendItem(words, item);
            item.clear();
            continue;
        }
        item += c;
    }
    AppendItem(words, item);
}

} // namespace

bool ReadTextWords(vstring& words, const vstring& path, const vstring& format)
{
    words.clear();
    vstring fullPath(path);
    fullPath.itrim();
    fullPath.addPathIfNone();
    if (ErrorCode() != 0)
        return false;
    std::ifstream in(fullPath.optr(), std::ios::binary);
    if (!in) {
        SetErrorText(kErrUnableToOpen, vstring(), fullPath);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Cut cut = CutOfFormat(format);
    if (cut == Cut::Words) {
        if (HasOutsideQuotes(text, '\t'))
            cut = Cut::Tab;
        else if (HasOutsideQuotes(text, ','))
            cut = Cut::Comma;
    }
    switch (cut) {
    case Cut::Raw:
        words = vstring(text.data(), static_cast<long>(text.size()));
        break;
    case Cut::Tab:
        CutLines(words, text, '\t');
        break;
    case Cut::Comma:
        CutLines(words, text, ',');
        break;
    case Cut::Words: {
        const vstring whole(text.c_str());
        words = whole.WMid(1, 2147483647);
        break;
    }
    }
    return ErrorCode() == 0;
}
