#pragma once

// Files for tests: the example models and a private scratch folder per test process.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// A private scratch folder per test process, removed at exit.
inline const std::filesystem::path& Scratch_Dir()
{
    struct Dir {
        std::filesystem::path path;
        Dir()
        {
            path = std::filesystem::temp_directory_path() /
                   ("zarvic-test-" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
        }
        ~Dir()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static Dir dir;
    return dir.path;
}

// An empty folder inside the scratch folder (emptied if it exists), for a test that looks at
// what a folder holds.
inline std::filesystem::path Scratch_Subdir(const std::string& name)
{
    const std::filesystem::path path = Scratch_Dir() / name;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path);
    return path;
}

// Writes text (or bytes) to a scratch file and returns its path.
inline std::string Write_Scratch(const std::string& name, const std::string& content)
{
    const std::filesystem::path path = Scratch_Dir() / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

// The whole file; empty when it cannot be read.
inline std::string Read_Whole_File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Model_Path(const std::string& name)
{
    return std::string(ZARVIC_SOURCE_DIR) + "/data/models/" + name;
}

// Passes when text contains part; shows the whole text otherwise.
inline testing::AssertionResult Contains(const std::string& text, const std::string& part)
{
    if (text.find(part) != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << part << "\" not in \"" << text << "\"";
}
