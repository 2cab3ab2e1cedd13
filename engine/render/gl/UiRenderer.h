#pragma once
// Draws UiGeometry: the screen-space user interface in pixels, or world-space texts through a camera.
// Each call draws its geometry in runs of one shader variant each.
#include <epoxy/gl.h>

#include "engine/render/UiGeometry.h"

class Renderer;

class UiRenderer {
public:
    explicit UiRenderer(Renderer& renderer);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Over everything, without depth, in a width x height pixel screen.
    void DrawScreen(const UiGeometry& geometry, int width, int height);
    /// In the camera's view, tested against (not written to) depth, or over everything drawn so far.
    void DrawWorld(const UiGeometry& geometry, const Matrix4& viewProjection, bool depthTested = true);

private:
    void Draw(const UiGeometry& geometry, const Matrix4& viewProjection);

    Renderer& _renderer;
    GLuint _vao = 0, _vbo = 0, _ebo = 0, _atlas = 0;
    uint32_t _atlasVersion = 0;
};
