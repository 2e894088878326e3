#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace gallery {

/// A character's models put together as the game wears them: "Characters/<Name>/{Pelvis,Belly,Head}" on
/// the shared skeleton, with one of the head's "Frame_<name>" face frames.
struct CharacterShot {
    enum class Kind {
        Figure,        ///< The whole character in its normal face.
        Faces,         ///< The head three times, with each face frame.
        LineUp,        ///< Every character side by side, on shelves.
        FemaleLineUp,  ///< The same, each in its female version where it has one.
    };
    std::string path;  ///< The label: "Characters/Wendle", ".../Wendle/Faces", ".../LineUp", ".../FemaleLineUp".
    Kind kind = Kind::Figure;
    std::vector<std::string> folders;  ///< Resource folders of the characters shown.
};

/// The shots for every character folder under `root` whose label starts with `prefix`.
std::vector<CharacterShot> FindCharacters(const std::filesystem::path& root, const std::string& prefix);

/// The shot's mesh; throws `engine::AssetError` when a slice or a face frame is missing or broken.
std::unique_ptr<engine::Mesh> BuildCharacterShot(const CharacterShot& shot, const std::filesystem::path& root);

/// Every character folder, standing on shelves of `columns` figures each, in their female versions when `female`.
std::unique_ptr<engine::Mesh> BuildCast(const std::vector<std::string>& folders, int columns, bool female,
                                        const std::filesystem::path& root);

/// The folders of every complete character under `root`.
std::vector<std::string> CastInCatalogueOrder(const std::filesystem::path& root);

/// One character standing at rest as the game puts it: soles at y 0, walking along +z.
std::unique_ptr<engine::Mesh> BuildFigure(const std::string& folder, const std::filesystem::path& root);

}  // namespace gallery
