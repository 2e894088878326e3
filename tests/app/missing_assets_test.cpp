// An install with a file missing: each missing piece is named in one line, and what the game cannot run without
// ends it with a failing status instead of leaving it running with nothing to show.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/run_program.h"
#include "engine/platform/store.h"

using testing_support::ProgramSurroundings;
using testing_support::RunProgram;
using testing_support::TemporaryFolder;

namespace {

namespace fs = std::filesystem;

/// Links every file of `from` into `to`, leaving out the files named, relative to `from`.
void MirrorWithout(const fs::path& from, const fs::path& to, const std::set<std::string>& leftOut,
                   const fs::path& inside = {}) {
    fs::create_directories(to / inside);
    for (const fs::directory_entry& entry : fs::directory_iterator(from / inside)) {
        fs::path relative = inside / entry.path().filename();
        bool holdsALeftOut = false;
        for (const std::string& out : leftOut)
            holdsALeftOut = holdsALeftOut || out.starts_with(relative.string() + "/");
        if (leftOut.count(relative.string())) continue;
        if (holdsALeftOut)
            MirrorWithout(from, to, leftOut, relative);
        else
            fs::create_symlink(entry.path(), to / relative);
    }
}

/// The shipped assets but for the files named.
struct AssetsWithout {
    explicit AssetsWithout(const std::set<std::string>& leftOut) { MirrorWithout(WENDLE_ASSET_DIR, Path(), leftOut); }
    std::string Path() const { return folder.Path() + "/assets"; }

    TemporaryFolder folder;
};

size_t LinesWith(const std::string& text, const std::string& part) {
    size_t lines = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++lines;
    return lines;
}

}  // namespace

TEST(MissingAssets, WithoutItsGameSceneTheGameEndsAtOnceWithAFailingStatus) {
    AssetsWithout assets({"Scenes/Game.json"});
    // The launch plays on to load the game scene, as for a returning player.
    auto played =
        RunProgram({WENDLE_PLAYTEST, "--assets", assets.Path(), "--scene", "Launch", "-"}, "wait 30\nstate\n");
    EXPECT_EQ(played.status, 1) << played.err;
    EXPECT_EQ(played.out, "") << "the script stops with the game";
    EXPECT_EQ(LinesWith(played.err, "Scenes/Game"), 1u) << played.err;

    TemporaryFolder data;
    {
        engine::KeyValueStore store(fs::path(data.Path()) / "saves.db");
        store.SetInt("PrivacyPopUpShown", 1);
        store.SetFloat("UserAge", 30.0f);
    }
    ProgramSurroundings unseen;
    unseen.setVariables = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    unseen.secondsBeforeTerminating = 30.0;
    auto game = RunProgram({WENDLE_GAME, "--assets", assets.Path(), "--data-dir", data.Path()}, unseen);
    EXPECT_EQ(game.status, 1) << game.err;
    EXPECT_EQ(LinesWith(game.err, "Scenes/Game"), 1u) << game.err;
}

TEST(MissingAssets, WithoutTheFirstWorldTheGamePlaysTheNextOneAndSaysSo) {
    AssetsWithout assets({"Environments/City/City.json"});
    auto r = RunProgram({WENDLE_PLAYTEST, "--assets", assets.Path(), "-"}, "walk 5\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["world"], "Lava") << "the first world there is, and the one it says it plays";
    EXPECT_EQ(LinesWith(r.err, "Environments/City/City"), 1u) << r.err;
}

TEST(MissingAssets, WithoutTheFontOrTheTranslationsTheGamePlaysAndSaysWhatIsMissing) {
    const struct {
        const char* leftOut;
        const char* named;
    } cases[] = {{"Fonts/PCFFontFile.bdf", "Fonts/PCFFontFile"}, {"Translations.json", "translation table"}};
    for (const auto& [leftOut, named] : cases) {
        AssetsWithout assets({leftOut});
        auto r = RunProgram({WENDLE_PLAYTEST, "--assets", assets.Path(), "-"}, "walk 5\nstate\n");
        EXPECT_EQ(r.status, 0) << leftOut << "\n" << r.err;
        EXPECT_EQ(LinesWith(r.err, named), 1u) << leftOut << "\n" << r.err;
    }
}
