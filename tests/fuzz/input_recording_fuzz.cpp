// Any bytes as a stored recording: what reads writes back as bytes that read to the same recording, and replaying
// it step by step stays within its lists.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "gameplay/input_recording.h"

using gameplay::InputRecording;

namespace {
// Enough steps to walk through the button runs, score changes and events of a small recording.
constexpr int32_t kReplaySteps = 512;
constexpr int32_t kFirstStep = 1;  // The replaying figure's step when replay began; 0 means not yet.

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<InputRecording> read = InputRecording::FromByteArray(std::vector<uint8_t>(data, data + size));
    if (!read) return 0;
    // Compared as bytes: a stored value may be any float, NaN included, which equals nothing.
    std::vector<uint8_t> written = read->ToByteArray();
    std::optional<InputRecording> again = InputRecording::FromByteArray(written);
    if (!again || again->ToByteArray() != written) fuzz::Fail("a recording does not read back as it was written");

    InputRecording::PlaybackState state;
    state.startedReadingFromFixedFrame = kFirstStep;
    for (int32_t step = kFirstStep; step < kFirstStep + kReplaySteps; ++step) {
        read->ReadFrame(step, state);
        while (read->ReadNextEventsForFrame(step, state).eventId != 0) {
        }
        if (state.currentFootstepIndex < 0 ||
            (state.currentFootstepIndex > 0 &&
             state.currentFootstepIndex >= static_cast<int32_t>(read->footSteps.size())))
            fuzz::Fail("the replay's footstep is past the recording's");
    }
    if (state.totalEventsRead > static_cast<int32_t>(read->events.size()))
        fuzz::Fail("more events replayed than recorded");
    return 0;
}
