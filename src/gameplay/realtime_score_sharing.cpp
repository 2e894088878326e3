/*
 * Exchanges scores with nearby devices as five-byte packets and shows the last one received.
 * Outgoing, UpdateShareData gathers score and look, BuildPacket encodes them and ShareData hands
 * the bytes to the radio. Incoming, each frame's Display polls GetNewData and writes the line. The
 * sign of the score carries the state: negative while the sender still plays, positive after
 * death. Both directions share one buffer and one radio pointer.
 */
#include "gameplay/realtime_score_sharing.h"

#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "gameplay/score.h"
#include "ui/text/font_renderer.h"
#include "ui/text/strings.h"

namespace gameplay {

namespace {
// A received line stays this long after the last packet.
constexpr float kShowLineSeconds = 5.0f;

// Stands in when no radio is set, so `radio` is never null and needs no test. It delivers 0 bytes,
// which GetNewData treats as no packet.
class SilentRadio final : public RealtimeScoreSharing::Radio {
public:
    void AdvertiseData(const uint8_t*, int) override {}
    int GetNewBluetoothData(uint8_t*, int) override { return 0; }
};

SilentRadio silentRadio;
RealtimeScoreSharing::Radio* radio = &silentRadio;
// Shared by sending and receiving, which never overlap; kept for the program's life.
std::array<uint8_t, RealtimeScoreSharing::expectedPacketSize> packetBuffer{};
RealtimeScoreSharing::DataPacket lastShared;

// Going through unsigned gives a defined result for any value: 260 becomes 4, -1 becomes 255.
uint8_t LowByte(int32_t v) { return static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFF); }
int32_t Saved(const InventoryItem* item) { return item ? item->Value() : 0; }
}  // namespace

// Low byte first, independent of the machine's byte order: -300 is 0xFED4 and is sent as D4 FE.
// FromBytes must mirror this layout.
std::array<uint8_t, 5> RealtimeScoreSharing::DataPacket::ToBytes() const {
    auto s = static_cast<uint16_t>(score);
    return {static_cast<uint8_t>(s & 0xFF), static_cast<uint8_t>(s >> 8), legs, body, head};
}

RealtimeScoreSharing::DataPacket RealtimeScoreSharing::DataPacket::FromBytes(const std::array<uint8_t, 5>& b) {
    auto s = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return {static_cast<int16_t>(s), b[2], b[3], b[4]};
}

// The pointer is not owned, so a radio has to outlive its use here or be replaced first; null
// brings back the silent one.
void RealtimeScoreSharing::SetRadio(Radio* r) { radio = r ? r : &silentRadio; }

void RealtimeScoreSharing::Describe(engine::Type<RealtimeScoreSharing>& type) {
    type.Field("output", &RealtimeScoreSharing::output);
}

// Negation is done on unsigned values, where wrapping is defined. A score of 300 travels as -300
// during the run and as 300 after death.
RealtimeScoreSharing::DataPacket RealtimeScoreSharing::BuildPacket(int32_t score, bool hasDied, int32_t legs,
                                                                   int32_t body, int32_t head) {
    // The score keeps its low 16 bits: a score past 32767 wraps, as the packet has always carried it.
    uint32_t wire = hasDied ? static_cast<uint32_t>(score) : 0u - static_cast<uint32_t>(score);
    return {static_cast<int16_t>(static_cast<uint16_t>(wire & 0xFFFF)), LowByte(legs), LowByte(body), LowByte(head)};
}

void RealtimeScoreSharing::UpdateShareData() {
    Score* score = Score::Instance();
    ::Game* g = ::Game::Instance();
    Inventory& saved = Inventory::Instance();
    ShareData(BuildPacket(score ? score->score() : 0, g && g->HasPlayerDied(), Saved(saved.SelectedLegs),
                          Saved(saved.SelectedBody), Saved(saved.SelectedHead)));
}

void RealtimeScoreSharing::ShareData(const DataPacket& packet) {
    // Kept apart from the buffer, because the next receive may overwrite the bytes that were sent.
    lastShared = packet;
    packetBuffer = packet.ToBytes();
    radio->AdvertiseData(packetBuffer.data(), expectedPacketSize);
}

std::optional<RealtimeScoreSharing::DataPacket> RealtimeScoreSharing::GetNewData() {
    int delivered = radio->GetNewBluetoothData(packetBuffer.data(), expectedPacketSize);
    // A short delivery is discarded whole, since the rest of the buffer could still hold bytes of
    // an earlier packet.
    if (delivered < expectedPacketSize) return std::nullopt;
    return DataPacket::FromBytes(packetBuffer);
}

RealtimeScoreSharing::DataPacket RealtimeScoreSharing::lastSharedPacket() { return lastShared; }

void RealtimeScoreSharing::OnFrame() { Display(engine::Time::unscaledDeltaTime); }

void RealtimeScoreSharing::Display(float unscaledDeltaTime) {
    FontRenderer* text = output.Get();
    if (std::optional<DataPacket> p = GetNewData()) {
        if (text) {
            bool alive = p->score < 0;
            text->translationKey = alive ? Strings::NearbyScoreIsOn : Strings::NearbyScoreGot;
            // Widened before the sign is flipped, so -32768 becomes 32768, which 16 bits could not
            // hold.
            text->numberToInsert = alive ? -static_cast<int32_t>(p->score) : p->score;
        }
        // The timer restarts even without an output. While it is negative, no packet has started
        // it and the text is left alone.
        timeSinceGotNewData = 0.0f;
    } else if (timeSinceGotNewData < 0.0f) {
        return;
    }
    timeSinceGotNewData += unscaledDeltaTime;
    // The timer keeps growing past five seconds, so the line is emptied on each later frame until
    // a new packet arrives.
    if (timeSinceGotNewData > kShowLineSeconds && text) text->SetActualText("");
}

}  // namespace gameplay
