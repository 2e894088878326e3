// The arch where a race ends: where it stands, and how it cheers a finish.
#include "gameplay/finish_line.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "presentation/camera/main_camera.h"

using gameplay::BiPed;
using gameplay::FinishLine;
using testing_support::GameScene;
using testing_support::TestWorlds;

namespace {

// Ends a run in three different ways and checks the arch and its cheer each time. Each case builds
// its own GameScene, whose setup callback sets the score type and selects the world before play
// begins. The run is then ended through the legs' FallOver, and a few frames pass for the finish
// line to react. CountNamed counts an object and all its descendants by exact name, so confetti is
// found wherever in the scene it hangs.
int CountNamed(const engine::SceneObject& o, const std::string& name) {
    int n = o.Name() == name ? 1 : 0;
    for (size_t i = 0; i < o.ChildCount(); ++i) n += CountNamed(o.Child(i), name);
    return n;
}

// Only a timed world has a finishing line: there the arch stands over it, and the player's finish, and nothing
// else, sets off the fanfare and confetti from the beam, once.
TEST(FinishLine, StandsOverATimedCoursesLineAndCheersOnlyAFinish) {
    const struct {
        World::ScoreType scoreType;
        BiPed::DeathType death;
        bool arch, cheers;
    } cases[] = {
        {World::ScoreType::TIMED, BiPed::DeathType::ReachedCheckpoint, true, true},
        {World::ScoreType::TIMED, BiPed::DeathType::Crack, true, false},
        {World::ScoreType::PAVER, BiPed::DeathType::ReachedCheckpoint, false, false},
    };
    for (const auto& [scoreType, death, arch, cheers] : cases) {
        GameScene scene(10, 30, [scoreType](TestWorlds& w) {
            w[WorldType::RaceTrack].scoreType = scoreType;
            w[WorldType::RaceTrack].DistanceReached->SetValue(30);
            Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(WorldType::RaceTrack));
        });
        scene.UntilInGameplay();
        engine::Scene& s = scene.engine.CurrentScene();
        engine::SceneObject* line = s.Find("FinishLine");
        ASSERT_NE(line, nullptr);
        FinishLine& finish = *line->GetComponent<FinishLine>();
        const std::string what = BiPed::DeathTypeName(death) + (arch ? " timed" : " untimed");
        EXPECT_EQ(finish.arch->ActiveInHierarchy(), arch) << what;
        // This holds in the untimed case too: the FinishLine object is there at the goal, and only
        // its arch is inactive.
        EXPECT_EQ(line->Position().z, BiPed::kTimedGoalZ) << what;

        engine::AudioSource& ui = *MainCamera::Singleton()->GetSourceForType(AudioMixerType::UI);
        // Silences the source first, so that what plays afterwards was started by the end of the
        // run.
        ui.Stop();
        BiPed& legs = *BiPed::Instance();
        // Reaching the line is a DeathType like the failures, so one call covers both. It has to
        // return true, or the checks below would look at a run that is still going.
        ASSERT_TRUE(legs.FallOver(death, legs.currentFoot(), true)) << what;
        scene.Frames(2);
        EXPECT_EQ(finish.hasCheered(), cheers) << what;
        EXPECT_EQ(ui.IsPlayingClip(finish.fanfare), cheers) << what;
        const int bursts = CountNamed(s.Root(), "FinishConfetti");
        // A cheer makes one burst for each confetti point, so four points would give four objects.
        EXPECT_EQ(bursts, cheers ? static_cast<int>(finish.confettiPoints.size()) : 0) << what;
        scene.Seconds(1.0f);
        // A second cheer would raise the count. Equality also requires the first bursts to be
        // still in the scene after this second.
        EXPECT_EQ(CountNamed(s.Root(), "FinishConfetti"), bursts) << what << ": a finish is cheered once";
    }
}

}  // namespace
