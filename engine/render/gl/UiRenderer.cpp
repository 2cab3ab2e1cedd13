/*
 * Draws interface geometry, both screen-space and placed in the world, as indexed triangles
 * blended over what is already in the framebuffer. The two public draws differ in projection and
 * depth test, then share one path that refreshes the glyph texture, uploads the vertices and
 * indices, and issues a draw for each run with the shader variant it asks for. Draw calls are
 * counted through the owning renderer, which also supplies the shaders.
 */
#include "engine/render/gl/UiRenderer.h"

#include <cstddef>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/Renderer.h"

namespace {
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Each define ends in a newline because the preprocessor needs one per line: shape 2 with a rim
// and no radial fill gives UI_SHAPE 2, UI_RIM 1, UI_RADIAL_FILL 0.
std::string Defines(const UiVariant& variant) {
    return "#define UI_SHAPE " + std::to_string(variant.shape) + "\n#define UI_RIM " + (variant.rim ? "1" : "0") +
           "\n#define UI_RADIAL_FILL " + (variant.radial ? "1" : "0") + "\n";
}
}  // namespace

UiRenderer::UiRenderer(Renderer& renderer) : _renderer(renderer) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array records this binding, so it must be bound first; Draw then gets the index
    // buffer back with the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, local)));
    glEnableVertexAttribArray(3);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, fill)));
    glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ebo);
    if (_atlas) glDeleteTextures(1, &_atlas);
}

void UiRenderer::DrawScreen(const UiGeometry& geometry, int width, int height) {
    glDisable(GL_DEPTH_TEST);
    // One unit per pixel with the origin at the bottom left: at a width of 540, x = 270 lands in
    // the middle. The depth test stays off afterwards.
    Draw(geometry, glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f));
}

void UiRenderer::DrawWorld(const UiGeometry& geometry, const Matrix4& viewProjection, bool depthTested) {
    if (depthTested) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    Draw(geometry, viewProjection);
    glEnable(GL_DEPTH_TEST);
}

void UiRenderer::Draw(const UiGeometry& geometry, const Matrix4& viewProjection) {
    if (geometry.Indices().empty()) return;
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    glActiveTexture(GL_TEXTURE0);
    if (!_atlas) {
        glGenTextures(1, &_atlas);
        glBindTexture(GL_TEXTURE_2D, _atlas);
        // No mipmaps are uploaded, and the default minifying filter would leave the texture
        // incomplete without them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, _atlas);
    if (_atlasVersion != atlas.Version()) {
        // Rows are one byte per texel, without padding to the default four bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.Pixels().data());
        _atlasVersion = atlas.Version();
    }

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, not 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);

    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.Vertices().size() * sizeof(UiVertex)),
                 geometry.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.Indices().size() * sizeof(uint32_t)),
                 geometry.Indices().data(), GL_STREAM_DRAW);
    for (const UiRun& run : geometry.Runs()) {
        ShaderProgram& program = _renderer.Shaders().Get("Ui", Defines(run.variant));
        program.Use();
        program.Set("u_ViewProjection", viewProjection);
        program.Set("u_Atlas", 0);
        const auto count = static_cast<GLsizei>(run.indexCount);
        // The offset is in bytes: a run starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, Offset(run.firstIndex * sizeof(uint32_t)));
        _renderer.CountDraw(count, 1);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}
