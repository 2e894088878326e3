#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gameplay/biped.h"
#include "gameplay/input_recording_state.h"

namespace gameplay {

/// Event ids inside a recording: the revive, each death type, and the landing places of the feet.
struct RecordedEventId {
    static constexpr int32_t Resurect = 11;
    static constexpr int32_t DeathTypesStart = 100;
    static constexpr int32_t DeathTypesEnd = 199;
    static constexpr int32_t FootPosition = 200;
    static constexpr int32_t MaxPossibleFeet = 10;

    static int32_t GetEventIdForDeathType(BiPed::DeathType deathType);
    /// NotDead for an id that is no death.
    static BiPed::DeathType GetDeathTypeForEventId(int32_t eventId);
    static bool IsEventIdFootPosition(int32_t eventId);
};

/// One run of a walking figure, counted in the figure's own physics steps: the one button as alternating run
/// lengths (held first), the score whenever it changed, timed events and where each footstep landed. A recorded
/// figure can be replayed step by step, and the whole record travels as a small little-endian byte array.
class InputRecording {
public:
    using IntEntry = RecordingIntEntry;
    using FloatEventEntry = RecordingFloatEventEntry;
    using IntEntryListPlaybackState = RecordingIntEntryListPlaybackState;
    using PlaybackState = InputRecordingPlaybackState;

    std::vector<int32_t> inputData;
    std::vector<IntEntry> scoreData;
    std::vector<FloatEventEntry> events;
    std::vector<FloatEventEntry> footSteps;
    bool wasInputDown = false;
    int32_t scoreWas = -1;
    int32_t frameCount = 0;
    int32_t startedOnBiPedsFixedFrame = -1;
    /// Timed worlds score by the clock, so their recordings keep no score changes. Set by the recording figure.
    bool recordsScore = true;

    // Recording, once a physics step, with the figure's own step counter.
    void AddFrame(int32_t biPedFixedFrame, bool isInputDown, int32_t score);
    void AddEvent(int32_t biPedFixedFrame, int32_t eventId, float value);
    void AddFootStep(int32_t biPedFixedFrame, int32_t footStepIndex, float value);
    bool IsRecording() const { return startedOnBiPedsFixedFrame >= 0; }

    // Replay, once a physics step, with the replaying figure's step counter.
    bool ReadFrame(int32_t forFixedFrame, PlaybackState& state) const;
    /// At most one due event a call; the empty entry when none is due.
    FloatEventEntry ReadNextEventsForFrame(int32_t forFixedFrame, PlaybackState& state) const;
    static int32_t ReadEntryListFrame(const std::vector<IntEntry>& entries, int32_t currentFrame,
                                      IntEntryListPlaybackState& entryState);

    std::vector<uint8_t> ToByteArray() const;
    /// None for fewer than 9 bytes. Damaged data gives the recording as far as it could be read, and logs why.
    static std::optional<InputRecording> FromByteArray(const std::vector<uint8_t>& bytes);

private:
    void StartIfNeeded(int32_t biPedFixedFrame);
    void RecordStep(bool isInputDown, int32_t score);
    void ReadOneStep(PlaybackState& state) const;
};

}  // namespace gameplay
