/*
 * Turns asset paths into parsed JSON and keeps the results in one process-wide state, next to the
 * root folder they came from. Load answers from the cache when it can; otherwise it reads the
 * whole file, checks its nesting, parses it and stores the result. Failures to open, read or parse
 * become AssetError with the file name in front, and a line and column where a position is known.
 * Read goes through Load, so readers share the same cached documents.
 */
#include "engine/storage/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/storage/AssetReader.h"

using nlohmann::json;

namespace {

struct ResourceState {
    std::filesystem::path root = "assets";
    // Map nodes do not move, so a reference handed out by Load survives later inserts and dies
    // only when the cache is cleared. The transparent comparison lets a string_view be looked up
    // without building a string.
    std::map<std::string, json, std::less<>> cache;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

/// "line L, column C" of the byte at 1-based `position`, as the parser counts it.
std::string LineAndColumn(const std::string& text, size_t position) {
    // Position 0 must not wrap around, and a position past the end stops at the text's size. For
    // "{", a newline, two spaces and "x", position 5 walks four bytes and gives "2:3".
    const size_t end = std::min(position > 0 ? position - 1 : 0, text.size());
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

/// The parser's reason without its "[json.exception...] parse error at line L, column C: " prefix.
std::string ParseReason(const json::parse_error& error) {
    const std::string what = error.what();
    const size_t column = what.find("column ");
    const size_t colon = column == std::string::npos ? column : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

/// The exception's message without its "[json.exception...] " prefix.
std::string JsonReason(const json::exception& error) {
    const std::string what = error.what();
    const size_t bracket = what.starts_with("[") ? what.find("] ") : std::string::npos;
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// Deeper nesting than any authored asset needs; readers that walk it recursively stay far from the stack's end.
constexpr size_t kMaxNesting = 128;

/// Fails when arrays and objects nest deeper than kMaxNesting, before the parser sees the text.
void CheckNesting(const std::string& file, const std::string& text) {
    // Brackets inside strings do not count, which is why quotes and backslash escapes are tracked.
    // A closer without an opener leaves the depth at 0 and is left for the parser to report.
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting)
                throw AssetError(file + ":" + LineAndColumn(text, i + 1) + ": malformed JSON: nested deeper than " +
                                 std::to_string(kMaxNesting) + " levels");
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}


}  // namespace

void Resources::SetRoot(std::filesystem::path assetsDir) {
    // Cache keys hold the path without the root, so entries of the old root would answer for the
    // new one if they stayed.
    State().root = std::move(assetsDir);
    State().cache.clear();
}

const std::filesystem::path& Resources::Root() { return State().root; }

std::string Resources::FileName(std::string_view path) {
    return (State().root / (std::string(path) + ".json")).string();
}

const json& Resources::Load(std::string_view path) {
    auto& cache = State().cache;
    if (const auto found = cache.find(path); found != cache.end()) return found->second;

    const std::string file = FileName(path);
    std::error_code ec;
    // Some platforms open a folder as a stream and fail only on reading, so it is told apart
    // first.
    if (std::filesystem::is_directory(file, ec)) throw AssetError(file + ": asset is a folder, not a file");
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw AssetError(file + ": asset not found");
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    } catch (const std::exception& error) {
        throw AssetError(file + ": asset could not be read (" + error.what() + ")");
    }
    if (stream.bad()) throw AssetError(file + ": asset could not be read");
    CheckNesting(file, text);
    try {
        // The entry is made only after parsing succeeds, so a malformed asset is read again on the
        // next Load. The parse_error handler must come before the one for its base class.
        return cache.emplace(std::string(path), json::parse(text)).first->second;
    } catch (const json::parse_error& error) {
        throw AssetError(file + ":" + LineAndColumn(text, error.byte) + ": malformed JSON: " + ParseReason(error));
    } catch (const json::exception& error) {
        // A number beyond double range, for one.
        throw AssetError(file + ": malformed JSON: " + JsonReason(error));
    }
}

AssetReader Resources::Read(std::string_view path) { return AssetReader(FileName(path), Load(path)); }
