// The nearby score packet: its five bytes, and the line shown when a neighbour's packet arrives.
#include <gtest/gtest.h>

#include <deque>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "gameplay/realtime_score_sharing.h"
#include "ui/text/font_renderer.h"
#include "ui/text/strings.h"

using gameplay::RealtimeScoreSharing;
using Packet = RealtimeScoreSharing::DataPacket;
using Bytes = std::array<uint8_t, 5>;

namespace {

// The score travels as a signed 16-bit number, and its sign tells a walker from a fallen player. A
// score of 0 has no sign, so its bytes are the same either way.
TEST(NearbyScorePacket, CarriesTheScoreNegatedWhileAliveAndTheLook) {
    struct Case {
        int32_t score;
        bool died;
        // The score's low byte comes first, then its high byte, then the three look indices in the
        // order BuildPacket takes them.
        Bytes bytes;
    };
    // Alive at 37 is sent as -37, which is 0xFFDB in 16 bits and so DB FF; fallen at 37 is 0x0025,
    // so 25 00. 65536 + 5 keeps only its low 16 bits and goes out as 5.
    const Case cases[] = {
        {37, false, {0xDB, 0xFF, 3, 7, 12}},       {37, true, {0x25, 0x00, 3, 7, 12}}, {0, false, {0, 0, 3, 7, 12}},
        {32768, true, {0x00, 0x80, 3, 7, 12}},  // Past 32767 the score wraps into 16 bits.
        {65536 + 5, true, {0x05, 0x00, 3, 7, 12}},
    };
    for (const Case& c : cases) {
        Packet p = RealtimeScoreSharing::BuildPacket(c.score, c.died, 3, 7, 12);
        EXPECT_EQ(p.ToBytes(), c.bytes) << c.score << (c.died ? " fallen" : " walking");
        EXPECT_EQ(Packet::FromBytes(c.bytes), p);
    }
    // Indices keep their low byte.
    EXPECT_EQ(RealtimeScoreSharing::BuildPacket(1, true, 256 + 4, -1, 9).ToBytes(), (Bytes{1, 0, 4, 0xFF, 9}));
}

// A radio that hands over the packets it is given, one a call, and keeps what was advertised.
class LoopRadio final : public RealtimeScoreSharing::Radio {
public:
    void AdvertiseData(const uint8_t* buffer, int numBytes) override { advertised.assign(buffer, buffer + numBytes); }
    int GetNewBluetoothData(uint8_t* buffer, int maxBytes) override {
        if (incoming.empty()) return 0;
        std::vector<uint8_t> next = incoming.front();
        incoming.pop_front();
        // A packet longer than maxBytes loses its tail, since it has already left the queue; a
        // shorter one reports its real length, which lets the receiver tell it is short.
        int n = std::min(maxBytes, static_cast<int>(next.size()));
        std::copy(next.begin(), next.begin() + n, buffer);
        return n;
    }
    std::deque<std::vector<uint8_t>> incoming;
    std::vector<uint8_t> advertised;
};

TEST(NearbyScorePacket, ShowsWhatArrivesAndClearsFiveSecondsAfter) {
    LoopRadio radio;
    // The radio is shared by the whole class rather than held by one component, so ShareData below
    // reaches it too.
    RealtimeScoreSharing::SetRadio(&radio);
    engine::Scene scene;
    engine::SceneObject& o = scene.CreateObject("Nearby");
    RealtimeScoreSharing& sharing = o.AddComponent<RealtimeScoreSharing>();
    FontRenderer& text = o.AddComponent<FontRenderer>();
    sharing.output = &text;

    sharing.Display(0.1f);  // Nothing heard yet: nothing changes.
    // A negative time marks that no packet has come in yet.
    EXPECT_LT(sharing.timeSinceGotNewData, 0.0f);

    // This goes out as -12; the minus picks the still-walking line and the number is shown without
    // it.
    Bytes walking = RealtimeScoreSharing::BuildPacket(12, false, 0, 0, 0).ToBytes();
    radio.incoming.emplace_back(walking.begin(), walking.end());
    sharing.Display(0.1f);
    EXPECT_EQ(text.translationKey.Key(), Strings::NearbyScoreIsOn.Key());
    EXPECT_EQ(text.numberToInsert, 12);

    Bytes fallen = RealtimeScoreSharing::BuildPacket(40, true, 0, 0, 0).ToBytes();
    radio.incoming.emplace_back(fallen.begin(), fallen.end());
    // Taken as a score, its first two bytes would read 513, so the 40 checked below also shows it
    // was dropped.
    radio.incoming.push_back({1, 2, 3});  // Too short to be a packet: ignored.
    sharing.Display(0.1f);
    EXPECT_EQ(text.translationKey.Key(), Strings::NearbyScoreGot.Key());
    EXPECT_EQ(text.numberToInsert, 40);

    // 48 steps of 0.1 add 4.8 seconds, still short of five; the 0.2 step after them reaches the
    // limit.
    for (int i = 0; i < 48; ++i) sharing.Display(0.1f);
    EXPECT_EQ(text.translationKey.Key(), Strings::NearbyScoreGot.Key());
    sharing.Display(0.2f);
    EXPECT_FALSE(text.translationKey.HasKey());
    EXPECT_TRUE(text.text.empty());

    RealtimeScoreSharing::ShareData(RealtimeScoreSharing::BuildPacket(37, false, 3, 7, 12));
    EXPECT_EQ(radio.advertised, (std::vector<uint8_t>{0xDB, 0xFF, 3, 7, 12}));
    // The radio is a local of this test, so the class must let go of its pointer before the test
    // returns.
    RealtimeScoreSharing::SetRadio(nullptr);
}

}  // namespace
