/*
 * Takes screenshots in a coroutine that steps through screen sizes and languages and writes each
 * as a PNG. Each frame with the key held, like each call to BeginPass, starts its own Pass, so
 * passes can overlap; the running count and the saved stop flag, screen size and language are
 * therefore static and shared. For each picture the pass asks for a size, sets the language, waits
 * for the text to be ready, then captures, rescales and writes. The first pass in saves the shared
 * state and the last one out restores it.
 */
#include "presentation/capture_frame.h"

#include <chrono>
#include <filesystem>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "ui/text/pcf_font.h"
#include "ui/text/translations.h"

namespace {
constexpr int kFramesForTheLanguage = 4;
constexpr int kFramesForGlyphsAtMost = 600;  ///< Ten seconds: a font that never finishes does not hold the pass.
constexpr int kLargestScale = 1 << 12;

std::pair<int, int> CurrentScreen() {
    const engine::Vec2 size = engine::Graphics::ScreenSize();
    return {static_cast<int>(size.x), static_cast<int>(size.y)};
}
}  // namespace

void CaptureFrame::ScreenSizes::Describe(engine::Type<ScreenSizes>& type) {
    type.Field("name", &ScreenSizes::name).Field("width", &ScreenSizes::width).Field("height", &ScreenSizes::height);
}

void CaptureFrame::Describe(engine::Type<CaptureFrame>& type) {
    type.Field("filename", &CaptureFrame::filename)
        .Field("screenSizes", &CaptureFrame::screenSizes)
        .Field("GrabAllLanguages", &CaptureFrame::GrabAllLanguages)
        .Field("folder", &CaptureFrame::folder)
        .Method("BeginPass", &CaptureFrame::BeginPass);
}

engine::Image CaptureFrame::ToStoreSize(const engine::Image& picture, int width, int height) {
    if (picture.Empty() || width <= 0 || height <= 0) return {};
    // Grown by nearest pixel: at a whole scale each pixel becomes a square, and a size that does not divide by it
    // (1290 at a quarter is 322 and a half) still comes out exactly as the store asks.
    return engine::ScaleImage(picture, width, height);
}

// Division is whole-number, so 1290 x 2796 on a 1920 x 1080 screen fails at 1 and 2 (2796 and 1398
// are too tall) and fits at 4 as 322 x 699.
int CaptureFrame::ScaleToFit(int width, int height, int screenWidth, int screenHeight) {
    if (width <= 0 || height <= 0 || screenWidth <= 0 || screenHeight <= 0) return 0;
    for (int s = 1; s <= kLargestScale; s *= 2)
        if (width / s <= screenWidth && height / s <= screenHeight) return s;
    // Even at 1/4096 the size did not fit. Pass must test for this 0 before it divides by the
    // result.
    return 0;
}

std::string CaptureFrame::FileName(const std::string& passId, const std::string& sizeName,
                                   const std::string& language) const {
    return filename + "_" + passId + "_" + sizeName + "_" + language + ".png";
}

void CaptureFrame::OnFrame() {
    if (engine::Engine::Exists() && engine::Engine::Instance().GetInput().GetKey(engine::Key::S)) BeginPass();
}

void CaptureFrame::BeginPass() { StartRoutine(Pass()); }

engine::Routine CaptureFrame::Pass() {
    // Several passes may run at once (S held for several frames): what they put back is what was there before the
    // first of them, once the last one ends.
    if (s_passesRunning++ == 0) {
        // Only the pass that finds the count at zero saves these; a later one would take the
        // stopped clock and a borrowed screen size for the originals.
        s_stopTimeBeforeFirstPass = Game::stopTime;
        const auto [w, h] = CurrentScreen();
        s_screenBefore[0] = w;
        s_screenBefore[1] = h;
        // -1 marks a missing language setting, and the restore at the end tests for it.
        s_languageBefore = Inventory::Instance().CurrentLanguage ? int32_t(*Inventory::Instance().CurrentLanguage) : -1;
        if (showDeveloperTools) showDeveloperTools(false);
    }
    Game::stopTime = true;
    co_await engine::WaitEndOfFrame{};

    const auto local = engine::Clocks::Local().Now();
    const auto day = std::chrono::floor<std::chrono::days>(local);
    // Seconds since local midnight, so a pass begun at 01:02:03 is numbered 3723.
    const std::string passId = std::to_string(std::chrono::floor<std::chrono::seconds>(local - day).count());
    // Taken from the saved size, not the current one, which another running pass may have changed.
    const int screenWidth = s_screenBefore[0], screenHeight = s_screenBefore[1];
    const Translations* table = Translations::Instance();
    const int languages = GrabAllLanguages ? Translations::NumSupportedLanguages : 1;
    for (const ScreenSizes& size : screenSizes) {
        const int s = ScaleToFit(size.width, size.height, screenWidth, screenHeight);
        if (s == 0) {
            engine::Log::Warning("CaptureFrame -> the size {} ({} x {}) cannot be taken", size.name, size.width,
                                 size.height);
            continue;
        }
        engine::Graphics::RequestScreenSize(size.width / s, size.height / s);
        for (int language = 0; language < languages; ++language) {
            Translations::SetCurrentLanguage(language);
            for (int i = 0; i < kFramesForTheLanguage; ++i) co_await engine::WaitEndOfFrame{};
            // Text meshes may still be in work after the fixed wait; this moves on as soon as none
            // is left, or after 600 frames.
            for (int i = 0; i < kFramesForGlyphsAtMost && PCFFont::Instance().hasUnprocessedMeshes(); ++i)
                co_await engine::WaitEndOfFrame{};
            engine::Graphics::RequestDrawnFrame();
            co_await engine::WaitEndOfFrame{};
            const Translations::Language* record = table ? table->GetLanguage(language) : nullptr;
            const std::string name = record ? record->name : std::string(Translations::LanguageName(language));
            const std::filesystem::path file = std::filesystem::path(folder) / FileName(passId, size.name, name);
            std::string error;
            const engine::Image picture = engine::CaptureScreen();
            // A failed picture is only logged, so the loop goes on and the restore below is still
            // reached.
            if (picture.Empty())
                engine::Log::Warning("CaptureFrame -> nothing has been drawn for {}", file.string());
            else if (!engine::WritePng(file, ToStoreSize(picture, size.width, size.height), &error))
                engine::Log::Warning("CaptureFrame -> {}: {}", file.string(), error);
        }
    }

    if (--s_passesRunning == 0) {
        Game::stopTime = s_stopTimeBeforeFirstPass;
        if (showDeveloperTools) showDeveloperTools(true);
        engine::Graphics::RequestScreenSize(s_screenBefore[0], s_screenBefore[1]);
        // A value outside the supported range, such as -1, is written straight to the setting
        // instead of going through SetCurrentLanguage.
        if (s_languageBefore >= 0 && s_languageBefore < Translations::NumSupportedLanguages)
            Translations::SetCurrentLanguage(s_languageBefore);
        else if (Inventory::Instance().CurrentLanguage)
            Inventory::Instance().CurrentLanguage->SetValue(s_languageBefore);
    }
}
