#pragma once
// A ribbon left behind by a moving object: it lies across the object's up axis (flat on the ground for an
// upright object), narrows and fades with age, and drops points older than `time`. The newest point follows
// the object. In Tile mode u counts world units from the head, so scrolling the main texture offset by the
// distance moved keeps the texture fixed on the ground.
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class TrailRenderer : public Component {
public:
    enum class TextureMode { Stretch, Tile };

    MaterialPtr material;
    /// Seconds a point lives.
    float time = 5.f;
    float startWidth = 0.5f;
    float endWidth = 0.5f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    /// A new point is laid when the object has moved this far from the last one.
    float minVertexDistance = 0.1f;
    bool emitting = true;
    TextureMode textureMode = TextureMode::Tile;

    /// Forgets every point.
    void Clear();
    int PositionCount() const { return static_cast<int>(_points.size()); }
    /// Newest first.
    Vector3 GetPosition(int index) const;
    /// The ribbon in world space through the points and the object's place at the last late update, in the
    /// current widths and colours; built when asked for, so a run that draws nothing never builds it.
    const MeshPtr& TrailMesh() const;

    static const std::vector<TrailRenderer*>& All() { return _enabled; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        float time;
    };
    /// The ribbon through the head (where the object was) and the laid points.
    void RebuildMesh() const;

    std::deque<Point> _points;  // newest first; the first follows the object
    MeshPtr _mesh = std::make_shared<Mesh>();
    // What the last late update saw, for the ribbon built from it.
    Point _head{};
    Vector3 _up{0.f};
    mutable bool _meshStale = false;
    static inline std::vector<TrailRenderer*> _enabled;
};
