#pragma once
// Draws a radially filled image of this object lying in the world, the canvases being screen-space only: a flat
// disc (or band) of `radius` in the object's local xy plane, cut to the image's fill amount from its fill origin in
// its fill direction and tinted with the image's colour. Needs an Image and a MeshRenderer on the same object.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Image;
class MeshRenderer;

class RadialImageMesh : public Component {
public:
    float radius = 0.5f;
    /// The hole in the middle: 0 draws a disc, more a band.
    float innerRadius = 0.f;
    /// Edge segments of the whole disc.
    int segments = 64;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Rebuild(const Image& image);

    Handle<Image> _image;
    Handle<MeshRenderer> _renderer;
    float _builtFill = -1.f;
};
