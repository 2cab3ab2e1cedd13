/*
 * Draws a frame in a fixed order: the sun's shadow map, the cameras, edge smoothing, the
 * interface, the cameras placed over it and the timing overlay. RenderAndPresent runs as the
 * world's render hook and adds the buffer swap; Capture uses the same RenderFrame without it. The
 * passes share one instance buffer, which each refills before its draws, and one shadow record
 * that DrawShadows fills and BindProgram passes to the shaders. GL state carries over between
 * passes, so each restores what the next relies on. Everything here needs the window's context
 * current.
 */
#include "engine/render/gl/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/GameObject.h"
#include "engine/core/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/render/gl/GameWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace {

// The start point is arbitrary, so only differences between two calls mean anything.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

/// The bound 2D texture filters linearly and clamps at its edges.
void SampleLinearClamped() {
    // Textures set up this way have a single level, so the filter must be one without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// The shader library's arguments read _options, so that member has to be initialised before
// _shaders. The shadow objects are only named here; DrawShadows gives them storage once it knows
// the size.
Renderer::Renderer(GameWindow& window, World& world, RendererOptions options)
    : _window(window),
      _world(world),
      _options(std::move(options)),
      _shaders(_options.shaderDirectory.empty() ? SANDSCAN_SHADER_DIR : _options.shaderDirectory, window.IsEs(),
               _options.softShadows ? "#define SOFT_SHADOWS\n" : "") {
    glGenBuffers(1, &_instanceBuffer);

    glGenTextures(1, &_shadow.depth);
    glGenFramebuffers(1, &_shadow.framebuffer);
    glGenVertexArrays(1, &_emptyVao);

    _ui = std::make_unique<UiRenderer>(*this);
    // Gives interface layout the glyph atlas's own measurements. The destructor clears the hook.
    Text::SetMeasure([](std::string_view text, float fontSize, bool bold) {
        return GlyphAtlas::Instance().Measure(text, fontSize, bold ? FontWeight::Bold : FontWeight::Regular);
    });
    // The listener captures this, so it must be removed before the renderer goes. Key repeats are
    // ignored, or holding F3 would flicker the overlay.
    _listener = _window.AddListener([this](const SDL_Event& event) {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 && !event.key.repeat) {
            _overlayVisible = !_overlayVisible;
        }
    });
}

Renderer::~Renderer() {
    Text::SetMeasure({});
    _window.RemoveListener(_listener);
    _ui.reset();
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteFramebuffers(1, &_shadow.framebuffer);
    glDeleteTextures(1, &_shadow.depth);
    // The scene target may never have been made; GL ignores deletes of name 0.
    glDeleteFramebuffers(1, &_scene.framebuffer);
    glDeleteTextures(1, &_scene.color);
    glDeleteRenderbuffers(1, &_scene.depthStencil);
    glDeleteVertexArrays(1, &_emptyVao);
}

void Renderer::ResizeShadowMap(int size) {
    // The sun's shadow map: a depth texture compared in the shader (sampler2DShadow), filtered for soft edges.
    _shadow.size = size;
    glBindTexture(GL_TEXTURE_2D, _shadow.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    SampleLinearClamped();
    // With comparison on, a lookup returns how much of the neighbourhood is lit, not a depth.
    // LEQUAL counts a point as lit when it is no farther from the sun than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadow.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadow.depth, 0);
    // The framebuffer has no colour attachment, so drawing and reading colour are both turned off.
    // ES has glDrawBuffers but no glDrawBuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Renderer& Renderer::Install(World& world, GameWindow& window, RendererOptions options) {
    // A second call returns the installed renderer and ignores the window and options passed with
    // it.
    if (Renderer* existing = world.GetSubsystem<Renderer>()) return *existing;
    Renderer& renderer = world.AddSubsystem<Renderer>(window, world, std::move(options));
    world.AddHook(FrameStage::Render, [&renderer] { renderer.RenderAndPresent(); });
    return renderer;
}

bool Renderer::ShowsAnything(World& world) {
    return !Camera::AllCameras().empty() || world.FindObjectOfType<Canvas>() != nullptr;
}

void Renderer::CountDraw(GLsizei indexCount, GLsizei instances) {
    ++_stats.drawCalls;
    // Divides before multiplying: 36 indices and 10 instances count as 12 * 10 = 120 triangles.
    _stats.triangles += indexCount / 3 * instances;
}

void Renderer::RenderAndPresent() {
    // Holds back the first present until there is a camera or a canvas. Once a frame has been
    // shown, empty worlds are drawn too, as black.
    if (_stats.framesPresented == 0 && !ShowsAnything(_world)) return;
    RenderFrame();
    _window.SwapBuffers();
    ++_stats.framesPresented;
    const double now = Seconds();
    if (_lastPresent > 0) {
        const auto interval = static_cast<float>(now - _lastPresent);
        // A running average that takes a tenth of each new interval: from 16 ms, a frame of 26 ms
        // moves it to 17 ms. The first interval is taken whole.
        _stats.frameTime = _stats.frameTime > 0 ? Math::Lerp(_stats.frameTime, interval, 0.1f) : interval;
    }
    _lastPresent = now;
}

void Renderer::RenderFrame() {
    const double start = Seconds();
    _stats.drawCalls = 0;
    _stats.triangles = 0;
    const int width = _window.Width(), height = _window.Height();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glFrontFace(GL_CW);  // the engine's meshes wind clockwise seen from the front
    // glClear obeys the write masks, so both are opened before any clear of this frame.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);

    // Collected once and shared by the shadow pass and each camera.
    const std::vector<DrawSource> sources = RenderQueue::CollectSources();
    const std::vector<Camera*> cameras = Camera::AllCameras();
    // Built before the cameras draw, because its cover decides whether they draw at all.
    _uiGeometry.Clear();
    _uiGeometry.AddCanvases(_world);
    // An opaque rectangle of the interface over the whole screen hides the cameras drawn under it.
    const std::optional<Color>& cover = _uiGeometry.Cover();
    // Without a main camera, or under a cover, this stays false and BindProgram sets the shadow
    // strength to 0.
    _shadow.valid = false;
    if (Camera* main = Camera::Main(); main && !cover) DrawShadows(*main, sources);
    const bool smooth = _options.smoothEdges && !cover && PrepareSceneTarget(width, height);
    // Binding and viewport are set again because the shadow pass and PrepareSceneTarget change
    // them.
    glBindFramebuffer(GL_FRAMEBUFFER, smooth ? _scene.framebuffer : 0);
    glViewport(0, 0, width, height);

    // With no camera drawing below the interface, nothing else would clear the last frame's
    // picture.
    if (cameras.empty() || cover) {
        const Color clear = cover.value_or(Color{0.f, 0.f, 0.f, 1.f});
        glClearColor(clear.r, clear.g, clear.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (const Camera* camera : cameras) {
        if (!camera->drawOverUserInterface && !cover) DrawCamera(*camera, sources);
    }
    // Runs before the interface so that text and icons keep their sharp edges. It leaves the
    // window's framebuffer bound, so what follows is drawn straight to the window and is not
    // smoothed.
    if (smooth) DrawSmoothedScene();
    _ui->DrawScreen(_uiGeometry, width, height);
    for (const Camera* camera : cameras) {
        if (camera->drawOverUserInterface) DrawCamera(*camera, sources);
    }
    if (_overlayVisible) DrawOverlay();

    // At 60 frames per second this is every two seconds; until then copies of destroyed meshes
    // keep their GPU memory.
    if (++_frames % 120 == 0) _meshes.Collect();
    // Time spent issuing the frame, without the swap; the GPU may still be working on it.
    _stats.renderTime = static_cast<float>(Seconds() - start);
}

// Returns whether the scene can be drawn into the texture, making storage on first use and again
// when the window size changes.
bool Renderer::PrepareSceneTarget(int width, int height) {
    if (_scene.framebuffer && _scene.width == width && _scene.height == height) return true;
    if (!_scene.framebuffer) {
        glGenFramebuffers(1, &_scene.framebuffer);
        glGenTextures(1, &_scene.color);
        glGenRenderbuffers(1, &_scene.depthStencil);
    }
    _scene.width = width;
    _scene.height = height;
    glBindTexture(GL_TEXTURE_2D, _scene.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SampleLinearClamped();
    glBindRenderbuffer(GL_RENDERBUFFER, _scene.depthStencil);
    // The stencil part is needed by DrawOutlines, which draws into this target too.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _scene.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _scene.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _scene.depthStencil);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        std::fprintf(stderr, "render: no texture to draw the scene into; edges are not smoothed\n");
        // Turned off for good, so later frames do not try and report again; this frame falls back
        // to the window.
        _options.smoothEdges = false;
    }
    return complete;
}

void Renderer::DrawSmoothedScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    ShaderProgram& program = _shaders.Get("Fxaa");
    program.Use();
    program.Set("u_Scene", 0);
    program.Set("u_Texel", Vector2{1.f / static_cast<float>(_scene.width), 1.f / static_cast<float>(_scene.height)});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _scene.color);
    // A core context draws nothing without a vertex array bound, even when no attributes are read.
    // The three vertices have no data, so the vertex shader has to place them by their index.
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    CountDraw(3, 1);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// Sets the light's view-projection and the columns and rows of the map it fills. It reads
// _shadow.size, so the map must have its size before this runs.
void Renderer::FitShadow(const Camera& main) {
    const Lighting& light = Lighting::Current();
    // The part of the main camera's view out to the shadow distance that lies between the shadow floor and
    // ceiling: the corners of the view's slice, cut by the two heights.
    const float tanHalf = std::tan(main.fieldOfView * 0.5f * Math::Deg2Rad);
    const float aspect = Camera::Aspect();
    // The slice starts at the near plane and ends at the shadow distance or the far plane,
    // whichever is closer.
    const float depths[2] = {main.nearClipPlane, std::min(main.farClipPlane, light.shadowDistance)};
    Vector3 corners[8];
    // Bit 0 of i picks left or right, bit 1 bottom or top, bit 2 near or far: corner 5 is right,
    // bottom, far.
    for (int i = 0; i < 8; ++i) {
        const float depth = depths[i / 4];
        const Vector3 view{(i & 1 ? 1.f : -1.f) * tanHalf * aspect * depth, (i & 2 ? 1.f : -1.f) * tanHalf * depth, depth};
        corners[i] = main.transform().Position() + main.transform().Rotation() * view;
    }
    std::vector<Vector3> points;
    auto inside = [&](const Vector3& p) { return p.y >= light.shadowFloor && p.y <= light.shadowCeiling; };
    for (int a = 0; a < 8; ++a) {
        if (inside(corners[a])) points.push_back(corners[a]);
        // Setting one clear bit leads to a neighbouring corner, so the loops visit the 12 edges of
        // the slice.
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int b = a | bit;
            if (b == a) continue;  // each edge once, from its lower corner
            for (const float height : {light.shadowFloor, light.shadowCeiling}) {
                const float ya = corners[a].y - height, yb = corners[b].y - height;
                // With ya = 6 and yb = -2 the edge crosses the height at 6 / 8 = 0.75 of the way.
                // Opposite signs also keep the divisor from being zero.
                if ((ya < 0) != (yb < 0)) points.push_back(Math::LerpUnclamped(corners[a], corners[b], ya / (ya - yb)));
            }
        }
    }
    if (points.empty()) points.assign(std::begin(corners), std::end(corners));  // the view misses the heights

    // The map's rows follow the camera's forward, so the view's trapezoid fills the square with little waste.
    const Vector3 forward = main.transform().Forward();
    // LookRotation needs an up vector that is not parallel to its direction. Above 0.99, within
    // about 8 degrees of the light, the camera's up takes the place of its forward.
    const bool alongLight = std::abs(glm::dot(Math::Normalized(light.direction), forward)) > 0.99f;
    const Quaternion sun = Math::LookRotation(light.direction, alongLight ? main.transform().Up() : forward);
    // For a unit quaternion the conjugate is the inverse, so this turns world points into the
    // light's axes.
    const Quaternion toSun = glm::conjugate(sun);
    Vector3 lo{1e30f}, hi{-1e30f};
    for (const Vector3& point : points) {
        const Vector3 inLight = toSun * point;
        lo = glm::min(lo, inLight);
        hi = glm::max(hi, inLight);
    }
    // The longer side fills the map and the shorter one only the texels it needs. A margin for receivers'
    // edges, a texel from whole-unit sizes and texel-snapped edges keep the shadows from shimmering as the
    // camera moves.
    constexpr float kMargin = 1.f;
    const Vector2 extent = Vector2{hi - lo} + 2.f * kMargin;
    // With extents of 37.4 by 20 and a map of 1024, a texel is 38 / 1024, about 0.0371 units; the
    // view then gets 1008 columns and 540 rows. Rounding up to 38 keeps the texel size steady
    // while the extent changes by less than a unit.
    const float texel = std::ceil(std::max(extent.x, extent.y)) / static_cast<float>(_shadow.size);
    // Even counts keep the edges on the texel grid around the snapped centre.
    auto texels = [&](float length) { return std::min(2 * static_cast<int>(std::ceil(length / texel * 0.5f)), _shadow.size); };
    _shadow.columns = texels(extent.x);
    _shadow.rows = texels(extent.y);
    const Vector2 half = Vector2{static_cast<float>(_shadow.columns), static_cast<float>(_shadow.rows)} * texel * 0.5f;
    // Snapped down to a whole number of texels, so a moving view shifts the grid by full texels
    // and not by fractions.
    const Vector2 centre = glm::floor((Vector2{lo} + Vector2{hi}) * 0.5f / texel) * texel;
    const Vector2 min = centre - half, max = centre + half;
    constexpr float kCasterReach = 60.f;  // casters between the sun and the view still throw shadows into it
    // Left-handed because z grows along the light's direction. The near side reaches back for
    // casters outside the view, and the far side has a little slack.
    const Matrix4 projection = glm::orthoLH_NO(min.x, max.x, min.y, max.y, lo.z - kCasterReach, hi.z + 5.f);
    _shadow.viewProjection = projection * glm::mat4_cast(toSun);
}

void Renderer::DrawShadows(const Camera& main, const std::vector<DrawSource>& sources) {
    const int longer = std::max(_window.Width(), _window.Height());
    // A longer side of 960 at scale 0.5 gives 480, and 4000 is held to 1024. A positive
    // shadowMapSize replaces this and is not clamped.
    const int fitted = std::clamp(static_cast<int>(static_cast<float>(longer) * _options.shadowMapScale), 256, 1024);
    const int size = _options.shadowMapSize > 0 ? _options.shadowMapSize : fitted;
    if (size != _shadow.size) ResizeShadowMap(size);
    // Comes after the resize, whose size it divides by, and before the casters are culled with its
    // matrix.
    FitShadow(main);
    const Lighting& light = Lighting::Current();
    const ShadowReceivers receivers{main.ViewProjectionMatrix(), Math::Normalized(light.direction), light.shadowFloor};
    _queue.BuildShadowCasters(_shadow.viewProjection, sources, main.cullingMask, receivers);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadow.framebuffer);
    // Only the fitted corner of the map is drawn; BindProgram scales its lookups to the same
    // corner.
    glViewport(0, 0, _shadow.columns, _shadow.rows);
    glClear(GL_DEPTH_BUFFER_BIT);  // the whole map: texels beyond the fitted ones read as lit
    // Holds without casters too: a cleared map is at the farthest depth, which compares as lit.
    _shadow.valid = true;
    if (!_queue.ShadowCasters().empty()) {
        ShaderProgram& program = _shaders.Get("Shadow");
        program.Use();
        program.Set("u_ViewProjection", _shadow.viewProjection);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glCullFace(GL_BACK);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths away from the sun so that surfaces do not shadow themselves
        // through rounding.
        glPolygonOffset(1.5f, 2.f);
        UploadInstances(_queue.ShadowInstances());
        for (const DrawBatch& batch : _queue.ShadowCasters()) {
            if (batch.twoSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
            }
            GpuMesh& gpu = _meshes.Get(batch.mesh);
            MeshCache::BindInstances(gpu.vao, _instanceBuffer, batch.firstInstance);
            glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.instanceCount));
            CountDraw(gpu.indexCount, static_cast<GLsizei>(batch.instanceCount));
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Replaces the instances of the pass before, so a pass uploads once and then draws all that uses
// them. The capacity grows but does not shrink, and at least one matrix is allocated so that the
// store is never empty.
void Renderer::UploadInstances(const std::vector<Matrix4>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const size_t bytes = std::max<size_t>(instances.size(), 1) * sizeof(Matrix4);
    // A fresh store each time: draws still queued keep reading the old one.
    _instanceCapacity = std::max(_instanceCapacity, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (!instances.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

ShaderProgram& Renderer::BindProgram(const std::string& name, const Camera& camera) {
    ShaderProgram& program = _shaders.Get(name);
    program.Use();
    // Uniform values stay with their program, so the shared ones are set once per camera pass.
    // DrawCamera raises _passStamp, which makes every program stale for the next camera.
    if (program.passStamp == _passStamp) return program;
    program.passStamp = _passStamp;
    const Lighting& light = Lighting::Current();
    // Clip space to the texels the light's view filled.
    const float size = static_cast<float>(std::max(_shadow.size, 1));
    const Vector3 filled{static_cast<float>(_shadow.columns) / size, static_cast<float>(_shadow.rows) / size, 1.f};
    // Halving and shifting takes -1..1 to 0..filled. With 1008 of 1024 columns, x = -1 maps to 0
    // and x = 1 to about 0.984; z maps to 0..1.
    const Matrix4 toTexture = glm::translate(Matrix4{1.f}, filled * 0.5f) * glm::scale(Matrix4{1.f}, filled * 0.5f);
    const float shadowTexel = 1.f / size;
    program.Set("u_ViewProjection", camera.ViewProjectionMatrix());
    program.Set("u_CameraPosition", camera.transform().Position());
    program.Set("u_Time", Clock::Now());
    program.Set("u_LightDirection", Math::Normalized(light.direction));
    program.Set("u_LightColor", Vector3{light.color.r, light.color.g, light.color.b} * light.intensity);
    program.Set("u_AmbientSky", Vector3{light.ambientSky.r, light.ambientSky.g, light.ambientSky.b});
    program.Set("u_AmbientGround", Vector3{light.ambientGround.r, light.ambientGround.g, light.ambientGround.b});
    program.Set("u_ShadowStrength", _shadow.valid ? light.shadowStrength : 0.f);
    program.Set("u_ShadowMatrix", toTexture * _shadow.viewProjection);
    program.Set("u_ShadowTexel", Vector2{shadowTexel});
    // A texel and a half of the map, in world units, along the normal keeps lit faces from shadowing themselves.
    const float texelWorld = 2.f / std::abs(_shadow.viewProjection[0][0]) / static_cast<float>(std::max(_shadow.columns, 1));
    program.Set("u_ShadowNormalOffset", texelWorld * 1.5f);
    program.Set("u_FogColor", Vector3{light.fogColor.r, light.fogColor.g, light.fogColor.b});
    program.Set("u_FogRange", Vector2{light.fogStart, light.fogEnd});
    program.Set("u_ViewportSize", Vector2{static_cast<float>(_window.Width()), static_cast<float>(_window.Height())});
    // These are texture units: ApplyMaterial binds the material's texture to 0, DrawCamera the
    // shadow map to 1.
    program.Set("_MainTex", 0);
    program.Set("u_ShadowMap", 1);
    return program;
}

// Expects the program to be in use. Names the shader does not have are ignored, since their
// location is -1.
void Renderer::ApplyMaterial(ShaderProgram& program, const Material& material) {
    for (const auto& [name, value] : material.Floats()) program.Set(name, value);
    for (const auto& [name, value] : material.Colors()) program.Set(name, value);
    for (const auto& [name, value] : material.Vectors()) program.Set(name, value);
    program.Set("_MainTex_ST", Vector4{material.mainTextureScale, material.mainTextureOffset});
    // Selected before the lookup because a first use uploads the texture and binds it to the
    // active unit; with unit 1 active it would replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _textures.Get(material.mainTexture));

    if (material.cullMode == CullMode::Back) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    switch (material.blendMode) {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case BlendMode::Transparent:
        glEnable(GL_BLEND);
        // Alpha is blended with its own factors so that an opaque target stays opaque: 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against depth but do not write it, so they cannot cut
        // holes into others drawn later.
        glDepthMask(GL_FALSE);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Adds colour scaled by its alpha and leaves the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
}

void Renderer::DrawBatches(const std::vector<DrawBatch>& batches, const Camera& camera) {
    // Both start empty on each call, as passes in between change blending and culling, so the
    // first batch sets its material in full.
    const Material* applied = nullptr;
    const ShaderProgram* bound = nullptr;
    for (const DrawBatch& batch : batches) {
        ShaderProgram& program = BindProgram(batch.material->Shader(), camera);
        // Material uniforms live in the program, so a change of either one means applying the
        // material again.
        if (&program != bound || batch.material.get() != applied) {
            ApplyMaterial(program, *batch.material);
            applied = batch.material.get();
            bound = &program;
        }
        // Set for every batch, because batches with the same material can differ in it.
        program.Set("u_ReceiveShadows", batch.receiveShadows ? 1.f : 0.f);
        GpuMesh& gpu = _meshes.Get(batch.mesh);
        MeshCache::BindInstances(gpu.vao, _instanceBuffer, batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
        CountDraw(gpu.indexCount, static_cast<GLsizei>(batch.instanceCount));
    }
    glBindVertexArray(0);
}

void Renderer::DrawCamera(const Camera& camera, const std::vector<DrawSource>& sources) {
    // Has to come before the first BindProgram, or programs would keep the last camera's matrices.
    ++_passStamp;
    switch (camera.clearFlags) {
    case CameraClear::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case CameraClear::Depth:
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }
    _queue.Build(camera, sources);

    // Outlined renderers go after the camera's instances in the same upload.
    std::vector<Matrix4> instances = _queue.Instances();
    _outlined.clear();
    for (const Outline* outline : Outline::All()) {
        for (MeshRenderer* renderer : outline->gameObject().GetComponentsInChildren<MeshRenderer>()) {
            if (!renderer->Enabled() || !renderer->mesh) continue;
            if (!LayerInMask(camera.cullingMask, renderer->gameObject().Layer())) continue;
            _outlined.push_back({renderer->mesh, outline->outlineColor, outline->outlineWidth,
                                 static_cast<uint32_t>(instances.size())});
            instances.push_back(renderer->transform().LocalToWorldMatrix());
        }
    }
    // The opaque, outline and transparent draws below all read this one upload.
    UploadInstances(instances);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadow.depth);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    DrawBatches(_queue.Opaque(), camera);
    glFlush();  // a software rasteriser starts on the opaque scene while the rest is prepared
    // Outlines need the finished opaque depth to know what is visible, and transparent surfaces
    // then blend over them.
    DrawOutlines(camera);
    DrawBatches(_queue.Transparent(), camera);

    // Texts among the scenery, then those drawn over it.
    const Frustum view(camera.ViewProjectionMatrix());
    for (const bool over : {false, true}) {
        // One geometry buffer serves both rounds, so it is emptied and refilled for each.
        _worldText.Clear();
        for (const TextMesh* text : TextMesh::All()) {
            if (text->overScenery == over && LayerInMask(camera.cullingMask, text->gameObject().Layer())) {
                _worldText.AddWorldText(*text, camera, view);
            }
        }
        _ui->DrawWorld(_worldText, camera.ViewProjectionMatrix(), !over);
    }

    glDisable(GL_BLEND);
    // Transparent materials leave depth writes off, and the next camera's depth clear would then
    // do nothing.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Draws each mesh twice with the stencil buffer between the two rounds. It expects the stencil to
// hold zeros on entry, which the SolidColor and Depth clears provide.
void Renderer::DrawOutlines(const Camera& camera) {
    if (_outlined.empty()) return;
    ShaderProgram& program = BindProgram("Outline", camera);
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The meshes are already in the depth buffer, so a redraw at equal depth has to pass.
    glDepthFunc(GL_LEQUAL);

    // Mark the visible pixels of the outlined meshes...
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    // Writes 1 only where the depth test passes, so hidden parts of a mesh stay unmarked.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the redraw slightly toward the viewer, so rounding differences from the first draw do
    // not leave gaps in the marks.
    glPolygonOffset(-1.f, -4.f);
    // At width 0 the shell has the mesh's own shape.
    program.Set("u_OutlineWidth", 0.f);
    for (const OutlinedMesh& outlined : _outlined) {
        // OutlineVao brings the GPU copy up to date first, so the index count read after it fits
        // the same buffers.
        const GLuint vao = _meshes.OutlineVao(outlined.mesh);
        MeshCache::BindInstances(vao, _instanceBuffer, outlined.instance);
        glDrawElementsInstanced(GL_TRIANGLES, _meshes.Get(outlined.mesh).indexCount, GL_UNSIGNED_INT, nullptr, 1);
        CountDraw(_meshes.Get(outlined.mesh).indexCount, 1);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    // ...then draw the widened shells around them, outside the marks and behind nothing nearer.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // All marks are set before any shell is drawn, so a shell does not paint over another outlined
    // mesh's visible pixels.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    for (const OutlinedMesh& outlined : _outlined) {
        program.Set("u_OutlineWidth", outlined.width);
        program.Set("u_OutlineColor", outlined.color);
        const GLuint vao = _meshes.OutlineVao(outlined.mesh);
        MeshCache::BindInstances(vao, _instanceBuffer, outlined.instance);
        glDrawElementsInstanced(GL_TRIANGLES, _meshes.Get(outlined.mesh).indexCount, GL_UNSIGNED_INT, nullptr, 1);
        CountDraw(_meshes.Get(outlined.mesh).indexCount, 1);
    }
    glBindVertexArray(0);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Shows the previous frame's draw time, as this frame's is stored after the overlay, and the draw
// counts reached so far.
void Renderer::DrawOverlay() {
    // Two short lines sized by the narrower side, so a portrait window shows them whole.
    char timing[96], load[96];
    std::snprintf(timing, sizeof timing, "%.1f ms (draw %.1f)  %.0f fps", _stats.frameTime * 1000.f,
                  _stats.renderTime * 1000.f, _stats.frameTime > 0 ? 1.f / _stats.frameTime : 0.f);
    std::snprintf(load, sizeof load, "%d draw calls  %d triangles", _stats.drawCalls, _stats.triangles);
    // A window 540 wide gives 16.2 pixels; below about 467 the minimum of 14 takes over.
    const float size = std::max(14.f, static_cast<float>(std::min(_window.Width(), _window.Height())) * 0.03f);
    _overlayGeometry.Clear();
    // Screen y grows upward here, so the lines start below the top edge and step down by
    // subtraction.
    Vector2 origin{size * 0.6f, static_cast<float>(_window.Height()) - size * 2.f};
    for (const char* line : {timing, load}) {
        // A dark copy, shifted right and down, goes first to keep the text readable on bright
        // scenes.
        _overlayGeometry.AddScreenText(line, origin + Vector2{1.5f, -1.5f}, Vector2{0.f, size * 1.2f}, size,
                                       FontWeight::Bold, Vector2{0.f, 0.5f}, Color{0, 0, 0, 0.7f});
        _overlayGeometry.AddScreenText(line, origin, Vector2{0.f, size * 1.2f}, size, FontWeight::Bold,
                                       Vector2{0.f, 0.5f}, Color{1.f, 1.f, 0.6f, 1.f});
        origin.y -= size * 1.2f;
    }
    _ui->DrawScreen(_overlayGeometry, _window.Width(), _window.Height());
}

// Draws a new frame and reads it back before any swap, since a swap leaves the back buffer's
// contents undefined. Rows come out bottom first.
Texture Renderer::Capture() {
    RenderFrame();
    Texture frame(_window.Width(), _window.Height());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    // Blending can leave alpha below 255 in the target, which would make the picture partly
    // see-through.
    for (size_t i = 3; i < frame.pixels.size(); i += 4) frame.pixels[i] = 255;
    return frame;
}

bool Renderer::Screenshot(const std::string& path, std::string* error) {
    const Texture frame = Capture();
    // GL rows run bottom-up, PNG rows top-down.
    const size_t stride = static_cast<size_t>(frame.width) * 4;
    std::vector<uint8_t> image(frame.pixels.size());
    for (int row = 0; row < frame.height; ++row) {
        // In a frame 960 high, row 0 is copied to row 959.
        std::copy_n(frame.pixels.begin() + static_cast<long>(row * stride), stride,
                    image.begin() + static_cast<long>((frame.height - 1 - row) * stride));
    }
    if (!stbi_write_png(path.c_str(), frame.width, frame.height, 4, image.data(), static_cast<int>(stride))) {
        // The message is optional: callers may pass null and use the return value alone.
        if (error) *error = "screenshot " + path + ": cannot write the file";
        return false;
    }
    return true;
}
