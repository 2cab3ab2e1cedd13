/*
 * Switches a palm between two materials, with `_fade` holding the one alpha tween that may run.
 * Turning see-through swaps the material first and then fades it; turning back fades first and
 * swaps at the end, because the fade is visible only on the see-through material.
 */
#include "game/player/PalmMaterialController.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTweens.h"

void PalmMaterialController::Start() {
    _mRenderer = gameObject().GetComponent<MeshRenderer>();
    if (MeshRenderer* renderer = _mRenderer.Get(); renderer && renderer->material) {
        // A copy, so later changes to the renderer's original material do not reach it.
        _baseMaterial = std::make_shared<Material>(*renderer->material);
    }
}

void PalmMaterialController::ChangeMaterial(bool value) {
    // Called before the start step, the renderer is not taken yet.
    if (!_mRenderer) Start();
    MeshRenderer* renderer = _mRenderer.Get();
    if (!renderer) return;
    _isSeeThrough = value;
    _fade.Kill();
    if (value) {
        if (!alphaMaterial) return;
        renderer->material = alphaMaterial;
        Color colour = alphaMaterial->MainColor();
        colour.a = 1.f;
        alphaMaterial->SetMainColor(colour);
        colour.a = seeThroughAlpha;
        _fade = Tween::MaterialColor(alphaMaterial, Material::kMainColor, colour, kFadeTime).SetLink(*this);
        return;
    }
    if (!_baseMaterial) return;
    // The see-through material is not in use, so there is nothing to fade and the own material
    // returns at once.
    if (!alphaMaterial || renderer->material != alphaMaterial) {
        renderer->material = _baseMaterial;
        return;
    }
    // Fades back in, then takes the own material again.
    Color colour = alphaMaterial->MainColor();
    colour.a = 1.f;
    _fade = Tween::MaterialColor(alphaMaterial, Material::kMainColor, colour, kFadeTime)
                .SetLink(*this)
                .OnComplete([this] {
                    // The renderer is looked up again, as it may have gone during the fade.
                    if (MeshRenderer* faded = _mRenderer.Get(); faded && !_isSeeThrough) faded->material = _baseMaterial;
                });
}
