/*
 * Turns one line of script text into a checked Command, or into an error that carries the line
 * number. ParseLine cuts the comment, splits the rest into words, looks the first word up in the
 * command table, checks the number of arguments and hands them to that entry's reader. A reader
 * fills its fields of the Command and returns nothing on success or a message on failure. Readers
 * index their arguments without checking, so the count must be settled before one is called.
 */
#include "script.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <vector>

#include "state_report.h"

namespace playtest {

namespace {

constexpr float kFramesPerSecond = 60.0f;
// Longer than any test should wait; a slip of the keyboard (a missing point) should not hang a run for days.
constexpr float kMaxSeconds = 3600.0f;
constexpr int kMaxSteps = 100000;

using Args = std::vector<std::string_view>;

// The words are views into `text`, not copies, so the text must outlive them. Trailing spaces lead
// to an empty last word, which the length test drops; blank text gives an empty list.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

/// Why the text is not a number in [lo, hi], or nothing when it is.
std::optional<std::string> ReadNumber(std::string_view text, float lo, float hi, const char* what, float& out) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so the comparison with the end
    // refuses `1.5s`. It also accepts `inf` and `nan`, which are refused here; a nan would pass
    // both range tests below.
    if (error != std::errc() || stop != end || !std::isfinite(out))
        return fmt::format("{} must be a number, not '{}'", what, text);
    if (out < lo || out > hi) return fmt::format("{} must be from {} to {}, not {}", what, lo, hi, text);
    return std::nullopt;
}

using Reader = std::optional<std::string> (*)(const Args&, Command&);

std::optional<std::string> NoArguments(const Args&, Command&) { return std::nullopt; }

std::optional<std::string> ReadSeconds(const Args& a, Command& c) {
    return ReadNumber(a[0], 0.0f, kMaxSeconds, "SECONDS", c.seconds);
}

std::optional<std::string> ReadUntil(const Args& a, Command& c) {
    c.field = a[0];
    c.value = a[1];
    // Checked while parsing, because at run time FieldMatches answers false for an unknown field
    // just as for one whose value has not arrived.
    if (!IsStateField(c.field)) return fmt::format("'{}' is not a field of state", c.field);
    return std::nullopt;
}

std::optional<std::string> ReadKey(const Args& a, Command& c) {
    auto key = engine::KeyFromName(a[0]);
    if (!key)
        return fmt::format("'{}' is not a key; try Space, Escape, Enter, Up, Down, Left, Right, A or Digit1", a[0]);
    c.key = *key;
    return std::nullopt;
}

std::optional<std::string> ReadClick(const Args& a, Command& c) {
    if (auto e = ReadNumber(a[0], 0.0f, 1.0f, "X", c.from.x)) return e;
    return ReadNumber(a[1], 0.0f, 1.0f, "Y", c.from.y);
}

std::optional<std::string> ReadDrag(const Args& a, Command& c) {
    if (auto e = ReadNumber(a[0], 0.0f, 1.0f, "X1", c.from.x)) return e;
    if (auto e = ReadNumber(a[1], 0.0f, 1.0f, "Y1", c.from.y)) return e;
    if (auto e = ReadNumber(a[2], 0.0f, 1.0f, "X2", c.to.x)) return e;
    if (auto e = ReadNumber(a[3], 0.0f, 1.0f, "Y2", c.to.y)) return e;
    return ReadNumber(a[4], 0.0f, kMaxSeconds, "SECONDS", c.seconds);
}

std::optional<std::string> ReadName(const Args& a, Command& c) {
    c.text = a[0];
    return std::nullopt;
}

std::optional<std::string> ReadSteps(const Args& a, Command& c) {
    const char* end = a[0].data() + a[0].size();
    // Parsing as int makes `2.5` stop at the point and fail the end test, and a number too large
    // for int comes back as an error.
    auto [stop, error] = std::from_chars(a[0].data(), end, c.steps);
    if (error != std::errc() || stop != end || c.steps < 1 || c.steps > kMaxSteps)
        return fmt::format("STEPS must be a whole number from 1 to {}, not '{}'", kMaxSteps, a[0]);
    return std::nullopt;
}

std::optional<std::string> ReadSize(const Args& a, Command& c) {
    auto size = app::ParseScreenSize(a[0]);
    if (!size) return fmt::format("the size must be WIDTHxHEIGHT such as 540x960, not '{}'", a[0]);
    c.size = *size;
    return std::nullopt;
}

std::optional<std::string> ReadFile(const Args& a, Command& c) {
    c.file = std::string(a[0]);
    return std::nullopt;
}

std::optional<std::string> ReadFilm(const Args& a, Command& c) {
    c.file = std::string(a[0]);
    float perSecond = 0.0f;
    if (auto error = ReadNumber(a[1], 0.0f, 60.0f, "PER_SECOND", perSecond)) return error;
    // The range check has already run, so the value fits an int. The cast drops any fraction, and
    // comparing back finds out whether there was one: 24.5 becomes 24 and is refused, 24 passes.
    c.perSecond = static_cast<int>(perSecond);
    if (static_cast<float>(c.perSecond) != perSecond) return std::string("PER_SECOND must be a whole number");
    return std::nullopt;
}

std::optional<std::string> ReadCapture(const Args& a, Command& c) {
    if (auto error = ReadNumber(a[0], 0.1f, 60.0f, "SECONDS", c.seconds)) return error;
    c.file = std::string(a[1]);
    return std::nullopt;
}

struct CommandSpec {
    const char* name;
    CommandKind kind;
    const char* usage;  ///< Its arguments, for messages; the number of words is the number of arguments.
    Reader read;
};

// ParseLine takes the entry whose name matches exactly, case included. The usage text also sets
// the argument count, so it must have as many words as its reader indexes: `drag` has five, and
// ReadDrag reads a[0] to a[4].
constexpr CommandSpec kCommands[] = {
    {"wait", CommandKind::Wait, "SECONDS", ReadSeconds},
    {"until", CommandKind::Until, "FIELD VALUE", ReadUntil},
    {"press", CommandKind::Press, "", NoArguments},
    {"release", CommandKind::Release, "", NoArguments},
    {"key", CommandKind::Key, "NAME", ReadKey},
    {"click", CommandKind::Click, "X Y", ReadClick},
    {"drag", CommandKind::Drag, "X1 Y1 X2 Y2 SECONDS", ReadDrag},
    {"tap", CommandKind::Tap, "NAME", ReadName},
    {"walk", CommandKind::Walk, "STEPS", ReadSteps},
    {"stumble", CommandKind::Stumble, "", NoArguments},
    {"restart", CommandKind::Restart, "", NoArguments},
    {"newrun", CommandKind::NewRun, "", NoArguments},
    {"monkey", CommandKind::Monkey, "SECONDS", ReadSeconds},
    {"resize", CommandKind::Resize, "WxH", ReadSize},
    {"shot", CommandKind::Shot, "FILE", ReadFile},
    {"film", CommandKind::Film, "DIR PER_SECOND", ReadFilm},
    {"capture", CommandKind::Capture, "SECONDS FILE", ReadCapture},
    {"state", CommandKind::State, "", NoArguments},
    {"profile", CommandKind::Profile, "", NoArguments},
    {"link", CommandKind::Link, "URL", ReadName},
};

}  // namespace

ParsedLine ParseLine(std::string_view text, int line) {
    // The comment goes before the split, so a `#` counts even inside a word: `walk 5#slow` reads
    // as `walk 5`.
    if (size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    Args words = SplitWords(text);
    if (words.empty()) return std::monostate{};
    for (const CommandSpec& command : kCommands) {
        if (words[0] != command.name) continue;
        Args args(words.begin() + 1, words.end());
        size_t wanted = SplitWords(command.usage).size();
        if (args.size() != wanted)
            return ScriptError{line, wanted == 0 ? fmt::format("{} takes no arguments", command.name)
                                                 : fmt::format("usage: {} {}", command.name, command.usage)};
        Command c;
        c.kind = command.kind;
        c.line = line;
        c.name = command.name;
        // The reader's message gets the command's word in front, as in `wait: SECONDS must be a
        // number, not 'x'`.
        if (auto error = command.read(args, c)) return ScriptError{line, fmt::format("{}: {}", command.name, *error)};
        return c;
    }
    return ScriptError{line, fmt::format("unknown command '{}'", words[0])};
}

// Widened to double so that the product is exact before rounding; halves go away from zero. 0.5 s
// gives 30 frames, 0.01 s gives 1 (from 0.6) and 0.008 s gives 0 (from 0.48).
int64_t FramesIn(float seconds) { return std::llround(static_cast<double>(seconds) * kFramesPerSecond); }

}  // namespace playtest
