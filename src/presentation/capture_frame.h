#pragma once

#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

/// The developer's store pictures: while S is held (developer keys, `--dev`), the game's clock is stopped and the
/// current view is written once for every screen size in `screenSizes` and every language, each file named after
/// its size and language, in the folder the game was started from. A size larger than the screen is taken at the
/// largest power-of-two fraction that fits and scaled back up to exactly the size asked. Once the last picture is
/// written the clock's stop flag is as it was before the pass (before the first of several, when S is held for many
/// frames), and the screen and the language come back to what they were.
///
/// Not part of the shipped scene: the game adds it, from "Developer/StoreScreenshots", only with developer keys.
class CaptureFrame final : public engine::Component {
public:
    struct ScreenSizes {
        static void Describe(engine::Type<ScreenSizes>& type);
        std::string name;
        int width = 0;
        int height = 0;
    };

    static void Describe(engine::Type<CaptureFrame>& type);
    static constexpr const char* kTemplatePath = "Developer/StoreScreenshots";

    /// Begins one pass, as a press of S does.
    void BeginPass();
    /// Passes still running.
    static int PassesRunning() { return s_passesRunning; }
    /// The smallest power of two s for which `width` / s and `height` / s fit within the screen; 0 when no size is
    /// given or it can never fit.
    static int ScaleToFit(int width, int height, int screenWidth, int screenHeight);
    /// `picture` stretched to exactly `width` x `height`, nearest pixel; empty for an empty picture or size.
    static engine::Image ToStoreSize(const engine::Image& picture, int width, int height);
    /// "ScreenGrab_<pass>_<size>_<language>.png".
    std::string FileName(const std::string& passId, const std::string& sizeName, const std::string& language) const;

    /// Hides the developer's own tools on screen while passes run (false), and shows them again (true). The menus
    /// above give it at start-up; without it nothing is hidden.
    static inline void (*showDeveloperTools)(bool shown) = nullptr;

    std::string filename = "ScreenGrab";
    std::vector<ScreenSizes> screenSizes;
    bool GrabAllLanguages = true;
    std::string folder;  ///< Empty: the process's current folder.

private:
    void OnFrame() override;
    engine::Routine Pass();

    static inline int s_passesRunning = 0;
    static inline bool s_stopTimeBeforeFirstPass = false;
    static inline int s_screenBefore[2] = {0, 0};
    static inline int s_languageBefore = -1;
};
