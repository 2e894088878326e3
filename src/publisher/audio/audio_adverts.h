#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "publisher/vadz/vanto_event.h"

/// The audio-advert SDK: short spoken adverts played over the game with a small logo on screen. Started once
/// with its API key; its answers arrive as JSON messages {"event": ..., "unit": n} to "AudioAdvertsCallback".
class AudioAdverts {
public:
    static constexpr std::string_view kObjectName = "AudioAdvertsCallback";
    static constexpr std::string_view kMethodName = "AudioAdvertsResult";
    static constexpr int kLogLevelNone = 0;

    /// Where the logo sits.
    enum class Corner { BottomLeft, BottomRight, TopLeft, TopRight };

    /// One advert slot with its logo and its events.
    class Unit {
    public:
        int Id() const { return id; }
        /// Reported shown and not yet closed.
        bool IsShowing() const { return showing; }
        bool IsAdAvailable() const;
        void Show();

        Vanto::Event<> shown, closed, clicked, blocked, impression;
        Vanto::Event<int> rewarded;  ///< The amount.

    private:
        friend class AudioAdverts;
        int id = 0;
        bool showing = false;
    };

    static void SetLogLevel(int level);
    /// `initialized` or `failed` is told later, once.
    static void Initialize(std::string_view apiKey, std::string_view secondPlatformStoreId,
                           std::function<void()> initialized, std::function<void(const std::string& error)> failed);
    /// A unit with its logo in `corner`, offset and sized in screen units, and a mute button after `muteDelay`
    /// seconds. Units live as long as the program; nullptr when the SDK is not there.
    static std::shared_ptr<Unit> CreateAudioLogoUnit(Corner corner, int xOffset, int yOffset, int size, int muteDelay);

    /// An answer of the SDK.
    static void Receive(const std::string& text);
    /// The program is ending: an advert still playing counts as closed, so that its listeners can put things back.
    static void CloseAllOnQuit();
};

/// The receiver of the audio-advert SDK's messages, kept across scene loads.
class AudioAdvertsCallback final : public engine::Component {
public:
    static void Describe(engine::Type<AudioAdvertsCallback>& type);
    void AudioAdvertsResult(const std::string& text) { AudioAdverts::Receive(text); }

private:
    void OnCreate() override;
    void OnQuit() override { AudioAdverts::CloseAllOnQuit(); }
};
