#include "ui/you_died_animator.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "foundation/debug_options.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "presentation/camera/position_in_front_of_camera.h"
#include "ui/mesh_button.h"
#include "ui/run_score.h"
#include "ui/text/font_renderer.h"
#include "ui/text/strings.h"
#include "ui/text/translations.h"

namespace {

constexpr std::string_view kDeathPhrasePrefix = "DeathPhrase";

// The caption of a death that names its cause, or empty when the death takes a random phrase.
std::string_view CauseKey(gameplay::BiPed::DeathType type) {
    using DeathType = gameplay::BiPed::DeathType;
    switch (type) {
        case DeathType::SkippedSlab: return "SkippedSlab";
        // "Crack!" under a figure that the monster has just knocked flat would be a lie.
        case DeathType::CaughtPlayer: return "CaughtByMonster";
        default: return {};
    }
}

}  // namespace

void YouDiedAnimator::Describe(engine::Type<YouDiedAnimator>& type) {
    type.Field("holdTime", &YouDiedAnimator::holdTime)
        .Field("landscapeOffsetFromCamera", &YouDiedAnimator::landscapeOffsetFromCamera)
        .Field("portraitOffsetFromCamera", &YouDiedAnimator::portraitOffsetFromCamera)
        .Field("finishColor", &YouDiedAnimator::finishColor)
        .Field("finishOutlineColor", &YouDiedAnimator::finishOutlineColor)
        .Field("finishScale", &YouDiedAnimator::finishScale)
        .Field("finishLandscapeOffsetFromCamera", &YouDiedAnimator::finishLandscapeOffsetFromCamera)
        .Field("finishPortraitOffsetFromCamera", &YouDiedAnimator::finishPortraitOffsetFromCamera);
}

std::string YouDiedAnimator::ChooseKey(bool newBest, bool reachedGoal, int forceDeathText, std::string_view causeKey,
                                       bool beatenToTheLine) {
    if (beatenToTheLine) return "RaceModeBeaten";
    if (newBest) return "NewBest";
    if (reachedGoal) return "RaceModeFinish";
    if (!causeKey.empty()) return std::string(causeKey);
    if (forceDeathText >= 0) lastChosenKey.clear();
    Translations* table = Translations::Instance();
    std::vector<std::string> candidates;
    if (table)
        for (int i = 0; i < table->NumTranslations(); ++i) {
            const std::string* key = table->GetTranslationKey(i);
            if (key && *key != lastChosenKey && key->starts_with(kDeathPhrasePrefix) && table->IsTranslated(i, -1))
                candidates.push_back(*key);
        }
    std::string chosen;
    if (!candidates.empty()) {
        int count = static_cast<int>(candidates.size());
        int index = forceDeathText >= 0 ? std::min(forceDeathText, count - 1) : engine::Random::Range(0, count);
        chosen = candidates[static_cast<size_t>(index)];
    }
    lastChosenKey = chosen;
    return chosen;
}

void YouDiedAnimator::OnEnable() {
    // The text's own object comes alive after this one, so it is looked for among the not yet active too.
    FontRenderer* text = Owner().GetComponentInChildren<FontRenderer>(true);
    if (!text) return;
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    bool reachedGoal = biPed && biPed->deathType() == gameplay::BiPed::DeathType::ReachedCheckpoint;
    std::string_view causeKey = biPed ? CauseKey(biPed->deathType()) : std::string_view{};
    // A race ends for both runners when either crosses the line: the one who did not was beaten to it.
    World* world = World::Instance();
    bool beaten = reachedGoal && world && world->scoreType == World::ScoreType::TIMED && biPed->beatenToTheLine();
    const bool newBest = run_score::IsNewBest();
    text->text.clear();
    text->translationKey =
        TranslationReference(ChooseKey(newBest, reachedGoal, DebugOptions::ForceDeathText, causeKey, beaten), false);
    text->animateInStartingAtUnscaledTime = FontRenderer::MenuTime();
    text->AnimateOut(holdTime);
    DressFor(*text, reachedGoal && !beaten);
    KeepClearOfTheFigure();
}

void YouDiedAnimator::DressFor(FontRenderer& text, bool reachedGoal) {
    if (!authoredLookKept) {
        authoredColor = text.color;
        authoredOutlineColor = text.outlineColor;
        authoredLookKept = true;
    }
    finish = reachedGoal;
    text.color = finish ? finishColor : authoredColor;
    text.outlineColor = finish ? finishOutlineColor : authoredOutlineColor;
    Owner().SetLocalScale(engine::Vec3(finish ? finishScale : 1.0f));
}

void YouDiedAnimator::OnFrame() { KeepClearOfTheFigure(); }

void YouDiedAnimator::KeepClearOfTheFigure() {
    PositionInFrontOfCamera* placer = GetComponent<PositionInFrontOfCamera>();
    if (!placer) return;
    bool landscape = Game::aspectRatio() > 1.0f;
    if (finish)
        placer->offsetFromCamera = landscape ? finishLandscapeOffsetFromCamera : finishPortraitOffsetFromCamera;
    else
        placer->offsetFromCamera = landscape ? landscapeOffsetFromCamera : portraitOffsetFromCamera;
    placer->UpdateTransform();
}

void LanguageChangeButton::Describe(engine::Type<LanguageChangeButton>& type) {
    type.Method("ChangeToThisLanguage", &LanguageChangeButton::ChangeToThisLanguage);
}

void LanguageChangeButton::OnStart() {
    for (int i = 0; i < Translations::NumSupportedLanguages; ++i)
        if (Translations::LanguageName(i) == Owner().Name()) language = i;
    if (FontRenderer* label = Owner().GetComponentInChildren<FontRenderer>(true)) {
        TranslationReference name("LocaleLanguageName", false);
        label->SetActualText(name.GetTranslationForLanguage(language));
    }
    button = Owner().GetComponent<MeshButton>();
    if (button) button->AddClickListener([this] { ChangeToThisLanguage(); });
}

void LanguageChangeButton::OnFrame() {
    if (MeshButton* b = button.Get()) b->invertColours = language >= 0 && language == Translations::currentLanguage();
}

void LanguageChangeButton::ChangeToThisLanguage() {
    Inventory::Instance().CurrentLanguage->SetValue(language);
    Game* game = Game::Instance();
    if (game) game->SetIsSelectingLanguage(false);
    if (titleLogoFollowsLanguage) titleLogoFollowsLanguage();
    // A language of -1 follows the device again; its record is the language the game now reads.
    int current = language >= 0 ? language : Translations::currentLanguage();
    if (Translations* table = Translations::Instance())
        if (const Translations::Language* record = table->GetLanguage(current)) {
            Translations::SetLocalisationCode(record->localeID);
            if (localeFollowsLanguage) localeFollowsLanguage(record->localeID);
        }
}
