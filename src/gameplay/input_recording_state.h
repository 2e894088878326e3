#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace gameplay {

/// The entries of a recorded run and the cursor that replays one (see `InputRecording`), apart from the recording
/// itself so that a replaying figure can hold its cursor.
struct RecordingIntEntry {
    int32_t frame = 0;
    int32_t value = 0;
    bool operator==(const RecordingIntEntry&) const = default;
};

struct RecordingFloatEventEntry {
    int32_t eventId = 0;
    int32_t frame = 0;
    float value = 0.0f;
    bool operator==(const RecordingFloatEventEntry&) const = default;
};

struct RecordingIntEntryListPlaybackState {
    int32_t value = 0;
    int32_t currentEntryIndex = 0;
};

/// The replay cursor; the replaying figure owns one per recording it plays.
struct InputRecordingPlaybackState {
    int32_t startedReadingFromFixedFrame = 0;  ///< The replaying figure's step when replay began; 0 not yet.
    bool hasEnded = false;                     ///< The button runs are used up.
    int32_t totalFramesRead = 0;
    int32_t currentListIndex = 0;
    int32_t framesUsedFromCurrentInputState = 0;
    bool isInputDown = false;
    RecordingIntEntryListPlaybackState scorePlaybackState;
    std::optional<std::vector<RecordingFloatEventEntry>> unhandledEvents;  ///< Made when the first event is read.
    int32_t totalEventsRead = 0;
    int32_t currentFootstepIndex = 0;

    int32_t currentScore() const { return scorePlaybackState.value; }
    int32_t unhandledEventsCount() const { return unhandledEvents ? static_cast<int32_t>(unhandledEvents->size()) : 0; }
};

}  // namespace gameplay
