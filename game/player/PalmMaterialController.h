#pragma once
// A palm tree that can turn see-through: swaps its renderer between its own material and a see-through one,
// fading the see-through one's alpha where it is blended.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweener.h"

class MeshRenderer;

class PalmMaterialController : public Component {
public:
    static constexpr float kFadeTime = 0.25f;

    MaterialPtr alphaMaterial;
    /// The see-through material's alpha when fully faded.
    float seeThroughAlpha = 0.35f;

    void ChangeMaterial(bool value);
    bool IsSeeThrough() const { return _isSeeThrough; }

protected:
    void Start() override;

private:
    MaterialPtr _baseMaterial;
    Handle<MeshRenderer> _mRenderer;
    bool _isSeeThrough = false;
    Tweener _fade;
};
