/*
 * Gives a test a private directory under GoogleTest's temporary directory, names the database path
 * inside it, and reads and writes whole files as raw bytes. The process id and a counter keep
 * directories of parallel processes and of one process apart. The constructor clears leftovers
 * before creating the directory, and the destructor deletes it with its contents.
 */
#pragma once
// A directory of its own for each test that puts a store on disk, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kerbside {

class TempStoreDir {
  public:
    TempStoreDir() {
        static int created = 0;
        std::string name = "kerbside-store-" + std::to_string(getpid()) + "-" + std::to_string(++created);
        if (const auto* test = testing::UnitTest::GetInstance()->current_test_info())
            name += "-" + std::string(test->name());
        // Parameterised tests have names like Case/NotADatabase; a slash left in would create
        // nested directories, and only the inner one would be removed.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::path(testing::TempDir()) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempStoreDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which in a destructor would
        // end the program.
        std::filesystem::remove_all(path_, ec);
    }
    TempStoreDir(const TempStoreDir&) = delete;
    TempStoreDir& operator=(const TempStoreDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file() const { return path_ / "prefs.sqlite3"; }

  private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace kerbside
