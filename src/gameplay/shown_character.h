#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/math.h"

namespace collection {
struct CharacterProperties;
}
namespace engine {
class Scene;
}

namespace gameplay {

class CharacterSlice;
class Figure;
enum class CharacterType;

/// A whole character of the catalogue that a component of the scene shows at its object's place: its legs, body
/// and head, of the same character. It is built again when the character or the gender changes; a character
/// missing a slice is shown not at all, and not tried again until either changes.
class ShownCharacter {
public:
    ShownCharacter();
    ~ShownCharacter();

    /// The character `name` names in the catalogue: `current` when it is the one, none for an empty name.
    static const collection::CharacterProperties* Resolve(const std::string& name,
                                                          const collection::CharacterProperties* current);

    Figure* figure() const { return shown.get(); }
    bool NeedsRebuild(const collection::CharacterProperties* wanted, bool female) const;
    /// Builds the figure standing at `at`, facing `facing`; `dress` is given each of its three slices before they
    /// are made. A missing slice is logged as "`who` '<name>' is left out" and builds nothing.
    template <class Dress>
    void Build(engine::Scene& scene, const collection::CharacterProperties& character, bool female, CharacterType type,
               const engine::Vec3& at, const engine::Quat& facing, std::string_view who, Dress&& dress) {
        for (CharacterSlice* s : Begin(character, female, type, at, facing)) dress(*s);
        Finish(scene, character, female, who);
    }
    /// Moves the whole figure to `at`, facing `facing`, when its object has moved.
    void Follow(const engine::Vec3& at, const engine::Quat& facing);
    /// Destroys the figure's three slices, and forgets a character that could not be built.
    void Destroy();

private:
    /// The new figure's legs, body and head, not yet made.
    std::array<CharacterSlice*, 3> Begin(const collection::CharacterProperties& character, bool female,
                                         CharacterType type, const engine::Vec3& at, const engine::Quat& facing);
    void Finish(engine::Scene& scene, const collection::CharacterProperties& character, bool female,
                std::string_view who);

    std::unique_ptr<Figure> shown;
    engine::Vec3 builtAt{0.0f};
    engine::Quat builtFacing = engine::math::Identity();
    const collection::CharacterProperties* failedCharacter = nullptr;  ///< Could not be built, in this gender.
    bool failedFemale = false;
};

}  // namespace gameplay
