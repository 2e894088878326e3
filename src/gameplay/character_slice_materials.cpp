// A slice's looks: every renderer keeps the indices of its materials in the slice's table, so that the whole slice
// switches to another look by swapping each table entry for its copy.
#include <filesystem>
#include <map>
#include <memory>

#include "engine/assets/resources.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "foundation/layers.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "gameplay/biped.h"
#include "gameplay/character_slice.h"
#include "gameplay/figure_model.h"

namespace gameplay {

namespace {
// The name is compared, not a pointer, so a slot whose material carries it is swapped for the
// shared one while the indices are built.
constexpr std::string_view kNoName = "No Name";  // A model's slot that means "the shared character material".
constexpr float kLockedShade = 92.0f / 255.0f;
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kBurnRedSeconds = 1.5f;
constexpr float kBurnRedLead = 0.25f;
constexpr float kBurnRedFade = 1.75f;
constexpr float kCaughtRedSeconds = 0.5f;
constexpr float kCaughtRedLead = 0.08f;
constexpr float kCaughtRedFade = 0.58f;

// Gives how far a red flash has faded, or -1 once it is over, which callers test with t >= 0. The
// lead starts the fade a little way in: a burn begins at 0.25 / 1.75, about 0.14, and nears 1.75 /
// 1.75 = 1 as 1.5 seconds run out, so the flash ends without a jump in colour.
float RedFade(float since, float seconds, float lead, float fade) {
    return since < seconds ? engine::math::Clamp01((since + lead) / fade) : -1.0f;
}

// The town's vertex-coloured surface, for a figure drawn where no shared table names a character material.
engine::Material* FallbackCharacterMaterial() {
    // Parsed on the first call and owned here for the rest of the run, so callers must not delete
    // the result. A file that can't be read reaches the parser as empty text.
    static std::unique_ptr<engine::Material> material = [] {
        std::filesystem::path file = engine::Resources::Root() / "Materials/Toy.material";
        return engine::ParseMaterial(engine::ReadWholeFile(file).value_or(""), file.string());
    }();
    return material.get();
}

// Asks the shared table on each call, so a table loaded later takes over from the fallback.
engine::Material* CharacterMaterial() {
    GlobalReferences* refs = GlobalReferences::Instance();
    return refs && refs->characterMaterial ? refs->characterMaterial : FallbackCharacterMaterial();
}

using Cache = std::map<const engine::Material*, std::unique_ptr<engine::Material>>;

// Holds one copy per source pointer, made on first request and owned by the cache. Later calls
// return that same copy, which is what lets UpdateMaterial compare looks by pointer.
template <class Make>
engine::Material* Cached(Cache& cache, engine::Material* source, Make&& make) {
    // Must come before the lookup, or a null source would gain an entry and be handed to make.
    if (!source) return nullptr;
    std::unique_ptr<engine::Material>& copy = cache[source];
    if (!copy) copy = make(*source);
    return copy.get();
}

// Tints the cached red copy: t = 0 is pure red, t = 1 is white, which leaves the texture's own
// colours. The colour is rewritten on each call because the copy is kept between frames.
engine::Material* RedWithFade(engine::Material* source, float t) {
    engine::Material* red = CharacterSlice::GetRedVersionOfMaterial(source);
    if (red) red->SetColor("_Color", {1.0f, t, t, 1.0f});
    return red;
}
}  // namespace

// Entries are one-based, so the first one that is not positive ends the list.
int CharacterSlice::CharacterMeshRenderer::MaterialCount() const {
    int n = 0;
    while (n < MaxMaterialCount && materials[static_cast<size_t>(n)] > 0) ++n;
    return n;
}

// Builds the renderer with the shared character material, then records which table entries its
// slots use. Equal materials share one entry, so a look is worked out once however many renderers
// show it.
void CharacterSlice::AddRenderer(engine::SceneObject& node, const FigureNode& source) {
    auto& look = node.AddComponent<engine::MeshRenderer>();
    look.SetMesh(const_cast<engine::Mesh*>(source.mesh));
    look.SetMaterial(CharacterMaterial());
    CharacterMeshRenderer record;
    record.renderer = &look;
    const std::vector<engine::Material*>& slots = look.Materials();
    for (size_t i = 0; i < slots.size() && i < CharacterMeshRenderer::MaxMaterialCount; ++i) {
        engine::Material* m = slots[i] && slots[i]->Name() == kNoName ? CharacterMaterial() : slots[i];
        auto at = std::find(materialList.begin(), materialList.end(), m);
        if (at == materialList.end()) at = materialList.insert(materialList.end(), m);
        // Stored as position plus one, since 0 means an empty slot: the table's first material is
        // written as 1 and read back as alternates[0].
        record.materials[i] = static_cast<int16_t>(1 + (at - materialList.begin()));
    }
    rendererList.push_back(record);
}

// Stacks the looks in a fixed order: grey, flyback, fadeout, red. Each step copies the result of
// the one before, so a locked main player during a fade gets the fadeout copy of the grey copy. A
// null source passes through as null.
engine::Material* CharacterSlice::GetAlternateMaterialToUse(engine::Material* source) const {
    engine::Material* m = source;
    if (characterType == CharacterType::MainPlayer && !properties.isUnlocked()) m = GetGreyVersionOfMaterial(m);
    ::Game* game = ::Game::Instance();
    engine::SceneObject* object = gameObject();
    bool flyingBack = object && characterType != CharacterType::MainPlayer && game && game->levelBackAmount() > 0.0f &&
                      object->Layer() != Layers::Default;
    bool corpseUnderMenu =
        object && object->Layer() == Layers::PlayerCorpse && game && game->anySelectionMenuInAmount() > 0.0f;
    if (flyingBack || corpseUnderMenu) m = GetFlybackVersionOfMaterial(m);
    // Without a biped only the grey and flyback looks can apply.
    BiPed* legs = biPed();
    if (!legs) return m;
    float fade = game ? game->playerFadeAmount : 0.0f;
    // A challenge opponent takes the fadeout look even at fade 0; the player and chasers take it
    // only while a fade runs.
    bool faded = ((legs == BiPed::Instance() || legs->isChaser()) && fade > 0.0f) || legs->isChallengeOpponent();
    if (faded) {
        m = GetFadeoutVersionOfMaterial(m);
        if (m) m->SetFloat("_CuttoutMaskScalar", fade);
    }
    if (!legs->hasFallenOver()) return m;
    if (float t = BurnRedFade(legs->timeSinceBurned()); t >= 0.0f) m = RedWithFade(m, t);
    // When both flashes run, this one copies the burn's red copy and sets its own colour, so the
    // catch decides the tint.
    if (float t = CaughtRedFade(legs->TimeSinceMonsterCollision()); t >= 0.0f) m = RedWithFade(m, t);
    return m;
}

float CharacterSlice::BurnRedFade(float secondsSinceBurn) {
    return RedFade(secondsSinceBurn, kBurnRedSeconds, kBurnRedLead, kBurnRedFade);
}

float CharacterSlice::CaughtRedFade(float secondsSinceCatch) {
    return RedFade(secondsSinceCatch, kCaughtRedSeconds, kCaughtRedLead, kCaughtRedFade);
}

// Works out the alternates first, in the same order as materialList, because the records index
// both lists alike. Renderers already showing the right materials are skipped, so calling this
// repeatedly sets nothing anew.
void CharacterSlice::UpdateMaterial() {
    alternates.clear();
    for (engine::Material* m : materialList) alternates.push_back(GetAlternateMaterialToUse(m));
    for (const CharacterMeshRenderer& record : rendererList) {
        engine::MeshRenderer* renderer = record.renderer.Get();
        if (!renderer) continue;
        const std::vector<engine::Material*>& current = renderer->Materials();
        int count = record.MaterialCount();
        bool same = current.size() >= static_cast<size_t>(count);
        for (int i = 0; same && i < count; ++i)
            same = current[static_cast<size_t>(i)] == alternates[static_cast<size_t>(record.materials[i] - 1)];
        if (same) continue;
        // Starts from the current list so that slots beyond the recorded count keep their
        // materials.
        std::vector<engine::Material*> next = current;
        next.resize(std::max(next.size(), static_cast<size_t>(count)));
        for (int i = 0; i < count; ++i)
            next[static_cast<size_t>(i)] = alternates[static_cast<size_t>(record.materials[i] - 1)];
        renderer->SetMaterials(std::move(next));
    }
}

// Scales red, green and blue by 92/255, so a channel at 1.0 becomes about 0.36; alpha stays. The
// source's colour is read once, when the copy is made.
engine::Material* CharacterSlice::GetGreyVersionOfMaterial(engine::Material* source) {
    static Cache cache;
    return Cached(cache, source, [](const engine::Material& s) {
        std::unique_ptr<engine::Material> grey = s.Copy();
        engine::Color c = s.GetColor("_Color");
        grey->SetColor("_Color", {c.r * kLockedShade, c.g * kLockedShade, c.b * kLockedShade, c.a});
        return grey;
    });
}

engine::Material* CharacterSlice::GetFlybackVersionOfMaterial(engine::Material* source) {
    static Cache cache;
    return Cached(cache, source, [](const engine::Material& s) {
        std::unique_ptr<engine::Material> flyback = s.Copy();
        // The off and on keywords are a pair, so one is cleared as the other is set, and the float
        // property is kept in step with them.
        flyback->DisableKeyword("_CAN_FLYBACK_OFF");
        flyback->EnableKeyword("_CAN_FLYBACK_ON");
        flyback->SetFloat("_CAN_FLYBACK", 1.0f);
        return flyback;
    });
}

// On the shared centre cut-out shader with a blank mask, the whole figure dithers away evenly as its scalar rises, so
// that an in-run menu reads over it.
engine::Material* CharacterSlice::GetFadeoutVersionOfMaterial(engine::Material* source) {
    // Without a shared table the copy keeps the source's own shader, and the two texture settings
    // below are skipped.
    static Cache cache;
    GlobalReferences* refs = GlobalReferences::Instance();
    engine::Material* fade = Cached(cache, source, [refs](const engine::Material& s) {
        return refs ? refs->CopyOntoCenterCutoutShader(s) : s.Copy();
    });
    // The copy outlives any one load of the shared table, so its textures are taken from the table in use.
    if (fade && refs && refs->ditherTexture) fade->SetTexture("_DitherTex", refs->ditherTexture);
    if (fade && refs && refs->blankTexture) fade->SetTexture("_CuttoutMask", refs->blankTexture);
    return fade;
}

// Starts out pure red; RedWithFade then overwrites the colour with the current step of the flash.
engine::Material* CharacterSlice::GetRedVersionOfMaterial(engine::Material* source) {
    static Cache cache;
    return Cached(cache, source, [](const engine::Material& s) {
        std::unique_ptr<engine::Material> red = s.Copy();
        red->SetColor("_Color", kRed);
        return red;
    });
}

}  // namespace gameplay
