#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/setup_values.h"
#include "engine/input/input.h"

namespace playtest {

enum class CommandKind {
    Wait,
    Until,
    Press,
    Release,
    Key,
    Click,
    Drag,
    Tap,
    Walk,
    Stumble,
    Restart,
    NewRun,
    Monkey,
    Resize,
    Shot,
    Film,
    Capture,
    State,
    Profile,
    Link,
};

/// A point on the screen in fractions of its width and height from the top left.
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

/// One line of a script, checked and ready to run.
struct Command {
    CommandKind kind = CommandKind::State;
    int line = 0;
    std::string name;      ///< The command's word, for messages.
    float seconds = 0.0f;  ///< wait, drag, monkey, capture.
    int steps = 0;         ///< walk.
    ScreenPoint from, to;  ///< click (from), drag.
    engine::Key key = engine::Key::None;
    app::ScreenSize size;        ///< resize.
    std::string field, value;    ///< until.
    std::string text;            ///< tap's button; link's address.
    std::filesystem::path file;  ///< shot, capture; film's folder.
    int perSecond = 0;           ///< film: pictures a second of play, 0 to stop.
};

struct ScriptError {
    int line = 0;
    std::string message;
};

/// Nothing for a blank or comment-only line.
using ParsedLine = std::variant<std::monostate, Command, ScriptError>;

/// Reads one line of a script: a command and its arguments separated by spaces, `#` to the end of the line a comment.
ParsedLine ParseLine(std::string_view text, int line);

/// The number of frames of the virtual clock in `seconds`, rounded to the nearest.
int64_t FramesIn(float seconds);

}  // namespace playtest
