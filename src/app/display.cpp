#include "app/display.h"

namespace app {

std::unique_ptr<Display> OpenDisplay(engine::Engine&, const DisplayRequest&, std::string& error) {
    // Not built yet: the engine's window and renderer. This is the one place that will open them.
    error = "this build has no window or GL renderer yet";
    return nullptr;
}

}  // namespace app
