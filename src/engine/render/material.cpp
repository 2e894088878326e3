/*
 * Keeps a material's named values and state, gives each shader and keyword combination a number,
 * and builds materials from JSON text. Values sit in small name and value lists searched from the
 * front. Changing the shader or a keyword rebuilds the variant key and looks up its number in a
 * table shared by all materials. Parsing starts from a default material and applies the file's
 * fields through the same setters code would use, so the sorted keywords and the key stay in step.
 */
#include "engine/render/material.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/assets/authored_json.h"

#include "engine/render/palette.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

template <class V>
V* FindIn(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    // Linear search; the result points into the list, so adding an entry may leave it dangling.
    for (auto& [n, v] : list)
        if (n == name) return &v;
    return nullptr;
}

template <class V>
const V* FindIn(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (const auto& [n, v] : list)
        if (n == name) return &v;
    return nullptr;
}

template <class V>
void SetIn(std::vector<std::pair<std::string, V>>& list, std::string_view name, const V& value) {
    // Overwriting in place keeps each name unique, which the lookups rely on as they stop at the
    // first match.
    if (V* v = FindIn(list, name))
        *v = value;
    else
        list.emplace_back(std::string(name), value);
}

}  // namespace

void ShaderProperties::SetVector(std::string_view name, const Vec4& v) { SetIn(vectors, name, v); }
void ShaderProperties::SetFloat(std::string_view name, float f) { SetIn(floats, name, f); }
const Vec4* ShaderProperties::FindVector(std::string_view name) const { return FindIn(vectors, name); }
const float* ShaderProperties::FindFloat(std::string_view name) const { return FindIn(floats, name); }
void ShaderProperties::SetTexture(std::string_view name, const Texture* t) { SetIn(textures, name, t); }
const Texture* ShaderProperties::FindTexture(std::string_view name) const {
    // The list holds pointers, so the search yields a pointer to a pointer; an absent name and a
    // stored null both come out as null.
    const Texture* const* t = FindIn(textures, name);
    return t ? *t : nullptr;
}
void ShaderProperties::Clear() {
    vectors.clear();
    floats.clear();
    textures.clear();
}

void Material::Describe(Type<Material>& type) {
    // The registered names lead to the ByName forms, which take a std::string and end in the same
    // SetKeyword.
    type.Method("EnableKeyword", &Material::EnableKeywordByName)
        .Method("DisableKeyword", &Material::DisableKeywordByName);
}

Material::Material() { RefreshVariantKey(); }
Material::Material(std::string s) : shader(std::move(s)) { RefreshVariantKey(); }
Material::~Material() = default;

std::unique_ptr<Material> Material::Copy() const {
    auto copy = MakeAsset<Material>(shader);
    copy->SetName(Name());
    // Keywords are assigned directly, past SetKeyword, so the key made by the constructor covers
    // only the shader until the refresh at the end. Textures are copied as pointers: both
    // materials refer to the same ones.
    copy->keywords = keywords;
    copy->properties = properties;
    copy->textures = textures;
    copy->queue = queue;
    copy->blend = blend;
    copy->cull = cull;
    copy->depthWrite = depthWrite;
    copy->depthTest = depthTest;
    copy->RefreshVariantKey();
    return copy;
}

void Material::SetShader(std::string value) {
    shader = std::move(value);
    RefreshVariantKey();
}

void Material::EnableKeyword(std::string_view keyword) { SetKeyword(keyword, true); }
void Material::DisableKeyword(std::string_view keyword) { SetKeyword(keyword, false); }
void Material::EnableKeywordByName(const std::string& keyword) { SetKeyword(keyword, true); }
void Material::DisableKeywordByName(const std::string& keyword) { SetKeyword(keyword, false); }

void Material::SetKeyword(std::string_view keyword, bool on) {
    // One search gives both the presence test and the place to insert: adding "B" to "A", "C"
    // lands between them and keeps the order that binary search needs.
    auto it = std::lower_bound(keywords.begin(), keywords.end(), keyword);
    bool present = it != keywords.end() && *it == keyword;
    // Nothing changes, so no duplicate goes in, end() is never erased and the key is not rebuilt.
    if (on == present) return;
    if (on)
        keywords.insert(it, std::string(keyword));
    else
        keywords.erase(it);
    RefreshVariantKey();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords.begin(), keywords.end(), keyword);
}

void Material::RefreshVariantKey() {
    // Sorted keywords make the key independent of the order of enabling: "Main" with "B" then "A"
    // gives "Main|A|B".
    variantKey = shader;
    for (const std::string& k : keywords) variantKey += "|" + k;
    // Numbered in the order the keys first appear; materials may be made while assets load on another thread.
    static std::mutex guard;
    static std::map<std::string, int, std::less<>> ids;
    std::lock_guard lock(guard);
    // The size is read before the insertion, so the first key gets 0 and the next new one 1; a
    // known key keeps its number. Lookup and numbering share the lock, or two new keys could get
    // the same number.
    variantId = ids.try_emplace(variantKey, static_cast<int>(ids.size())).first->second;
}

Color Material::GetColor(std::string_view name) const {
    // Colours are stored as vectors, so one set through SetVector is found here too, x to w read
    // as r to a.
    const Vec4* v = properties.FindVector(name);
    return v ? Color{v->x, v->y, v->z, v->w} : Color{};
}

float Material::GetFloat(std::string_view name) const {
    // An absent name reads as 0, the same as a stored 0.
    const float* f = properties.FindFloat(name);
    return f ? *f : 0.0f;
}

// Goes into the material's own list, not into `properties`, so Properties() does not show it.
void Material::SetTexture(std::string_view name, Texture* texture) { SetIn(textures, name, texture); }

Texture* Material::GetTexture(std::string_view name) const {
    Texture* const* t = FindIn(textures, name);
    return t ? *t : nullptr;
}

namespace {

Color ReadColor(const AssetValue& v) {
    if (v.IsArray()) {
        if (v.Size() != 3 && v.Size() != 4) v.Fail("expected [r, g, b] or [r, g, b, a]");
        Color c;
        float* channels[] = {&c.r, &c.g, &c.b, &c.a};
        // With three numbers the alpha keeps the default of Color.
        for (size_t i = 0; i < v.Size(); ++i) *channels[i] = static_cast<float>(v.At(i).AsNumber());
        return c;
    }
    Color c;
    std::string text = v.AsString();
    if (ParseHexColor(text, c)) return c;
    // Malformed hex stops here instead of being looked up as a palette name.
    if (text.starts_with('#')) v.Fail("expected a colour such as \"#ffcc00\"");
    const Palette* palette = nullptr;
    // A palette that fails to load is reported against this field of the material.
    try {
        palette = &Palette::Shared();
    } catch (const AssetError& e) {
        v.Fail(e.what());
    }
    return palette->Get(v);
}

Vec4 ReadVector(const AssetValue& v) {
    if (!v.IsArray() || v.Size() < 2 || v.Size() > 4) v.Fail("expected two to four numbers");
    Vec4 out(0.0f);
    // Components not given stay 0: [1, 2] becomes (1, 2, 0, 0).
    for (size_t i = 0; i < v.Size(); ++i) out[static_cast<int>(i)] = static_cast<float>(v.At(i).AsNumber());
    return out;
}

template <class E>
E ReadChoice(const AssetValue& v, std::initializer_list<std::pair<const char*, E>> choices) {
    std::string text = v.AsString();
    std::string names;
    for (const auto& [name, value] : choices) {
        if (text == name) return value;
        // Names gather as they are passed over, so a text matching none of them ends with the full
        // list for the message.
        names += names.empty() ? name : std::string(", ") + name;
    }
    v.Fail(fmt::format("expected one of {}", names));
}

}  // namespace

std::unique_ptr<Material> ParseMaterial(std::string_view text, const std::string& file) {
    nlohmann::json json = ParseAuthoredJson(text, file);
    AssetValue root(json, file, "");
    if (!root.IsObject()) root.Fail("expected an object");
    // Fields missing from the file keep the member defaults.
    auto m = MakeAsset<Material>();
    for (const std::string& key : root.Keys()) {
        AssetValue v = root.Get(key);
        if (key == "shader") {
            m->SetShader(v.AsString());
        } else if (key == "keywords") {
            if (!v.IsArray()) v.Fail("expected a list of keywords");
            // Order and repeats in the file do not matter, as enabling sorts and skips duplicates.
            for (size_t i = 0; i < v.Size(); ++i) m->EnableKeyword(v.At(i).AsString());
        } else if (key == "colors") {
            if (!v.IsObject()) v.Fail("expected an object of colours");
            for (const std::string& name : v.Keys()) m->SetColor(name, ReadColor(v.Get(name)));
        } else if (key == "vectors") {
            if (!v.IsObject()) v.Fail("expected an object of vectors");
            for (const std::string& name : v.Keys()) m->SetVector(name, ReadVector(v.Get(name)));
        } else if (key == "floats") {
            if (!v.IsObject()) v.Fail("expected an object of numbers");
            for (const std::string& name : v.Keys()) m->SetFloat(name, static_cast<float>(v.Get(name).AsNumber()));
        } else if (key == "textures") {
            if (!v.IsObject()) v.Fail("expected an object of texture paths");
            for (const std::string& name : v.Keys()) {
                AssetValue path = v.Get(name);
                Asset* t = nullptr;
                try {
                    t = Resources::LoadOrThrow(path.AsString(), &TypeOf<Texture>());
                } catch (const AssetError& e) {
                    // Reported again from here so that the message names the texture's entry in
                    // this material.
                    path.Fail(e.what());
                }
                // The cast relies on Texture being the type requested from the load above.
                m->SetTexture(name, static_cast<Texture*>(t));
            }
        } else if (key == "queue") {
            // Independent of "blend": an alpha material counts as transparent only with a queue of
            // 3000 or more.
            m->SetQueue(static_cast<int>(v.AsInt()));
        } else if (key == "blend") {
            m->SetBlend(ReadChoice<BlendMode>(
                v, {{"opaque", BlendMode::Opaque}, {"alpha", BlendMode::Alpha}, {"additive", BlendMode::Additive}}));
        } else if (key == "cull") {
            m->SetCull(ReadChoice<CullMode>(
                v, {{"back", CullMode::Back}, {"front", CullMode::Front}, {"off", CullMode::Off}}));
        } else if (key == "depthWrite") {
            m->SetDepthWrite(v.AsBool());
        } else if (key == "depthTest") {
            m->SetDepthTest(v.AsBool());
        } else {
            // A misspelt field is an error rather than a silently kept default.
            v.Fail(fmt::format("unknown field '{}'", key));
        }
    }
    return m;
}

std::unique_ptr<Asset> LoadMaterial(const AssetSource& source) {
    // The file name serves the error messages; the asset's path is set separately once parsing has
    // succeeded.
    auto m = ParseMaterial(source.bytes, source.file.string());
    m->SetPath(source.path);
    return m;
}

}  // namespace engine
