#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/math/math.h"

namespace engine {

class Texture;

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };

/// Named shader values: colours, vectors and floats, looked up by the uniform's name ("_Color").
class ShaderProperties {
public:
    void SetColor(std::string_view name, const Color& c) { SetVector(name, c.ToVec4()); }
    void SetVector(std::string_view name, const Vec4& v);
    void SetFloat(std::string_view name, float f);
    /// A picture for a sampler of that name, in place of the material's own.
    void SetTexture(std::string_view name, const Texture* texture);
    const Vec4* FindVector(std::string_view name) const;
    const float* FindFloat(std::string_view name) const;
    const Texture* FindTexture(std::string_view name) const;
    bool Empty() const { return vectors.empty() && floats.empty() && textures.empty(); }
    void Clear();

private:
    // A handful of entries each: a list beats a map.
    std::vector<std::pair<std::string, Vec4>> vectors;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, const Texture*>> textures;
};

/// Colour and float overrides that one renderer lays over its materials without copying them.
class MaterialPropertyBlock : public ShaderProperties {};

/// How a surface is drawn: a shader with its keywords, the values its uniforms take, and its blend and depth state.
class Material : public Asset {
public:
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;  ///< From here on, drawn back to front after the opaque ones.

    static void Describe(Type<Material>& type);

    Material();
    explicit Material(std::string shader);
    ~Material() override;

    /// An independent copy with the same shader, keywords, values and state.
    std::unique_ptr<Material> Copy() const;

    const std::string& Shader() const { return shader; }
    void SetShader(std::string value);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    void SetKeyword(std::string_view keyword, bool on);
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// Sorted; together with the shader they pick the compiled program.
    const std::vector<std::string>& Keywords() const { return keywords; }
    /// Shader and keywords as one text, such as "Main|_FOG_ON".
    const std::string& VariantKey() const { return variantKey; }
    /// A small number for the variant key, the same for every material with that key, so that drawing can group
    /// by program without comparing texts.
    int VariantId() const { return variantId; }

    void SetColor(std::string_view name, const Color& c) { properties.SetColor(name, c); }
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float f) { properties.SetFloat(name, f); }
    float GetFloat(std::string_view name) const;
    void SetVector(std::string_view name, const Vec4& v) { properties.SetVector(name, v); }
    const ShaderProperties& Properties() const { return properties; }

    void SetTexture(std::string_view name, Texture* texture);
    Texture* GetTexture(std::string_view name) const;
    const std::vector<std::pair<std::string, Texture*>>& Textures() const { return textures; }

    int Queue() const { return queue; }
    void SetQueue(int value) { queue = value; }
    bool IsTransparent() const { return queue >= kTransparentQueue; }
    BlendMode Blend() const { return blend; }
    void SetBlend(BlendMode value) { blend = value; }
    CullMode Cull() const { return cull; }
    void SetCull(CullMode value) { cull = value; }
    bool DepthWrite() const { return depthWrite; }
    void SetDepthWrite(bool value) { depthWrite = value; }
    bool DepthTest() const { return depthTest; }
    void SetDepthTest(bool value) { depthTest = value; }

private:
    void RefreshVariantKey();
    void EnableKeywordByName(const std::string& keyword);
    void DisableKeywordByName(const std::string& keyword);

    std::string shader = "Main";
    std::vector<std::string> keywords;
    std::string variantKey;
    int variantId = 0;
    ShaderProperties properties;
    std::vector<std::pair<std::string, Texture*>> textures;
    int queue = kOpaqueQueue;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    bool depthTest = true;
};

/// Builds a material from the text of a `.material` file; throws `AssetError` naming `file` and the field.
/// Textures are loaded through `Resources`.
std::unique_ptr<Material> ParseMaterial(std::string_view text, const std::string& file);
/// The `.material` loader.
std::unique_ptr<Asset> LoadMaterial(const AssetSource& source);

}  // namespace engine
