/*
 * Runs the binary through the shell with its output and errors redirected to files in a temporary
 * directory, then reads both back into a RunResult. The headless and windowed entry points share
 * one runner and differ only in the flag and environment they pass. Each call blocks until the
 * process ends.
 */
#include "support/RunSandscan.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// A quote inside the text closes the string, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

// With exceptions off, malformed output gives a discarded value instead of a throw.
nlohmann::json RunResult::Dump() const { return nlohmann::json::parse(out, nullptr, false); }

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device seed;
    // The process id separates concurrent test processes; the counter separates objects within
    // one.
    _path = std::filesystem::temp_directory_path() /
            ("sandscan-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = _path / name;
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // path is returned.
    std::ofstream(file) << text;
    return file;
}

namespace {

RunResult Run(const std::vector<std::string>& args, const std::vector<std::string>& environment, bool headless) {
    TempDir scratch;
    std::string command;
    for (const std::string& assignment : environment) command += Quote(assignment) + " ";
    command += Quote(SANDSCAN_BINARY);
    if (headless) command += " --headless";
    for (const std::string& arg : args) command += " " + Quote(arg);
    const std::filesystem::path outFile = scratch.Path() / "out";
    const std::filesystem::path errFile = scratch.Path() / "err";
    command += " >" + Quote(outFile.string()) + " 2>" + Quote(errFile.string());
    // The shell does not treat a quoted NAME=value as an assignment, so env has to apply it.
    if (!environment.empty()) command = "env " + command;
    RunResult result;
    const int status = std::system(command.c_str());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadAll(outFile);
    result.err = ReadAll(errFile);
    return result;
}

}  // namespace

RunResult RunHeadless(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    return Run(args, environment, true);
}

RunResult RunWindowed(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    std::vector<std::string> variables{"ASAN_OPTIONS=detect_leaks=0", "LP_NUM_THREADS=2"};
    // The caller's variables come last because env lets a later assignment override an earlier
    // one.
    variables.insert(variables.end(), environment.begin(), environment.end());
    return Run(args, variables, false);
}
