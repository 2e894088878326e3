/*
 * Finds the helper on a collapsing-slab template, lists the meshes that the slab breaks into, and
 * plays its sounds. The piece lists are gathered from the template's children on the first query
 * and kept, so later queries only index into them.
 */
#include "gameplay/timed_paver_helper.h"

#include <string_view>

#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/world/global_references.h"

namespace gameplay {

// An index below TemplateCount() can still give nullptr, when its entry is empty or its root
// carries no helper.
const TimedPaverHelper* TimedPaverHelper::OfTemplate(int32_t index) {
    GlobalReferences* g = GlobalReferences::Instance();
    if (!g || index < 0 || static_cast<size_t>(index) >= g->timedPavementObject.size()) return nullptr;
    const engine::Template* t = g->timedPavementObject[static_cast<size_t>(index)];
    return t ? t->Root().GetComponent<TimedPaverHelper>() : nullptr;
}

int32_t TimedPaverHelper::TemplateCount() {
    GlobalReferences* g = GlobalReferences::Instance();
    return g ? static_cast<int32_t>(g->timedPavementObject.size()) : 0;
}

namespace {
constexpr std::string_view kAudioChild = "Audio";
}  // namespace

void TimedPaverHelper::Describe(engine::Type<TimedPaverHelper>& type) {
    type.Field("lengthOfPaver", &TimedPaverHelper::lengthOfPaver)
        .Field("collapseSounds", &TimedPaverHelper::collapseSounds)
        .Field("wobbleSounds", &TimedPaverHelper::wobbleSounds)
        .Field("soundVolume", &TimedPaverHelper::soundVolume);
}

// Runs once per helper: the flag is set here and both queries test it first. Changes to the
// template's children after that are not seen, and the references GetPieces returns stay good for
// the helper's life.
void TimedPaverHelper::BuildPieces() const {
    built = true;
    pieceList.clear();
    const engine::SceneObject& root = Owner();
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        const engine::SceneObject& group = root.Child(i);
        // The sound object takes no group number: children "A", "Audio", "B" give A index 0 and B
        // index 1.
        if (group.Name() == kAudioChild) continue;
        // The group is added before its pieces are looked at, so one without a usable mesh keeps
        // its number as an empty list and the groups after it do not shift.
        std::vector<PaverPiece>& pieces = pieceList.emplace_back();
        for (size_t j = 0; j < group.ChildCount(); ++j) {
            const engine::SceneObject& piece = group.Child(j);
            const auto* renderer = piece.GetComponent<engine::MeshRenderer>();
            if (!renderer || !renderer->GetMesh()) continue;
            pieces.push_back({piece.Position(), piece.LocalScale(), renderer->GetMesh(), renderer->GetMaterial()});
        }
    }
}

int32_t TimedPaverHelper::indexCount() const {
    if (!built) BuildPieces();
    return static_cast<int32_t>(pieceList.size());
}

const std::vector<TimedPaverHelper::PaverPiece>& TimedPaverHelper::GetPieces(int32_t index) const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::vector<PaverPiece> kNone;
    if (!built) BuildPieces();
    if (index < 0 || static_cast<size_t>(index) >= pieceList.size()) return kNone;
    return pieceList[static_cast<size_t>(index)];
}

void TimedPaverHelper::PlaySound(bool wobble, engine::AudioSource* source) const {
    const std::vector<engine::AudioClip*>& clips = wobble ? wobbleSounds : collapseSounds;
    if (!source || clips.empty()) return;
    source->SetClip(clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(clips.size())))]);
    source->volume = soundVolume;
    source->Play();
}

}  // namespace gameplay
