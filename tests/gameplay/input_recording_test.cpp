// The input recording: button runs, scores, events and footsteps, their replay, and their exact bytes.
#include "gameplay/input_recording.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/platform/log.h"
#include "test_support.h"

using gameplay::BiPed;
using gameplay::InputRecording;
using gameplay::RecordedEventId;
using Entry = InputRecording::FloatEventEntry;

namespace {

// Builds recordings through AddFrame, AddEvent and AddFootStep, then inspects their lists, replays
// them or passes them through bytes. The first AddFrame fixes the starting frame, and later steps,
// events and footsteps are stored relative to it. A replay keeps its place in a separate
// PlaybackState with a start frame of its own, so a run recorded from frame 50 can be replayed
// from frame 300. The byte form is four lists of little-endian 32-bit words, each led by its
// count: button runs, scores, events, footsteps.
InputRecording Record(const std::vector<bool>& presses, int32_t firstFrame = 7) {
    InputRecording r;
    for (size_t i = 0; i < presses.size(); ++i) r.AddFrame(firstFrame + static_cast<int32_t>(i), presses[i], 0);
    return r;
}

// Writes each word lowest byte first, so 0x40200000 becomes 00 00 20 40. The cast to unsigned
// keeps the shift well defined for negative words.
std::vector<uint8_t> Le(std::initializer_list<int32_t> words) {
    std::vector<uint8_t> out;
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
    return out;
}

// Every list, each with something in it; -1.0f is 0xBF800000 and 2.5f is 0x40200000.
InputRecording Sample() {
    InputRecording r;
    r.AddFrame(10, true, 0);
    r.AddFrame(11, true, 3);
    r.AddFrame(12, false, 3);
    r.AddEvent(12, RecordedEventId::Resurect, 2.5f);
    r.AddFootStep(12, 1, 2.5f);
    return r;
}
// Read by list: two runs (2 held, 1 released); two scores (0 at step 0, 3 at step 1); one event
// (id 11 at step 2 with 2.5); two footsteps. The first footstep is filler for index 0, because the
// sample records only footstep 1. That makes 19 words, or 76 bytes.
const std::vector<uint8_t> kSampleBytes =
    Le({2, 2, 1, 2, 0, 0, 1, 3, 1, 11, 2, 0x40200000, 2, 0, 0, static_cast<int32_t>(0xBF800000), 1, 2, 0x40200000});

// Stops the log from failing the test for the damage a loop provokes on purpose.
class QuietLog {
public:
    // Removes the listener and keeps the old one, which the destructor puts back even when a
    // failed ASSERT leaves the test early.
    QuietLog() : previous(engine::Log::SetListener(nullptr)) {}
    ~QuietLog() { engine::Log::SetListener(std::move(previous)); }

private:
    engine::Log::Listener previous;
};

TEST(InputRecording, KeepsTheButtonAsRunsStartingHeld) {
    const struct {
        std::vector<bool> presses;
        // Runs alternate and the first always counts held steps, so a recording that begins
        // released opens with a run of 0: two released, two held, one released gives 0, 2, 2, 1.
        std::vector<int32_t> runs;
    } cases[] = {
        {{false, false, true, true, false}, {0, 2, 2, 1}},
        {{true, true, true}, {3}},
        {{false}, {0, 1}},
        {{true, false, true}, {1, 1, 1}},
    };
    for (const auto& [presses, runs] : cases) {
        InputRecording r = Record(presses);
        EXPECT_EQ(r.inputData, runs);
        EXPECT_EQ(r.frameCount, static_cast<int32_t>(presses.size()));
        EXPECT_EQ(r.startedOnBiPedsFixedFrame, 7);
    }
}

TEST(InputRecording, FillsMissedStepsAsReleasedWithTheScoreBefore) {
    InputRecording r;
    r.AddFrame(20, true, 5);
    r.AddFrame(24, true, 9);  // Steps 21 to 23 were never recorded.
    EXPECT_EQ(r.inputData, (std::vector<int32_t>{1, 3, 1}));
    EXPECT_EQ(r.frameCount, 5);
    // Frame 24 is step 4. The three filled steps carry the score 5 on and so add no entry of their
    // own.
    const std::vector<InputRecording::IntEntry> scores{{0, 5}, {4, 9}};
    EXPECT_EQ(r.scoreData, scores);
}

TEST(InputRecording, KeepsScoreChangesUnlessTheWorldTimesTheRun) {
    InputRecording r;
    // Passing frameCount as the frame makes each call the next step, starting from frame 0.
    for (int32_t s : {0, 0, 1, 1, 4}) r.AddFrame(r.frameCount, false, s);
    const std::vector<InputRecording::IntEntry> scores{{0, 0}, {2, 1}, {4, 4}};
    EXPECT_EQ(r.scoreData, scores) << "the first step writes the starting score";

    InputRecording timed;
    // Has to be set before the first AddFrame, which would otherwise write the starting score.
    timed.recordsScore = false;
    for (int32_t s : {0, 2, 5}) timed.AddFrame(timed.frameCount, false, s);
    EXPECT_TRUE(timed.scoreData.empty());
}

TEST(InputRecording, FootstepsFillGapsAndIgnoreRepeats) {
    InputRecording r;
    r.AddFrame(100, true, 0);
    r.AddFootStep(130, 3, 4.5f);
    r.AddFootStep(140, 3, 9.0f);
    r.AddFootStep(150, 1, 9.0f);
    // Footstep 3 arrives first, so 0 to 2 are filled with step 0 and -1.0f, and 3 is stored at
    // step 130 - 100 = 30. The second report of 3 and the late report of 1 change nothing, not
    // even the filler.
    const std::vector<Entry> steps{{0, 0, -1.0f}, {1, 0, -1.0f}, {2, 0, -1.0f}, {3, 30, 4.5f}};
    EXPECT_EQ(r.footSteps, steps);
}

TEST(InputRecording, EventIdsNameDeathsAndFeet) {
    EXPECT_EQ(RecordedEventId::GetEventIdForDeathType(BiPed::DeathType::Stretch), 102);
    // Deaths and feet are separate ranges of ids, and the rows include both ends of the foot
    // range, 200 and 209, and the ids just outside: 99, 111 and 210. Id 11 is the Resurect event
    // and must count as neither.
    const struct {
        int32_t id;
        BiPed::DeathType death;
        bool foot;
    } cases[] = {
        {101, BiPed::DeathType::Crack, false},       {109, BiPed::DeathType::ActivityFail, false},
        {110, BiPed::DeathType::SkippedSlab, false}, {111, BiPed::DeathType::NotDead, false},
        {99, BiPed::DeathType::NotDead, false},      {11, BiPed::DeathType::NotDead, false},
        {200, BiPed::DeathType::NotDead, true},      {209, BiPed::DeathType::NotDead, true},
        {210, BiPed::DeathType::NotDead, false},     {INT32_MIN, BiPed::DeathType::NotDead, false},
    };
    for (const auto& [id, death, foot] : cases) {
        EXPECT_EQ(RecordedEventId::GetDeathTypeForEventId(id), death) << id;
        EXPECT_EQ(RecordedEventId::IsEventIdFootPosition(id), foot) << id;
    }
}

TEST(InputRecording, ReplaysTheButtonScoreAndFootstepsStepByStep) {
    InputRecording r;
    // Held 2, released 3, held 1: scores change at steps 0 and 3, footsteps land at steps 1 and 4.
    const bool presses[] = {true, true, false, false, false, true};
    for (int32_t i = 0; i < 6; ++i) r.AddFrame(50 + i, presses[i], i < 3 ? 1 : 2);
    r.AddFootStep(51, 0, 0.5f);
    r.AddFootStep(54, 1, 1.5f);

    InputRecording::PlaybackState s;
    EXPECT_FALSE(r.ReadFrame(900, s)) << "not started";
    EXPECT_EQ(s.totalFramesRead, 0);

    s.startedReadingFromFixedFrame = 300;
    // At frame 302 three steps have been read. Frame 307 is step 7, so steps 3 to 7 are read in
    // one call, picking up the score change at step 3 and the footstep at step 4 on the way. Only
    // six steps were recorded, so the button is reported as released although the last recorded
    // step was held.
    const struct {
        int32_t frame;
        bool down;
        int32_t score, footstep, read;
    } steps[] = {
        {300, true, 1, 0, 1},  {301, true, 1, 0, 2},
        {302, false, 1, 0, 3}, {302, false, 1, 0, 3},  // the same step again reads nothing new
        {307, false, 2, 1, 8},  // five ahead: reads them all and reports the last, which is past the end
    };
    for (const auto& [frame, down, score, footstep, read] : steps) {
        // Must come first: the call moves the state that the next three lines look at.
        EXPECT_EQ(r.ReadFrame(frame, s), down) << frame;
        EXPECT_EQ(s.currentScore(), score) << frame;
        EXPECT_EQ(s.currentFootstepIndex, footstep) << frame;
        EXPECT_EQ(s.totalFramesRead, read) << frame;
    }
    EXPECT_TRUE(s.hasEnded);
}

TEST(InputRecording, ReplayFindsTheHeldStepAfterAnEmptyFirstRun) {
    InputRecording r = Record({false, true});  // runs 0, 1, 1
    InputRecording::PlaybackState s;
    s.startedReadingFromFixedFrame = 1;
    EXPECT_FALSE(r.ReadFrame(1, s));
    EXPECT_TRUE(r.ReadFrame(2, s));
    // Reading the last recorded step does not end the replay; asking for the step after it does.
    EXPECT_FALSE(s.hasEnded);
    EXPECT_FALSE(r.ReadFrame(3, s));
    EXPECT_TRUE(s.hasEnded);
}

TEST(InputRecording, HandsOutOneDueEventPerCall) {
    InputRecording r;
    r.AddFrame(10, false, 0);
    r.AddEvent(12, RecordedEventId::GetEventIdForDeathType(BiPed::DeathType::Crack), 0.0f);
    r.AddEvent(12, RecordedEventId::Resurect, 0.0f);
    InputRecording::PlaybackState s;
    s.startedReadingFromFixedFrame = 40;
    // The events lie 2 steps after the recording's start at 10, so a replay started at 40 owes
    // them at 42. An empty Entry means that nothing is due.
    EXPECT_EQ(r.ReadNextEventsForFrame(41, s), Entry{}) << "not due yet";
    EXPECT_EQ(s.unhandledEventsCount(), 0);
    EXPECT_EQ(r.ReadNextEventsForFrame(42, s), (Entry{101, 2, 0.0f}));
    // Two events on the same step come out in the order they were recorded, one for each call, so
    // a caller has to ask again to get the second.
    EXPECT_EQ(r.ReadNextEventsForFrame(42, s), (Entry{11, 2, 0.0f}));
    EXPECT_EQ(r.ReadNextEventsForFrame(99, s), Entry{});
    // The count goes up with each event handed out: it was 0 before the first and is 2 after both.
    EXPECT_EQ(s.unhandledEventsCount(), 2);
}

TEST(InputRecording, WritesItsExactBytesAndReadsThemBack) {
    InputRecording r = Sample();
    EXPECT_EQ(r.ToByteArray(), kSampleBytes);
    EXPECT_EQ(InputRecording().ToByteArray(), std::vector<uint8_t>(16, 0)) << "four empty counts";

    std::optional<InputRecording> back = InputRecording::FromByteArray(kSampleBytes);
    ASSERT_TRUE(back);
    // The starting frame 10 is not among the bytes, which hold only relative steps, so just the
    // four lists are compared.
    EXPECT_EQ(back->inputData, r.inputData);
    EXPECT_EQ(back->scoreData, r.scoreData);
    EXPECT_EQ(back->events, r.events);
    EXPECT_EQ(back->footSteps, r.footSteps);
    std::vector<uint8_t> padded = kSampleBytes;
    padded.resize(padded.size() + 11, 0);
    EXPECT_EQ(InputRecording::FromByteArray(padded)->footSteps, r.footSteps) << "what follows is ignored";
}

TEST(InputRecording, DamagedBytesGiveWhatCouldBeRead) {
    // Skips the first two lists: 12 bytes for a count and two runs, then 20 for a count and two
    // score pairs, 32 in all. The cut at eventsStart + 4 + 6 leaves the event count and one and a
    // half words of the event.
    const size_t eventsStart = 4 * (1 + 2) + 4 * (1 + 2 * 2);
    const struct {
        std::vector<uint8_t> bytes;
        bool some;
        size_t runs, scores, events, steps;
        // The damaged rows expect two errors each, while input too short to start on and four zero
        // counts expect none. Entries that were complete before the damage are kept: without its
        // last byte the sample loses only its second footstep.
        int errors;
    } cases[] = {
        {{}, false, 0, 0, 0, 0, 0},
        {std::vector<uint8_t>(8, 0), false, 0, 0, 0, 0, 0},
        {std::vector<uint8_t>(16, 0), true, 0, 0, 0, 0, 0},
        {std::vector<uint8_t>(kSampleBytes.begin(), kSampleBytes.begin() + eventsStart + 4 + 6), true, 2, 2, 0, 0, 2},
        {std::vector<uint8_t>(kSampleBytes.begin(), kSampleBytes.end() - 1), true, 2, 2, 1, 1, 2},
        {Le({3, 5, 6}), true, 2, 0, 0, 0, 2},           // more runs counted than there are
        {Le({-1, 0, 0, 0}), true, 0, 0, 0, 0, 2},       // a negative count
        {Le({0x7fffffff, 1, 2}), true, 2, 0, 0, 0, 2},  // a huge count allocates nothing for it
        {Le({1, 4, 0}), true, 1, 0, 0, 0, 2},           // the score count is there, the rest is missing
    };
    for (const auto& [bytes, some, runs, scores, events, steps, errors] : cases) {
        // Has to be in place before the bytes are read, since reading them is what logs the
        // errors.
        testing_support::ExpectLoggedErrors expect(errors);
        std::optional<InputRecording> r = InputRecording::FromByteArray(bytes);
        ASSERT_EQ(r.has_value(), some) << bytes.size();
        if (!r) continue;
        EXPECT_EQ(r->inputData.size(), runs) << bytes.size();
        EXPECT_EQ(r->scoreData.size(), scores) << bytes.size();
        EXPECT_EQ(r->events.size(), events) << bytes.size();
        EXPECT_EQ(r->footSteps.size(), steps) << bytes.size();
        // For the row with the huge count, 12 bytes allow a capacity of three entries at most,
        // whatever the count claims.
        EXPECT_LE(r->inputData.capacity() * 4, bytes.size()) << "room only for what the bytes hold";
    }
}

TEST(InputRecording, SurvivesRandomAndCutBytes) {
    QuietLog quiet;
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20261229);
    const std::vector<uint8_t> whole = Sample().ToByteArray();
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes(random() % 64);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        // Now and then small counts, so that the reader gets past the first list.
        if (round % 2 && bytes.size() >= 4)
            bytes[0] = static_cast<uint8_t>(random() % 4), bytes[1] = bytes[2] = bytes[3] = 0;
        std::optional<InputRecording> r = InputRecording::FromByteArray(bytes);
        if (!r) continue;
        size_t entries = r->inputData.size() + r->scoreData.size() + r->events.size() + r->footSteps.size();
        // An entry of any list takes at least one 4-byte word, so 63 bytes can never yield more
        // than 15 entries.
        EXPECT_LE(entries * 4, bytes.size());
    }
    // Eight bytes give no recording at all, while from nine on there must be one, however little
    // it holds.
    for (size_t cut = 9; cut < whole.size(); ++cut) {
        std::optional<InputRecording> r =
            InputRecording::FromByteArray(std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
        ASSERT_TRUE(r) << cut;
        EXPECT_LE(r->inputData.size(), 2u);
        EXPECT_LE(r->footSteps.size(), 2u);
    }
}

}  // namespace
