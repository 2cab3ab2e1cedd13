/*
 * Turns shader files, meshes and textures into GL objects on first request and hands out the
 * cached ones afterwards. Programs are keyed by name and variant, meshes by id and version,
 * textures by name. Mesh copies hold weak references to their source, so Collect() can drop those
 * whose mesh is gone; programs and textures stay until their cache is destroyed. Every call that
 * makes or deletes objects needs the GL context current, the destructors included.
 */
#include "engine/render/gl/GpuResources.h"

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

// Three floats each for position and normal, two for uv and four colour bytes: 12 + 12 + 8 + 4 =
// 36.
static_assert(sizeof(Vertex) == 36, "the vertex layout below assumes packed 36-byte vertices");

namespace {

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// ---------------------------------------------------------------- shaders

ShaderProgram::~ShaderProgram() { glDeleteProgram(_id); }

// A result of -1 is cached too, so a uniform the shader lacks costs one driver query. The cache
// holds because a program is not linked again after it is made.
GLint ShaderProgram::Location(const std::string& name) {
    auto found = _locations.find(name);
    if (found != _locations.end()) return found->second;
    const GLint location = glGetUniformLocation(_id, name.c_str());
    _locations.emplace(name, location);
    return location;
}

// Like the other setters, this writes to the program in use, so Use() has to come first. The
// matrix is already column-major, hence no transpose.
void ShaderProgram::Set(const std::string& name, const Matrix4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

// Pastes included files in place by recursion. Names are relative to the shader directory, not to
// the including file, and a file included twice is pasted twice. The depth limit ends circular
// includes: lines in files at depths 0 to 3 are expanded, and at depth 4 an include line passes
// through unchanged.
std::string ShaderLibrary::Load(const std::string& file, int depth) const {
    const std::string path = _directory + "/" + file;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("shader " + path + ": cannot open the file");
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#include \"", 0) == 0 && depth < 4) {
            // The text before the name, #include and its opening quote, is 10 characters long.
            const size_t end = line.find('"', 10);
            out << Load(line.substr(10, end - 10), depth + 1) << '\n';
        } else {
            out << line << '\n';
        }
    }
    return out.str();
}

// The #version line has to come first in the source, so it is put here and not in the files. ES
// gives fragment floats and shadow samplers no default precision, which is why its header declares
// them. The define strings are joined as they are, so each non-empty one must end with a newline.
GLuint ShaderLibrary::Compile(GLenum stage, const std::string& file, const std::string& variant) const {
    const std::string header = _es ? "#version 300 es\n"
                                     "precision highp float;\nprecision highp int;\n"
                                     "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
                                   : "#version 330 core\n";
    const std::string source = header + _defines + variant + Load(file);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        // c_str() ends the message at the log's terminator and drops the padding behind it.
        throw std::runtime_error("shader " + _directory + "/" + file + ": " + log.c_str());
    }
    return shader;
}

ShaderProgram& ShaderLibrary::Get(const std::string& name, const std::string& variant) {
    // The newline keeps name and variant apart: "A" with "B" cannot share a key with "AB" and no
    // variant.
    const std::string key = name + '\n' + variant;
    auto found = _programs.find(key);
    if (found != _programs.end()) return *found->second;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, name + ".vert", variant);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, name + ".frag", variant);
    } catch (...) {
        // The vertex shader is a bare id that nothing else would free when the fragment stage
        // throws.
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Still attached, the shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        throw std::runtime_error("shader " + _directory + "/" + name + ": link failed: " + log.c_str());
    }
    // Stored only after a successful link, so a failed program is tried again on the next call.
    // The map owns it through a pointer, so the returned reference survives later insertions.
    auto& entry = _programs[key];
    entry = std::make_unique<ShaderProgram>(program);
    return *entry;
}

// ---------------------------------------------------------------- meshes

MeshCache::~MeshCache() {
    for (auto& [id, gpu] : _meshes) Release(gpu);
}

// The outline array borrows vbo and ebo, so only its normals are a buffer of its own.
void MeshCache::Release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
    if (gpu.outlineVao) {
        glDeleteVertexArrays(1, &gpu.outlineVao);
        glDeleteBuffers(1, &gpu.outlineNormals);
    }
    gpu = {};
}

GpuMesh& MeshCache::Get(const MeshPtr& mesh) {
    GpuMesh& gpu = _meshes[mesh->Id()];
    // The vao is tested as well because a new entry's version of 0 could equal the mesh's.
    if (gpu.vao && gpu.version == mesh->Version()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        glEnableVertexAttribArray(Attribute::Position);
        auto attribute = [](GLuint location, GLint size, GLenum type, GLboolean normalised, size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, type, normalised, sizeof(Vertex), Offset(offset));
        };
        attribute(Attribute::Position, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
        attribute(Attribute::Normal, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, normal));
        attribute(Attribute::Uv, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
        // Normalised bytes reach the shader as 0 to 1, so 255 reads as 1.0.
        attribute(Attribute::Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
    } else {
        glBindVertexArray(gpu.vao);
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only
        // the vertex buffer needs binding again.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    const auto& vertices = mesh->Vertices();
    const auto& indices = mesh->Indices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding cannot change this array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.version = mesh->Version();
    gpu.source = mesh;
    // The smoothed normals belong to the old vertices; OutlineVao builds new ones when next asked.
    if (gpu.outlineVao) {
        glDeleteVertexArrays(1, &gpu.outlineVao);
        glDeleteBuffers(1, &gpu.outlineNormals);
        gpu.outlineVao = gpu.outlineNormals = 0;
    }
    return gpu;
}

GLuint MeshCache::OutlineVao(const MeshPtr& mesh) {
    // Get runs first because it may upload a new version and drop the outline array tested next.
    GpuMesh& gpu = Get(mesh);
    if (gpu.outlineVao) return gpu.outlineVao;
    // The shared indices address positions and normals alike, so this must give one normal per
    // vertex in vertex order.
    const std::vector<Vector3> normals = mesh->SmoothedNormals();
    glGenVertexArrays(1, &gpu.outlineVao);
    glGenBuffers(1, &gpu.outlineNormals);
    glBindVertexArray(gpu.outlineVao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glEnableVertexAttribArray(Attribute::Position);
    glVertexAttribPointer(Attribute::Position, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          Offset(offsetof(Vertex, position)));
    glBindBuffer(GL_ARRAY_BUFFER, gpu.outlineNormals);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(normals.size() * sizeof(Vector3)), normals.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(Attribute::Normal);
    glVertexAttribPointer(Attribute::Normal, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), Offset(0));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBindVertexArray(0);
    return gpu.outlineVao;
}

void MeshCache::BindInstances(GLuint vao, GLuint instanceBuffer, uint32_t first) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(Attribute::Model + column);
        glVertexAttribPointer(Attribute::Model + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                              Offset(first * sizeof(Matrix4) + column * sizeof(Vector4)));
        // Advances once per instance, not per vertex.
        glVertexAttribDivisor(Attribute::Model + column, 1);
    }
}

void MeshCache::Collect() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- textures

TextureCache::~TextureCache() {
    for (auto& [name, id] : _textures) glDeleteTextures(1, &id);
}

GLuint TextureCache::Upload(const Texture& texture) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels.data());
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (texture.smooth) {
        // The smaller levels are made here rather than by glGenerateMipmap: a software rasteriser does that
        // with a blit whose shaders it compiles on first use, some 80 ms in the middle of a frame.
        Texture level = texture;
        // A mipmapped texture needs every level down to 1x1 or it is incomplete, so the loop goes
        // on until both sides are 1.
        for (GLint index = 1; level.width > 1 || level.height > 1; ++index) {
            level = level.Halved();
            glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.pixels.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // Only level 0 exists here, and GL's default minifying filter would ask for mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return id;
}

GLuint TextureCache::Get(const std::string& name) {
    const std::string key = name.empty() ? "White" : name;
    auto found = _textures.find(key);
    if (found != _textures.end()) return found->second;
    TexturePtr texture = TextureLibrary::Get(key);
    if (!texture) {
        std::fprintf(stderr, "render: unknown texture \"%s\", drawn white\n", key.c_str());
        texture = TextureLibrary::Get("White");
    }
    const GLuint id = Upload(*texture);
    // Stored under the requested name even when white stands in, so an unknown name is reported
    // once.
    _textures.emplace(key, id);
    return id;
}
