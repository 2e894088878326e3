// The older dressing assets: the shared models' pieces, costumes and the random recolouring still load and answer.

#include <gtest/gtest.h>

#include "collection/character_pieces.h"
#include "engine/assets/resources.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "foundation/seeded_random.h"

namespace {

// Four bytes to a pixel, so every byte with i % 4 == 3 is an alpha and is made opaque. An even
// grey lets any later change of colour be seen.
engine::Image Grey(int w, int h) {
    engine::Image image(w, h);
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = i % 4 == 3 ? 255 : 128;
    return image;
}

}  // namespace

TEST(LegacyPieces, BothSharedModelsLoadWithTheirAttachmentsLinked) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    for (CharacterPieces* pieces : {CharacterPieces::MalePieces(), CharacterPieces::FemalePieces()}) {
        ASSERT_NE(pieces, nullptr);
        ASSERT_NE(pieces->modelFile, nullptr);
        EXPECT_TRUE(pieces->hasLinkedAttachementObjects);
        const CharacterPiece::Attachment& cap =
            pieces->GetOrCreatePlacement("Head").GetOrCreatePiece("Cap").attachments.at(0);
        ASSERT_NE(cap.attachmentObject, nullptr) << pieces->Path();
        EXPECT_EQ(cap.attachmentObject->Name(), "Attachment_Cap");
        // Any GetOrCreate lookup may add something, so it clears the flag even when, as here, the
        // piece was already there. LinkAttachmentObjects has to be called again after such
        // lookups.
        EXPECT_FALSE(pieces->hasLinkedAttachementObjects) << "a change asks for the links again";
        pieces->LinkAttachmentObjects();
        EXPECT_TRUE(pieces->hasLinkedAttachementObjects);
    }
    EXPECT_NE(CharacterPieces::MalePieces(), CharacterPieces::FemalePieces());
}

TEST(LegacyPieces, LookupsAppendWhatIsMissingOnceAndNamesCompareExactly) {
    CharacterPieces pieces;
    EXPECT_EQ(pieces.piecesThatCanBeReplaced.size(), 19u);
    EXPECT_TRUE(pieces.PieceNameCanBeReplaced("ForearmR"));
    EXPECT_FALSE(pieces.PieceNameCanBeReplaced("forearmR"));
    EXPECT_FALSE(pieces.PieceNameCanBeReplaced("Hat"));
    CharacterPiecePlacement& head = pieces.GetOrCreatePlacement("Head");
    head.GetOrCreatePiece("Cap").GetOrCreateAttachment("Attachment_Cap").canFlipOnX = true;
    // The same address, not just the same name: a second lookup must return the stored entry and
    // not a copy, or the changes made through it would be lost.
    EXPECT_EQ(&pieces.GetOrCreatePlacement("Head"), &pieces.piecePlacements[0]);
    CharacterPiece::Attachment& again =
        pieces.piecePlacements[0].GetOrCreatePiece("Cap").GetOrCreateAttachment("Attachment_Cap");
    EXPECT_TRUE(again.canFlipOnX) << "found, not made again";
    EXPECT_EQ(again.replaceObject, "");
    EXPECT_EQ(pieces.piecePlacements.size(), 1u);
    EXPECT_EQ(pieces.piecePlacements[0].potentialPieces.size(), 1u);
    // These pieces were made by hand and have no modelFile, so linking has to leave the object
    // null instead of searching a missing model.
    pieces.LinkAttachmentObjects();
    EXPECT_EQ(again.attachmentObject, nullptr) << "no model, nothing to hang on";
    EXPECT_EQ(CharacterPiece::Default().name, "Default");
    EXPECT_EQ(Costume::Instance(), nullptr);
    // With no costume active the title falls back to this fixed text, so a caller need not check
    // Instance() first.
    EXPECT_EQ(Costume::ActiveTitle(), "Street Clothes");
}

TEST(LegacyColouring, TheSameSeedPaintsTheSamePictureAndAPortionWithoutAStripDrawsNothing) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    CharacterColouring* colouring = CharacterColouring::Instance();
    ASSERT_NE(colouring, nullptr);
    ASSERT_EQ(colouring->portions.size(), 3u);
    const engine::Image base = Grey(8, 4);
    // a and b share a seed and must paint alike; c has another and must differ.
    SeededRandom a(42), b(42), c(7);
    const engine::Image first = colouring->Recolour(base, a);
    EXPECT_EQ(first.rgba, colouring->Recolour(base, b).rgba);
    EXPECT_NE(first.rgba, colouring->Recolour(base, c).rgba);
    EXPECT_NE(first.rgba, base.rgba);
    // The shoes' corner has no strip: it keeps its colour, and the draws after it are those without it.
    for (int y = 2; y < 4; ++y)
        for (int x = 4; x < 8; ++x) EXPECT_EQ(first.ColorAt(x, y).r, base.ColorAt(x, y).r) << x << "," << y;
    CharacterColouring withoutShoes;
    withoutShoes.portions = colouring->portions;
    // The shoes are the last portion. Dropping them must leave the picture unchanged, as they have
    // no strip to paint from.
    withoutShoes.portions.pop_back();
    SeededRandom d(42), e(42);
    EXPECT_EQ(withoutShoes.Recolour(base, d).rgba, first.rgba);
    // The picture is not needed; the call only moves e forward. If the next numbers of d and e
    // agree, the portion without a strip took nothing from the generator, and so cannot shift the
    // colours of others.
    colouring->Recolour(base, e);
    EXPECT_EQ(d.Next(), e.Next());
}

TEST(LegacyColouring, AnOptionIsTakenFromItsPlaceOnTheStripAndTintedWithinTheVariations) {
    CharacterColouring colouring;
    engine::Image strip(6, 3);
    for (int x = 0; x < 6; ++x) {
        uint8_t* p = strip.Pixel(x, 2);  // the options on the bottom row, one 2 x 1 option of each grey
        // Two columns for each option: 60 for x 0 and 1, 120 for 2 and 3, 180 for 4 and 5. The
        // other rows stay unpainted, so reading the wrong row would fall outside the limits
        // checked below.
        p[0] = p[1] = p[2] = static_cast<uint8_t>(60 * (1 + x / 2));
        p[3] = 255;
    }
    engine::Texture source(strip);
    CharacterColouring::TexturePortion& portion = colouring.GetPortionWithName("Band");
    EXPECT_EQ(&colouring.GetPortionWithName("Band"), &portion);
    portion.uv = {1.0f, 1.0f};
    portion.portionSize = {2.0f, 1.0f};
    // Counted in pixels from the top, while the returned area is a fraction measured from the
    // bottom. With a height of 3, (3 - 2 - 1) / 3 gives the 0 expected for grab.y.
    portion.sourceY = 2.0f;
    portion.sourceTexture = &source;
    portion.options = 3;
    for (int seed = 0; seed < 20; ++seed) {
        // Two generators with one seed: pick foretells the option because choosing it is the first
        // draw GetPortionToGrabFrom makes. The same holds for paint below, as this is the only
        // portion.
        SeededRandom pick(seed), draw(seed);
        const int option = pick.Next(3);
        const engine::Vec4 grab = portion.GetPortionToGrabFrom(draw);
        // For option 2 the area starts at 4 of 6 pixels, 0.667 of the width.
        EXPECT_FLOAT_EQ(grab.x, 2.0f * static_cast<float>(option) / 6.0f);
        EXPECT_FLOAT_EQ(grab.y, 0.0f) << "from the bottom of the strip";
        EXPECT_FLOAT_EQ(grab.z, 2.0f / 6.0f);
        EXPECT_FLOAT_EQ(grab.w, 1.0f / 3.0f);
        SeededRandom paint(seed);
        const engine::Image out = colouring.Recolour(Grey(4, 3), paint);
        const float grey = 60.0f * static_cast<float>(1 + option);
        // Brightness within 0.85..1/0.85 and each colour within 0.93..1/0.93 of it.
        const float low = grey * 0.85f * 0.93f - 1.0f, high = grey / 0.85f / 0.93f + 1.0f;
        // The portion starts at pixel 1, 1 and is 2 x 1, so it covers x 1 and 2 of the middle row.
        // Row 1 of 3 is the same counted from the top or the bottom.
        for (int x = 1; x < 3; ++x) {
            const uint8_t* p = out.Pixel(x, 1);
            for (int ch = 0; ch < 3; ++ch) {
                EXPECT_GE(p[ch], low) << seed;
                EXPECT_LE(p[ch], high) << seed;
            }
        }
        EXPECT_EQ(out.Pixel(0, 1)[0], 128) << "outside the portion nothing changes";
        EXPECT_EQ(out.Pixel(3, 1)[0], 128);
    }
}
