#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace reelix::encoder {

/// Learns a palette for a whole animation: a ring of colour neurons is pulled toward a sample of the pixels, the
/// winner and its neighbours a little less each cycle, with a bias against neurons that win too often so that rare
/// colours keep a neuron of their own. Then answers the nearest learned colour of any pixel.
///
/// Pixels are bytes in the order red, green, blue; the palette comes out in the same order, entry k being neuron k.
class NeuralQuantiser {
public:
    /// 255 colours, so that palette index 255 stays free for transparency.
    static constexpr int kNeurons = 255;

    /// `sampleFactor` 1 learns from every pixel (best), 100 from every hundredth (fastest); clamped into 1..100.
    NeuralQuantiser(std::span<const uint8_t> pixels, int sampleFactor);

    /// Learns the palette; `progress` (may be empty) hears 0.5 up to 1 as the learning goes.
    void Learn(const std::function<void(float)>& progress = {});
    /// The palette, 3 bytes a colour in neuron order: 765 bytes once learned.
    std::vector<uint8_t> ColourMap() const;
    /// The index of the nearest learned colour.
    int Map(int red, int green, int blue) const;

    /// The factor sampling really used (a picture of under 1509 bytes is sampled whole).
    int SampleFactor() const { return sampleFactor; }

private:
    struct Neuron {
        std::array<int32_t, 3> colour{};  ///< Red, green, blue, scaled up by the bias shift while learning.
        int32_t index = 0;                ///< Its neuron number, kept through the sort by green.
    };

    int Contest(int red, int green, int blue);
    void AlterSingle(int alpha, int neuron, int red, int green, int blue);
    void AlterNeighbours(int radius, int neuron, int red, int green, int blue);
    void Unbias();
    void BuildIndex();
    void SetRadius(int radius, int alpha);

    std::span<const uint8_t> pixels;
    int sampleFactor;
    std::array<Neuron, kNeurons> network{};
    std::array<int32_t, kNeurons> bias{};
    std::array<int32_t, kNeurons> frequency{};
    std::array<int32_t, 32> radiusPower{};  ///< Neighbour pull by distance in the ring, for the current radius.
    std::array<int32_t, 256> greenIndex{};  ///< Where the search starts for each green value, once learned.
    bool learned = false;
};

}  // namespace reelix::encoder
