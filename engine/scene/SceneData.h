#pragma once
// Authored values of scene and template data, read through AssetReader: a required field that is missing or
// of the wrong shape throws an AssetError naming the field; the scene loader adds the file and the object.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace SceneData {

using Json = nlohmann::json;

float Float(const Json& data, std::string_view field);
float Float(const Json& data, std::string_view field, float fallback);
/// A number from `min` to `max` (values the physics library would refuse are asset errors).
float Float(const Json& data, std::string_view field, float min, float max);
/// [x, y, z], each from `min` to `max`.
Vector3 Vec3(const Json& data, std::string_view field, float min, float max);
int Int(const Json& data, std::string_view field);
int Int(const Json& data, std::string_view field, int fallback);
bool Boolean(const Json& data, std::string_view field, bool fallback);
std::string String(const Json& data, std::string_view field);
std::string String(const Json& data, std::string_view field, std::string fallback);
/// [x, y, z]
Vector3 Vec3(const Json& data, std::string_view field);
Vector3 Vec3(const Json& data, std::string_view field, const Vector3& fallback);
/// [x, y]
Vector2 Vec2(const Json& data, std::string_view field, const Vector2& fallback);
/// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1
Color Colour(const Json& data, std::string_view field);
Color Colour(const Json& data, std::string_view field, const Color& fallback);
/// The member `field`, which must exist (any type).
const Json& Member(const Json& data, std::string_view field);

Vector3 ToVec3(const Json& value, std::string_view field);
Color ToColour(const Json& value, std::string_view field);

}  // namespace SceneData
