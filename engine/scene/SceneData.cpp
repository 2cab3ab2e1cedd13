/*
 * Looks up one named value in a JSON object and converts it to an engine type. At wraps the object
 * in an AssetReader, which checks the shape and raises the error. The overloads with a fallback
 * ask Has first, so the fallback stands in for an absent field only, and a present but malformed
 * value still throws.
 */
#include "engine/scene/SceneData.h"

#include "engine/storage/AssetReader.h"

namespace SceneData {

namespace {

AssetReader At(const Json& data, std::string_view field) { return AssetReader(data)[field]; }
// A null value counts as present and goes on to the reader. Data that is not an object has no
// fields, so the fallback overloads return their fallback for it.
bool Has(const Json& data, std::string_view field) { return data.is_object() && data.contains(field); }

}  // namespace

const Json& Member(const Json& data, std::string_view field) { return At(data, field).Json(); }

float Float(const Json& data, std::string_view field) { return At(data, field).Float(); }
float Float(const Json& data, std::string_view field, float fallback) {
    return Has(data, field) ? Float(data, field) : fallback;
}

float Float(const Json& data, std::string_view field, float min, float max) {
    return At(data, field).Float(min, max);
}

Vector3 Vec3(const Json& data, std::string_view field, float min, float max) {
    const AssetReader vector = At(data, field);
    const Vector3 value = vector.Vec3();
    // These reads are only for their range check. Vec3() above has already checked the shape, so
    // the three elements exist here.
    for (size_t i = 0; i < 3; ++i) vector[i].Float(min, max);
    return value;
}

int Int(const Json& data, std::string_view field) { return At(data, field).Int(); }
int Int(const Json& data, std::string_view field, int fallback) { return Has(data, field) ? Int(data, field) : fallback; }

bool Boolean(const Json& data, std::string_view field, bool fallback) {
    return Has(data, field) ? At(data, field).Boolean() : fallback;
}

std::string String(const Json& data, std::string_view field) { return At(data, field).String(); }
std::string String(const Json& data, std::string_view field, std::string fallback) {
    return Has(data, field) ? String(data, field) : fallback;
}

// Reads `value` itself rather than looking `field` up inside it, for callers that already hold the
// element.
Vector3 ToVec3(const Json& value, std::string_view field) { return AssetReader({}, value, std::string(field)).Vec3(); }
Vector3 Vec3(const Json& data, std::string_view field) { return At(data, field).Vec3(); }
Vector3 Vec3(const Json& data, std::string_view field, const Vector3& fallback) {
    return Has(data, field) ? Vec3(data, field) : fallback;
}

Vector2 Vec2(const Json& data, std::string_view field, const Vector2& fallback) {
    return Has(data, field) ? At(data, field).Vec2() : fallback;
}

Color ToColour(const Json& value, std::string_view field) {
    return AssetReader({}, value, std::string(field)).Colour();
}
Color Colour(const Json& data, std::string_view field) { return At(data, field).Colour(); }
Color Colour(const Json& data, std::string_view field, const Color& fallback) {
    return Has(data, field) ? Colour(data, field) : fallback;
}

}  // namespace SceneData
