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
    std::map<std::string, json, std::less<>> cache;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

/// "line L, column C" of the byte at 1-based `position`, as the parser counts it.
std::string LineAndColumn(const std::string& text, size_t position) {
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


}  // namespace

void Resources::SetRoot(std::filesystem::path assetsDir) {
    State().root = std::move(assetsDir);
    State().cache.clear();
}

std::string Resources::FileName(std::string_view path) {
    return (State().root / (std::string(path) + ".json")).string();
}

const json& Resources::Load(std::string_view path) {
    auto& cache = State().cache;
    if (const auto found = cache.find(path); found != cache.end()) return found->second;

    const std::string file = FileName(path);
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw AssetError(file + ": asset not found");
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) throw AssetError(file + ": asset could not be read");
    try {
        return cache.emplace(std::string(path), json::parse(text)).first->second;
    } catch (const json::parse_error& error) {
        throw AssetError(file + ":" + LineAndColumn(text, error.byte) + ": malformed JSON: " + ParseReason(error));
    }
}

AssetReader Resources::Read(std::string_view path) { return AssetReader(FileName(path), Load(path)); }
