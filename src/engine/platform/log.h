#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The console. Lines go to standard error; a test can listen to count the errors it did not ask for.
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    /// Replaces the listener and returns the one it replaced, so that a test can listen for a while and restore it.
    static Listener SetListener(Listener listener);
    /// Lines below this level are dropped (Info by default).
    static void SetMinimumLevel(LogLevel level);
    static int ErrorCount();
    /// Whether what the libraries below us print on their own (the sound and window systems probing for devices)
    /// reaches the console. On by default; the game turns it off unless asked to be verbose.
    static void SetLibraryChatter(bool shown);
    static bool LibraryChatter();

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
    }
};

/// While it lives, and while library chatter is off, whatever is written to standard error goes nowhere: put it
/// around a library call that prints its probing. Our own lines are not written meanwhile.
class QuietLibraries {
public:
    QuietLibraries();
    ~QuietLibraries();
    QuietLibraries(const QuietLibraries&) = delete;
    QuietLibraries& operator=(const QuietLibraries&) = delete;

private:
    int saved = -1;  ///< Standard error as it was, while it is muffled.
};

}  // namespace engine
