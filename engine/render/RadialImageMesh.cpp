/*
 * Turns an image's fill state into a flat strip of quads between two radii. Start looks up both
 * components once. LateUpdate then copies the tint every frame, but rebuilds the geometry only
 * when the fill amount differs from the one last built.
 */
#include "engine/render/RadialImageMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"

namespace {
// Where a radial fill starts, by fill origin (bottom, right, top, left), in degrees counter-clockwise from +x.
constexpr float kOriginAngles[] = {-90.f, 0.f, 90.f, 180.f};
}  // namespace

void RadialImageMesh::Start() {
    _image = gameObject().GetComponent<Image>();
    _renderer = gameObject().GetComponent<MeshRenderer>();
}

void RadialImageMesh::LateUpdate() {
    const Image* image = _image.Get();
    MeshRenderer* renderer = _renderer.Get();
    if (!image || !renderer || !renderer->material) return;
    renderer->material->SetMainColor(image->color);
    // The built fill starts at -1, so a first amount within 0..1 differs from it and builds the
    // mesh.
    if (image->fillAmount != _builtFill) Rebuild(*image);
}

void RadialImageMesh::Rebuild(const Image& image) {
    MeshRenderer& renderer = *_renderer;
    if (!renderer.mesh) renderer.mesh = std::make_shared<Mesh>();
    _builtFill = image.fillAmount;
    const float fill = std::clamp(image.fillAmount, 0.f, 1.f);
    // The step count follows the fill: 64 segments at 0.3 give ceil(19.2) = 20. An empty fill
    // still gets one step, which keeps the division by steps valid.
    const int steps = std::max(1, static_cast<int>(std::ceil(static_cast<float>(segments) * fill)));
    const float start = kOriginAngles[std::clamp(image.fillOrigin, 0, 3)] * Math::Deg2Rad;
    const float sweep = (image.fillClockwise ? -1.f : 1.f) * fill * 2.f * std::numbers::pi_v<float>;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(2 * static_cast<size_t>(steps + 1));
    Vertex vertex;
    vertex.normal = {0.f, 0.f, -1.f};
    for (int i = 0; i <= steps; ++i) {
        const float angle = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const Vector3 direction{std::cos(angle), std::sin(angle), 0.f};
        vertex.position = direction * innerRadius;
        vertices.push_back(vertex);
        vertex.position = direction * radius;
        vertices.push_back(vertex);
        if (i == 0) continue;
        const auto last = static_cast<uint32_t>(vertices.size() - 1);
        // From last - 3 to last: previous inner, previous outer, this inner, this outer.
        indices.insert(indices.end(), {last - 3, last - 2, last, last - 3, last, last - 1});
    }
    renderer.mesh->SetGeometry(std::move(vertices), std::move(indices));
}
