/*
 * Checks that an address is a web address, then hands it to the replacement opener if one is set,
 * or else to the system browser.
 */
#include "engine/platform/links.h"

#include <SDL2/SDL.h>

#include <cctype>

#include "engine/platform/log.h"

namespace engine {

namespace {
Links::Opener& CurrentOpener() {
    static Links::Opener opener;
    return opener;
}
}  // namespace

bool Links::IsWebAddress(std::string_view url) {
    auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!starts("https://") && !starts("http://")) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool Links::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Links -> refused to open an address that is not a web page ({} characters)", url.size());
        return false;
    }
    if (CurrentOpener()) {
        CurrentOpener()(std::string(url));
        return true;
    }
    // A browser that fails to open is only logged: true means the address was accepted, not that a
    // page appeared.
    if (SDL_OpenURL(std::string(url).c_str()) != 0)
        Log::Warning("Links -> the browser would not open: {}", SDL_GetError());
    return true;
}

void Links::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

}  // namespace engine
