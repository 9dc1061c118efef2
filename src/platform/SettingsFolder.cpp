#include "SettingsFolder.h"

#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

namespace {

std::string NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string();
}

std::string HomeFolder()
{
    std::string home = NonEmptyEnv("HOME");
    if (!home.empty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

} // namespace

std::string SettingsFolder()
{
    if (std::string folder = NonEmptyEnv("KORVAN_HOME"); !folder.empty())
        return folder;
    if (std::string config = NonEmptyEnv("XDG_CONFIG_HOME"); !config.empty())
        return (std::filesystem::path(config) / "korvan").string();
    return (std::filesystem::path(HomeFolder()) / ".config" / "korvan").string();
}

bool EnsureSettingsFolder()
{
    std::error_code ec;
    const std::filesystem::path folder = SettingsFolder();
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}
