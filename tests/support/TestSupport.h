#pragma once

#include <filesystem>

// The temporary settings folder that KORVAN_HOME points at while tests run.
const std::filesystem::path& TestHome();

// Folder of the small fixtures under tests/data.
inline std::filesystem::path TestDataDir() { return KORVAN_TEST_DATA_DIR; }
