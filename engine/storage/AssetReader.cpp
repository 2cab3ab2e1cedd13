/*
 * Turns parsed JSON nodes into typed values, checking the kind and range of each node before
 * converting it. Stepping into a member or element yields a new reader that carries the file name
 * and a longer field path, so a failure deep in a document can say where it happened. The getters
 * refuse a node through Expect, Mismatch or Fail; the first two end in Fail, which builds the
 * message and throws the AssetError.
 */
#include "engine/storage/AssetReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

using nlohmann::json;

namespace {

// The parser stores 3.0 as a float, so Int refuses it and the message calls it a number with a
// fraction.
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

/// A number that a float holds without becoming infinite.
bool FitsFloat(const json& node) { return std::isfinite(node.get<float>()); }

// The exact length is part of the test, so callers may index up to `size` without further checks.
bool IsNumberArray(const json& node, size_t size) {
    if (!node.is_array() || node.size() != size) return false;
    for (const json& element : node) {
        if (!element.is_number()) return false;
    }
    return true;
}

}  // namespace

// Keeps the address of `node`, not a copy: the JSON document must outlive this reader and those
// made from it.
AssetReader::AssetReader(std::string file, const json& node, std::string path)
    : _file(std::move(file)), _node(&node), _path(std::move(path)) {}

AssetReader AssetReader::operator[](std::string_view name) const {
    const json& object = Expect(json::value_t::object, "an object");
    // No dot goes before a top-level name: "capacity" at the top, "backpackLevels[2].capacity"
    // further down.
    std::string path = _path.empty() ? std::string(name) : _path + "." + std::string(name);
    const auto found = object.find(name);
    // The temporary reader exists only to fail under the missing member's path; its node is this
    // object, which Fail does not look at.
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
    // A member holding null counts as present, so the getters with a fallback throw on it instead
    // of using the fallback.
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
    if (!_node->is_number_integer()) Mismatch("an integer");
    constexpr auto min = std::numeric_limits<int>::min();
    constexpr auto max = std::numeric_limits<int>::max();
    // Unsigned values are compared as 64-bit unsigned: read as signed, 18446744073709551615 would
    // become -1 and pass.
    if (_node->is_number_unsigned() ? _node->get<uint64_t>() > static_cast<uint64_t>(max)
                                    : _node->get<int64_t>() < min || _node->get<int64_t>() > max)
        Fail("integer out of range");
    return _node->get<int>();
}

float AssetReader::Float() const {
    if (!_node->is_number()) Mismatch("a number");
    if (!FitsFloat(*_node)) Fail("number beyond the float range");
    return _node->get<float>();
}

float AssetReader::Float(float min, float max) const {
    const float value = Float();
    // Both ends are allowed. Written as a negation, the test also fails when a bound is NaN.
    if (!(value >= min && value <= max))
        Fail("must be from " + Number(min) + " to " + Number(max) + ", found " + Number(value));
    return value;
}

// Call only after IsNumberArray has accepted the node, as get<float> throws the library's own
// error on other kinds. The message names the whole array, not the element.
void AssetReader::CheckFloats() const {
    for (const json& element : *_node) {
        if (!FitsFloat(element)) Fail("number beyond the float range");
    }
}

bool AssetReader::Boolean() const { return Expect(json::value_t::boolean, "true or false").get<bool>(); }

std::string AssetReader::String() const { return Expect(json::value_t::string, "a text").get<std::string>(); }

Vector3 AssetReader::Vec3() const {
    if (!IsNumberArray(*_node, 3)) Mismatch("[x, y, z]");
    CheckFloats();
    return {(*_node)[0].get<float>(), (*_node)[1].get<float>(), (*_node)[2].get<float>()};
}

Vector2 AssetReader::Vec2() const {
    if (!IsNumberArray(*_node, 2)) Mismatch("[x, y]");
    CheckFloats();
    return {(*_node)[0].get<float>(), (*_node)[1].get<float>()};
}

Color AssetReader::Colour() const {
    if (_node->is_string()) {
        const std::string text = _node->get<std::string>();
        // sscanf's %x would also take a sign or a blank: every digit must be hexadecimal.
        const bool digits = text.size() > 1 && std::all_of(text.begin() + 1, text.end(), [](unsigned char c) {
            return std::isxdigit(c) != 0;
        });
        // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
        // 255.
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length test is needed because sscanf ignores whatever follows the last pair and
        // accepts a single digit for a pair.
        const bool rgb = digits && text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
        const bool rgba =
            digits && text.size() == 9 && std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!rgb && !rgba) Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return Color::FromBytes(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b), static_cast<int>(a));
    }
    if (IsNumberArray(*_node, 3) || IsNumberArray(*_node, 4)) {
        CheckFloats();
        // With three elements the loop leaves the alpha at 1.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < _node->size(); ++i) c[i] = (*_node)[i].get<float>();
        return {c[0], c[1], c[2], c[3]};
    }
    Mismatch("a colour \"#RRGGBB\" or [r, g, b, a]");
}

std::string AssetReader::Number(float value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 0.1f reads "0.1" in a message.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void AssetReader::Fail(std::string_view problem) const {
    const std::string where = _path.empty() ? "top level" : "field '" + _path + "'";
    throw AssetError((_file.empty() ? "" : _file + ": ") + where + ": " + std::string(problem));
}

void AssetReader::Mismatch(std::string_view expected) const {
    Fail("expected " + std::string(expected) + ", found " + TypeName(*_node));
}

// Compares one exact kind, so it does not suit numbers, which span three kinds; Int and Float use
// the is_number tests instead.
const json& AssetReader::Expect(json::value_t type, std::string_view expected) const {
    if (_node->type() != type) Mismatch(expected);
    return *_node;
}
