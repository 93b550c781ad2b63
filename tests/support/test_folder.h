#pragma once
// A folder of its own for one test, removed afterwards. CTest runs every test in a
// process of its own and many at once: folders named by process and test never meet, so
// one test never reads a file another is half-way through writing.

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace kerbside::testing {

class TestFolder {
  public:
    explicit TestFolder(const std::string& purpose) {
        static int made = 0;
        std::string name =
            "kerbside-" + purpose + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
            name += "-" + std::string(test->name());
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& file) const { return path_ / file; }

  private:
    std::filesystem::path path_;
};

}  // namespace kerbside::testing
