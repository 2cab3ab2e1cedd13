#pragma once
// GPU copies of shaders, meshes and textures, made on first use and kept while their source lives.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

/// Vertex attribute locations shared by every mesh shader.
namespace Attribute {
constexpr GLuint Position = 0, Normal = 1, Uv = 2, Color = 3, Model = 4;  // Model takes 4..7
}

class ShaderProgram {
public:
    explicit ShaderProgram(GLuint id) : _id(id) {}
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(_id); }
    /// -1 when the shader has no such uniform (setting it then does nothing).
    GLint Location(const std::string& name);
    void Set(const std::string& name, float value) { glUniform1f(Location(name), value); }
    void Set(const std::string& name, int value) { glUniform1i(Location(name), value); }
    void Set(const std::string& name, const Vector2& value) { glUniform2f(Location(name), value.x, value.y); }
    void Set(const std::string& name, const Vector3& value) { glUniform3f(Location(name), value.x, value.y, value.z); }
    void Set(const std::string& name, const Vector4& value) {
        glUniform4f(Location(name), value.x, value.y, value.z, value.w);
    }
    void Set(const std::string& name, const Color& value) {
        glUniform4f(Location(name), value.r, value.g, value.b, value.a);
    }
    void Set(const std::string& name, const Matrix4& value);

    /// The frame and camera pass whose shared uniforms were last set on this program.
    uint64_t passStamp = 0;

private:
    GLuint _id;
    std::unordered_map<std::string, GLint> _locations;
};

/// Programs by name, from <directory>/<name>.vert and .frag, compiled on first use. A file may pull in
/// another with a line `#include "File.glsl"`. The #version line is chosen for the context; `defines`
/// (lines of #define) follow it in every stage.
class ShaderLibrary {
public:
    ShaderLibrary(std::string directory, bool es, std::string defines = {})
        : _directory(std::move(directory)), _es(es), _defines(std::move(defines)) {}
    /// `variant`: more #define lines for this program alone; each distinct one is its own program.
    /// Throws std::runtime_error naming the file on a missing file or a compile or link error.
    ShaderProgram& Get(const std::string& name, const std::string& variant = {});
    size_t CompiledCount() const { return _programs.size(); }

private:
    std::string Load(const std::string& file, int depth = 0) const;
    GLuint Compile(GLenum stage, const std::string& file, const std::string& variant) const;

    std::string _directory;
    bool _es;
    std::string _defines;
    std::unordered_map<std::string, std::unique_ptr<ShaderProgram>> _programs;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    // The outline pass draws the same triangles with smoothed normals in place of the flat ones.
    GLuint outlineVao = 0, outlineNormals = 0;
    std::weak_ptr<const Mesh> source;
};

/// Vertex arrays for meshes; instance matrices come from `instanceBuffer` at attributes 4..7.
class MeshCache {
public:
    ~MeshCache();
    GpuMesh& Get(const MeshPtr& mesh);
    GLuint OutlineVao(const MeshPtr& mesh);
    /// Points the instance attributes of `vao` at matrix `first` of the bound instance buffer.
    static void BindInstances(GLuint vao, GLuint instanceBuffer, uint32_t first);
    /// Frees the copies of meshes that no longer exist.
    void Collect();

private:
    static void Release(GpuMesh& gpu);
    std::unordered_map<uint64_t, GpuMesh> _meshes;
};

class TextureCache {
public:
    ~TextureCache();
    /// The texture of that name from the TextureLibrary; an empty or unknown name gives plain white.
    GLuint Get(const std::string& name);

private:
    static GLuint Upload(const Texture& texture);
    std::unordered_map<std::string, GLuint> _textures;
};
