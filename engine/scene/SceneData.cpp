#include "engine/scene/SceneData.h"

#include <cstdio>

#include "engine/storage/Resources.h"

namespace SceneData {

namespace {

[[noreturn]] void Fail(std::string_view field, std::string_view problem) {
    throw AssetError("field '" + std::string(field) + "': " + std::string(problem));
}

const Json* Find(const Json& data, std::string_view field) {
    if (!data.is_object()) return nullptr;
    const auto found = data.find(field);
    return found == data.end() ? nullptr : &*found;
}

const Json& Number(const Json& data, std::string_view field) {
    const Json& value = Member(data, field);
    if (!value.is_number()) Fail(field, "expected a number");
    return value;
}

}  // namespace

const Json& Member(const Json& data, std::string_view field) {
    const Json* value = Find(data, field);
    if (!value) Fail(field, "missing");
    return *value;
}

float Float(const Json& data, std::string_view field) { return Number(data, field).get<float>(); }
float Float(const Json& data, std::string_view field, float fallback) {
    return Find(data, field) ? Float(data, field) : fallback;
}

int Int(const Json& data, std::string_view field) {
    const Json& value = Member(data, field);
    if (!value.is_number_integer()) Fail(field, "expected an integer");
    return value.get<int>();
}
int Int(const Json& data, std::string_view field, int fallback) { return Find(data, field) ? Int(data, field) : fallback; }

bool Bool(const Json& data, std::string_view field, bool fallback) {
    const Json* value = Find(data, field);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(field, "expected true or false");
    return value->get<bool>();
}

std::string String(const Json& data, std::string_view field) {
    const Json& value = Member(data, field);
    if (!value.is_string()) Fail(field, "expected a text");
    return value.get<std::string>();
}
std::string String(const Json& data, std::string_view field, std::string fallback) {
    return Find(data, field) ? String(data, field) : fallback;
}

Vector3 ToVec3(const Json& value, std::string_view field) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number()) {
        Fail(field, "expected [x, y, z]");
    }
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

Vector3 Vec3(const Json& data, std::string_view field) { return ToVec3(Member(data, field), field); }
Vector3 Vec3(const Json& data, std::string_view field, const Vector3& fallback) {
    return Find(data, field) ? Vec3(data, field) : fallback;
}

Vector2 Vec2(const Json& data, std::string_view field, const Vector2& fallback) {
    const Json* value = Find(data, field);
    if (!value) return fallback;
    if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number()) {
        Fail(field, "expected [x, y]");
    }
    return {(*value)[0].get<float>(), (*value)[1].get<float>()};
}

Color ToColour(const Json& value, std::string_view field) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        const bool rgb = text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
        const bool rgba = text.size() == 9 && std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!rgb && !rgba) Fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return Color::FromBytes(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b), static_cast<int>(a));
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) Fail(field, "expected colour channels as numbers");
            c[i] = value[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    Fail(field, "expected a colour \"#RRGGBB\" or [r, g, b, a]");
}

Color Colour(const Json& data, std::string_view field) { return ToColour(Member(data, field), field); }
Color Colour(const Json& data, std::string_view field, const Color& fallback) {
    return Find(data, field) ? Colour(data, field) : fallback;
}

}  // namespace SceneData
