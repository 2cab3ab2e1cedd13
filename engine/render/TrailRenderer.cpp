/*
 * Records an object's path as timed points and turns it into a flat ribbon. LateUpdate drops
 * expired points, lays a new one once the object has moved far enough, and marks the mesh stale;
 * TrailMesh rebuilds it when next asked. Points run newest first, so expiry works from the back.
 * Positions are in world space, so the ribbon stays where it was laid.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Clock.h"

void TrailRenderer::Clear() {
    _points.clear();
    _mesh->SetGeometry({}, {});
    _meshStale = false;
}

const MeshPtr& TrailRenderer::TrailMesh() const {
    if (_meshStale) RebuildMesh();
    return _mesh;
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? _points[static_cast<size_t>(index)].position : Vector3{0.f};
}

void TrailRenderer::OnEnable() { _enabled.push_back(this); }

void TrailRenderer::OnDisable() { std::erase(_enabled, this); }

void TrailRenderer::LateUpdate() {
    const float now = Clock::Now();
    while (!_points.empty() && now - _points.back().time > time) _points.pop_back();
    const Vector3 position = transform().Position();
    if (emitting && (_points.empty() || Math::Distance(position, _points.front().position) >= minVertexDistance)) {
        _points.push_front({position, now});
    }
    // The rebuild reads this snapshot instead of the transform and clock, so its result does not
    // depend on when the mesh is asked for.
    _head = {position, now};
    _up = transform().Up();
    _meshStale = true;
}

void TrailRenderer::RebuildMesh() const {
    _meshStale = false;
    const float now = _head.time;
    // The live head at the object, then the laid points, newest first.
    std::vector<Point> line;
    line.reserve(_points.size() + 1);
    const Vector3 head = _head.position;
    // The extra head lets the ribbon reach the object between laid points. It is left out when it
    // would coincide with the newest one.
    if (emitting && !_points.empty() && Math::Distance(head, _points.front().position) > 1e-5f) line.push_back({head, now});
    line.insert(line.end(), _points.begin(), _points.end());
    if (line.size() < 2) {
        if (!_mesh->Vertices().empty()) _mesh->SetGeometry({}, {});
        return;
    }
    const Vector3 up = _up;
    float length = 0;
    for (size_t i = 1; i < line.size(); ++i) length += Math::Distance(line[i - 1].position, line[i].position);

    std::vector<Vertex> vertices;
    vertices.reserve(line.size() * 2);
    Vector3 side = glm::cross(up, Math::Forward);
    float along = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0) along += Math::Distance(line[i - 1].position, line[i].position);
        // The neighbours on both sides give the direction, which smooths the bends; each end uses
        // its single neighbour.
        const Vector3 towardsHead = line[i == 0 ? 0 : i - 1].position - line[std::min(i + 1, line.size() - 1)].position;
        const Vector3 across = Math::Normalized(glm::cross(up, towardsHead));
        // If the points coincide or the path runs along up, the previous side is kept and the
        // ribbon retains its width.
        if (across != Vector3{0.f}) side = across;
        // With a time of 2, a point laid 0.5 seconds ago has age 0.25, a quarter of the way from
        // start to end width and colour.
        const float age = time > 0 ? std::clamp((now - line[i].time) / time, 0.f, 1.f) : 1.f;
        const float halfWidth = Math::Lerp(startWidth, endWidth, age) * 0.5f;
        const Rgba8 color(Math::Lerp(startColor, endColor, age));
        const float u = textureMode == TextureMode::Tile ? along : (length > 0 ? along / length : 0.f);
        vertices.push_back({line[i].position + side * halfWidth, up, {u, 0.f}, color});
        vertices.push_back({line[i].position - side * halfWidth, up, {u, 1.f}, color});
    }
    std::vector<uint32_t> indices;
    indices.reserve((line.size() - 1) * 6);
    for (uint32_t i = 0; i + 1 < line.size(); ++i) {
        // Around the quad: a and b are the two edges at point i, c and d those at point i + 1.
        const uint32_t a = 2 * i, b = a + 1, c = a + 3, d = a + 2;
        // Front faces towards up.
        const bool flip = glm::dot(glm::cross(vertices[b].position - vertices[a].position,
                                              vertices[c].position - vertices[a].position), up) < 0.f;
        if (flip) {
            indices.insert(indices.end(), {a, c, b, a, d, c});
        } else {
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
    _mesh->SetGeometry(std::move(vertices), std::move(indices));
}
