/*
 * Shows the current mission's step count between the words of a translated text. After each frame
 * it reads the mission and the count from VantoActivityControl, hides everything for a timed
 * mission, and otherwise feeds the counter. The translation is cut at its braces into the words
 * before and after the number, which go to two separate renderers; the last text cut is remembered
 * so that this happens again only when the text changes.
 */
#include "events/vanto_mission_display.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "events/vanto_activity_control.h"
#include "ui/text/font_renderer.h"
#include "ui/text/font_renderer_extended.h"
#include "ui/text/numeric_counter.h"

namespace {

// Acts only on a real change, so the calls made every frame don't switch objects needlessly. Null
// is ignored.
void Show(engine::SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

template <class T>
void Show(const engine::Ref<T>& ref, bool shown) {
    if (T* t = ref.Get()) Show(&t->Owner(), shown);
}

void SetText(FontRenderer* renderer, const std::string& text) {
    if (renderer && renderer->text != text) renderer->SetActualText(text);
}

}  // namespace

void VantoMissionDisplay::Describe(engine::Type<VantoMissionDisplay>& type) {
    type.Field("toastBody", &VantoMissionDisplay::toastBody)
        .Field("counter", &VantoMissionDisplay::counter)
        .Field("counterTranslation", &VantoMissionDisplay::counterTranslation)
        .Field("preCounter", &VantoMissionDisplay::preCounter)
        .Field("postCounter", &VantoMissionDisplay::postCounter)
        .Field("panel", &VantoMissionDisplay::panel)
        .Field("toastNormalAudio", &VantoMissionDisplay::toastNormalAudio)
        .Field("toastCompleteAudio", &VantoMissionDisplay::toastCompleteAudio);
}

// "{0} steps left" has the number first: the words after it only. A text that is nothing but the number, or
// nothing at all, has no words to show.
VantoMissionDisplay::CounterPieces VantoMissionDisplay::SplitCounterText(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // Runs one step past the end so that the end closes the last piece like a brace does. Empty
    // pieces are dropped: "Run {0} steps" gives "Run ", "0" and " steps".
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '{' && text[i] != '}') continue;
        if (i > start) pieces.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    CounterPieces out;
    if (pieces.size() >= 3) {
        out.pre = pieces[0];
        out.post = pieces[2];
        out.showPre = out.showPost = true;
    } else if (!pieces.empty() && pieces[0] != "0") {
        // Words first and no words after: "Steps: {0}" gives "Steps: " and "0", and only the first
        // is shown.
        out.pre = pieces[0];
        out.showPre = true;
    } else if (pieces.size() == 2) {
        out.post = pieces[1];
        out.showPost = true;
    }
    return out;
}

void VantoMissionDisplay::ShowPieces(const CounterPieces& pieces) {
    SetText(preCounter.Get(), pieces.pre);
    SetText(postCounter.Get(), pieces.post);
    Show(preCounter, pieces.showPre);
    Show(postCounter, pieces.showPost);
}

void VantoMissionDisplay::OnAfterFrame() {
    const VantoActivityControl& activity = VantoActivityControl::Instance();
    const auto* mission = activity.currentMissionInfo;
    // Without a mission the display stays as it last was.
    if (!mission) return;
    if (mission->action == VantoActivityControl::ActionType::Time) {
        Show(counter, false);
        Show(preCounter, false);
        Show(postCounter, false);
        Show(toastBody, false);
        Show(panel.Get(), false);
        return;
    }
    Show(panel.Get(), true);
    Show(counter, true);
    if (NumericCounter* c = counter.Get()) c->SetDesiredValue(static_cast<float>(activity.getCurrentStepCount()));
    Show(toastBody, false);
    // The words change only with the language: split them again only then, not every frame.
    const std::string& text = counterTranslation.Translation();
    // splitOnce forces the first split even when the translation equals the initial splitText.
    if (text == splitText && splitOnce) return;
    splitText = text;
    splitOnce = true;
    ShowPieces(SplitCounterText(text));
}
