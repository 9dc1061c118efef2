// Entry point of every test program. Settings live in KORVAN_HOME; the tests
// point it at a temporary folder of their own so that nothing touches the
// real home, and remove the folder afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace {

std::filesystem::path g_home;

} // namespace

const std::filesystem::path& TestHome() { return g_home; }

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "korvan-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    g_home = pattern;
    setenv("KORVAN_HOME", g_home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
    return rc;
}
