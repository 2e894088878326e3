// Any bytes as a challenge payload: the dictionary reads only what the bytes hold, what it reads writes back as
// bytes that read the same, short bytes are a format failure, and filling an opponent from them never fails.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "gameplay/byte_array_dictionary.h"
#include "gameplay/challenges.h"
#include "gameplay/input_recording.h"

using gameplay::ByteArrayDictionary;

namespace {
constexpr size_t kHeaderBytes = 8;  // The magic and the entry count.
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    ByteArrayDictionary::ReadResult read = ByteArrayDictionary::FromArray(bytes);
    if (size < 4 && (read.dictionary || read.error != ByteArrayDictionary::ReadError::Format))
        fuzz::Fail("bytes too short for the magic are not a format failure");
    if (size < kHeaderBytes && read.dictionary) fuzz::Fail("a dictionary was read from fewer bytes than its header");
    if (read.dictionary) {
        // Everything read came from the bytes: nothing was made up from a count or a length.
        size_t held = 0;
        for (const auto& [key, value] : read.dictionary->Entries()) held += key.size() + value.size();
        if (held > size) fuzz::Fail("the dictionary holds more than the bytes it was read from");
        std::vector<uint8_t> written = read.dictionary->ToArray();
        ByteArrayDictionary::ReadResult again = ByteArrayDictionary::FromArray(written);
        if (!again.dictionary || again.dictionary->ToArray() != written)
            fuzz::Fail("a dictionary does not read back as it was written");
        for (const auto& [key, value] : read.dictionary->Entries()) {
            (void)read.dictionary->GetInt(key, 0);
            (void)read.dictionary->GetFloat(key, 0.0f);
            (void)read.dictionary->GetString(key, "");
        }
    }
    gameplay::ChallengeInfo::Opponent opponent;
    gameplay::WendleChallenges::ApplyChallengeDataFromByteArray(opponent, bytes);
    if (opponent.recordedInput) {
        const gameplay::InputRecording& r = *opponent.recordedInput;
        size_t entries = r.inputData.size() + r.scoreData.size() + r.events.size() + r.footSteps.size();
        if (entries * 4 > size) fuzz::Fail("the recording holds more than the payload could carry");
    }
    return 0;
}
