/*
 * Eases a shown number towards a wanted one each frame and draws it as 3D digits from right to
 * left. OnAfterFrame picks the colours, steps the spring and hands the value to DrawDigits. There
 * the whole part gives the digits and the fraction says how far the rolling ones have turned.
 * DrawGlyph places a digit and DrawOnLayer picks its material and submits it, reading colours and
 * fade from matProperties, which must therefore be filled first. Positions stay in font pixels
 * until a matrix scales them.
 */
#include "ui/text/numeric_counter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "game/game.h"
#include "ui/text/pcf_font.h"

namespace {

constexpr float kCell = 8.0f;  // Font pixels per digit.
constexpr float kDecimalScale = 0.66f;
constexpr float kDecimalDrop = -1.36f;
constexpr float kPointAdvance = 5.0f;
constexpr float kDecimalWidthPerDigit = -0.34f * kDecimalScale;
constexpr float kDecimalWidthBase = 3.3f;
constexpr float kOutgoingGone = 0.99f;  // Roll at which the old digit has flipped out of sight.
// The old digit is full size up to a roll of 0.5 and shrinks to nothing at 0.99; the new one grows
// from 0.01 and is full size at 0.5.
constexpr float kFlipHalf = 0.49f;
constexpr float kIncomingShows = 0.01f;
constexpr float kLeadingStart = 0.4f;  // A new leading digit waits until the roll is well under way.
constexpr float kLeadingGrow = 0.4f;
constexpr float kIconRaiseUntil = 0.5f;
constexpr float kCopyTurnDegrees = -105.0f;  // The copy in the world faces the side the camera watches from.

// True when the next whole step needs one more digit: 99 with 2 digits is, 9 with 2 digits is not.
// The power is rounded because pow may miss the exact integer.
bool IsAllNines(int64_t n, int digits) {
    double tens = std::nearbyint(std::pow(10.0, digits));
    return static_cast<double>(n) == tens - 1.0;
}

// Values below 1 are lifted to 1, which keeps the logarithm from going negative and gives 0 one
// digit: 0.3 has 1, 99.5 has 2, 100 has 3.
int IntegerDigits(float v) { return static_cast<int>(std::floor(std::log10(std::max(v, 1.0f)))) + 1; }

// A negative layer is refused first, so it cannot match even if one of the layer constants is
// negative.
bool IsWorldLayer(int layer) {
    return layer >= 0 && (layer == Layers::World || layer == Layers::Ground || layer == Layers::UI_World3D);
}

}  // namespace

// The strings are the keys authored data uses, odd spellings included, so renaming one cuts off
// the values stored under it.
void NumericCounter::Describe(engine::Type<NumericCounter>& type) {
    // Authored as "counterType": "type" names the component itself.
    type.Field("counterType", &NumericCounter::type)
        .Field("customDesiredValue", &NumericCounter::customDesiredValue)
        .Field("fontSize", &NumericCounter::fontSize)
        .Field("thickness", &NumericCounter::thickness)
        .Field("useDecimalPointAtIndex", &NumericCounter::useDecimalPointAtIndex)
        .Field("insideColor", &NumericCounter::insideColor)
        .Field("outsideColor", &NumericCounter::outsideColor)
        .Field("smoothTime", &NumericCounter::smoothTime)
        .Field("maxSpeed", &NumericCounter::maxSpeed)
        .Field("castShadows", &NumericCounter::castShadows)
        .Field("recieveShadows", &NumericCounter::recieveShadows)
        .Field("alignment", &NumericCounter::alignment)
        .Field("iconAlignementOffset", &NumericCounter::iconAlignementOffset)
        .Field("drawZero", &NumericCounter::drawZero)
        .Field("alpha", &NumericCounter::alpha)
        .Field("alsoDrawOnLayer", &NumericCounter::alsoDrawOnLayer)
        .Field("alsoDrawAtPosition", &NumericCounter::alsoDrawAtPosition)
        .Field("alsoDrawAtScale", &NumericCounter::alsoDrawAtScale);
}

float NumericCounter::desiredValue() const {
    Game* game = Game::Instance();
    switch (type) {
        case CounterType::Custom: return customDesiredValue;
        case CounterType::Score: return s_readings ? static_cast<float>(s_readings->Score()) : 0.0f;
        case CounterType::CollectedScore: return s_readings ? static_cast<float>(s_readings->CollectedScore()) : 0.0f;
        case CounterType::Coins: {
            InventoryItem* coins = Inventory::Instance().Coins;
            // Coins in the game's transient sum are held back from the total, so the counter rises
            // only as that sum drains.
            int32_t flying = game ? game->transientCollectedCoinValue() : 0;
            return static_cast<float>((coins ? coins->Value() : 0) - flying);
        }
        case CounterType::CollectedTime: {
            InventoryItem* presents = Inventory::Instance().VantoActivityPresentCounts;
            return static_cast<float>(presents ? presents->Value() : 0);
        }
    }
    return 0.0f;
}

// Leaves currentValue alone, so the digits roll to the new value; call Reset afterwards to jump
// there.
void NumericCounter::SetDesiredValue(float value) {
    type = CounterType::Custom;
    customDesiredValue = value;
}

// A negative wanted value (the activity's score can dip below zero) would draw a minus-less garbage of digits: the
// counter never shows less than zero, snapping included.
void NumericCounter::Reset() {
    currentValue = std::max(desiredValue(), 0.0f);
    // Leftover speed would push the number away from the value just set.
    vel = 0.0f;
}

// Wraps any integer onto 0 to 9. DrawDigits relies on this when it asks for the digit after 9: 10
// gives the mesh of 0.
const engine::Mesh* NumericCounter::GetDigitMesh(int digit) {
    return PCFFont::Instance().ReferenceMesh('0' + ((digit % 10) + 10) % 10);
}

float NumericCounter::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                 float dt) {
    // The engine takes the time step before the speed limit, the reverse of this signature; both
    // are floats, so a swap would compile unnoticed.
    return engine::math::SmoothDamp(current, target, velocity, smoothTime, dt, maxSpeed);
}

void NumericCounter::OnCreate() {
    if (engine::SceneObject* icon = Owner().Find("Icon")) {
        iconMesh = icon;
        iconScale = icon->LocalScale();
    }
}

// How many of the lowest digits stand after the point. A score in tenths gets at least one, so 123
// reads 12.3, while a larger authored count is kept.
int NumericCounter::DecimalDigits() const {
    int e = useDecimalPointAtIndex;
    if (type == CounterType::Score && s_readings && s_readings->ScoreInTenths()) e = std::max(e, 1);
    return e;
}

float NumericCounter::PreferredWidth() const {
    float v = currentValue;
    int64_t n = static_cast<int64_t>(std::floor(v));
    float f = std::clamp(v - static_cast<float>(n), 0.0f, 1.0f);
    int d = IntegerDigits(v);
    float r = fontSize / static_cast<float>(PCFFont::Instance().size());
    // While all nines roll over, the width grows with the fraction instead of jumping a cell: 99
    // takes 16 font pixels, 99.5 takes 20 and 100 takes 24.
    return (kCell * static_cast<float>(d) + (IsAllNines(n, d) ? kCell * f : 0.0f)) * r;
}

float NumericCounter::LastDrawnWidth() const {
    const int pixels = PCFFont::Instance().size();
    return pixels > 0 ? m_lastSetTotalWidth * fontSize / static_cast<float>(pixels) : 0.0f;
}

bool NumericCounter::ShouldDraw(float v) const { return drawZero || v > 0.0f; }

void NumericCounter::OnAfterFrame() {
    // OnEnable sets this flag again, so a counter that is switched back on starts at its wanted
    // value rather than rolling from an old one.
    if (isFirstFrame) {
        isFirstFrame = false;
        Reset();
    }
    const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color inside = insideColor, outside = outsideColor;
    auto dark = [](const engine::Color& c) { return c.r <= 0.0f && c.g <= 0.0f && c.b <= 0.0f; };
    if (s_readings) {
        const Readings::TableColours table = s_readings->tableColours();
        // The coin colours replace the authored pair only when both are black; a coin counter with
        // just a black outline falls through to the general outline colour.
        if (type == CounterType::Coins && dark(inside) && dark(outside)) {
            inside = table.coinInside;
            outside = table.coinOutside;
        } else if (outside == black) {
            outside = table.outline;
        }
    }
    matProperties.Clear();
    matProperties.SetColor("_Color", inside);
    matProperties.SetColor("_OutlineColor", outside);
    if (alpha < 1.0f) matProperties.SetFloat("_CuttoutMaskScalar", std::clamp(1.0f - alpha, 0.0f, 1.0f));
    currentValue =
        SmoothDamp(currentValue, std::max(desiredValue(), 0.0f), vel, smoothTime, maxSpeed, Game::unscaledDeltaTime());
    // When nothing is drawn, the last drawn width keeps its earlier value.
    if (fontSize > 0.0f && ShouldDraw(currentValue)) DrawDigits(currentValue, DecimalDigits());
    float preferred = PreferredWidth();
    if (preferred != preferredWidthWas) preferredWidthWas = preferred;
}

void NumericCounter::DrawDigits(float v, int e) {
    const int64_t n = static_cast<int64_t>(std::floor(v));
    // The roll, 0 to 1. From 8388608 upwards a float holds no fraction, so digits there change
    // without rolling.
    const float f = std::clamp(v - static_cast<float>(n), 0.0f, 1.0f);
    const int d0 = IntegerDigits(v);
    // Decimals need at least one digit before the point: 5 with one decimal is padded to two
    // digits and reads 0.5.
    const int m = e < 1 ? 0 : e + 1;
    const int digits = std::max(d0, m);
    const bool nines = IsAllNines(n, digits);
    float w = kCell * static_cast<float>(digits) + (nines ? kCell * f : 0.0f);
    if (e >= 1) w += static_cast<float>(e) * kDecimalWidthPerDigit + kDecimalWidthBase;
    m_lastSetTotalWidth = w;
    const float r = fontSize / static_cast<float>(PCFFont::Instance().size());
    // Left edge of the number in font pixels. With alignment 0.5 and a width of 16 it is -8; at
    // alignment 1 the icon offset has no effect.
    const float a = -alignment * w - iconAlignementOffset * (1.0f - alignment);
    engine::Mat4 base =
        glm::scale(glm::translate(Owner().LocalToWorld(), engine::Vec3(a * r, 0.0f, 0.0f)), engine::Vec3(r));
    // The copy starts from the identity, not from the owner's transform, so moving or aligning the
    // counter does not move it.
    engine::Mat4 copy = glm::translate(engine::Mat4(1.0f), alsoDrawAtPosition);
    copy = glm::rotate(copy, kCopyTurnDegrees * engine::math::kDegToRad, engine::Vec3(0.0f, 1.0f, 0.0f));
    copy = glm::scale(copy, engine::Vec3(alsoDrawAtScale));
    if (iconMesh) {
        // The icon hops up by one font pixel during the first half of each roll.
        bool raised = f > 0.01f && f <= kIconRaiseUntil;
        iconMesh->SetLocalPosition({(a - kCell) * r, raised ? r : 0.0f, 0.0f});
    }
    float c = w, advance = 0.0f;
    int i = 0;
    int64_t k = n;
    bool carry = true;
    // Runs from the lowest digit upwards, with c as the right edge of the current cell. At 99.5
    // both nines roll, then a third pass finds no digit left and brings in the leading 1.
    for (;;) {
        const int64_t before = k;
        const int d = static_cast<int>(k % 10);
        k /= 10;
        c -= advance;
        const bool decimal = i < e;
        const float b = decimal ? kDecimalScale : 1.0f;
        const float y = decimal ? kDecimalDrop : 0.0f;
        const float x = c - 0.5f * kCell * b;
        // A digit rolls only if every digit below it is a 9: at 129.3 the 9 and the 2 turn by 0.3
        // while the 1 stands still.
        const float p = carry ? f : 0.0f;
        // The cell beyond the present digits, reached only by a carry out of all nines; its 0 must
        // not be seen flipping away.
        const bool leading = d == 0 && i == digits;
        if (!leading && p < kOutgoingGone && (d != 0 || drawZero || digits != 1))
            DrawGlyph(GetDigitMesh(d), base, copy, {x, y, 0.0f},
                      b * std::clamp((p - kOutgoingGone) / -kFlipHalf, 0.0f, 1.0f), p * 180.0f);
        advance = kCell * b;
        if (decimal) {
            DrawGlyph(PCFFont::Instance().ReferenceMesh('.'), base, copy, {x - 6.5f * b, y + 1.5f * b - 4.0f, 0.0f}, b,
                      0.0f);
            advance = kCell * b + kPointAdvance * b;
        }
        if (p >= kIncomingShows) {
            // A new leading digit grows between rolls of 0.4 and 0.8, by which time the widening
            // number has made most of its room: at 0.5 it has a quarter of its size.
            float grow = leading ? std::clamp((p - kLeadingStart) / kLeadingGrow, 0.0f, 1.0f)
                                 : std::clamp((p - kIncomingShows) / kFlipHalf, 0.0f, 1.0f);
            // Turns from -180 degrees to 0, so the new digit lands upright just as the value
            // reaches the next whole number.
            DrawGlyph(GetDigitMesh(d + 1), base, copy, {x, y, 0.0f}, b * grow, (p - 1.0f) * 180.0f);
        }
        carry = carry && d == 9;
        ++i;
        // Goes on while a carry is pending, higher digits remain or the padding zeros before the
        // point are still due.
        if (!(carry || before > 9 || i < m)) break;
    }
}

void NumericCounter::DrawGlyph(const engine::Mesh* mesh, const engine::Mat4& base, const engine::Mat4& copy,
                               const engine::Vec3& at, float scale, float flipDegrees) {
    // Also drops digits whose growth is still 0, and glyphs whose mesh is not built yet.
    if (!mesh || scale <= 0.0f) return;
    engine::Vec3 centre = mesh->GetBounds().Center();
    engine::Mat4 placed = glm::translate(engine::Mat4(1.0f), at);
    placed = glm::rotate(placed, flipDegrees * engine::math::kDegToRad, engine::Vec3(1.0f, 0.0f, 0.0f));
    placed = glm::scale(placed, engine::Vec3(scale, scale, scale * thickness));
    // Written last, so applied first: the mesh is centred on the origin before it is scaled and
    // turned, which makes it flip about its own middle.
    placed = glm::translate(placed, -centre);
    DrawOnLayer(mesh, base * placed, Owner().Layer());
    if (alsoDrawOnLayer > 0 && alsoDrawAtScale > 0.0f) DrawOnLayer(mesh, copy * placed, alsoDrawOnLayer);
}

// A fading counter draws through the cut-out copy of its material. On the 3D interface layer its shadow falls on
// the flat interface, so it is drawn there once more as a shadow only.
void NumericCounter::DrawOnLayer(const engine::Mesh* mesh, const engine::Mat4& matrix, int layer) {
    PCFFont& font = PCFFont::Instance();
    engine::Material* material = IsWorldLayer(layer) ? font.sharedMaterial_Flyback() : font.sharedMaterial();
    if (!material) return;
    engine::Material* drawn = alpha < 1.0f ? font.CutoutMaterial(material) : material;
    engine::Graphics::DrawMesh(mesh, matrix, drawn, layer, &matProperties, castShadows);
    if (castShadows && layer == Layers::UI_World3D)
        engine::Graphics::DrawMesh(mesh, matrix, material, Layers::UI, &matProperties, true, true);
}
