/*
 * Loads the piece sets of the shared models and paints random colour variants of the shared
 * character texture. A piece set comes in through the resource loader, then a linking pass turns
 * attachment names into pointers to the model's child objects, and a flag records that the pass is
 * done. Recolouring runs apart from this: each portion picks one option from its source strip,
 * tints it and blends it over a copy of the base picture. Its result depends on the order in which
 * numbers are drawn from the caller's random generator, so reordering portions or draws changes
 * the picture for a given seed.
 */
#include "collection/character_pieces.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/math/math.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "foundation/seeded_random.h"
#include "foundation/utils.h"
#include "game/world/global_references.h"
#include "presentation/lighting_settings.h"

namespace {

// Linear search, so the first of several equal names wins. The returned reference points into the
// vector: a later append to the same list may move the elements and leave it dangling, so use it
// before asking for another name.
template <class T>
T& GetOrAppend(std::vector<T>& list, std::string_view name) {
    for (T& item : list)
        if (item.name == name) return item;
    list.emplace_back();
    list.back().name = std::string(name);
    return list.back();
}

// Rounds first, then limits to a byte, because a direct cast of an out-of-range value would not
// saturate: 254.6 gives 255, 300 gives 255 and -3 gives 0.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// The object pointer is not described here, since it is found again by name when the pieces are
// linked.
void CharacterPiece::Attachment::Describe(engine::Type<Attachment>& type) {
    type.Field("name", &Attachment::name)
        .Field("replaceObject", &Attachment::replaceObject)
        .Field("noCollider", &Attachment::noCollider)
        .Field("noCollisions", &Attachment::noCollisions)
        .Field("canFlipOnX", &Attachment::canFlipOnX);
}

void CharacterPiece::BodyProperties::Describe(engine::Type<BodyProperties>& type) {
    type.Field("name", &BodyProperties::name).Field("properties", &BodyProperties::properties);
}

void CharacterPiece::Describe(engine::Type<CharacterPiece>& type) {
    type.Field("name", &CharacterPiece::name)
        .Field("attachments", &CharacterPiece::attachments)
        .Field("bodyProperties", &CharacterPiece::bodyProperties);
}

const CharacterPiece& CharacterPiece::Default() {
    static const CharacterPiece piece = [] {
        CharacterPiece p;
        p.name = "Default";
        return p;
    }();
    return piece;
}

CharacterPiece::Attachment& CharacterPiece::GetOrCreateAttachment(std::string_view attachmentName) {
    return GetOrAppend(attachments, attachmentName);
}

void CharacterPiecePlacement::Describe(engine::Type<CharacterPiecePlacement>& type) {
    type.Field("name", &CharacterPiecePlacement::name)
        .Field("potentialPieces", &CharacterPiecePlacement::potentialPieces);
}

CharacterPiece& CharacterPiecePlacement::GetOrCreatePiece(std::string_view pieceName) {
    return GetOrAppend(potentialPieces, pieceName);
}

void CharacterPieces::Describe(engine::Type<CharacterPieces>& type) {
    type.Field("modelFile", &CharacterPieces::modelFile)
        .Field("piecesThatCanBeReplaced", &CharacterPieces::piecesThatCanBeReplaced)
        .Field("piecePlacements", &CharacterPieces::piecePlacements);
}

// A failed load passes through as nullptr; an asset that is already linked is returned without a
// second pass.
CharacterPieces* CharacterPieces::Loaded(std::string_view path) {
    CharacterPieces* pieces = engine::Resources::Load<CharacterPieces>(path);
    if (pieces && !pieces->hasLinkedAttachementObjects) pieces->LinkAttachmentObjects();
    return pieces;
}

// The static keeps the first result, nullptr included, so a failed load is not tried again on
// later calls.
CharacterPieces* CharacterPieces::MalePieces() {
    static CharacterPieces* pieces = Loaded(kMalePath);
    return pieces;
}

CharacterPieces* CharacterPieces::FemalePieces() {
    static CharacterPieces* pieces = Loaded(kFemalePath);
    return pieces;
}

// With no model file every attachment gets nullptr, and the set still counts as linked. The
// pointers refer to objects inside the model and are not owned here, so they must not outlive it.
void CharacterPieces::LinkAttachmentObjects() {
    if (hasLinkedAttachementObjects) return;
    const engine::SceneObject* model = modelFile ? &modelFile->Root() : nullptr;
    // Looks at direct children only, not deeper descendants; when two share a name, the first is
    // taken.
    auto childNamed = [model](const std::string& name) -> const engine::SceneObject* {
        if (!model) return nullptr;
        for (size_t i = 0; i < model->ChildCount(); ++i)
            if (model->Child(i).Name() == name) return &model->Child(i);
        return nullptr;
    };
    for (CharacterPiecePlacement& placement : piecePlacements)
        for (CharacterPiece& piece : placement.potentialPieces)
            for (CharacterPiece::Attachment& a : piece.attachments) a.attachmentObject = childNamed(a.name);
    hasLinkedAttachementObjects = true;
}

CharacterPiecePlacement& CharacterPieces::GetOrCreatePlacement(std::string_view placementName) {
    // Cleared even when the placement already exists, because the caller gets a mutable reference
    // and may change its attachments. Nothing is linked here; the next LinkAttachmentObjects call
    // does that instead of returning early.
    hasLinkedAttachementObjects = false;
    return GetOrAppend(piecePlacements, placementName);
}

// Exact, case-sensitive comparison with the whole name.
bool CharacterPieces::PieceNameCanBeReplaced(std::string_view pieceName) const {
    return std::find(piecesThatCanBeReplaced.begin(), piecesThatCanBeReplaced.end(), pieceName) !=
           piecesThatCanBeReplaced.end();
}

void Costume::CharacterPieceOverrides::Describe(engine::Type<CharacterPieceOverrides>& type) {
    type.Field("pieceToOverride", &CharacterPieceOverrides::pieceToOverride)
        .Field("pieces", &CharacterPieceOverrides::pieces);
}

void Costume::Describe(engine::Type<Costume>& type) {
    type.Field("costumeModel", &Costume::costumeModel)
        .Field("title", &Costume::title)
        .Field("blankOverrideEveryPieceExcept", &Costume::blankOverrideEveryPieceExcept)
        .Field("bodyProperties", &Costume::bodyProperties)
        .Field("characterPieceOverrides", &Costume::characterPieceOverrides)
        .Field("lightingSettings", &Costume::lightingSettings);
}

// Instance() returns nullptr, so the fallback title is the one returned.
std::string Costume::ActiveTitle() {
    const Costume* worn = Instance();
    return worn ? worn->title : "Street Clothes";
}

void CharacterColouring::TexturePortion::Describe(engine::Type<TexturePortion>& type) {
    type.Field("name", &TexturePortion::name)
        .Field("uv", &TexturePortion::uv)
        .Field("portionSize", &TexturePortion::portionSize)
        .Field("sourceY", &TexturePortion::sourceY)
        .Field("sourceTexture", &TexturePortion::sourceTexture)
        .Field("options", &TexturePortion::options);
}

// For a 64 by 32 source, a 16 by 8 portion, sourceY 4 and option 2, the result is x 32/64 = 0.5, y
// (32 - 12)/32 = 0.625, width 0.25 and height 0.25. Without a source the sizes count as 1, which
// avoids dividing by a null texture's dimensions.
engine::Vec4 CharacterColouring::TexturePortion::GetPortionToGrabFrom(SeededRandom& rand) const {
    const float w = sourceTexture ? static_cast<float>(sourceTexture->Width()) : 1.0f;
    const float h = sourceTexture ? static_cast<float>(sourceTexture->Height()) : 1.0f;
    // The lower bound of 1 keeps the range valid when options is zero or negative.
    const float option = static_cast<float>(rand.Next(std::max(options, 1)));
    return {portionSize.x * option / w, (h - (portionSize.y + sourceY)) / h, portionSize.x / w, portionSize.y / h};
}

void CharacterColouring::Describe(engine::Type<CharacterColouring>& type) {
    type.Field("portions", &CharacterColouring::portions)
        .Field("greyscaleVariation", &CharacterColouring::greyscaleVariation)
        .Field("redVariation", &CharacterColouring::redVariation)
        .Field("greenVariation", &CharacterColouring::greenVariation)
        .Field("blueVariation", &CharacterColouring::blueVariation);
}

CharacterColouring* CharacterColouring::Instance() {
    static CharacterColouring* colouring = engine::Resources::Load<CharacterColouring>(kResourcePath);
    return colouring;
}

CharacterColouring::TexturePortion& CharacterColouring::GetPortionWithName(std::string_view portionName) {
    return GetOrAppend(portions, portionName);
}

engine::Image CharacterColouring::Recolour(const engine::Image& base, SeededRandom& rand) const {
    engine::Image out = base;
    for (const TexturePortion& portion : portions) {
        const engine::Texture* source = portion.sourceTexture;
        // Skipped before anything is drawn from rand, so a portion without a picture does not
        // shift the numbers that later portions receive.
        if (!source || source->GetImage().Empty()) continue;
        const engine::Image& strip = source->GetImage();
        const engine::Vec4 grab = portion.GetPortionToGrabFrom(rand);
        // One factor shared by the three channels changes brightness; the separate factors below
        // shift the hue. The braces evaluate left to right, so red, green and blue are drawn in
        // that order.
        const float s = Utils::NextScalar(rand, greyscaleVariation);
        const float tint[3] = {s * Utils::NextScalar(rand, redVariation), s * Utils::NextScalar(rand, greenVariation),
                               s * Utils::NextScalar(rand, blueVariation)};
        // Back from fractions to the option's pixels, counted from the strip's top row.
        const int sx = engine::math::RoundToInt(grab.x * static_cast<float>(strip.width));
        // Undoes the flip to a bottom-based y: with y 0.625 and height 0.25 on a strip 32 high, (1
        // - 0.625 - 0.25) * 32 = 4, the original sourceY.
        const int sy = engine::math::RoundToInt((1.0f - grab.y - grab.w) * static_cast<float>(strip.height));
        const int w = engine::math::RoundToInt(portion.portionSize.x);
        const int h = engine::math::RoundToInt(portion.portionSize.y);
        const int dx = engine::math::RoundToInt(portion.uv.x);
        const int dy = engine::math::RoundToInt(portion.uv.y);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int px = sx + x, py = sy + y, tx = dx + x, ty = dy + y;
                // Pixels outside the strip or the target are left out one by one, so a rectangle
                // that hangs over an edge is still painted where it fits.
                if (px < 0 || py < 0 || px >= strip.width || py >= strip.height) continue;
                if (tx < 0 || ty < 0 || tx >= out.width || ty >= out.height) continue;
                const uint8_t* from = strip.Pixel(px, py);
                uint8_t* to = out.Pixel(tx, ty);
                // Painted over what is there by the option's own alpha.
                const float a = from[3] / 255.0f;
                // The tint applies to the option's colour, not to what lies beneath. A value of
                // 200 with tint 0.9 and alpha 51 (a = 0.2) over 100 gives 36 + 80 = 116.
                for (int c = 0; c < 3; ++c)
                    to[c] = Channel(static_cast<float>(from[c]) * tint[c] * a + static_cast<float>(to[c]) * (1.0f - a));
                // An opaque target stays opaque, as 51 + 255 * 0.8 = 255, while a fully clear one
                // takes the option's alpha.
                to[3] = Channel(255.0f * a + static_cast<float>(to[3]) * (1.0f - a));
            }
    }
    return out;
}

engine::Texture* CharacterColouring::MakeTextureForRandomNumber(SeededRandom& rand,
                                                                std::string_view /*costumeTextureName*/) {
    const GlobalReferences* refs = GlobalReferences::Instance();
    const engine::Texture* base =
        refs && refs->characterMaterial ? refs->characterMaterial->GetTexture("_MainTex") : nullptr;
    // Returns before Recolour, so rand is not advanced when there is no base picture.
    if (!base || base->GetImage().Empty()) return nullptr;
    auto texture = std::make_unique<engine::Texture>(Recolour(base->GetImage(), rand));
    texture->SetSmooth(false);
    // Ownership moves to this asset and the caller gets a plain pointer. It stays valid as the
    // list grows, because only the unique_ptrs move, not the textures. Each call adds another
    // texture, with no reuse of earlier ones.
    made.push_back(std::move(texture));
    return made.back().get();
}

// Registers the asset classes only; the structs nested in them are described but not registered by
// name here.
void RegisterCharacterPieceTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<CharacterPieces>("CharacterPieces");
    r.Register<Costume>("Costume");
    r.Register<CharacterColouring>("CharacterColouring");
    r.Register<CharacterChunk>("CharacterChunk");
}
