#pragma once

// GL for the renderer's own files: the driver's objects behind meshes, textures and programs. Only engine .cpp
// files include this.

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"

namespace engine {

namespace gl {
/// Which context GL objects belong to; 0 when there is none. Objects of an older context are forgotten, not
/// deleted, since their context has taken them with it.
uint32_t CurrentContext();
void ContextCreated();
void ContextDestroyed();
/// The last finished frame, single-sampled, to read back; 0 before the first.
GLuint FrameReadback();
void SetFrameReadback(GLuint framebuffer, int width, int height);
std::pair<int, int> FrameReadbackSize();
}  // namespace gl

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    uint32_t version = 0;
    uint32_t context = 0;
};

struct GpuTexture {
    GLuint id = 0;
    GLuint framebuffer = 0;  ///< A render texture's, to draw into it.
    GLuint depth = 0;        ///< Its depth buffer, once a camera has drawn into it.
    uint32_t depthVersion = 0;
    uint32_t version = 0;
    uint32_t context = 0;
};

class Mesh;
class Texture;

/// The mesh's buffers, uploaded or refreshed as needed; nullptr for an empty mesh.
GpuMesh* PrepareMesh(const Mesh& mesh);
GLuint PrepareTexture(const Texture& texture);
/// A render texture's storage and the framebuffer that draws into it, made or remade to its size.
GpuTexture* PrepareRenderTarget(const Texture& texture);
/// The same with a depth buffer of its size, for a camera to draw into.
GpuTexture* PrepareCameraTarget(const Texture& texture);

/// A linked program and where its uniforms are.
struct ShaderProgram {
    struct Property {
        std::string name;  ///< "_Color"
        GLint location = -1;
        GLenum type = 0;
        int textureUnit = -1;  ///< For samplers.
    };

    GLuint id = 0;
    std::vector<Property> properties;  ///< Uniforms not named "u_...", set from material, block or globals.
    std::map<std::string, GLint, std::less<>> engineUniforms;  ///< "u_model" and friends.

    GLint Uniform(std::string_view name) const {
        auto it = engineUniforms.find(name);
        return it == engineUniforms.end() ? -1 : it->second;
    }
};

/// Programs compiled from `Shaders/NAME.vert` and `.frag` under the resource root, one per keyword set, kept
/// for the life of the context.
class ShaderLibrary {
public:
    static constexpr int kFirstMaterialTextureUnit = 1;  ///< Unit 0 holds the shadow map.

    ~ShaderLibrary();
    /// The program for a shader and its keywords, built on first use; nullptr (logged once) if it fails.
    const ShaderProgram* Get(const std::string& shader, const std::vector<std::string>& keywords);

private:
    std::map<std::string, std::unique_ptr<ShaderProgram>> programs;  ///< By variant key; null for a failed one.
};

}  // namespace engine
