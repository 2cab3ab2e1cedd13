/*
 * Turns scene components into instanced batches for a camera pass and a shadow pass.
 * CollectSources takes a snapshot of the renderers and trails. Build and BuildShadowCasters each
 * cull such a list, sort it, and fold matching neighbours into batches that point at runs of
 * matrices. Each of the two clears and refills its own lists, so neither disturbs the other's
 * result. While they run they hold pointers into the source vector, which must not change
 * meanwhile.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

// The matrix's first index is the column, so a row gathers one component from each column. The
// planes are not normalised, because Intersects needs only the sign of its sum.
Frustum::Frustum(const Matrix4& m) {
    // Rows of the matrix combined (Gribb and Hartmann) for the clip volume -w..w on every axis.
    const Vector4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vector4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vector4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vector4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // A point satisfies x >= -w exactly when its dot product with row3 + row0 is not negative; the
    // other five planes follow the same pattern.
    _planes[0] = row3 + row0;
    _planes[1] = row3 - row0;
    _planes[2] = row3 + row1;
    _planes[3] = row3 - row1;
    _planes[4] = row3 + row2;
    _planes[5] = row3 - row2;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    const Vector3 center = bounds.Center(), extents = bounds.Extents();
    for (const Vector4& plane : _planes) {
        const Vector3 normal{plane};
        // How far the box extends from its centre along the normal. For normal (1, 0, 0), plane.w
        // 1, centre x -3 and extent x 1, the sum is -3 + 1 + 1 = -1: even the nearest corner is
        // outside.
        const float reach = glm::dot(glm::abs(normal), extents);
        if (glm::dot(normal, center) + plane.w + reach < 0.f) return false;
    }
    // A box near a corner of the volume can be outside it without being wholly behind one plane.
    // It is kept, which costs a draw but loses nothing visible.
    return true;
}

std::vector<DrawSource> RenderQueue::CollectSources() {
    std::vector<DrawSource> sources;
    sources.reserve(MeshRenderer::All().size() + TrailRenderer::All().size());
    for (MeshRenderer* renderer : MeshRenderer::All()) {
        if (!renderer->mesh || !renderer->material || renderer->mesh->Indices().empty()) continue;
        const Matrix4 model = renderer->transform().LocalToWorldMatrix();
        sources.push_back({renderer->mesh, renderer->material, model, renderer->mesh->LocalBounds().Transformed(model),
                           renderer->gameObject().Layer(), renderer->castShadows, renderer->receiveShadows});
    }
    for (TrailRenderer* trail : TrailRenderer::All()) {
        if (!trail->material || trail->TrailMesh()->Indices().empty()) continue;
        // Trail vertices are already in world space, hence the identity matrix and the
        // untransformed bounds.
        sources.push_back({trail->TrailMesh(), trail->material, Matrix4{1.f}, trail->TrailMesh()->LocalBounds(),
                           trail->gameObject().Layer(), false, true});
    }
    return sources;
}

void RenderQueue::Build(const Camera& camera, const std::vector<DrawSource>& sources) {
    _opaque.clear();
    _transparent.clear();
    _instances.clear();
    const Frustum frustum(camera.ViewProjectionMatrix());
    const Vector3 eye = camera.transform().Position();

    std::vector<const DrawSource*> opaque, transparent;
    for (const DrawSource& source : sources) {
        if (!LayerInMask(camera.cullingMask, source.layer)) continue;
        if (!frustum.Intersects(source.worldBounds)) continue;
        (source.material->IsTransparent() ? transparent : opaque).push_back(&source);
    }

    // The sort brings equal keys together, since append merges only neighbours.
    std::sort(opaque.begin(), opaque.end(), [](const DrawSource* a, const DrawSource* b) {
        return std::make_tuple(a->material->Shader(), a->material.get(), a->mesh.get(), a->receiveShadows) <
               std::make_tuple(b->material->Shader(), b->material.get(), b->mesh.get(), b->receiveShadows);
    });
    auto distance = [&](const DrawSource* s) { return Math::SqrMagnitude(s->worldBounds.Center() - eye); };
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](const DrawSource* a, const DrawSource* b) { return distance(a) > distance(b); });

    // A source joins only the batch just before it, so the order of the list is kept. Meshes A, A,
    // B, A with one material give three batches, starting at instances 0, 2 and 3.
    auto append = [this](std::vector<DrawBatch>& batches, const std::vector<const DrawSource*>& ordered) {
        for (const DrawSource* source : ordered) {
            DrawBatch* last = batches.empty() ? nullptr : &batches.back();
            if (!last || last->mesh != source->mesh || last->material != source->material ||
                last->receiveShadows != source->receiveShadows) {
                batches.push_back({source->mesh, source->material, source->receiveShadows, false,
                                   static_cast<uint32_t>(_instances.size()), 0});
                last = &batches.back();
            }
            _instances.push_back(source->model);
            ++last->instanceCount;
        }
    };
    // Both lists share one matrix array, with the transparent instances after the opaque ones.
    append(_opaque, opaque);
    append(_transparent, transparent);

    // Small things first, the ground and other large ones last: pixels they hide are rejected by depth
    // before their shading runs.
    auto extent = [](const DrawBatch& batch) { return Math::SqrMagnitude(batch.mesh->LocalBounds().Size()); };
    // Whole batches can move because each carries its own firstInstance. Size is measured on the
    // mesh before its model matrix, and ties keep the grouping from the first sort.
    std::stable_sort(_opaque.begin(), _opaque.end(),
                     [&](const DrawBatch& a, const DrawBatch& b) { return extent(a) < extent(b); });
}

namespace {

/// The box with the shadow it throws down to `receivers.floor`.
Bounds WithShadow(const Bounds& bounds, const ShadowReceivers& receivers) {
    const Vector3& light = receivers.lightDirection;
    if (light.y > -0.05f) return {Vector3{-1e30f}, Vector3{1e30f}};  // a low sun's shadows reach anywhere
    // How far to follow the light until the box's top reaches the floor: a top 4 above it with
    // light.y -0.5 gives 8. A box below the floor gets 0 and is not stretched.
    const float fall = std::max(bounds.max.y - receivers.floor, 0.f) / -light.y;
    Bounds swept = bounds;
    swept.Encapsulate(Bounds{bounds.min + light * fall, bounds.max + light * fall});
    return swept;
}

}  // namespace

void RenderQueue::BuildShadowCasters(const Matrix4& lightViewProjection, const std::vector<DrawSource>& sources,
                                     uint32_t layerMask, const std::optional<ShadowReceivers>& receivers) {
    _shadow.clear();
    _shadowInstances.clear();
    const Frustum frustum(lightViewProjection);
    const std::optional<Frustum> view = receivers ? std::optional<Frustum>(receivers->viewProjection) : std::nullopt;
    std::vector<const DrawSource*> casters;
    for (const DrawSource& source : sources) {
        // The light's volume is tested with the box alone, the view with the box and its shadow,
        // since a caster out of view can still throw a shadow into it.
        if (source.castShadows && !source.material->IsTransparent() && LayerInMask(layerMask, source.layer) &&
            frustum.Intersects(source.worldBounds) &&
            (!view || view->Intersects(WithShadow(source.worldBounds, *receivers)))) {
            casters.push_back(&source);
        }
    }
    auto twoSided = [](const DrawSource* s) { return s->material->cullMode == CullMode::Off; };
    std::sort(casters.begin(), casters.end(), [&](const DrawSource* a, const DrawSource* b) {
        return std::make_pair(a->mesh.get(), twoSided(a)) < std::make_pair(b->mesh.get(), twoSided(b));
    });
    for (const DrawSource* caster : casters) {
        if (_shadow.empty() || _shadow.back().mesh != caster->mesh || _shadow.back().twoSided != twoSided(caster)) {
            // No material is stored, so casters of different materials share a batch if mesh and
            // sidedness agree.
            _shadow.push_back({caster->mesh, nullptr, false, twoSided(caster),
                               static_cast<uint32_t>(_shadowInstances.size()), 0});
        }
        _shadowInstances.push_back(caster->model);
        ++_shadow.back().instanceCount;
    }
}
