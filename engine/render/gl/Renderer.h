#pragma once
// The OpenGL renderer. Every frame, for each enabled camera by depth: clear, opaque batches, outlines,
// transparent batches back to front and world-space texts; then the screen-space canvases, then the cameras
// marked to draw over the user interface, then the F3 overlay (frame time and draw calls). While an opaque
// rectangle of the interface covers the whole screen, the cameras under it and the shadows are not drawn.
// One sun shadow map, fitted around the main camera's view and sized to the window, serves all cameras.
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/gl/GpuResources.h"

class Camera;
class UiRenderer;
class GameWindow;

struct RendererOptions {
    /// Where <name>.vert and <name>.frag are found; empty for the source tree's assets/shaders.
    std::string shaderDirectory;
    /// The shadow map's side in texels; 0 sizes it to the window: its longer side times `shadowMapScale`, at most
    /// 1024 (beyond that, a software rasteriser pays more for the map than the sharper edges are worth).
    int shadowMapSize = 0;
    float shadowMapScale = 1.f;
    /// Smoother shadow edges (about three texels wide instead of one), at the price of a second shadow-map
    /// comparison for every lit pixel: some 4 ms a frame on llvmpipe at 540 x 960.
    bool softShadows = false;
    /// Smoothed edges (fast approximate anti-aliasing): the scenery is drawn into a texture and filtered into the
    /// window before the user interface goes over it. Off by default: on llvmpipe the full-screen pass costs
    /// about half as much again as the frame.
    bool smoothEdges = false;
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    /// Seconds between the last two presented frames, smoothed.
    float frameTime = 0;
    /// Seconds of CPU time the last frame's drawing took.
    float renderTime = 0;
    /// Frames presented so far. None is until the world has a camera or an interface to show.
    int framesPresented = 0;
};

class Renderer : public Subsystem {
public:
    Renderer(GameWindow& window, World& world, RendererOptions options);
    ~Renderer() override;

    /// Adds the renderer to the world: the render stage draws the frame and presents it. F3 toggles the overlay.
    static Renderer& Install(World& world, GameWindow& window, RendererOptions options = {});
    /// Whether the world has a camera or an interface: until it does (the boot scene), no frame is presented,
    /// so the first one in the window is the game's own.
    static bool ShowsAnything(World& world);

    /// Draws the frame into the back buffer (not presented).
    void RenderFrame();
    /// Draws the frame and presents it.
    void RenderAndPresent();
    /// Draws the current frame and reads it back (row 0 at the bottom).
    Texture Capture();
    /// Draws the current frame and writes it as a PNG; false with the reason in `error` when writing fails.
    bool Screenshot(const std::string& path, std::string* error = nullptr);

    const RenderStats& Stats() const { return _stats; }
    bool OverlayVisible() const { return _overlayVisible; }
    void SetOverlayVisible(bool visible) { _overlayVisible = visible; }

    /// Counts a draw call for the stats; every draw of the renderer goes through it.
    void CountDraw(GLsizei indexCount, GLsizei instances);
    ShaderLibrary& Shaders() { return _shaders; }

private:
    struct OutlinedMesh {
        MeshPtr mesh;
        Color color;
        float width;
        uint32_t instance;
    };
    struct ShadowPass {
        GLuint framebuffer = 0, depth = 0;
        int size = 0;  // the map's side in texels
        /// World to the light's clip volume, and the texels of the map it fills (from the map's corner).
        Matrix4 viewProjection{1.f};
        int columns = 0, rows = 0;
        bool valid = false;
    };

    void DrawShadows(const Camera& main, const std::vector<DrawSource>& sources);
    void DrawCamera(const Camera& camera, const std::vector<DrawSource>& sources);
    void DrawBatches(const std::vector<DrawBatch>& batches, const Camera& camera);
    void DrawOutlines(const Camera& camera);
    ShaderProgram& BindProgram(const std::string& name, const Camera& camera);
    void ApplyMaterial(ShaderProgram& program, const Material& material);
    void UploadInstances(const std::vector<Matrix4>& instances);
    void DrawOverlay();
    /// The texture the scenery is drawn into for smoothing, at the window's size; false when it cannot be made.
    bool PrepareSceneTarget(int width, int height);
    /// Draws the scenery's texture, smoothed, into the window.
    void DrawSmoothedScene();
    void ResizeShadowMap(int size);
    /// Fits the light's view around what `main` sees: sets the pass's view-projection, columns and rows.
    void FitShadow(const Camera& main);

    GameWindow& _window;
    World& _world;
    RendererOptions _options;
    size_t _listener = 0;
    ShaderLibrary _shaders;
    MeshCache _meshes;
    TextureCache _textures;
    RenderQueue _queue;
    ShadowPass _shadow;
    struct SceneTarget {
        GLuint framebuffer = 0, color = 0, depthStencil = 0;
        int width = 0, height = 0;
    };
    SceneTarget _scene;
    GLuint _emptyVao = 0;  // the smoothing pass draws from the vertex index alone
    GLuint _instanceBuffer = 0;
    size_t _instanceCapacity = 0;
    std::unique_ptr<UiRenderer> _ui;
    UiGeometry _uiGeometry;
    UiGeometry _worldText;
    UiGeometry _overlayGeometry;
    std::vector<OutlinedMesh> _outlined;
    RenderStats _stats;
    uint64_t _passStamp = 0;
    double _lastPresent = 0;
    int _frames = 0;
    bool _overlayVisible = false;
};
