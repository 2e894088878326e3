/*
 * Checks the shared table of assets and the lookups built on it. Rules that need no assets, such
 * as colour keys, mixer levels and names, run on a bare object or a static function with small
 * hand-made inputs. The catalogue groups and the see-through look are read from the shipped assets
 * through Instance, so those tests set the asset root first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "collection/catalogue/character_slice_properties.h"
#include "engine/assets/resources.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/world/global_references.h"

TEST(GlobalReferences, LoadsFromTheAssets) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    GlobalReferences* refs = GlobalReferences::Instance();
    ASSERT_NE(refs, nullptr);
    EXPECT_EQ(refs->Path(), "GlobalReferences");
    EXPECT_EQ(GlobalReferences::Instance(), refs);
}

// Red sits in the lowest byte and alpha in the highest. In the last case 0.5 becomes 128 (80),
// 0.25 becomes 64 (40), 2.0 is held at ff and -1.0 at 00, which reads 00ff4080 from alpha down to
// red.
TEST(GlobalReferences, AColourKeyPacksItsBytesRedFirst) {
    const struct {
        engine::Color color;
        uint32_t key;
    } cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, 0xff0000ffu},
        {{0.0f, 1.0f, 0.0f, 0.0f}, 0x0000ff00u},
        {{0.5f, 0.25f, 2.0f, -1.0f}, 0x00ff4080u},  // Channels are clamped, then rounded to the nearest byte.
    };
    for (const auto& [color, key] : cases) EXPECT_EQ(GlobalReferences::ColorKey(color), key) << std::hex << key;
}

// Materials are kept by colour key, so asking twice gives the same pointer, and a change of alpha
// is enough to change the key. The name carries the key in decimal, here 4278190335.
TEST(GlobalReferences, EachColourGetsOneMaterialOfItsOwn) {
    GlobalReferences refs;
    MaterialAsset* red = refs.GetMaterialForColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(refs.GetMaterialForColor({1.0f, 0.0f, 0.0f, 1.0f}), red);
    EXPECT_NE(refs.GetMaterialForColor({1.0f, 0.0f, 0.0f, 0.5f}), red) << "alpha alone makes another colour";
    EXPECT_EQ(red->Name(), "DefaultColor_" + std::to_string(0xff0000ffu));
    EXPECT_EQ(refs.GetTextureForColor({0.0f, 0.0f, 1.0f, 1.0f}), refs.GetTextureForColor({0.0f, 0.0f, 1.0f, 1.0f}));
}

TEST(GlobalReferences, SavedVolumesAreSwitchesAndPausingSilencesOnlyEffects) {
    using In = GlobalReferences::MixerInputs;
    // Starts from the default inputs with the mixer's music level at -6, so each row states just
    // what it changes. The -6 tells the mixer's own level apart from both full volume at 0 and
    // silence at -80.
    auto with = [](auto change) {
        In in;
        in.originalMusicVol = -6.0f;
        change(in);
        return in;
    };
    const struct {
        const char* what;
        In in;
        float music, sfx;
    } cases[] = {
        {"playing", with([](In&) {}), -6.0f, 0.0f},
        {"paused", with([](In& i) { i.paused = true; }), -6.0f, -80.0f},
        {"music off", with([](In& i) { i.savedMusicVolume = 0; }), -80.0f, 0.0f},
        {"music at 30 plays at the mixer's level", with([](In& i) { i.savedMusicVolume = 30; }), -6.0f, 0.0f},
        {"effects off", with([](In& i) { i.savedSfxVolume = 0; }), -6.0f, -80.0f},
        {"no sound at all", with([](In& i) { i.forceNoSounds = true; }), -80.0f, -80.0f},
        {"no music", with([](In& i) { i.forceNoMusic = true; }), -80.0f, 0.0f},
        {"music not allowed", with([](In& i) { i.allowMusic = false; }), -80.0f, 0.0f},
    };
    for (const auto& [what, in, music, sfx] : cases) {
        GlobalReferences::MixerVolumes v = GlobalReferences::ChooseMixerVolumes(in);
        EXPECT_EQ(v.music, music) << what;
        EXPECT_EQ(v.sfx, sfx) << what;
    }
}

// Even indices pick from the male list and odd ones from the female list, each at half the index:
// 2 is male entry 1, Milo, and 1 is female entry 0, Wren. Index 3 asks for female entry 1 and
// index 4 for male entry 2, both past the end, so they give an empty name.
TEST(GlobalReferences, NamesOutsideTheListsAreEmpty) {
    GlobalReferences refs;
    refs.maleNamePrefixes = {"Otto", "Milo"};
    refs.femaleNamePrefixes = {"Wren"};
    refs.nameSuffixes = {"Pinch"};
    const struct {
        uint8_t index;
        const char* first;
    } cases[] = {{0, "Otto"}, {2, "Milo"}, {1, "Wren"}, {3, ""}, {4, ""}, {255, ""}};
    for (const auto& [index, first] : cases) EXPECT_EQ(refs.GetFirstName(index), first) << int(index);
    EXPECT_EQ(refs.GetLastName(0), "Pinch");
    EXPECT_EQ(refs.GetLastName(200), "");
    EXPECT_EQ(refs.GetTilingMaterialForSliceType(3), nullptr);
    EXPECT_EQ(refs.GetIconMeshForSliceType(-1), nullptr);
}

// Every character of the catalogue is in the group of its rarity, once, and each group keeps the catalogue's order.
TEST(GlobalReferences, GroupsTheCatalogueByRarity) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    using collection::CharacterProperties;
    GlobalReferences& refs = *GlobalReferences::Instance();
    refs.RestoreCharactersRarities();
    // The second call shows that the groups are rebuilt and not added to; otherwise each character
    // would be found twice.
    refs.RestoreCharactersRarities();
    const int32_t n = CharacterProperties::NumCharacters();
    ASSERT_GT(n, 1);
    size_t grouped = 0;
    for (int32_t i = 0; i < n; ++i) {
        const CharacterProperties* c = CharacterProperties::GetCharacterProperties(i);
        const auto& list = refs.GetCharacterRarityCollection(c->rarity).list;
        EXPECT_EQ(std::count(list.begin(), list.end(), c), 1) << c->name;
        // Adds a group's size once, when the loop meets the group's first character. Groups of 3
        // and 2 give 5, which must equal the catalogue's size, so an extra entry in a group would
        // show.
        grouped += c == list.front() ? list.size() : 0;
        for (size_t k = 1; k < list.size(); ++k)
            EXPECT_LT(list[k - 1]->characterIndex, list[k]->characterIndex) << "rarity " << c->rarity;
    }
    EXPECT_EQ(grouped, static_cast<size_t>(n)) << "no character outside the catalogue";
}

// The see-through copies need all three: without the shader a copy never cuts, without the pattern it cuts all or
// nothing, and without the blank mask a faded figure has nothing to fade by.
TEST(GlobalReferences, AuthorsTheSeeThroughLook) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    GlobalReferences* refs = GlobalReferences::Instance();
    ASSERT_NE(refs->centerCutoutShader, nullptr);
    EXPECT_TRUE(refs->centerCutoutShader->IsKeywordEnabled("_CUTOUT_ON"));
    ASSERT_NE(refs->blankTexture, nullptr);
    const engine::Image& blank = refs->blankTexture->GetImage();
    ASSERT_FALSE(blank.Empty());
    for (int y = 0; y < blank.height; ++y)
        for (int x = 0; x < blank.width; ++x) EXPECT_EQ(blank.Pixel(x, y)[0], 255) << "white cuts evenly";

    // Every pixel of the pattern gives way at a step of its own, none before a fade begins and all by its end.
    ASSERT_NE(refs->ditherTexture, nullptr);
    const engine::Image& dither = refs->ditherTexture->GetImage();
    ASSERT_FALSE(dither.Empty());
    std::vector<int> greys;
    for (int y = 0; y < dither.height; ++y)
        for (int x = 0; x < dither.width; ++x) greys.push_back(dither.Pixel(x, y)[0]);
    // Sorting puts the extremes at the ends and equal greys side by side, so three short checks
    // cover the whole pattern. Distinct greys from 1 to 254 also limit the pattern to 254 pixels.
    std::sort(greys.begin(), greys.end());
    EXPECT_GT(greys.front(), 0);
    EXPECT_LT(greys.back(), 255);
    EXPECT_EQ(std::adjacent_find(greys.begin(), greys.end()), greys.end()) << "two pixels go at once";

    // The source has a keyword of its own, to show that the copy keeps the name and the fog while
    // gaining the cutout.
    engine::Material source("Main");
    source.EnableKeyword("_FOG_ON");
    std::unique_ptr<engine::Material> copy = refs->CopyOntoCenterCutoutShader(source);
    EXPECT_EQ(copy->VariantKey(), "Main|_CUTOUT_ON|_FOG_ON");
    EXPECT_EQ(copy->GetTexture("_DitherTex"), refs->ditherTexture);
}
