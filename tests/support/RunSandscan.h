#pragma once
// Runs the real `sandscan` binary for scenario tests and reads its state dump.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    /// Standard output parsed as the state dump (null when it is not JSON).
    nlohmann::json Dump() const;
};

/// A fresh, empty directory under the system's temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    /// Writes `text` to a file in the directory and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path _path;
};

/// Runs `sandscan` with these arguments; "--headless" is added first.
RunResult RunHeadless(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
/// Runs `sandscan` in a window on the current display (Mesa leaks are not reported).
RunResult RunWindowed(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
