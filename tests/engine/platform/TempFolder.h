// A fresh, empty folder under the build's test-tmp for one test, removed
// when the test ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace perch_test {

// Names a folder after the running test and the process id, clears whatever is there, and deletes
// it at the end. A second one in the same test would get the same path and empty the first.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "t";
        for (char& c : name) {
            // Names of parameterized tests contain slashes, which would make nested folders.
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::path(PERCH_TEST_TMP) / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code form keeps a failed delete from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace perch_test
