#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Opens web pages in the system browser. Only http and https addresses are opened; anything else is refused
/// with a warning, so that text from outside can never start a program.
class Links {
public:
    using Opener = std::function<void(const std::string& url)>;

    /// False when the address was refused.
    static bool Open(std::string_view url);
    /// Replaces the browser, for tools and tests that must not start one; an empty opener restores it.
    static void SetOpener(Opener opener);
    static bool IsWebAddress(std::string_view url);
};

}  // namespace engine
