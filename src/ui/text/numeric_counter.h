#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {
class Mesh;
}

/// A number drawn in 3D digits that rolls like a mechanical counter: the shown value springs towards the wanted
/// one, the lowest digit flips over and away while the next flips in, and a carry turns every 9 above it at once.
class NumericCounter final : public engine::Component {
public:
    enum class CounterType : int32_t { Custom = 0, Score = 1, Coins = 2, CollectedScore = 3, CollectedTime = 4 };

    /// What counters read from the game above the text library: the run's score, whether the world scores in
    /// tenths, and the world table's colours. The menus give them at start-up; without them a score reads 0 in
    /// whole numbers and every counter keeps its authored colours.
    class Readings {
    public:
        /// The colours of counters that leave theirs black: the coin counter's face and outline, and any outline.
        struct TableColours {
            engine::Color coinInside, coinOutside, outline;
        };
        /// What a score counter shows of the run's score.
        virtual int32_t Score() const = 0;
        /// The presents carried since the last checkpoint.
        virtual int32_t CollectedScore() const = 0;
        /// The score counts tenths: the world is timed, or is the activity world.
        virtual bool ScoreInTenths() const = 0;
        virtual TableColours tableColours() const = 0;

    protected:
        ~Readings() = default;
    };

    static void Describe(engine::Type<NumericCounter>& type);
    static void SetReadings(const Readings* readings) { s_readings = readings; }

    float desiredValue() const;
    /// Makes this a Custom counter that shows `value`.
    void SetDesiredValue(float value);
    /// Shows the wanted value at once, without a roll.
    void Reset();
    /// The font's mesh of one digit, nullptr until it is built.
    static const engine::Mesh* GetDigitMesh(int digit);
    static bool EnsureGlyphsLoaded() { return true; }
    /// The width of the last drawn number, in font pixels.
    float lastSetTotalWidth() const { return m_lastSetTotalWidth; }
    void SetLastSetTotalWidth(float value) { m_lastSetTotalWidth = value; }
    /// The width of the last drawn number at the present font size, in local units.
    float LastDrawnWidth() const;
    /// What a layout should make room for: the integer digits only, in local units.
    float PreferredWidth() const;

    /// One step of the spring: the critically damped ease of `current` towards `target`, at most `maxSpeed` per
    /// second, never past the target.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

    CounterType type = CounterType::Custom;
    float customDesiredValue = 0.0f;
    float fontSize = 1.0f;   ///< Glyph height in local units; 0 or less draws nothing.
    float thickness = 2.0f;  ///< Depth scale of the glyphs.
    int32_t useDecimalPointAtIndex = 0;
    engine::Color insideColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color outsideColor{0.0f, 0.0f, 0.0f, 1.0f};
    float smoothTime = 0.1f;  ///< Seconds.
    float maxSpeed = 15.0f;   ///< Units of the number per second.
    bool castShadows = true;
    bool recieveShadows = false;
    float alignment = 0.5f;  ///< 0 starts at the origin, 1 ends there.
    float iconAlignementOffset = 0.0f;
    bool drawZero = false;
    float alpha = 1.0f;  ///< Below 1 the digits dissolve through the dither cut-out.
    /// A second drawing of every digit on this layer, when above 0: a small copy standing in the world at
    /// `alsoDrawAtPosition`, turned to the side and scaled by `alsoDrawAtScale` (0 draws none).
    int32_t alsoDrawOnLayer = 0;
    engine::Vec3 alsoDrawAtPosition{0.0f};
    float alsoDrawAtScale = 0.0f;

    float currentValue = 0.0f;
    float vel = 0.0f;

private:
    void OnCreate() override;
    void OnEnable() override { isFirstFrame = true; }
    void OnAfterFrame() override;

    int DecimalDigits() const;
    bool ShouldDraw(float v) const;
    void DrawDigits(float value, int decimals);
    void DrawGlyph(const engine::Mesh* mesh, const engine::Mat4& base, const engine::Mat4& copy, const engine::Vec3& at,
                   float scale, float flipDegrees);
    void DrawOnLayer(const engine::Mesh* mesh, const engine::Mat4& matrix, int layer);

    static inline const Readings* s_readings = nullptr;

    bool isFirstFrame = true;
    float preferredWidthWas = 0.0f;
    float m_lastSetTotalWidth = 0.0f;
    engine::Ref<engine::SceneObject> iconMesh;
    engine::Vec3 iconScale{1.0f};
    engine::MaterialPropertyBlock matProperties;
};
