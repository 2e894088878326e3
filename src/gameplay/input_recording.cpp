/*
 * Records a walking figure's run step by step, replays it through a cursor the caller passes in,
 * and packs it into bytes and back. Frames are stored relative to the first recorded step, so a
 * replay may begin at another step count. Recording appends to four lists; replay only reads them
 * and advances the PlaybackState, so several cursors can share one recording. The byte form
 * carries the four lists alone, and its writer and reader must keep the same order of lists and
 * fields.
 */
#include "gameplay/input_recording.h"

#include <bit>
#include <cstring>
#include <string>

#include "engine/platform/log.h"

namespace gameplay {

namespace {
constexpr size_t kSmallestReadable = 9;  // Anything shorter cannot even hold the first two counts.
constexpr int32_t kDeathTypeCount = static_cast<int32_t>(BiPed::DeathType::Count);
constexpr int32_t kGapFrame = 0;
constexpr float kGapValue = -1.0f;  // A footstep that was never seen.

// Little-endian, whatever the machine.
class ByteWriter {
public:
    explicit ByteWriter(size_t capacity) { bytes.reserve(capacity); }
    void Int(int32_t v) {
        // Unsigned, so that negative values shift as plain bits; 258 goes out as 2, 1, 0, 0.
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void Float(float v) { Int(std::bit_cast<int32_t>(v)); }
    std::vector<uint8_t> bytes;
};

struct ReadFailure {
    std::string text;
};

class ByteReader {
public:
    // Keeps a reference, so the byte vector must outlive the reader.
    explicit ByteReader(const std::vector<uint8_t>& b) : bytes(b) {}
    int32_t Int() {
        // The position never passes the size, so the subtraction cannot wrap, and a failed read
        // leaves the position where it was.
        if (bytes.size() - at < 4) throw ReadFailure{"the data ends early"};
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
        at += 4;
        return static_cast<int32_t>(u);
    }
    float Float() { return std::bit_cast<float>(Int()); }
    size_t Remaining() const { return bytes.size() - at; }

private:
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

// A count is only trusted as far as the bytes left could hold it: the entries that are there are kept, and an
// oversized or negative count fails once they run out.
template <class T, class ReadOne>
void ReadList(ByteReader& in, std::vector<T>& list, size_t entryBytes, ReadOne readOne) {
    int32_t count = in.Int();
    if (count < 0) throw ReadFailure{"a negative count"};
    // `entryBytes` must equal what `readOne` consumes. A count of 1000 with 12 bytes left and
    // 4-byte entries reserves 3, reads those 3 and throws on the fourth, so a damaged count cannot
    // force a huge allocation.
    size_t fits = in.Remaining() / entryBytes;
    list.reserve(std::min(static_cast<size_t>(count), fits));
    for (int32_t i = 0; i < count; ++i) {
        if (in.Remaining() < entryBytes) throw ReadFailure{"a count larger than the data"};
        list.push_back(readOne(in));
    }
}

void Write(ByteWriter& out, const std::vector<int32_t>& list) {
    out.Int(static_cast<int32_t>(list.size()));
    for (int32_t v : list) out.Int(v);
}

void Write(ByteWriter& out, const std::vector<InputRecording::IntEntry>& list) {
    out.Int(static_cast<int32_t>(list.size()));
    for (const auto& e : list) {
        out.Int(e.frame);
        out.Int(e.value);
    }
}

void Write(ByteWriter& out, const std::vector<InputRecording::FloatEventEntry>& list) {
    out.Int(static_cast<int32_t>(list.size()));
    for (const auto& e : list) {
        out.Int(e.eventId);
        out.Int(e.frame);
        out.Float(e.value);
    }
}

void Read(ByteReader& in, std::vector<int32_t>& list) {
    ReadList(in, list, 4, [](ByteReader& r) { return r.Int(); });
}

void Read(ByteReader& in, std::vector<InputRecording::IntEntry>& list) {
    ReadList(in, list, 8, [](ByteReader& r) {
        InputRecording::IntEntry e;
        e.frame = r.Int();
        e.value = r.Int();
        return e;
    });
}

void Read(ByteReader& in, std::vector<InputRecording::FloatEventEntry>& list) {
    ReadList(in, list, 12, [](ByteReader& r) {
        InputRecording::FloatEventEntry e;
        e.eventId = r.Int();
        e.frame = r.Int();
        e.value = r.Float();
        return e;
    });
}
}  // namespace

int32_t RecordedEventId::GetEventIdForDeathType(BiPed::DeathType deathType) {
    return DeathTypesStart + static_cast<int32_t>(deathType);
}

BiPed::DeathType RecordedEventId::GetDeathTypeForEventId(int32_t eventId) {
    // Widened first, because taking 100 from an id near the lowest int32 would overflow.
    int64_t d = static_cast<int64_t>(eventId) - DeathTypesStart;
    if (d < 0 || d >= kDeathTypeCount) return BiPed::DeathType::NotDead;
    return static_cast<BiPed::DeathType>(d);
}

bool RecordedEventId::IsEventIdFootPosition(int32_t eventId) {
    return eventId >= FootPosition && eventId < FootPosition + MaxPossibleFeet;
}

// Whichever comes first, a frame, an event or a footstep, fixes step zero; later calls leave it
// alone.
void InputRecording::StartIfNeeded(int32_t biPedFixedFrame) {
    if (!IsRecording()) startedOnBiPedsFixedFrame = biPedFixedFrame;
}

// With a start at step 10 and one frame recorded, a call for step 13 fills in 11 and 12 before
// recording 13. Passing `scoreWas` for the filled steps keeps them from adding score entries.
void InputRecording::AddFrame(int32_t biPedFixedFrame, bool isInputDown, int32_t score) {
    StartIfNeeded(biPedFixedFrame);
    // Steps the figure took without recording count as released, keeping the score.
    while (frameCount < biPedFixedFrame - startedOnBiPedsFixedFrame) RecordStep(false, scoreWas);
    RecordStep(isInputDown, score);
}

// Even places in `inputData` are held runs and odd ones released runs, which ReadOneStep relies
// on. Steps up, up, down, down, down, up give 0, 2, 3, 1.
void InputRecording::RecordStep(bool isInputDown, int32_t score) {
    // The runs always start with a held one, which may be empty.
    if (inputData.empty() && isInputDown == wasInputDown) {
        inputData.push_back(0);
        // The flip makes the next test succeed too, so a released first step pushes both the empty
        // held run and the run it is counted in.
        wasInputDown = !isInputDown;
    }
    if (isInputDown != wasInputDown) {
        inputData.push_back(0);
        wasInputDown = isInputDown;
    }
    ++inputData.back();
    if (score != scoreWas && recordsScore) {
        scoreWas = score;
        scoreData.push_back({frameCount, score});
    }
    ++frameCount;
}

void InputRecording::AddEvent(int32_t biPedFixedFrame, int32_t eventId, float value) {
    StartIfNeeded(biPedFixedFrame);
    events.push_back({eventId, biPedFixedFrame - startedOnBiPedsFixedFrame, value});
}

void InputRecording::AddFootStep(int32_t biPedFixedFrame, int32_t footStepIndex, float value) {
    StartIfNeeded(biPedFixedFrame);
    // Keeps each entry at the place of its footstep index: with 2 entries, index 4 first adds gaps
    // for 2 and 3. An index already present is ignored, so the first landing stands.
    for (auto i = static_cast<int32_t>(footSteps.size()); i < footStepIndex; ++i)
        footSteps.push_back({i, kGapFrame, kGapValue});
    if (footStepIndex == static_cast<int32_t>(footSteps.size()))
        footSteps.push_back({footStepIndex, biPedFixedFrame - startedOnBiPedsFixedFrame, value});
}

void InputRecording::ReadOneStep(PlaybackState& s) const {
    auto size = static_cast<int32_t>(inputData.size());
    // The end is noticed one call after the last run's final step, so that step still reports its
    // own button state.
    if (s.currentListIndex >= size) {
        s.isInputDown = false;
        s.hasEnded = true;
    } else {
        while (s.currentListIndex < size && inputData[s.currentListIndex] <= 0) ++s.currentListIndex;
        s.isInputDown = s.currentListIndex % 2 == 0 && s.currentListIndex < size;
        ++s.framesUsedFromCurrentInputState;
        // Moves on as soon as a run is used up. With the counter back at 0, runs of zero or less,
        // which loaded data may hold, are passed in the same loop.
        while (s.currentListIndex < size && s.framesUsedFromCurrentInputState >= inputData[s.currentListIndex]) {
            ++s.currentListIndex;
            s.framesUsedFromCurrentInputState = 0;
        }
    }
    ++s.totalFramesRead;
}

bool InputRecording::ReadFrame(int32_t forFixedFrame, PlaybackState& s) const {
    if (s.startedReadingFromFixedFrame == 0) return s.isInputDown;
    // Step 0 is the one replay began on, so f + 1 steps must have been read: begun at 20, a first
    // call for 22 reads three.
    int32_t f = forFixedFrame - s.startedReadingFromFixedFrame;
    // Catches up on every step missed, and never reads one twice.
    while (s.totalFramesRead < f + 1) ReadOneStep(s);
    ReadEntryListFrame(scoreData, f, s.scorePlaybackState);
    auto steps = static_cast<int32_t>(footSteps.size());
    // Gaps carry frame 0, so the cursor runs through them at once and waits on the last one for
    // the next real landing.
    while (s.currentFootstepIndex < steps - 1 && f >= footSteps[s.currentFootstepIndex + 1].frame)
        ++s.currentFootstepIndex;
    return s.isInputDown;
}

int32_t InputRecording::ReadEntryListFrame(const std::vector<IntEntry>& entries, int32_t currentFrame,
                                           IntEntryListPlaybackState& state) {
    auto size = static_cast<int32_t>(entries.size());
    // The cursor only moves forward. The first value already applies before its own frame, and an
    // empty list gives 0.
    if (state.currentEntryIndex < 0) state.currentEntryIndex = 0;
    while (state.currentEntryIndex + 1 < size && entries[state.currentEntryIndex + 1].frame <= currentFrame)
        ++state.currentEntryIndex;
    state.value = state.currentEntryIndex < size ? entries[state.currentEntryIndex].value : 0;
    return state.value;
}

InputRecording::FloatEventEntry InputRecording::ReadNextEventsForFrame(int32_t forFixedFrame, PlaybackState& s) const {
    if (s.startedReadingFromFixedFrame < 1 || s.totalEventsRead < 0 ||
        s.totalEventsRead >= static_cast<int32_t>(events.size()))
        return {};
    const FloatEventEntry& e = events[s.totalEventsRead];
    // Events come out in list order, so one that is not yet due holds back those after it. Several
    // due on one step take several calls.
    if (forFixedFrame - s.startedReadingFromFixedFrame < e.frame) return {};
    if (!s.unhandledEvents) s.unhandledEvents.emplace();
    s.unhandledEvents->push_back(e);
    ++s.totalEventsRead;
    return e;
}

std::vector<uint8_t> InputRecording::ToByteArray() const {
    ByteWriter out(4 * inputData.size() + 4);
    Write(out, inputData);
    Write(out, scoreData);
    Write(out, events);
    Write(out, footSteps);
    // `bytes` is a member of a local, so returning it without the move would copy it.
    return std::move(out.bytes);
}

std::optional<InputRecording> InputRecording::FromByteArray(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kSmallestReadable) return std::nullopt;
    // The recorder's own state, such as `frameCount` and the starting step, is not in the bytes,
    // so IsRecording() is false on the result. Bytes after the fourth list are ignored.
    InputRecording r;
    ByteReader in(bytes);
    try {
        Read(in, r.inputData);
        Read(in, r.scoreData);
        Read(in, r.events);
        Read(in, r.footSteps);
    } catch (const ReadFailure& failure) {
        engine::Log::Error("Couldn't load the input recording");
        engine::Log::Error("{}", failure.text);
    }
    return r;
}

}  // namespace gameplay
