#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "ui/text/translations.h"

namespace engine {
class AudioSource;
}
class FontRenderer;
class FontRendererExtended;
class NumericCounter;

/// The steps left in an activity step mission, counted down on the play screen with the words of its counter text
/// around the number. A time mission shows nothing here: the score counter shows its time.
class VantoMissionDisplay final : public engine::Component {
public:
    /// The words before and after the number: the counter text split at its braces, empty pieces dropped.
    struct CounterPieces {
        std::string pre, post;
        bool showPre = false, showPost = false;
    };

    static void Describe(engine::Type<VantoMissionDisplay>& type);
    static CounterPieces SplitCounterText(std::string_view text);

    engine::Ref<FontRendererExtended> toastBody;
    engine::Ref<NumericCounter> counter;
    TranslationReference counterTranslation;
    engine::Ref<FontRenderer> preCounter, postCounter;
    /// The board behind the count; a time mission has no count, and no board.
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::AudioSource> toastNormalAudio, toastCompleteAudio;

private:
    void OnAfterFrame() override;
    void ShowPieces(const CounterPieces& pieces);

    std::string splitText;  ///< The counter text last split.
    bool splitOnce = false;
};
