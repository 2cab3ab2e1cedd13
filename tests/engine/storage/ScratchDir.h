/*
 * Derives a folder under the system's temporary directory from the running test's name, a label
 * and the process id, so tests running in parallel do not share files.
 */
#pragma once
// A fresh, empty folder for one test, removed with everything in it afterwards.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

class ScratchDir {
public:
    /// `label` tells apart several folders of one test.
    explicit ScratchDir(const std::string& label = "dir") {
        // This is null when no test is running, so an instance must be created inside a test or as
        // a fixture member.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("sandscan-") + test->test_suite_name() + "-" + test->name() + "-" + label +
                           "-" + std::to_string(getpid());
        // Parameterised tests have slashes in their names, which would otherwise create nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        _path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchDir() {
        // The overload with an error code does not throw on a failed removal, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return _path; }

    std::filesystem::path Write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the content is written out
        // before the path is returned.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::filesystem::path _path;
};
