#include "KorvanIni.h"

#include <cstring>
#include <string>

#include "PasswordScramble.h"
#include "PrivateProfile.h"

TKorvanIni* pKorvanIni = nullptr;

namespace {

constexpr const char* kIniFileName = "Korvan32.ini";
constexpr const char* kNotSet = "none";
// The longest text that the settings read by index.
constexpr int kReadLength = 512;
constexpr int kSectionBufferSize = 32767;
// Stored scrambled texts of this length or more are damaged.
constexpr int kScrambledLimit = 100;

} // namespace

LogicalFont LogicalFont::Printer()
{
    LogicalFont font;
    font.height = 10;
    font.pitchAndFamily = kVariablePitch | kRomanFamily;
    return font;
}

void LogicalFont::SetFaceName(const char* face)
{
    std::strncpy(faceName, face, kFaceSize - 1);
    faceName[kFaceSize - 1] = '\0';
}

TKorvanIni::TKorvanIni()
{
    LocateFolders();
    LoadUpdateSettings();
    LoadMessageFont();
}

TKorvanIni::~TKorvanIni() = default;

vstring TKorvanIni::IniFilePath() const
{
    vstring path(settingsFolder);
    path.cat('/');
    path.cat(kIniFileName);
    return path;
}

void TKorvanIni::ReadStringDefault(int section, int key, const char* fallback, char* buffer, int size) const
{
    if (!buffer || size <= 0)
        return;
    const char* sectionName = IniSectionName(section);
    const char* keyName = IniKeyName(key);
    const char* dflt = fallback ? fallback : kNotSet;
    if (!sectionName || !keyName) {
        std::strncpy(buffer, dflt, static_cast<size_t>(size) - 1);
        buffer[size - 1] = '\0';
        return;
    }
    GetPrivateProfileStringA(sectionName, keyName, dflt, buffer, static_cast<uint32_t>(size), IniFilePath());
}

void TKorvanIni::ReadString(int section, int key, vstring& out) const
{
    char buffer[kReadLength];
    ReadStringDefault(section, key, kNotSet, buffer, sizeof buffer);
    out = buffer;
}

void TKorvanIni::ReadBuffer(int section, int key, char* buffer, int size) const
{
    ReadStringDefault(section, key, kNotSet, buffer, size);
}

void TKorvanIni::ReadByName(int section, const char* keyName, char* buffer, int size) const
{
    if (!buffer || size <= 0)
        return;
    const char* sectionName = IniSectionName(section);
    if (!sectionName || !keyName) {
        std::strncpy(buffer, kNotSet, static_cast<size_t>(size) - 1);
        buffer[size - 1] = '\0';
        return;
    }
    GetPrivateProfileStringA(sectionName, keyName, kNotSet, buffer, static_cast<uint32_t>(size), IniFilePath());
}

int TKorvanIni::ReadInt(int section, int key, int fallback) const
{
    const char* sectionName = IniSectionName(section);
    const char* keyName = IniKeyName(key);
    if (!sectionName || !keyName)
        return fallback;
    return GetPrivateProfileIntA(sectionName, keyName, fallback, IniFilePath());
}

std::unique_ptr<char[]> TKorvanIni::ReadSection(int section) const
{
    auto buffer = std::make_unique<char[]>(kSectionBufferSize);
    if (const char* sectionName = IniSectionName(section))
        GetPrivateProfileSectionA(sectionName, buffer.get(), kSectionBufferSize, IniFilePath());
    return buffer;
}

void TKorvanIni::ReadScrambled(int section, int key, char* buffer, int size) const
{
    if (!buffer || size <= 0)
        return;
    char stored[kReadLength];
    ReadStringDefault(section, key, "", stored, sizeof stored);
    const vstring plain = std::strlen(stored) >= kScrambledLimit ? vstring() : UnscramblePassword(vstring(stored));
    std::strncpy(buffer, plain.optr(), static_cast<size_t>(size) - 1);
    buffer[size - 1] = '\0';
}

bool TKorvanIni::WriteText(int section, int key, const char* text) const
{
    const char* sectionName = IniSectionName(section);
    const char* keyName = IniKeyName(key);
    if (!sectionName || !keyName)
        return false;
    return WritePrivateProfileStringA(sectionName, keyName, text, IniFilePath()) != 0;
}

bool TKorvanIni::WriteString(int section, int key, const vstring& text) const
{
    return WriteText(section, key, text.optr());
}

bool TKorvanIni::WriteByName(int section, const char* keyName, const char* text) const
{
    const char* sectionName = IniSectionName(section);
    if (!sectionName || !keyName)
        return false;
    return WritePrivateProfileStringA(sectionName, keyName, text, IniFilePath()) != 0;
}

bool TKorvanIni::WriteInt(int section, int key, int value) const
{
    return WriteText(section, key, std::to_string(value).c_str());
}

bool TKorvanIni::WriteScrambled(int section, int key, const vstring& text) const
{
    return WriteString(section, key, ScramblePassword(text));
}

void TKorvanIni::WritePreviewPosition(int x, int y, bool clear) const
{
    if (clear)
        WritePrivateProfileStringA(IniSectionName(kIniPreview), nullptr, nullptr, IniFilePath());
    WriteInt(kIniPreview, kKeyX6, x);
    WriteInt(kIniPreview, kKeyY6, y);
}

int TKorvanIni::LoadInt(int key) const
{
    const IniKeyInfo* row = FindIniKey(key);
    return row ? ReadInt(row->section, key, IniKeyDefault(key)) : 0;
}

vstring TKorvanIni::LoadText(int key) const
{
    const IniKeyInfo* row = FindIniKey(key);
    if (!row)
        return vstring();
    vstring text;
    ReadString(row->section, key, text);
    return std::strcmp(text.optr(), kNotSet) == 0 ? vstring() : text;
}

vstring KorvanIniHostValue(const char* key)
{
    if (!pKorvanIni || !key)
        return vstring();
    if (std::strcmp(key, "pKorvanIni->DlgLowerCase") == 0)
        return vstring(pKorvanIni->DlgLowerCase ? "1" : "0");
    if (std::strcmp(key, "pKorvanIni->SheetLowerCase") == 0)
        return vstring(pKorvanIni->SheetLowerCase ? "1" : "0");
    if (std::strcmp(key, "pKorvanIni->DefPath()") == 0)
        return pKorvanIni->DefPath();
    return vstring();
}
