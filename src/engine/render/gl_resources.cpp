/*
 * Turns meshes, textures and shader files into GL objects and keeps them for as long as they stay
 * current. The Prepare functions reuse a cached object while its context number and version match,
 * refill it when only the version has moved on, and make new GL names when the context is another
 * one. That context number is the state shared by the whole file: the deleters and the shader
 * library look at it before they let go of GL names. Shaders take a separate path, from text
 * through includes and keyword defines to a linked program with a table of uniforms, kept by name
 * and keywords. Preparing and building need a current GL context.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/platform/log.h"
#include "engine/render/gl_internal.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
// Zero stands for no context. Numbers come from `lastContext`, which only counts up, so the first
// context is 1, its loss gives 0 and the next is 2: an object stamped 1 cannot match again.
uint32_t currentContext = 0;
uint32_t lastContext = 0;
// A GL name, so it goes back to 0 whenever the context changes; the old name would mean nothing,
// or something else, in the new one.
GLuint readback = 0;
std::pair<int, int> readbackSize{0, 0};

// Attribute slots, matching the layout qualifiers of every shader.
constexpr GLuint kPositionSlot = 0;
constexpr GLuint kNormalSlot = 1;
constexpr GLuint kColorSlot = 2;
constexpr GLuint kUvSlot = 3;

// One vertex as it lies in the buffer: 12 + 4 + 4 + 8 = 28 bytes, with offsets 0, 12, 16 and 20.
// The attribute calls in `PrepareMesh` describe this layout to GL, so a change of field type or
// count has to be made there too.
struct PackedVertex {
    float position[3];
    int8_t normal[4];  ///< Signed fractions of 127, as the mesh holds them; the fourth is padding.
    uint8_t color[4];
    float uv[2];
};
}  // namespace

namespace gl {
uint32_t CurrentContext() { return currentContext; }
// The new number makes all objects of earlier contexts stale at once, without visiting them; each
// is made again when it is next prepared.
void ContextCreated() {
    currentContext = ++lastContext;
    readback = 0;
}
// From here until the next context the deleters free only their own memory, since the GL objects
// went with the context.
void ContextDestroyed() {
    currentContext = 0;
    readback = 0;
}
GLuint FrameReadback() { return readback; }
void SetFrameReadback(GLuint framebuffer, int width, int height) {
    readback = framebuffer;
    readbackSize = {width, height};
}
std::pair<int, int> FrameReadbackSize() { return readbackSize; }
}  // namespace gl

// GL names are small integers that a new context hands out again. Deleting a mesh from context 1
// while context 2 is current could destroy an unrelated buffer, so GL is called only when the
// numbers agree. The struct itself is freed either way.
void GpuMeshDeleter::operator()(GpuMesh* gpu) const {
    if (gpu->context != 0 && gpu->context == gl::CurrentContext()) {
        glDeleteVertexArrays(1, &gpu->vertexArray);
        glDeleteBuffers(1, &gpu->vertexBuffer);
        glDeleteBuffers(1, &gpu->indexBuffer);
    }
    delete gpu;
}

// Keeps to the same context rule as meshes. The framebuffer exists only for render targets and the
// depth buffer only for those that went through `PrepareCameraTarget`, hence the separate tests.
void GpuTextureDeleter::operator()(GpuTexture* gpu) const {
    if (gpu->context != 0 && gpu->context == gl::CurrentContext()) {
        glDeleteTextures(1, &gpu->id);
        if (gpu->framebuffer) glDeleteFramebuffers(1, &gpu->framebuffer);
        if (gpu->depth) glDeleteRenderbuffers(1, &gpu->depth);
    }
    delete gpu;
}

// Gives null when there is nothing to upload, so callers must check. The cached case comes first
// on purpose: a mesh that has let go of its vertices is still drawable while its context and
// version hold.
GpuMesh* PrepareMesh(const Mesh& mesh) {
    auto& gpu = mesh.Gpu();
    if (gpu && gpu->context == gl::CurrentContext() && gpu->version == mesh.Version()) return gpu.get();
    // Vertices let go in an earlier context cannot be sent to this one.
    if (!mesh.HoldsData()) return nullptr;
    const MeshData& d = mesh.Data();
    if (d.positions.empty() || d.indices.empty()) return nullptr;
    // A mesh changed within the same context keeps its names and only has its buffers refilled. In
    // a new context, `reset` runs the deleter on the old object, which then skips GL.
    if (!gpu || gpu->context != gl::CurrentContext()) {
        gpu.reset(new GpuMesh);
        gpu->context = gl::CurrentContext();
        glGenVertexArrays(1, &gpu->vertexArray);
        glGenBuffers(1, &gpu->vertexBuffer);
        glGenBuffers(1, &gpu->indexBuffer);
    }
    std::vector<PackedVertex> vertices(d.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        PackedVertex& v = vertices[i];
        const Vec3& p = d.positions[i];
        // An empty stream falls back to a default for all vertices. A stream that is not empty is
        // indexed by position, so it needs at least as many entries as there are positions.
        VertexNormal n = d.normals.empty() ? VertexNormal{} : d.normals[i];
        VertexColor c = d.colors.empty() ? VertexColor{} : d.colors[i];
        Vec2 uv = d.uvs.empty() ? Vec2(0) : d.uvs[i];
        v = {{p.x, p.y, p.z}, {n.x, n.y, n.z, 0}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
    }
    glBindVertexArray(gpu->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so this has to happen while that
    // array is bound. Unbinding the array at the end keeps later index buffer binds from altering
    // it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
                 d.indices.data(), GL_STATIC_DRAW);
    auto attribute = [](GLuint slot, GLint size, GLenum type, GLboolean normalised, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, type, normalised, sizeof(PackedVertex), reinterpret_cast<void*>(offset));
    };
    attribute(kPositionSlot, 3, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, position));
    // Normalised bytes reach the shader as fractions, 127 becoming 1.0. Three components are read
    // and the padding byte is skipped by the stride.
    attribute(kNormalSlot, 3, GL_BYTE, GL_TRUE, offsetof(PackedVertex, normal));
    attribute(kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(PackedVertex, color));
    attribute(kUvSlot, 2, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, uv));
    glBindVertexArray(0);
    // Recorded before the mesh is told of the upload: from now on the early return answers for
    // this version, and the mesh's own data is not needed again in this context.
    gpu->version = mesh.Version();
    mesh.Uploaded();
    return gpu.get();
}

// `texture` must really be a `RenderTexture`, as the cast below is unchecked. A new version gives
// the target fresh storage, so what was drawn into it is lost and it starts out transparent black.
GpuTexture* PrepareRenderTarget(const Texture& texture) {
    auto& gpu = texture.Gpu();
    if (gpu && gpu->context == gl::CurrentContext() && gpu->version == texture.Version()) return gpu.get();
    if (!gpu || gpu->context != gl::CurrentContext()) {
        gpu.reset(new GpuTexture);
        gpu->context = gl::CurrentContext();
        glGenTextures(1, &gpu->id);
        glGenFramebuffers(1, &gpu->framebuffer);
    }
    bool oneChannel = static_cast<const RenderTexture&>(texture).Format() == RenderTextureFormat::R8;
    glBindTexture(GL_TEXTURE_2D, gpu->id);
    // A zero-sized image cannot be a complete framebuffer attachment, so a 0 by 0 target gets one
    // pixel.
    glTexImage2D(GL_TEXTURE_2D, 0, oneChannel ? GL_R8 : GL_RGBA8, std::max(1, texture.Width()),
                 std::max(1, texture.Height()), 0, oneChannel ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint filter = texture.Smooth() ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter reads mipmaps. Only level 0 exists here, so without this the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Made in the middle of a camera's draws, perhaps: whatever was being drawn into carries on afterwards.
    GLint drawing = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    // `glClear` keeps to the scissor rectangle. With the caller's still on, only part of the new
    // target would be cleared, so it is switched off and then put back as found.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu->id, 0);
    // Nothing drawn yet reads as nothing, not as whatever the driver had lying about.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    gpu->version = texture.Version();
    return gpu.get();
}

// Adds a depth buffer for targets that cameras render into. `depthVersion` trails the colour's
// version, so a resized target gets depth storage of the new size as well, and an unchanged one
// returns at once.
GpuTexture* PrepareCameraTarget(const Texture& texture) {
    GpuTexture* gpu = PrepareRenderTarget(texture);
    if (gpu->depth && gpu->depthVersion == gpu->version) return gpu;
    if (!gpu->depth) glGenRenderbuffers(1, &gpu->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, std::max(1, texture.Width()),
                          std::max(1, texture.Height()));
    GLint drawing = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu->depth);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    gpu->depthVersion = gpu->version;
    return gpu;
}

// Render targets have no image to upload and take their own path. On an upload, the texture is
// left bound to the active texture unit.
GLuint PrepareTexture(const Texture& texture) {
    if (texture.IsRenderTarget()) return PrepareRenderTarget(texture)->id;
    auto& gpu = texture.Gpu();
    if (gpu && gpu->context == gl::CurrentContext() && gpu->version == texture.Version()) return gpu->id;
    if (!gpu || gpu->context != gl::CurrentContext()) {
        gpu.reset(new GpuTexture);
        gpu->context = gl::CurrentContext();
        glGenTextures(1, &gpu->id);
    }
    const Image& image = texture.GetImage();
    glBindTexture(GL_TEXTURE_2D, gpu->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    GLint filter = texture.Smooth() ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu->version = texture.Version();
    return gpu->id;
}

namespace {

constexpr const char* kShaderFolder = "Shaders";
// Past this depth an include line is copied through as plain text, which ends the recursion of a
// file that includes itself.
constexpr int kMaxIncludeDepth = 4;

// Throws when a file cannot be opened, included ones too; `ShaderLibrary::Get` turns that into a
// log entry.
std::string ReadShaderFile(const std::string& name, int depth = 0) {
    std::filesystem::path file = Resources::Root() / kShaderFolder / name;
    Resources::CountLoadWork(file.generic_string());
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{}: no such shader file", file.string()));
    std::stringstream out;
    std::string line;
    // A line `#include "Lighting.glsl"` pulls in a shared file from the same folder.
    while (std::getline(in, line)) {
        if (line.rfind("#include \"", 0) == 0 && depth < kMaxIncludeDepth) {
            // The name starts after the 10 characters of `#include "`. For "Lighting.glsl" the
            // closing quote is at 23, so 23 - 10 = 13 characters are taken.
            std::string included = line.substr(10, line.find('"', 10) - 10);
            out << ReadShaderFile(included, depth + 1) << "\n";
        } else {
            out << line << "\n";
        }
    }
    return out.str();
}

/// The source with `#define KEYWORD` lines after its `#version` line.
std::string WithKeywords(const std::string& source, const std::vector<std::string>& keywords) {
    std::string defines;
    for (const std::string& k : keywords) defines += "#define " + k + " 1\n";
    size_t versionEnd = source.find('\n');
    // GLSL requires `#version` ahead of other code, so the defines cannot simply go on top. With
    // keyword FOG, the lines become `#version ...`, `#define FOG 1`, then the rest.
    if (source.rfind("#version", 0) != 0 || versionEnd == std::string::npos) return defines + source;
    return source.substr(0, versionEnd + 1) + defines + source.substr(versionEnd + 1);
}

// The caller owns the returned shader. On failure it is deleted here and the driver's log is
// thrown, headed by `what`.
GLuint Compile(GLenum stage, const std::string& source, const std::string& what) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(fmt::format("{}: {}", what, log));
}

std::unique_ptr<ShaderProgram> Build(const std::string& shader, const std::vector<std::string>& keywords) {
    GLuint vs = Compile(GL_VERTEX_SHADER, WithKeywords(ReadShaderFile(shader + ".vert"), keywords), shader + ".vert");
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, WithKeywords(ReadShaderFile(shader + ".frag"), keywords), shader + ".frag");
    } catch (...) {
        // The vertex shader already exists when the fragment file is missing or fails to compile,
        // so it is released before the error goes on.
        glDeleteShader(vs);
        throw;
    }
    auto program = std::make_unique<ShaderProgram>();
    program->id = glCreateProgram();
    glAttachShader(program->id, vs);
    glAttachShader(program->id, fs);
    glLinkProgram(program->id);
    // Still attached, the shaders are only marked for deletion here; GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program->id, sizeof log, nullptr, log);
        glDeleteProgram(program->id);
        throw std::runtime_error(fmt::format("{}: {}", shader, log));
    }
    GLint count = 0;
    glGetProgramiv(program->id, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = ShaderLibrary::kFirstMaterialTextureUnit;
    // `glUniform1i` writes to the program in use. Sampler units are set just this once, because a
    // program keeps its uniform values.
    glUseProgram(program->id);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program->id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        std::string n = name;
        // GL reports an array by its first element, so `u_lights[0]` is stored as `u_lights`, the
        // name the code looks up.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        GLint location = glGetUniformLocation(program->id, n.c_str());
        // The engine's own uniforms start "u_"; the rest are the material's, set by name.
        if (!n.starts_with("u_")) {
            // Unit -1 marks a property that is not a 2D sampler. Samplers take consecutive units
            // from `kFirstMaterialTextureUnit`, in the order GL lists them.
            ShaderProgram::Property p{n, location, type, -1};
            if (type == GL_SAMPLER_2D) {
                p.textureUnit = nextUnit++;
                glUniform1i(location, p.textureUnit);
            }
            program->properties.push_back(p);
        } else {
            program->engineUniforms[n] = location;
        }
    }
    return program;
}

}  // namespace

ShaderLibrary::~ShaderLibrary() {
    if (gl::CurrentContext() == 0) return;
    for (auto& [key, p] : programs)
        if (p) glDeleteProgram(p->id);
}

// Keywords join the key in the order given, so A, B and B, A build two programs. A failed build is
// stored as null: the error is logged once, later calls get null without trying again, and callers
// must check for it. The library keeps ownership of what it returns.
const ShaderProgram* ShaderLibrary::Get(const std::string& shader, const std::vector<std::string>& keywords) {
    std::string key = shader;
    for (const std::string& k : keywords) key += "|" + k;
    auto it = programs.find(key);
    if (it != programs.end()) return it->second.get();
    std::unique_ptr<ShaderProgram> program;
    try {
        program = Build(shader, keywords);
    } catch (const std::exception& e) {
        Log::Error("shader {}: {}", key, e.what());
    }
    return (programs[key] = std::move(program)).get();
}

}  // namespace engine
