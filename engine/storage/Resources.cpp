#include "engine/storage/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>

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

std::string TypeName(const json& node) {
    switch (node.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number with a fraction";
        default: return "a value of another kind";
    }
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

AssetReader::AssetReader(std::string file, const json& node, std::string path)
    : _file(std::move(file)), _node(&node), _path(std::move(path)) {}

AssetReader AssetReader::operator[](std::string_view name) const {
    const json& object = Expect(json::value_t::object, "an object");
    std::string path = _path.empty() ? std::string(name) : _path + "." + std::string(name);
    const auto found = object.find(name);
    if (found == object.end()) AssetReader(_file, *_node, std::move(path)).Fail("missing");
    return AssetReader(_file, *found, std::move(path));
}

AssetReader AssetReader::operator[](size_t index) const {
    const json& array = Expect(json::value_t::array, "an array");
    std::string path = _path + "[" + std::to_string(index) + "]";
    if (index >= array.size())
        AssetReader(_file, *_node, std::move(path)).Fail("missing (the array has " + std::to_string(array.size()) +
                                                         " elements)");
    return AssetReader(_file, array[index], std::move(path));
}

bool AssetReader::Has(std::string_view name) const {
    return Expect(json::value_t::object, "an object").contains(name);
}

size_t AssetReader::Size() const { return Expect(json::value_t::array, "an array").size(); }

std::vector<AssetReader> AssetReader::Elements() const {
    std::vector<AssetReader> elements;
    const size_t size = Size();
    elements.reserve(size);
    for (size_t i = 0; i < size; ++i) elements.push_back((*this)[i]);
    return elements;
}

int AssetReader::Int() const {
    if (!_node->is_number_integer()) Fail("expected an integer, found " + TypeName(*_node));
    constexpr auto min = std::numeric_limits<int>::min();
    constexpr auto max = std::numeric_limits<int>::max();
    if (_node->is_number_unsigned() ? _node->get<uint64_t>() > static_cast<uint64_t>(max)
                                    : _node->get<int64_t>() < min || _node->get<int64_t>() > max)
        Fail("integer out of range");
    return _node->get<int>();
}

float AssetReader::Float() const {
    if (!_node->is_number()) Fail("expected a number, found " + TypeName(*_node));
    return _node->get<float>();
}

bool AssetReader::Bool() const { return Expect(json::value_t::boolean, "a boolean").get<bool>(); }

std::string AssetReader::String() const { return Expect(json::value_t::string, "a string").get<std::string>(); }

void AssetReader::Fail(std::string_view problem) const {
    const std::string where = _path.empty() ? "top level" : "field '" + _path + "'";
    throw AssetError(_file + ": " + where + ": " + std::string(problem));
}

const json& AssetReader::Expect(json::value_t type, std::string_view expected) const {
    if (_node->type() != type) Fail("expected " + std::string(expected) + ", found " + TypeName(*_node));
    return *_node;
}
