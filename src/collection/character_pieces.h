#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "collection/catalogue/character_properties.h"
#include "engine/assets/resources.h"
#include "engine/math/math.h"
#include "engine/render/image.h"
#include "engine/scene/type.h"

namespace engine {
class SceneObject;
class Template;
class Texture;
}  // namespace engine
class LightingStateFile;
class SeededRandom;

// The older way of dressing a figure: named pieces swapped on one shared male and one shared female model,
// costumes that override pieces, and random recolouring of the shared character texture. Figures are built from
// the character catalogue now; these assets still load, and nothing in play uses them.

/// One piece that can stand at a place of the shared model, with what it hangs on the model.
struct CharacterPiece {
    /// An object of the shared model that the piece shows, found by name when the pieces are linked.
    struct Attachment {
        static void Describe(engine::Type<Attachment>& type);
        std::string name;
        std::string replaceObject;
        bool noCollider = false;
        bool noCollisions = false;
        bool canFlipOnX = false;
        const engine::SceneObject* attachmentObject = nullptr;  ///< Set when linked; none when the model lacks it.
    };
    struct BodyProperties {
        static void Describe(engine::Type<BodyProperties>& type);
        std::string name;
        collection::BodyProperties properties;
    };

    static void Describe(engine::Type<CharacterPiece>& type);
    /// A piece called "Default", made on first use.
    static const CharacterPiece& Default();

    /// The attachment of that name, appended when there is none.
    Attachment& GetOrCreateAttachment(std::string_view attachmentName);

    std::string name;
    std::vector<Attachment> attachments;
    std::vector<BodyProperties> bodyProperties;
};

/// A place of the shared model and the pieces that may stand there.
struct CharacterPiecePlacement {
    static void Describe(engine::Type<CharacterPiecePlacement>& type);
    /// The potential piece of that name, appended when missing.
    CharacterPiece& GetOrCreatePiece(std::string_view pieceName);

    std::string name;
    std::vector<CharacterPiece> potentialPieces;
};

/// The pieces of one shared model, "Characters/MalePieces" or "Characters/FemalePieces".
class CharacterPieces final : public engine::Asset {
public:
    static void Describe(engine::Type<CharacterPieces>& type);
    static constexpr std::string_view kMalePath = "Characters/MalePieces";
    static constexpr std::string_view kFemalePath = "Characters/FemalePieces";

    /// Loaded once and linked; nullptr when the file is missing.
    static CharacterPieces* MalePieces();
    static CharacterPieces* FemalePieces();

    /// Once per load or change: every attachment finds its object among the model's direct children.
    void LinkAttachmentObjects();
    /// The placement of that name, appended when missing; the links are made again afterwards.
    CharacterPiecePlacement& GetOrCreatePlacement(std::string_view placementName);
    bool PieceNameCanBeReplaced(std::string_view pieceName) const;

    engine::Template* modelFile = nullptr;
    std::vector<std::string> piecesThatCanBeReplaced = {
        "Head",      "Skull", "NoseEyes", "Mouth",  "ArmL",   "ArmR",  "ForearmL", "ForearmR", "HandL", "HandR",
        "Shoulders", "Belly", "Pelvis",   "ThighL", "ThighR", "ShinL", "ShinR",    "FootL",    "FootR"};
    std::vector<CharacterPiecePlacement> piecePlacements;
    bool hasLinkedAttachementObjects = false;

private:
    static CharacterPieces* Loaded(std::string_view path);
};

/// A whole outfit over the shared model. None is ever worn.
class Costume final : public engine::Asset {
public:
    struct CharacterPieceOverrides {
        static void Describe(engine::Type<CharacterPieceOverrides>& type);
        std::string pieceToOverride;
        std::vector<CharacterPiece> pieces;
    };

    static void Describe(engine::Type<Costume>& type);
    /// The costume worn: always none.
    static const Costume* Instance() { return nullptr; }
    /// The worn costume's title, or "Street Clothes" in plain clothes.
    static std::string ActiveTitle();

    engine::Template* costumeModel = nullptr;
    std::string title;
    std::vector<std::string> blankOverrideEveryPieceExcept;
    std::vector<collection::NamedBodyProperties> bodyProperties;
    std::vector<CharacterPieceOverrides> characterPieceOverrides;
    std::vector<LightingStateFile*> lightingSettings;
};

/// Random tints over strips of the shared character texture, "Characters/Colours/CharacterColouring".
class CharacterColouring final : public engine::Asset {
public:
    /// One rectangle of the character texture and a strip of options, side by side, to paint it from.
    struct TexturePortion {
        static void Describe(engine::Type<TexturePortion>& type);
        /// The option drawn by `rand`, as x, y, width and height in fractions of the source, y from its bottom.
        engine::Vec4 GetPortionToGrabFrom(SeededRandom& rand) const;

        std::string name;
        engine::Vec2 uv{0.0f};           ///< Pixels of the character texture, from its top left.
        engine::Vec2 portionSize{0.0f};  ///< Pixels.
        float sourceY = 0.0f;            ///< The strip's pixel row in the source, from its top.
        engine::Texture* sourceTexture = nullptr;
        int32_t options = 1;
    };

    static void Describe(engine::Type<CharacterColouring>& type);
    static constexpr std::string_view kResourcePath = "Characters/Colours/CharacterColouring";
    /// Loaded once; nullptr when the file is missing.
    static CharacterColouring* Instance();

    /// The first portion of that name, appended when missing.
    TexturePortion& GetPortionWithName(std::string_view portionName);
    /// A recoloured copy of the shared character material's texture; nullptr when that material has none. The
    /// costume's texture name is not used.
    engine::Texture* MakeTextureForRandomNumber(SeededRandom& rand, std::string_view costumeTextureName);
    /// The same from any picture: each portion with a source, in order, painted over with its drawn option.
    engine::Image Recolour(const engine::Image& base, SeededRandom& rand) const;

    std::vector<TexturePortion> portions;
    float greyscaleVariation = 0.85f;
    float redVariation = 0.93f;
    float greenVariation = 0.93f;
    float blueVariation = 0.93f;

private:
    std::vector<std::unique_ptr<engine::Texture>> made;  ///< Every texture made, kept for the program.
};

/// An authored asset type with nothing in it, kept so that old files still read.
class CharacterChunk final : public engine::Asset {
public:
    static void Describe(engine::Type<CharacterChunk>&) {}
};

void RegisterCharacterPieceTypes();
