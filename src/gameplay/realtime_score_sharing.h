#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

class FontRenderer;

namespace gameplay {

/// Tells devices nearby the player's score and look over a short-range radio, and shows a line when one of theirs
/// arrives: "is on" with the live score while that player walks, "got" with the final score after they fell. This
/// build has no radio: the packet is built on every score change and goes nowhere, and nothing ever arrives.
class RealtimeScoreSharing final : public engine::Component {
public:
    /// Five bytes, little-endian, no padding: the score (negated while the sender is alive), then the sender's
    /// legs, body and head indices.
    struct DataPacket {
        int16_t score = 0;
        uint8_t legs = 0;
        uint8_t body = 0;
        uint8_t head = 0;

        std::array<uint8_t, 5> ToBytes() const;
        static DataPacket FromBytes(const std::array<uint8_t, 5>& bytes);
        bool operator==(const DataPacket&) const = default;
    };
    static constexpr int expectedPacketSize = 5;

    /// What a radio does; the default one sends nothing and hears nothing.
    class Radio {
    public:
        virtual ~Radio() = default;
        virtual void AdvertiseData(const uint8_t* buffer, int numBytes) = 0;
        /// Copies a newly received packet of at most `maxBytes` into `buffer`; the bytes delivered.
        virtual int GetNewBluetoothData(uint8_t* buffer, int maxBytes) = 0;
    };
    /// `radio` (kept by the caller) in place of the silent one; nullptr puts the silent one back.
    static void SetRadio(Radio* radio);

    static void Describe(engine::Type<RealtimeScoreSharing>& type);

    /// The packet of a score and look: the score truncated to 16 bits, negated while alive; the indices' low bytes.
    static DataPacket BuildPacket(int32_t score, bool hasDied, int32_t legs, int32_t body, int32_t head);
    /// Builds the player's packet from the run's score and the saved look, and advertises it.
    static void UpdateShareData();
    static void ShareData(const DataPacket& packet);
    static std::optional<DataPacket> GetNewData();
    /// The last packet advertised.
    static DataPacket lastSharedPacket();

    engine::Ref<FontRenderer> output;
    float timeSinceGotNewData = -1.0f;  ///< -1 until the first packet.

    /// The display step, with the frame's unscaled time.
    void Display(float unscaledDeltaTime);

private:
    void OnFrame() override;
};

}  // namespace gameplay
