// Builders of the beach scenery: the sunlight, the sand and the sea, palm trees, models merged from parts
// (kiosk, bungalow, sunbeds, pads, props, invisible walls) and groups that place one builder many times.
// Models with the same data share one mesh, and every model but the palms shares one material, so repeated
// scenery draws as instanced batches.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Lighting.h"
#include "engine/math/ColorGradient.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshOps.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/prefabs/Prefabs.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;
using Prefabs::List;

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

/// A stable value in [0, 1) for a point: scenery varies without drawing on the game's random generator.
float Hash(const Vector3& p, int seed) {
    const auto cell = [](float v) { return static_cast<int64_t>(std::floor(v * 8.f)); };
    uint64_t h = static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull;
    for (const int64_t v : {cell(p.x), cell(p.y), cell(p.z)}) {
        h ^= static_cast<uint64_t>(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

/// Smooth value noise in [0, 1) over the xz plane, with features about `size` apart.
float Patches(const Vector3& p, float size, int seed) {
    const float x = p.x / size, z = p.z / size;
    const float x0 = std::floor(x), z0 = std::floor(z);
    const float tx = x - x0, tz = z - z0;
    auto corner = [&](float dx, float dz) { return Hash({(x0 + dx) / 8.f, 0.f, (z0 + dz) / 8.f}, seed); };
    const float sx = tx * tx * (3.f - 2.f * tx), sz = tz * tz * (3.f - 2.f * tz);
    const float near = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
    const float far = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
    return near + (far - near) * sz;
}

Color Scaled(const Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

/// One shared set of meshes per key while anything still draws them.
std::vector<MeshPtr> CachedMeshes(const std::string& key, const std::function<std::vector<Mesh>()>& build) {
    static std::map<std::string, std::vector<std::weak_ptr<Mesh>>> cache;
    auto expired = [](const std::vector<std::weak_ptr<Mesh>>& meshes) {
        return std::ranges::any_of(meshes, [](const auto& mesh) { return mesh.expired(); });
    };
    if (auto found = cache.find(key); found != cache.end() && !expired(found->second)) {
        std::vector<MeshPtr> meshes;
        for (const auto& mesh : found->second) meshes.push_back(mesh.lock());
        return meshes;
    }
    std::erase_if(cache, [&](const auto& entry) { return expired(entry.second); });
    std::vector<MeshPtr> meshes;
    for (Mesh& mesh : build()) meshes.push_back(std::make_shared<Mesh>(std::move(mesh)));
    cache[key] = {meshes.begin(), meshes.end()};
    return meshes;
}

MeshPtr CachedMesh(const std::string& key, const std::function<Mesh()>& build) {
    return CachedMeshes(key, [&build] { return std::vector<Mesh>{build()}; }).front();
}

/// The one white Lit material the scenery shares while anything still draws with it.
MaterialPtr SharedLitMaterial() {
    static std::weak_ptr<Material> shared;
    if (MaterialPtr material = shared.lock()) return material;
    MaterialPtr material = MakeMaterial("Lit");
    shared = material;
    return material;
}

/// Colour stops along one axis, e.g. [{ "z": 38, "color": "#FFFFFF" }, ...], sampled linearly.
ColorGradient Stops(const Json& data, std::string_view field, const char* axis) {
    ColorGradient gradient;
    for (const Json& stop : List(data, field)) gradient.keys.push_back({Float(stop, axis), Colour(stop, "color")});
    if (gradient.keys.empty()) throw AssetError("field '" + std::string(field) + "': needs at least one colour");
    gradient.Sort();
    return gradient;
}

MeshRenderer& AddRenderer(GameObject& object, MeshPtr mesh, MaterialPtr material, bool castShadows) {
    auto* renderer = object.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    renderer->castShadows = castShadows;
    return *renderer;
}

std::string Key(std::string_view builder, const Json& data) { return std::string(builder) + data.dump(); }

/// A large surface cut into "tiles" [x, z] (one by default), each drawn by a child "Tile" of `root`, so the
/// camera draws only the tiles it sees.
void AddTiles(GameObject& root, const std::string& key, const Json& data, const std::function<Mesh()>& build,
              const MaterialPtr& material) {
    const Vector2 tiles = Vec2(data, "tiles", Vector2{1.f});
    const std::vector<MeshPtr> meshes = CachedMeshes(key, [&] {
        return MeshOps::Tiles(build(), static_cast<int>(tiles.x), static_cast<int>(tiles.y));
    });
    for (const MeshPtr& mesh : meshes) {
        GameObject* tile = root.GetWorld().CreateObject("Tile", &root.transform());
        tile->SetLayer(root.Layer());
        AddRenderer(*tile, mesh, material, false);
    }
}

// "Sunlight": the scene's light; every field is optional and keeps the engine's default.
//   "direction" (the way the light travels), "color", "intensity", "ambientSky", "ambientGround",
//   "shadowStrength", "shadowDistance", "fogColor", "fogStart", "fogEnd"
void BuildSunlight(GameObject&, const Json& data) {
    Lighting light;
    light.direction = Math::Normalized(Vec3(data, "direction", light.direction));
    light.color = Colour(data, "color", light.color);
    light.intensity = Float(data, "intensity", light.intensity);
    light.ambientSky = Colour(data, "ambientSky", light.ambientSky);
    light.ambientGround = Colour(data, "ambientGround", light.ambientGround);
    light.shadowStrength = Float(data, "shadowStrength", light.shadowStrength);
    light.shadowDistance = Float(data, "shadowDistance", light.shadowDistance);
    light.fogColor = Colour(data, "fogColor", light.fogColor);
    light.fogStart = Float(data, "fogStart", light.fogStart);
    light.fogEnd = Float(data, "fogEnd", light.fogEnd);
    Lighting::Current() = light;
}

/// Height of the ground at a local point: flat at 0 where it is walked on, dunes beyond |x| = dunes.from,
/// sinking under the sea beyond z = shore.z.
float GroundHeight(const Json& data, float x, float z) {
    float height = 0.f;
    if (data.contains("dunes")) {
        const Json& dunes = data["dunes"];
        const float t = std::clamp((std::abs(x) - Float(dunes, "from")) / Float(dunes, "ramp"), 0.f, 1.f);
        const float roll = 0.75f + 0.25f * std::sin(z * 0.35f + x * 0.2f);
        height += Float(dunes, "height") * t * t * (3.f - 2.f * t) * roll;
    }
    if (data.contains("shore")) {
        const Json& shore = data["shore"];
        height -= std::max(z - Float(shore, "z"), 0.f) * Float(shore, "slope");
    }
    return height;
}

// "Ground": a faceted plane (sand, grass), centred on its object.
//   "size" [x, z], "cells" [x, z], "colors": stops along local z ({ "z", "color" }), "jitter" (brightness
//   variation of each facet), "seed", optional "patches": { "size", "amount" } (soft lighter and darker
//   patches), "dunes": { "from", "ramp", "height" } and
//   "shore": { "z", "slope" } (see GroundHeight), "tiles" [x, z] (see AddTiles)
void BuildGround(GameObject& root, const Json& data) {
    AddTiles(root, Key("Ground", data), data, [&data] {
        const Vector2 size = Vec2(data, "size", Vector2{0.f});
        const Vector2 cells = Vec2(data, "cells", Vector2{1.f});
        Mesh ground = MeshFactory::Plane(size, static_cast<int>(cells.x), static_cast<int>(cells.y),
                                         [&data](float x, float z) { return GroundHeight(data, x, z); });
        const ColorGradient colors = Stops(data, "colors", "z");
        const float jitter = Float(data, "jitter", 0.f);
        const int seed = Int(data, "seed", 1);
        const Json none = Json::object();
        const Json& patches = data.contains("patches") ? data["patches"] : none;
        const float patchSize = Float(patches, "size", 1.f), patchAmount = Float(patches, "amount", 0.f);
        MeshOps::PaintFaces(ground, [&](const Vector3& p) {
            const float shade = jitter * (2.f * Hash(p, seed) - 1.f) +
                                patchAmount * (2.f * Patches(p, patchSize, seed + 1) - 1.f);
            return Scaled(colors.Evaluate(p.z), 1.f + shade);
        });
        ground.name = "Ground";
        return ground;
    }, SharedLitMaterial());
}

// "Water": the sea, a wavy plane centred on its object. "size" [x, z], "cells" [x, z], "waveHeight",
//   "colors": stops along local z, from the foam at the shore to the deep water, "tiles" [x, z] (see AddTiles),
//   "foamReach": how far the moving foam washes in from the shore-side edge on average (0: none).
void BuildWater(GameObject& root, const Json& data) {
    auto material = MakeMaterial("Water");
    material->SetFloat("_WaveHeight", Float(data, "waveHeight"));
    material->SetFloat("_FoamEdge", -Vec2(data, "size", Vector2{0.f}).y * 0.5f);
    material->SetFloat("_FoamReach", Float(data, "foamReach", 0.f));
    AddTiles(root, Key("Water", data), data, [&data] {
        const Vector2 size = Vec2(data, "size", Vector2{0.f});
        const Vector2 cells = Vec2(data, "cells", Vector2{1.f});
        Mesh water = MeshFactory::Plane(size, static_cast<int>(cells.x), static_cast<int>(cells.y));
        const ColorGradient colors = Stops(data, "colors", "z");
        MeshOps::PaintVertices(water, [&colors](const Vector3& p) { return colors.Evaluate(p.z); });
        water.name = "Water";
        return water;
    }, material);
}

/// A part's colour: "#RRGGBB" or "@name" of the model's palette.
Color PartColour(const Json& part, std::string_view field, const Json& palette) {
    if (!part.contains(field)) return Color::White();
    const Json& value = part[std::string(field)];
    if (value.is_string() && value.get<std::string>().starts_with('@')) {
        return Colour(palette, value.get<std::string>().substr(1));
    }
    return Colour(part, field);
}

/// A part's shape at its full size (so rounded corners keep their radius), centred on the origin.
Mesh Shape(const Json& part, const Vector3& size) {
    const std::string shape = String(part, "shape");
    if (shape == "box") return MeshFactory::Box(size);
    if (shape == "roundedBox") return MeshFactory::RoundedBox(size, Float(part, "radius", 0.05f), Int(part, "bevel", 2));
    const int segments = Int(part, "segments", 12);
    Mesh unit;
    if (shape == "cylinder") {
        unit = MeshFactory::Cylinder(0.5f, 1.f, segments);
    } else if (shape == "cone") {
        unit = MeshFactory::Cone(0.5f, 1.f, segments);
    } else if (shape == "sphere") {
        unit = MeshFactory::Sphere(0.5f, Int(part, "subdivisions", 1));
    } else if (shape == "torus") {
        unit = MeshFactory::Torus(0.5f, Float(part, "thickness", 0.1f), segments, Int(part, "sides", 6));
    } else if (shape == "extrude") {
        std::vector<Vector2> outline;
        for (const Json& point : List(part, "outline")) {
            if (!point.is_array() || point.size() != 2) throw AssetError("field 'outline': expected [x, y] points");
            outline.emplace_back(point[0].get<float>(), point[1].get<float>());
        }
        unit = MeshFactory::Extrude(outline, 1.f);
    } else {
        throw AssetError("field 'shape': unknown shape '" + shape + "'");
    }
    return MeshBuilder().Add(unit, Vector3{0.f}, Math::Identity, size).Build();
}

int AxisIndex(const std::string& axis) {
    if (axis == "x") return 0;
    if (axis == "y") return 1;
    if (axis == "z") return 2;
    throw AssetError("field 'axis': expected x, y, z or around");
}

/// A part in its own space, coloured: plain, in slices along an axis of alternating colours, or with
/// alternating sectors around y ("stripes": { "count", "color", "axis" }), optionally tapered ("taper").
Mesh ColouredPart(const Json& part, const Json& palette) {
    const Vector3 size = Vec3(part, "size", Vector3{1.f});
    const Color color = PartColour(part, "color", palette);
    const float taper = Float(part, "taper", 1.f);
    auto finish = [taper](Mesh mesh) { return taper == 1.f ? mesh : MeshOps::Tapered(mesh, taper); };
    if (!part.contains("stripes")) return MeshBuilder().Add(finish(Shape(part, size)), Matrix4{1.f}, color).Build();

    const Json& stripes = part["stripes"];
    const int count = std::max(Int(stripes, "count"), 1);
    const Color other = PartColour(stripes, "color", palette);
    const std::string axis = String(stripes, "axis", "around");
    if (axis == "around") {
        Mesh mesh = finish(Shape(part, size));
        MeshOps::PaintFaces(mesh, [&](const Vector3& p) {
            const float turn = std::atan2(p.z, p.x) / kTau + 0.5f;
            return static_cast<int>(std::floor(turn * static_cast<float>(count))) % 2 == 0 ? color : other;
        });
        return mesh;
    }
    const int a = AxisIndex(axis);
    Vector3 sliceSize = size;
    sliceSize[a] = size[a] / static_cast<float>(count);
    const Mesh slice = finish(Shape(part, sliceSize));
    MeshBuilder sliced;
    for (int i = 0; i < count; ++i) {
        Vector3 offset{0.f};
        offset[a] = (static_cast<float>(i) + 0.5f) * sliceSize[a] - 0.5f * size[a];
        sliced.Add(slice, offset, Math::Identity, Vector3{1.f}, i % 2 == 0 ? color : other);
    }
    return sliced.Build();
}

// A model's parts: [{ "shape" (box, roundedBox, cylinder, cone, sphere, torus, extrude), "position",
//   "rotation", "size", "color" ("#RRGGBB" or "@name" of "palette"), shape options ("radius", "bevel",
//   "segments", "subdivisions", "thickness", "sides", "outline" [[x, y], ...] extruded along z), "taper",
//   "stripes", "repeat": { "count", "step" [x, y, z], "color" (every other copy) } }]
Mesh MergedParts(const Json& parts, const Json& palette) {
    MeshBuilder model;
    for (const Json& part : parts) {
        const Mesh coloured = ColouredPart(part, palette);
        const Vector3 position = Vec3(part, "position", Vector3{0.f});
        const Quaternion rotation = Math::Euler(Vec3(part, "rotation", Vector3{0.f}));
        const Json none = Json::object();
        const Json& repeat = part.contains("repeat") ? part["repeat"] : none;
        const int count = std::max(Int(repeat, "count", 1), 1);
        const Vector3 step = Vec3(repeat, "step", Vector3{0.f});
        Json alternatePart = part;
        if (repeat.contains("color")) alternatePart["color"] = repeat["color"];
        const Mesh alternate = repeat.contains("color") ? ColouredPart(alternatePart, palette) : coloured;
        for (int i = 0; i < count; ++i) {
            model.Add(i % 2 == 0 ? coloured : alternate,
                      Math::TRS(position + step * static_cast<float>(i), rotation, Vector3{1.f}));
        }
    }
    return model.Build();
}

/// Solid obstacles: [{ "center" [x, z], "size" [x, z] or "radius", "yaw" }], each on a child "Collider".
void AddColliders(GameObject& root, const Json& colliders) {
    for (const Json& entry : colliders) {
        const Vector2 center = Vec2(entry, "center", Vector2{0.f});
        GameObject* holder = root.GetWorld().CreateObject("Collider", &root.transform());
        holder->transform().SetLocalPosition({center.x, 0.f, center.y});
        holder->transform().SetLocalEulerAngles({0.f, Float(entry, "yaw", 0.f), 0.f});
        if (entry.contains("radius")) {
            holder->AddComponent<SphereCollider>()->radius = Float(entry, "radius", 1e-3f, 1e3f);
        } else {
            const Vector2 size = Vec2(entry, "size", Vector2{0.f});
            if (!(size.x > 0.f && size.y > 0.f && size.x <= 1e4f && size.y <= 1e4f))
                throw AssetError("field 'colliders': a box needs a positive size, at most 10000");
            holder->AddComponent<BoxCollider>()->size = {size.x, 1.f, size.y};
        }
    }
}

/// Texts painted on the model: [{ "text", "position", "rotation", "size", "color", "bold" }], read from -z.
void AddLabels(GameObject& root, const Json& labels) {
    for (const Json& entry : labels) {
        GameObject* holder = root.GetWorld().CreateObject("Label", &root.transform());
        holder->transform().SetLocalPosition(Vec3(entry, "position", Vector3{0.f}));
        holder->transform().SetLocalEulerAngles(Vec3(entry, "rotation", Vector3{0.f}));
        auto* text = holder->AddComponent<TextMesh>();
        text->text = String(entry, "text");
        text->fontSize = Float(entry, "size", text->fontSize);
        text->color = Colour(entry, "color", text->color);
        text->bold = Boolean(entry, "bold", true);
        text->faceCamera = false;
    }
}

// "Model": a low-poly model merged from "parts" (see MergedParts) into one mesh with the shared material;
//   optional "palette" { name: colour }, "colliders" (see AddColliders), "labels" (see AddLabels),
//   "castShadows" (default true). A model without parts is an invisible wall.
void BuildModel(GameObject& root, const Json& data) {
    if (data.contains("parts") && !List(data, "parts").empty()) {
        const Json palette = data.value("palette", Json::object());
        MeshPtr mesh = CachedMesh(Key("Model", Json{{"parts", data["parts"]}, {"palette", palette}}),
                                  [&] { return MergedParts(data["parts"], palette); });
        AddRenderer(root, std::move(mesh), SharedLitMaterial(), Boolean(data, "castShadows", true));
    }
    if (data.contains("colliders")) AddColliders(root, List(data, "colliders"));
    if (data.contains("labels")) AddLabels(root, List(data, "labels"));
}

/// One frond from `base` out along `heading` (horizontal unit vector): it rises, then droops over its
/// length; its two halves fold down from the midrib. Both sides are drawn, the underside darker.
void AddFrond(std::vector<Vertex>& vertices, const Vector3& base, const Vector3& heading, float length, float width,
              float droop, const Color& color) {
    constexpr int kSteps = 5;
    const Vector3 side = glm::cross(Math::Up, heading);
    const float rise = std::tan(droop * 0.35f * Math::Deg2Rad);
    const float fall = std::tan(droop * Math::Deg2Rad);
    auto mid = [&](float u) { return base + heading * (length * u) + Math::Up * (length * (rise * u - fall * u * u)); };
    auto half = [&](float u) { return width * 0.5f * std::pow(std::sin(std::numbers::pi_v<float> * (0.15f + 0.85f * u)), 0.8f); };
    const Color under = Scaled(color, 0.78f);
    for (int i = 0; i < kSteps; ++i) {
        const float u0 = static_cast<float>(i) / kSteps, u1 = static_cast<float>(i + 1) / kSteps;
        const Vector3 m0 = mid(u0), m1 = mid(u1);
        for (const float s : {-1.f, 1.f}) {
            const Vector3 e0 = m0 + side * (s * half(u0)) - Math::Up * (0.35f * half(u0));
            const Vector3 e1 = m1 + side * (s * half(u1)) - Math::Up * (0.35f * half(u1));
            const Color shade = Scaled(color, s > 0.f ? 1.f : 0.9f);
            MeshOps::AddFacingTriangle(vertices, m0, m1, e1, Math::Up, shade);
            MeshOps::AddFacingTriangle(vertices, m0, e1, e0, Math::Up, shade);
            MeshOps::AddFacingTriangle(vertices, m0, m1, e1, -Math::Up, under);
            MeshOps::AddFacingTriangle(vertices, m0, e1, e0, -Math::Up, under);
        }
    }
}

/// The turn that carries +y onto `direction`.
Quaternion FromUp(const Vector3& direction) {
    const Vector3 axis = glm::cross(Math::Up, direction);
    if (Math::SqrMagnitude(axis) < 1e-12f) return Math::Identity;
    return Math::AngleAxis(Math::Angle(Math::Up, direction), Math::Normalized(axis));
}

/// A point of the trunk at t in [0, 1]: upright at the foot, bending over by `lean` degrees towards +z.
Vector3 TrunkPoint(float height, float lean, float t) {
    const Vector3 top{0.f, height * std::cos(lean * Math::Deg2Rad), height * std::sin(lean * Math::Deg2Rad)};
    const Vector3 control{0.f, height * 0.55f, 0.f};
    return control * (2.f * t * (1.f - t)) + top * (t * t);
}

Mesh PalmMesh(const Json& data) {
    const float height = Float(data, "height");
    const float lean = Float(data, "lean", 0.f);
    const Json& trunk = Member(data, "trunk");
    const Json& leaves = Member(data, "leaves");
    const float radius = Float(trunk, "radius");
    const float topRadius = Float(trunk, "topRadius", radius * 0.7f);
    const int segments = std::max(Int(trunk, "segments", 6), 1);
    const int sides = Int(trunk, "sides", 7);
    const Color trunkA = Colour(trunk, "color"), trunkB = Colour(trunk, "ringColor", trunkA);

    MeshBuilder palm;
    for (int i = 0; i < segments; ++i) {
        const float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
        const Vector3 a = TrunkPoint(height, lean, t0), b = TrunkPoint(height, lean, t1);
        const float r = Math::Lerp(radius, topRadius, t0);
        const float length = Math::Distance(a, b) * 1.08f;
        // Each ring is wider at its foot, which gives the trunk its stepped silhouette.
        const Mesh ring = MeshOps::Tapered(MeshFactory::Cylinder(r, length, sides), 0.8f);
        palm.Add(ring, (a + b) * 0.5f, FromUp(b - a), Vector3{1.f}, i % 2 == 0 ? trunkA : trunkB);
    }

    const Vector3 crown = TrunkPoint(height, lean, 1.f);
    palm.Add(MeshFactory::Sphere(topRadius * 1.3f, 0), crown, Math::Identity, Vector3{1.f}, trunkB);
    const int count = std::max(Int(leaves, "count", 7), 1);
    const float length = Float(leaves, "length");
    const float width = Float(leaves, "width");
    const float droop = Float(leaves, "droop", 40.f);
    const Color leafA = Colour(leaves, "color"), leafB = Colour(leaves, "altColor", leafA);
    std::vector<Vertex> fronds;
    for (int k = 0; k < count; ++k) {
        const float wobble = Hash({static_cast<float>(k), height, lean}, 7) - 0.5f;
        const float angle = (static_cast<float>(k) + 0.3f * wobble) * kTau / static_cast<float>(count);
        const Vector3 heading{std::sin(angle), 0.f, std::cos(angle)};
        AddFrond(fronds, crown + Math::Up * (topRadius * 0.6f), heading, length * (1.f + 0.15f * wobble), width,
                 droop * (1.f + 0.3f * wobble), k % 2 == 0 ? leafA : leafB);
    }
    palm.Add(MeshOps::TriangleSoup(std::move(fronds)), Matrix4{1.f});

    if (data.contains("coconuts")) {
        const Json& coconuts = data["coconuts"];
        const int nuts = Int(coconuts, "count");
        const float size = Float(coconuts, "radius");
        for (int k = 0; k < nuts; ++k) {
            const float angle = (static_cast<float>(k) + 0.5f) * kTau / static_cast<float>(nuts);
            const Vector3 offset{std::sin(angle) * topRadius * 1.4f, -size * 1.2f, std::cos(angle) * topRadius * 1.4f};
            palm.Add(MeshFactory::Sphere(size, 1), crown + offset, Math::Identity, Vector3{1.f},
                     Colour(coconuts, "color"));
        }
    }
    return palm.Build("Palm");
}

// "PalmTree": a palm whose trunk blocks walking. Each palm has its own material instance (opaque, colour
//   alpha 1) so it can be faded alone; palms of the same data share the mesh.
//   "height", "lean" (degrees towards its local +z), "trunk": { "radius", "topRadius", "segments", "sides",
//   "color", "ringColor" }, "leaves": { "count", "length", "width", "droop", "color", "altColor" },
//   "coconuts": { "count", "radius", "color" }, "collider" (trunk radius), "layer"
void BuildPalmTree(GameObject& root, const Json& data) {
    root.SetLayer(Int(data, "layer", 0));
    MeshPtr mesh = CachedMesh(Key("PalmTree", data), [&data] { return PalmMesh(data); });
    AddRenderer(root, std::move(mesh), MakeMaterial("Lit"), true);
    root.AddComponent<SphereCollider>()->radius = Float(data, "collider", 1e-3f, 1e3f);
}

// "Group": one builder placed many times, as children named "<itemName><index>" unless an item names itself.
//   "builder", "data" (shared), "itemName", "items": [{ "name", "position", "rotation", "scale", "data"
//   (merged over the shared data) }]
void BuildGroup(GameObject& root, const Json& data) {
    const std::string builder = String(data, "builder");
    if (!TemplateRegistry::Has(builder)) throw AssetError("field 'builder': unknown builder '" + builder + "'");
    const Json shared = data.value("data", Json::object());
    const std::string itemName = String(data, "itemName", builder);
    const Json& items = List(data, "items");
    for (size_t i = 0; i < items.size(); ++i) {
        const Json& item = items[i];
        Json merged = shared;
        if (item.contains("data")) merged.merge_patch(item["data"]);
        const std::string name = String(item, "name", itemName + std::to_string(i));
        GameObject* child = root.GetWorld().CreateObject(name, &root.transform());
        Transform& t = child->transform();
        t.SetLocalPosition(Vec3(item, "position", Vector3{0.f}));
        t.SetLocalEulerAngles(Vec3(item, "rotation", Vector3{0.f}));
        t.SetLocalScale(Vec3(item, "scale", Vector3{1.f}));
        try {
            const Template made = TemplateRegistry::Make(name, builder, merged);
            made.build(*child, made.Data());
        } catch (const AssetError& e) {
            throw AssetError("item '" + name + "': " + e.what());
        }
    }
}

}  // namespace

void RegisterBeachPrefabs() {
    TemplateRegistry::Register("Sunlight", BuildSunlight);
    TemplateRegistry::Register("Ground", BuildGround);
    TemplateRegistry::Register("Water", BuildWater);
    TemplateRegistry::Register("Model", BuildModel);
    TemplateRegistry::Register("PalmTree", BuildPalmTree);
    TemplateRegistry::Register("Group", BuildGroup);
}
