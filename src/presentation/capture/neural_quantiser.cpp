/*
 * Learns a palette by pulling a line of neurons, each holding a colour, toward sampled pixels
 * until they spread over the picture's colours. The constructor lays out a grey ramp; Learn runs
 * the contests with pulls that weaken and narrow, then scales the colours back to bytes and sorts
 * them by green for the search in Map. Sorting moves the neurons, so each carries its palette
 * position in index, and ColourMap and Map both answer by that position.
 */
#include "presentation/capture/neural_quantiser.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace reelix::encoder {

namespace {

constexpr int kCycles = 100;       // Learning cycles over the sample.
constexpr int kNetBiasShift = 4;   // Colours are learned with 4 more bits than they have.
constexpr int kIntBiasShift = 16;  // Frequency and bias are fixed point with 16 bits.
constexpr int32_t kIntBias = 1 << kIntBiasShift;
constexpr int kGammaShift = 10;
constexpr int kBetaShift = 10;
constexpr int32_t kBeta = kIntBias >> kBetaShift;  // 1/1024 of the frequency moves each contest.
constexpr int32_t kBetaGamma = kIntBias << (kGammaShift - kBetaShift);
constexpr int kRadiusBiasShift = 6;  // The neighbourhood radius has 6 fractional bits.
constexpr int32_t kInitialRadius = (NeuralQuantiser::kNeurons >> 3) << kRadiusBiasShift;
constexpr int32_t kRadiusDecrement = 30;  // The radius shrinks by 1/30 each cycle.
constexpr int kAlphaBiasShift = 10;
constexpr int32_t kInitialAlpha = 1 << kAlphaBiasShift;
constexpr int kRadBiasShift = 8;
constexpr int32_t kRadBias = 1 << kRadBiasShift;
constexpr int32_t kAlphaRadBias = 1 << (kAlphaBiasShift + kRadBiasShift);
// A stepping prime that does not divide the picture visits its pixels in a scattered order.
constexpr int kPrimes[] = {499, 491, 487, 503};
constexpr size_t kSmallestSampledPicture = 3 * 503;  // Below this, every pixel is learned.
constexpr int kSearchStart = 1000;                   // Larger than any distance of three bytes.

}  // namespace

NeuralQuantiser::NeuralQuantiser(std::span<const uint8_t> pixels, int sampleFactor)
    : pixels(pixels), sampleFactor(std::clamp(sampleFactor, 1, 100)) {
    if (pixels.size() < kSmallestSampledPicture) this->sampleFactor = 1;
    for (int i = 0; i < kNeurons; ++i) {
        // The ramp is in learning scale, from 0 to just under 4096, which is 256 levels times 16.
        const int32_t grey = (i << (kNetBiasShift + 8)) / kNeurons;
        network[i].colour = {grey, grey, grey};
        network[i].index = i;
        frequency[i] = kIntBias / kNeurons;
        bias[i] = 0;
    }
}

void NeuralQuantiser::SetRadius(int radius, int alpha) {
    // The pull falls off as a parabola: with radius 4, distance 2 gets (16 - 4) * 256 / 16 = 192,
    // three quarters of alpha * 256. Radius 0 skips the loop and so the division by zero.
    for (int i = 0; i < radius; ++i)
        radiusPower[i] = alpha * (((radius * radius - i * i) * kRadBias) / (radius * radius));
}

void NeuralQuantiser::Learn(const std::function<void(float)>& progress) {
    const size_t length = pixels.size() - pixels.size() % 3;
    // With no whole pixel the grey ramp becomes the palette, and it must still be scaled and
    // indexed before Map can search it.
    if (length == 0) {
        Unbias();
        BuildIndex();
        if (progress) progress(1.0f);
        return;
    }
    // Sparser sampling makes alpha decay more slowly per cycle: the divisor is 30 at factor 1, 33
    // at 10 and 63 at 100.
    const int alphaDecrement = 30 + (sampleFactor - 1) / 3;
    const size_t samples = length / (3 * static_cast<size_t>(sampleFactor));
    // A small picture would give a cycle of no samples; the learning then slows at every sample.
    const size_t cycle = std::max<size_t>(1, samples / kCycles);
    size_t step = 3;
    if (length >= kSmallestSampledPicture) {
        step = 3 * static_cast<size_t>(kPrimes[3]);
        for (int prime : {kPrimes[0], kPrimes[1], kPrimes[2]})
            if (length % static_cast<size_t>(prime) != 0) {
                step = 3 * static_cast<size_t>(prime);
                break;
            }
    }
    int32_t alpha = kInitialAlpha;
    int32_t radius = kInitialRadius;
    int rad = radius >> kRadiusBiasShift;
    // A radius of 1 would move no neighbour, as AlterNeighbours excludes both bounds, so it counts
    // as 0.
    if (rad <= 1) rad = 0;
    SetRadius(rad, alpha);

    size_t at = 0;
    for (size_t i = 0; i < samples;) {
        const int red = pixels[at] << kNetBiasShift;
        const int green = pixels[at + 1] << kNetBiasShift;
        const int blue = pixels[at + 2] << kNetBiasShift;
        const int winner = Contest(red, green, blue);
        AlterSingle(alpha, winner, red, green, blue);
        if (rad != 0) AlterNeighbours(rad, winner, red, green, blue);
        at += step;
        // Step and length are multiples of 3, so the position stays on a pixel's red byte. The
        // step never exceeds length, so one subtraction is enough to wrap.
        if (at >= length) at -= length;
        ++i;
        if (progress && i % 100 == 0) progress(0.5f + 0.49f * static_cast<float>(i) / static_cast<float>(samples));
        if (i % cycle == 0) {
            // At divisor 30, 1024 loses 34 and becomes 990. Once alpha is below the divisor the
            // integer division gives 0, so it never reaches zero.
            alpha -= alpha / alphaDecrement;
            radius -= radius / kRadiusDecrement;
            rad = radius >> kRadiusBiasShift;
            if (rad <= 1) rad = 0;
            SetRadius(rad, alpha);
        }
    }
    // This comes before BuildIndex, whose table is indexed by green as a byte value.
    Unbias();
    if (progress) progress(0.99f);
    BuildIndex();
    if (progress) progress(1.0f);
}

// The neuron nearest the colour moves its frequency up, the others down; the answer is the nearest once each
// neuron's bias against winning too often is counted.
int NeuralQuantiser::Contest(int red, int green, int blue) {
    int32_t bestDistance = INT32_MAX, bestBiasedDistance = INT32_MAX;
    int best = 0, bestBiased = 0;
    for (int i = 0; i < kNeurons; ++i) {
        const auto& n = network[i].colour;
        const int32_t distance = std::abs(n[0] - red) + std::abs(n[1] - green) + std::abs(n[2] - blue);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
        // Frequent winners have a negative bias, which adds to their distance. One win takes 65536
        // off the bias, and 65536 >> 12 = 16 is one byte level of one channel in learning scale.
        const int32_t biased = distance - (bias[i] >> (kIntBiasShift - kNetBiasShift));
        if (biased < bestBiasedDistance) {
            bestBiasedDistance = biased;
            bestBiased = i;
        }
        const int32_t betaFrequency = frequency[i] >> kBetaShift;
        frequency[i] -= betaFrequency;
        bias[i] += betaFrequency << kGammaShift;
    }
    // The win is credited to the nearest neuron by plain distance, even when the biased winner
    // returned is another one.
    frequency[best] += kBeta;
    bias[best] -= kBetaGamma;
    return bestBiased;
}

void NeuralQuantiser::AlterSingle(int alpha, int neuron, int red, int green, int blue) {
    // At alpha 1024 the neuron lands on the colour; at 512 a component of 1600 moves toward 800 as
    // far as 1200. It never overshoots, so components stay in range.
    auto& n = network[neuron].colour;
    n[0] -= (alpha * (n[0] - red)) / kInitialAlpha;
    n[1] -= (alpha * (n[1] - green)) / kInitialAlpha;
    n[2] -= (alpha * (n[2] - blue)) / kInitialAlpha;
}

void NeuralQuantiser::AlterNeighbours(int radius, int neuron, int red, int green, int blue) {
    // Both bounds are exclusive, so distances run from 1 to radius - 1, entries that SetRadius
    // must already have filled for this radius.
    const int low = std::max(neuron - radius, -1);
    const int high = std::min(neuron + radius, kNeurons);
    auto pull = [&](int at, int32_t power) {
        auto& n = network[at].colour;
        // Power is at most 2^18 and the difference is under 2^12, so the product fits in 32 bits.
        n[0] -= (power * (n[0] - red)) / kAlphaRadBias;
        n[1] -= (power * (n[1] - green)) / kAlphaRadBias;
        n[2] -= (power * (n[2] - blue)) / kAlphaRadBias;
    };
    int above = neuron + 1, below = neuron - 1, distance = 1;
    while (above < high || below > low) {
        const int32_t power = radiusPower[distance++];
        if (above < high) pull(above++, power);
        if (below > low) pull(below--, power);
    }
}

void NeuralQuantiser::Unbias() {
    for (int i = 0; i < kNeurons; ++i) {
        for (int32_t& c : network[i].colour) c >>= kNetBiasShift;
        network[i].index = i;
    }
}

// Sorts the neurons by green and notes, for each green value, the middle of the run of neurons that have it: the
// search starts there and walks outward.
void NeuralQuantiser::BuildIndex() {
    constexpr int kLast = kNeurons - 1;
    int previous = 0, start = 0;
    for (int i = 0; i < kNeurons; ++i) {
        int smallest = i;
        for (int j = i + 1; j < kNeurons; ++j)
            if (network[j].colour[1] < network[smallest].colour[1]) smallest = j;
        if (smallest != i) std::swap(network[i], network[smallest]);
        const int green = network[i].colour[1];
        if (green != previous) {
            // If positions 4 to 9 have green 20 and position 10 has green 23, entry 20 becomes (4
            // + 10) >> 1 = 7, and the unused greens 21 and 22 point to 10.
            greenIndex[previous] = (start + i) >> 1;
            for (int g = previous + 1; g < green; ++g) greenIndex[g] = i;
            previous = green;
            start = i;
        }
    }
    greenIndex[previous] = (start + kLast) >> 1;
    for (int g = previous + 1; g < 256; ++g) greenIndex[g] = kLast;
    learned = true;
}

std::vector<uint8_t> NeuralQuantiser::ColourMap() const {
    std::vector<uint8_t> map(3 * kNeurons);
    for (const Neuron& n : network)
        for (int c = 0; c < 3; ++c)
            map[3 * static_cast<size_t>(n.index) + c] = static_cast<uint8_t>(std::clamp(n.colour[c], 0, 255));
    return map;
}

int NeuralQuantiser::Map(int red, int green, int blue) const {
    if (!learned) return 0;
    int bestDistance = kSearchStart, best = 0;
    auto consider = [&](const Neuron& n, int greenDistance) {
        int distance = greenDistance + std::abs(n.colour[0] - red);
        if (distance >= bestDistance) return;
        distance += std::abs(n.colour[2] - blue);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = n.index;
        }
    };
    // For a green above every neuron's, the walk starts at the last one and its signed distance is
    // negative, hence the absolute value passed to consider.
    int up = greenIndex[std::clamp(green, 0, 255)], down = up - 1;
    while (up < kNeurons || down >= 0) {
        if (up < kNeurons) {
            const Neuron& n = network[up];
            const int distance = n.colour[1] - green;
            // Greens only grow in this direction, so once green alone is no better than the best
            // total, nothing further can win and this side ends.
            if (distance >= bestDistance) {
                up = kNeurons;
            } else {
                ++up;
                consider(n, std::abs(distance));
            }
        }
        if (down >= 0) {
            const Neuron& n = network[down];
            const int distance = green - n.colour[1];
            if (distance >= bestDistance) {
                down = -1;
            } else {
                --down;
                consider(n, std::abs(distance));
            }
        }
    }
    return best;
}

}  // namespace reelix::encoder
