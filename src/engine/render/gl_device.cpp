// The drawing half of the renderer: everything here is a GL call.

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_internal.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer_internal.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

constexpr const char* kShadowCasterShader = "ShadowCaster";
// Material samplers start at unit 1, so binding a material's textures leaves the shadow map in
// place between draws.
constexpr GLint kShadowMapUnit = 0;
// Pushes casters' depth away a little so lit faces do not shadow themselves.
constexpr float kShadowSlopeBias = 2.0f;
// Counted in the smallest depth steps of the buffer, while the slope bias above scales with a
// triangle's tilt.
constexpr float kShadowConstantBias = 4.0f;
constexpr float kShadowNormalOffsetTexels = 1.5f;

// Multiplying by ones leaves a colour unchanged, so this suits a vector property that nothing has
// set.
const Vec4 kDefaultVector{1.0f, 1.0f, 1.0f, 1.0f};
constexpr const char* kMainTexture = "_MainTex";

// Drops alpha. The returned temporary lives to the end of the full expression, so glm::value_ptr
// of it is valid inside one glUniform call and no longer.
Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

// Holds the GL objects of one context and the steps that use them. A name of 0 means not made yet,
// which the Ensure methods test before generating.
struct GlDevice::State {
    ShaderLibrary shaders;
    GLuint shadowFramebuffer = 0;
    GLuint shadowTexture = 0;
    int shadowResolution = 0;
    GLuint whiteTexture = 0;
    GLuint quadArray = 0, quadBuffer = 0;  ///< The corners of clip space, for quads into targets.
    uint32_t context = 0;
    // The frame: drawn multisampled, resolved into a plain picture.
    GLuint frameFramebuffer = 0, frameColor = 0, frameDepth = 0;
    GLuint resolvedFramebuffer = 0, resolvedColor = 0;
    // No request of zero or more samples equals -1, so the first EnsureFrame allocates.
    int frameWidth = 0, frameHeight = 0, frameSamples = -1;

    void EnsureFrame(int width, int height, int samples);

    void EnsureShadowMap(int resolution);
    void ApplyMaterialState(const Material& m);
    void ApplyProperties(const ShaderProgram& program, const Material& m, const ShaderProperties* block,
                         const Texture* mainTexture = nullptr);
    void MakeQuad();
    void ResolveFrame();
    void DrawTarget(const TargetDraw& d);
    void SetFrameUniforms(const ShaderProgram& p, const CameraSetup& camera, const LightSetup& lights,
                          const ShadowSetup& shadow, const RenderSettings& settings);
    void Draw(const ShaderProgram& p, const DrawItem& item, bool receiveShadows);
};

// Generates the names once, then reallocates the same texture when the resolution changes. After a
// change the default framebuffer is bound, so a caller binds its own afterwards.
void GlDevice::State::EnsureShadowMap(int resolution) {
    if (shadowTexture && shadowResolution == resolution) return;
    if (!shadowTexture) {
        glGenTextures(1, &shadowTexture);
        glGenFramebuffers(1, &shadowFramebuffer);
    }
    shadowResolution = resolution;
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering with comparison gives four-tap soft edges from the hardware, for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now returns the result of comparing a reference depth with the stored one, lit
    // where the reference is less or equal, so shaders must read it through a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // There is no colour image here, so colour output and reading are switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Sizes the multisampled buffers and the plain one alike, because a resolving blit cannot scale.
// With unchanged arguments it returns at once, keeping the last picture and the current binding.
void GlDevice::State::EnsureFrame(int width, int height, int samples) {
    if (width == frameWidth && height == frameHeight && samples == frameSamples) return;
    if (!frameFramebuffer) {
        glGenFramebuffers(1, &frameFramebuffer);
        glGenFramebuffers(1, &resolvedFramebuffer);
        glGenRenderbuffers(1, &frameColor);
        glGenRenderbuffers(1, &frameDepth);
        glGenRenderbuffers(1, &resolvedColor);
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // More samples than the driver supports is a GL error: a request for 8 where 4 is the limit
    // becomes 4.
    int used = std::min(samples, static_cast<int>(most));
    glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColor);
    // The requested count is stored, not the clamped one; otherwise a request for 8 that got 4
    // would differ every frame and reallocate every time.
    frameWidth = width, frameHeight = height, frameSamples = samples;
    // A new picture starts out as nothing in particular: make it the background of an empty frame.
    glBindFramebuffer(GL_FRAMEBUFFER, frameFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Sets each of these states whichever case applies, so nothing carries over from the material
// drawn before.
void GlDevice::State::ApplyMaterialState(const Material& m) {
    switch (m.Blend()) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 *
            // 0.5 = 0.75. The colour factors would give 0.25 + 0.25 = 0.5, leaving a render target
            // too transparent.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
    glDepthMask(m.DepthWrite() ? GL_TRUE : GL_FALSE);
    if (m.DepthTest())
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    switch (m.Cull()) {
        case CullMode::Back: glEnable(GL_CULL_FACE), glCullFace(GL_BACK); break;
        case CullMode::Front: glEnable(GL_CULL_FACE), glCullFace(GL_FRONT); break;
        case CullMode::Off: glDisable(GL_CULL_FACE); break;
    }
}

// Looks for a value in the block, then the material, then the globals, and writes a default if all
// lack it: a uniform keeps its last value, so skipping it would let the previous material's show
// through. The program must already be in use.
void GlDevice::State::ApplyProperties(const ShaderProgram& program, const Material& m, const ShaderProperties* block,
                                      const Texture* mainTexture) {
    const ShaderProperties& globals = Graphics::Globals();
    for (const ShaderProgram::Property& p : program.properties) {
        if (p.type == GL_SAMPLER_2D) {
            // The override beats the block, but for _MainTex alone. Samplers do not consult the
            // globals; they end at the white texture.
            const Texture* t = mainTexture && p.name == kMainTexture ? mainTexture : nullptr;
            if (!t && block) t = block->FindTexture(p.name);
            if (!t) t = m.GetTexture(p.name);
            // Selected before PrepareTexture is evaluated, so the shadow map's unit is not the
            // active one while a texture is readied.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(p.textureUnit));
            glBindTexture(GL_TEXTURE_2D, t ? PrepareTexture(*t) : whiteTexture);
            continue;
        }
        if (p.type == GL_FLOAT) {
            const float* f = block ? block->FindFloat(p.name) : nullptr;
            if (!f) f = m.Properties().FindFloat(p.name);
            if (!f) f = globals.FindFloat(p.name);
            glUniform1f(p.location, f ? *f : 0.0f);
            continue;
        }
        const Vec4* v = block ? block->FindVector(p.name) : nullptr;
        if (!v) v = m.Properties().FindVector(p.name);
        if (!v) v = globals.FindVector(p.name);
        if (!v) v = &kDefaultVector;
        if (p.type == GL_FLOAT_VEC4) glUniform4fv(p.location, 1, glm::value_ptr(*v));
        if (p.type == GL_FLOAT_VEC3) glUniform3fv(p.location, 1, glm::value_ptr(*v));
        if (p.type == GL_FLOAT_VEC2) glUniform2fv(p.location, 1, glm::value_ptr(*v));
    }
    glActiveTexture(GL_TEXTURE0);
}

// Writes the values shared by all items of a pass. They belong to the program, so each program
// switch sends them again. A name the program lacks gives location -1, which GL ignores.
void GlDevice::State::SetFrameUniforms(const ShaderProgram& p, const CameraSetup& camera, const LightSetup& lights,
                                       const ShadowSetup& shadow, const RenderSettings& settings) {
    glUniformMatrix4fv(p.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
    glUniform3fv(p.Uniform("u_cameraPosition"), 1, glm::value_ptr(camera.position));
    glUniform4f(p.Uniform("u_viewport"), static_cast<float>(camera.rect.x), static_cast<float>(camera.rect.y),
                static_cast<float>(std::max(1, camera.rect.width)),
                static_cast<float>(std::max(1, camera.rect.height)));
    glUniform1i(p.Uniform("u_lightCount"), lights.count);
    // Two elements, the most that GatherLights fills; u_lightCount says how many are set.
    glUniform3fv(p.Uniform("u_lightDirection"), 2, glm::value_ptr(lights.direction[0]));
    glUniform3fv(p.Uniform("u_lightColor"), 2, glm::value_ptr(lights.color[0]));
    glUniform1i(p.Uniform("u_shadowLight"), lights.shadowLight);
    glUniform3fv(p.Uniform("u_ambientSky"), 1, glm::value_ptr(Rgb(settings.ambientSky)));
    glUniform3fv(p.Uniform("u_ambientEquator"), 1, glm::value_ptr(Rgb(settings.ambientEquator)));
    glUniform3fv(p.Uniform("u_ambientGround"), 1, glm::value_ptr(Rgb(settings.ambientGround)));
    glUniform3fv(p.Uniform("u_fogColor"), 1, glm::value_ptr(Rgb(settings.fogColor)));
    // Keeps the fog range from being zero: start 50 and end 50 are sent as 50 and 50.001. The
    // third component switches fog on.
    glUniform4f(p.Uniform("u_fog"), settings.fogStart, std::max(settings.fogEnd, settings.fogStart + 1e-3f),
                settings.fog ? 1.0f : 0.0f, 0.0f);
    glUniformMatrix4fv(p.Uniform("u_shadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadow.textureMatrix));
    float texel = shadow.resolution > 0 ? 1.0f / static_cast<float>(shadow.resolution) : 0.0f;
    glUniform4f(p.Uniform("u_shadow"), math::Clamp01(settings.shadowStrength), texel, settings.shadowDistance,
                shadow.texelWorldSize * kShadowNormalOffsetTexels);
    glUniform3fv(p.Uniform("u_shadowColor"), 1, glm::value_ptr(Rgb(settings.shadowColor)));
    glUniform1i(p.Uniform("u_shadowMap"), kShadowMapUnit);
    glUniform4f(p.Uniform("u_globalColoring"), settings.globalColoring.r, settings.globalColoring.g,
                settings.globalColoring.b, math::Clamp01(settings.darkReduction));
}

// Expects the program in use with its frame uniforms and properties set. PrepareMesh returns
// nullptr for an empty mesh, which is skipped.
void GlDevice::State::Draw(const ShaderProgram& p, const DrawItem& item, bool receiveShadows) {
    const Mesh& mesh = *item.source->mesh;
    GpuMesh* gpu = PrepareMesh(mesh);
    if (!gpu) return;
    const Mat4& model = item.source->Matrix();
    glUniformMatrix4fv(p.Uniform("u_model"), 1, GL_FALSE, glm::value_ptr(model));
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1) a
    // normal's x is halved, not doubled. The result may not have unit length.
    Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(model)));
    glUniformMatrix3fv(p.Uniform("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform1f(p.Uniform("u_receiveShadows"), receiveShadows ? 1.0f : 0.0f);
    // A mirrored placement turns every triangle round.
    glFrontFace(glm::determinant(Mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    const SubMesh& s = mesh.GetSubMesh(item.submesh);
    glBindVertexArray(gpu->vertexArray);
    // The last argument is a byte offset into the bound index buffer: firstIndex 300 becomes 1200.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(s.firstIndex) * sizeof(uint32_t)));
}

// The corners are in triangle strip order. The vertex array remembers buffer and layout, so
// DrawTarget needs to bind nothing else.
void GlDevice::State::MakeQuad() {
    const float corners[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    glGenVertexArrays(1, &quadArray);
    glGenBuffers(1, &quadBuffer);
    glBindVertexArray(quadArray);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

// Blits obey the scissor test, so both callers switch it off first. The resolved buffer stays
// bound for drawing, so they must rebind before drawing elsewhere.
void GlDevice::State::ResolveFrame() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFramebuffer);
    glBlitFramebuffer(0, 0, frameWidth, frameHeight, 0, 0, frameWidth, frameHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Performs one clear, grab or quad, on the frame when there is no target. DrawTargets restores the
// binding, depth writes and blending after the last one.
void GlDevice::State::DrawTarget(const TargetDraw& d) {
    glDisable(GL_SCISSOR_TEST);
    GpuTexture* target = d.target ? PrepareRenderTarget(*d.target) : nullptr;
    GLuint framebuffer = target ? target->framebuffer : frameFramebuffer;
    if (d.kind == TargetDraw::Kind::Clear) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // glClear obeys the colour mask, so all channels are opened first. The whole target is
        // cleared, whatever d.pixels says.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(d.color.r, d.color.g, d.color.b, d.color.a);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    if (d.kind == TargetDraw::Kind::GrabFrame) {
        if (!target) return;
        // A multisampled picture cannot be scaled as it is copied: resolve it first.
        ResolveFrame();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        // The second copy reads the plain picture, so it may scale: a 1920x1080 frame fits into a
        // 480x270 target.
        glBlitFramebuffer(0, 0, frameWidth, frameHeight, 0, 0, d.target->Width(), d.target->Height(),
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        return;
    }
    const Material& m = *d.material;
    const ShaderProgram* p = shaders.Get(m.Shader(), m.Keywords());
    if (!p) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The components are x, y, width and height; the quad's corners lie at the edges of clip space
    // and so fill this rectangle.
    glViewport(static_cast<GLint>(d.pixels.x), static_cast<GLint>(d.pixels.y), static_cast<GLsizei>(d.pixels.z),
               static_cast<GLsizei>(d.pixels.w));
    glUseProgram(p->id);
    // This comes before the depth and cull calls below because they override part of it; the
    // material's blending is what remains.
    ApplyMaterialState(m);
    // A flat picture: neither depth nor facing applies.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    ApplyProperties(*p, m, d.block.Empty() ? nullptr : &d.block, d.texture);
    glBindVertexArray(quadArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

GlDevice::GlDevice() : state(std::make_unique<State>()) {
    state->context = gl::CurrentContext();
    // A single white texel replaces missing textures, so multiplying by the sample changes
    // nothing.
    glGenTextures(1, &state->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, state->whiteTexture);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // DrawItems binds the shadow texture even when no shadow pass has run, so a map with
    // comparison set up must exist from the start.
    state->EnsureShadowMap(1);
    state->MakeQuad();
}

GlDevice::~GlDevice() {
    // The same numbers may name other objects in a different context, so nothing is deleted there.
    if (gl::CurrentContext() == 0 || gl::CurrentContext() != state->context) return;
    glDeleteTextures(1, &state->whiteTexture);
    glDeleteVertexArrays(1, &state->quadArray);
    glDeleteBuffers(1, &state->quadBuffer);
    glDeleteTextures(1, &state->shadowTexture);
    glDeleteFramebuffers(1, &state->shadowFramebuffer);
    // Withdrawn before deletion so that no one reads back from a dead name. A framebuffer
    // registered by someone else is left alone.
    if (gl::FrameReadback() == state->resolvedFramebuffer) gl::SetFrameReadback(0, 0, 0);
    glDeleteFramebuffers(1, &state->frameFramebuffer);
    glDeleteFramebuffers(1, &state->resolvedFramebuffer);
    GLuint buffers[] = {state->frameColor, state->frameDepth, state->resolvedColor};
    glDeleteRenderbuffers(3, buffers);
}

// Must run before the frame's passes: until its first call frameFramebuffer is 0, which is the
// window itself.
void GlDevice::BeginFrame(int width, int height, int samples) { state->EnsureFrame(width, height, samples); }

// Resolves first and scales second, since one blit cannot do both. The picture offered for
// readback has the frame's size, not the window's.
void GlDevice::EndFrame(int windowWidth, int windowHeight) {
    State& s = *state;
    glDisable(GL_SCISSOR_TEST);
    s.ResolveFrame();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolvedFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.frameWidth, s.frameHeight, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::SetFrameReadback(s.resolvedFramebuffer, s.frameWidth, s.frameHeight);
}

void GlDevice::BeginCamera(const CameraSetup& camera) {
    glBindFramebuffer(GL_FRAMEBUFFER,
                      camera.target ? PrepareCameraTarget(*camera.target)->framebuffer : state->frameFramebuffer);
    glViewport(camera.rect.x, camera.rect.y, camera.rect.width, camera.rect.height);
    glScissor(camera.rect.x, camera.rect.y, camera.rect.width, camera.rect.height);
    // The viewport does not limit glClear but the scissor box does, so a camera on half the screen
    // clears just that half.
    glEnable(GL_SCISSOR_TEST);
    // Clears obey the write masks too: with depth writes off, old depths would survive and hide
    // this camera's items.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (camera.clear == ClearMode::Color) {
        const Color& c = camera.background;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear == ClearMode::DepthOnly) {
        // Keeps the colours, so this camera draws over the earlier picture with fresh depth.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDepthFunc(GL_LEQUAL);
}

// Runs the draws in the given order, as a later one may sample a target that an earlier one
// filled.
void GlDevice::DrawTargets(std::span<const TargetDraw> draws) {
    if (draws.empty()) return;
    for (const TargetDraw& d : draws) state->DrawTarget(d);
    glBindFramebuffer(GL_FRAMEBUFFER, state->frameFramebuffer);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Fills the map with depth seen from the light. Material blend, depth and cull states are not
// applied, so the state set here holds for all casters. The viewport is left at the map's size;
// BeginCamera, which runs next, replaces it.
void GlDevice::RenderShadowMap(const std::vector<DrawItem>& casters, const ShadowSetup& shadow) {
    State& s = *state;
    glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    s.EnsureShadowMap(shadow.resolution);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
    glViewport(0, 0, shadow.resolution, shadow.resolution);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides: a single-sided ground plate or sign must still cast.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowSlopeBias, kShadowConstantBias);
    const ShaderProgram* current = nullptr;
    const Material* lastMaterial = nullptr;
    for (const DrawItem& item : casters) {
        // Uses the material's own keywords, so the caster variant matches the surface being drawn.
        const ShaderProgram* p = s.shaders.Get(kShadowCasterShader, item.material->Keywords());
        if (!p) continue;
        if (p != current) {
            glUseProgram(p->id);
            glUniformMatrix4fv(p->Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(shadow.viewProjection));
            current = p;
            lastMaterial = nullptr;
        }
        if (item.material != lastMaterial || item.source->Block()) {
            s.ApplyProperties(*p, *item.material, item.source->Block());
            // A block overrides some of the material's values, so the material is forgotten and
            // the next item applies it afresh.
            lastMaterial = item.source->Block() ? nullptr : item.material;
        }
        s.Draw(*p, item, false);
    }
    // Left on, the offset would shift depths in the camera passes too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFramebuffer);
}

// Needs BeginCamera first. Work is skipped between neighbours: ten items sharing program and
// material, without blocks, send frame uniforms and properties once and model matrices ten times.
void GlDevice::DrawItems(const std::vector<DrawItem>& items, const CameraSetup& camera, const LightSetup& lights,
                         const ShadowSetup& shadow, const RenderSettings& settings) {
    State& s = *state;
    glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    const ShaderProgram* current = nullptr;
    const Material* lastMaterial = nullptr;
    for (const DrawItem& item : items) {
        const Material& m = *item.material;
        const ShaderProgram* p = s.shaders.Get(m.Shader(), m.Keywords());
        if (!p) continue;
        if (p != current) {
            glUseProgram(p->id);
            s.SetFrameUniforms(*p, camera, lights, shadow, settings);
            current = p;
            // Properties live in the program, so after a switch even the same material must be
            // applied again.
            lastMaterial = nullptr;
        }
        const ShaderProperties* block = item.source->Block();
        if (&m != lastMaterial || block) {
            s.ApplyMaterialState(m);
            s.ApplyProperties(*p, m, block);
            lastMaterial = block ? nullptr : &m;
        }
        // Without an active shadow the bound map may hold an earlier camera's depths, so receiving
        // is switched off for the item.
        s.Draw(*p, item, shadow.active && item.source->receiveShadows);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
