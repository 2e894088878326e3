#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {
class AudioClip;
class AudioSource;
class Material;
class Mesh;
}  // namespace engine

namespace gameplay {

/// Sits on a collapsing-slab template: how long the slab is, what it sounds like when it starts to wobble and when
/// it drops, and the pieces it breaks into. The template's children are its "Audio" object and two groups of
/// pieces: the first group crumbles piece by piece from the moment the slab is stepped on, the second drops whole
/// when the slab gives way.
class TimedPaverHelper final : public engine::Component {
public:
    /// One falling piece, as it stands in the template: z 0 at the slab's start, y 0 at its top.
    struct PaverPiece {
        engine::Vec3 position{0.0f};
        engine::Vec3 scale{1.0f};
        const engine::Mesh* mesh = nullptr;
        engine::Material* material = nullptr;
    };

    static void Describe(engine::Type<TimedPaverHelper>& type);

    /// The helper on the shared table's collapsing-slab template `index`; nullptr past the table or without one.
    static const TimedPaverHelper* OfTemplate(int32_t index);
    /// How many collapsing-slab templates the shared table has.
    static int32_t TemplateCount();

    /// Number of piece groups.
    int32_t indexCount() const;
    /// The pieces of group `index`; empty past the last.
    const std::vector<PaverPiece>& GetPieces(int32_t index) const;
    /// One random wobble or collapse clip on `source`, at this slab's volume. Nothing without a source or clips.
    void PlaySound(bool wobble, engine::AudioSource* source) const;

    float lengthOfPaver = 1.5f;  ///< Units of slab along the lane.
    std::vector<engine::AudioClip*> collapseSounds;
    std::vector<engine::AudioClip*> wobbleSounds;
    float soundVolume = 0.5f;

private:
    void BuildPieces() const;

    mutable std::vector<std::vector<PaverPiece>> pieceList;
    mutable bool built = false;
};

}  // namespace gameplay
