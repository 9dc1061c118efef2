#include "CloudStorage.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "AsciiText.h"
#include "ErrorState.h"

namespace fs = std::filesystem;

namespace {

// Shows the text set before it as the whole message.
constexpr int kErrOwnText = 998;

constexpr const char* kWebSchemes[] = {"http", "https", "ftp", "file"};

std::mutex g_mutex;
std::vector<ICloudStorageProvider*> g_providers;
bool g_enabled = true;

std::string Trimmed(const vstring& name)
{
    std::string s = name.optr();
    const auto white = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && white(s.back()))
        s.pop_back();
    size_t first = 0;
    while (first < s.size() && white(s[first]))
        ++first;
    s.erase(0, first);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

bool SameIgnoringCase(const std::string& a, const char* b)
{
    const std::string bs = b;
    return a.size() == bs.size() &&
           std::equal(a.begin(), a.end(), bs.begin(), [](char x, char y) { return ascii::ToLower(x) == ascii::ToLower(y); });
}

ICloudStorageProvider* ProviderFor(const vstring& location)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (ICloudStorageProvider* provider : g_providers)
        if (provider->ServesLocation(location))
            return provider;
    return nullptr;
}

void ReportUnserved(const vstring& location)
{
    if (ErrorCode() != 0)
        return;
    std::string text = "No cloud storage provider serves the location \"";
    text += location.optr();
    text += "\"";
    SetErrorText(kErrOwnText, vstring(text.c_str()), vstring());
}

fs::path CloudRoot()
{
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    return base / "korvan-cloud";
}

// The path within the location as relative folder steps: empty steps,
// "." and ".." never leave the cache folder of the location.
fs::path SafeRelative(const std::string& path)
{
    fs::path out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string step = path.substr(start, end - start);
        if (step == "..")
            step = "__";
        if (!step.empty() && step != ".")
            out /= step;
        start = end + 1;
    }
    if (out.empty())
        out = "unnamed";
    return out;
}

std::string LowerCase(std::string s)
{
    for (char& c : s)
        c = ascii::ToLower(c);
    return s;
}

} // namespace

void RegisterCloudProvider(ICloudStorageProvider* provider)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (provider && std::find(g_providers.begin(), g_providers.end(), provider) == g_providers.end())
        g_providers.push_back(provider);
}

void UnregisterCloudProvider(ICloudStorageProvider* provider)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_providers.erase(std::remove(g_providers.begin(), g_providers.end(), provider), g_providers.end());
}

void SetCloudSupportEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_enabled = enabled;
}

bool SplitCloudLocation(const vstring& name, vstring& location, vstring& path)
{
    const std::string s = Trimmed(name);
    const size_t colon = s.find(':');
    if (colon == std::string::npos || colon < 2 || !ascii::IsLetter(s[0]))
        return false;
    if (colon + 1 < s.size() && s[colon + 1] == ':')
        return false;
    for (size_t i = 1; i < colon; ++i) {
        const char c = s[i];
        if (!(ascii::IsAlphaNumeric(c) || c == '_' || c == '-' || c == '.'))
            return false;
    }
    const std::string prefix = s.substr(0, colon);
    for (const char* scheme : kWebSchemes)
        if (SameIgnoringCase(prefix, scheme))
            return false;
    size_t rest = colon + 1;
    while (rest < s.size() && s[rest] == '/')
        ++rest;
    location = vstring(prefix.c_str());
    path = vstring(s.substr(rest).c_str());
    return true;
}

bool IsCloudPath(const vstring& name, bool report)
{
    vstring location, path;
    if (!SplitCloudLocation(name, location, path))
        return false;
    bool enabled;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        enabled = g_enabled;
    }
    if (!enabled && report && ErrorCode() == 0)
        SetError(kErrCloudDisabled);
    return true;
}

bool CloudLocationServed(const vstring& name, bool report)
{
    vstring location, path;
    if (!SplitCloudLocation(name, location, path))
        return false;
    if (ProviderFor(location))
        return true;
    if (report)
        ReportUnserved(location);
    return false;
}

bool CloudSupportAvailable()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_enabled && !g_providers.empty();
}

vstring ResolveRemotePath(const vstring& name)
{
    vstring location, path;
    if (!SplitCloudLocation(name, location, path))
        return name;
    const fs::path file = CloudRoot() / "cache" / LowerCase(location.optr()) / SafeRelative(path.optr());
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return vstring(file.c_str());
}

vstring FetchCloudWorkingCopy(const vstring& name, bool download)
{
    vstring location, path;
    if (!SplitCloudLocation(name, location, path))
        return vstring();
    ICloudStorageProvider* provider = ProviderFor(location);
    if (!provider) {
        ReportUnserved(location);
        return vstring();
    }
    const fs::path folder = CloudRoot() / "work";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string extension = SafeRelative(path.optr()).extension().string();
    std::string pattern = (folder / "copy-XXXXXX").string() + extension;
    const int fd = mkstemps(pattern.data(), static_cast<int>(extension.size()));
    if (fd < 0)
        return vstring();
    close(fd);
    vstring local(pattern.c_str());
    if (download && !provider->Download(location, path, local)) {
        fs::remove(pattern, ec);
        return vstring();
    }
    return local;
}

int UploadCloudFile(const vstring& name)
{
    vstring location, path;
    if (!SplitCloudLocation(name, location, path))
        return -1;
    ICloudStorageProvider* provider = ProviderFor(location);
    if (!provider) {
        ReportUnserved(location);
        return -1;
    }
    return provider->Upload(location, path, ResolveRemotePath(name));
}
