#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "ui/text/translations.h"

class PCFFont;

/// The game's text: the current-language text of a key, or a literal text, with one number or string put into
/// its "{0}", drawn every frame as a row of 3D glyph meshes. It wraps words into lines within a width, balances
/// two-line texts, honours "<scale=2>...</scale>" tags, aligns the block around its origin, shrinks it to fit, and
/// animates letters in and out one after another. A new text is laid out aside and replaces the shown one only
/// once every glyph mesh it needs is built, so text never flickers while meshes are made.
class FontRenderer : public engine::Component {
public:
    struct GlyphToRender {
        int codepoint = 0;
        engine::Vec3 positionRelativeToWord{0.0f};
        engine::Vec3 position{0.0f};  ///< In the block, in font pixels.
        float scale = 1.0f;
    };
    struct Word {
        float maxScale = 1.0f;
        float spaceWidth = 0.0f;  ///< Of the spaces after it.
        float totalWidth = 0.0f;  ///< Its glyphs' advances.
        int firstGlyph = 0;
        int onePastLastGlyph = 0;
        int forceLineBreaks = 0;  ///< Line feeds after it.
        int onLine = 0;
    };

    static void Describe(engine::Type<FontRenderer>& type);

    /// Shows a literal text and forgets the key.
    void SetActualText(const std::string& value);
    /// Lays the text out again when anything it is made from changed.
    virtual void UpdateText();
    /// Starts the letters' out-animation `timeOffset` seconds from now, on the menu clock.
    void AnimateOut(float timeOffset);
    /// Seconds the in-animation takes: the time per letter for every character of the key's text.
    float EstimateAnimateTime();
    /// World units per font pixel.
    float unitsPerFontTexel() const;
    /// The width and height limits in font pixels.
    float realMaxWidth() const;
    float realMaxHeight() const;
    /// The laid-out text's size and centre in local units.
    engine::Vec3 localBoundsSize() const;
    engine::Vec3 localCenterPosition() const;
    /// The shown text's size, as a layout would ask for it.
    float PreferredWidth() const;
    float PreferredHeight() const;
    /// Forgets both layouts, so that the next call lays out afresh.
    void ReleaseMeshes();
    static bool IsWhitespace(char16_t c) { return c == u' ' || c == u'\n'; }

    const std::vector<GlyphToRender>& ShownGlyphs() const { return renderingGlyphs; }
    bool HasPendingLayout() const { return !newGlyphsToRender.empty(); }
    engine::Vec3 ShownBounds() const { return currentFontTexelBounds; }
    /// The inked extent of the shown glyphs as they are drawn (letter animations aside), in the object's local
    /// units; false while nothing is shown.
    bool ShownInkRect(engine::Vec2& lowerLeft, engine::Vec2& upperRight) const;
    /// From the shown layout's font pixels to the object's local units: the shrink to fit and the alignment.
    engine::Mat4 ShownBlockToLocal() const;
    float ShownLineHeight() const { return currentLineHeight; }

    /// The font texts are laid out with: the game's, unless a test gives another.
    static PCFFont& Font();
    static void SetFontForTests(PCFFont* font);
    /// The menu clock that letter animations run on; unscaled time until the game hands over its own.
    static void SetMenuClock(std::function<float()> clock);
    static float MenuTime();
    /// The border colour that black outlines are replaced by.
    static void SetDefaultOutlineColor(const engine::Color& color);

    TranslationReference translationKey;
    std::string text;
    int numberToInsert = 0;
    std::string stringToInsert;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool changeBlackToDefaultOutlineColour = true;
    float alpha = 1.0f;
    engine::Vec3 alignment{0.5f, 0.5f,
                           0.5f};        ///< Where the origin sits in the block: 0 left or bottom, 1 right or top.
    float fontSize = 1.0f;               ///< World height of the font's nominal size.
    float thickness = 2.0f;              ///< Depth scale of the glyphs.
    float verticalSpacingOffset = 0.0f;  ///< Extra font pixels between lines.
    float maxWidth = 0.0f;               ///< Font pixels; 0 or less for none.
    int maxLines = 0;                    ///< 1 never wraps; other values have no effect.
    engine::Vec2 maxRect{0.0f};          ///< With `useMaxRect`, the width and height limits in world units.
    bool useMaxRect = false;
    bool scaleToFitWithinHeight = false;
    float animateInTimePerLetter = 0.0f;  ///< Seconds; negative runs from the last letter to the first.
    engine::Curve yPosAnimateIn, yPosAnimateOut, xScaleAnimateIn, yScaleAnimateIn;
    bool animateInOnEnable = false;
    engine::Ref<engine::SceneObject> disableObjectWhenFullyAnimatedOut;
    bool flip = false;
    bool faceCamera = false;
    bool castShadows = true;
    bool recieveShadows = false;
    float animateInStartingAtUnscaledTime = -1000.0f;
    float animateOutStartingAtUnscaledTime = -1000.0f;

protected:
    void OnEnable() override;
    void OnStart() override { UpdateText(); }
    void OnFrame() override { UpdateText(); }
    void OnAfterFrame() override;
    void OnDisable() override { ReleaseMeshes(); }
    void OnDestroy() override { ReleaseMeshes(); }

    /// Layout steps shared with the multi-key text: the limits, and swapping in a finished layout.
    void CheckLimitsAndSwap();
    /// Scans, lays out and swaps in `formatted`, made from `source`.
    void Prepare(const std::u16string& formatted);
    bool FontHasRead(const std::u16string& source) const;

    std::string renderingText;
    bool hasRenderingText = false;

private:
    void Scan(const std::u16string& value);
    void LayoutGlyphs();
    void LayoutGlyphsInternal(float limit);
    void PlaceLine(int firstWord, int lastWord, float width, int line);
    float LengthOfWords(int first, int onePastLast) const;
    void SwapOutGlyphsToRenderIfAllLoaded();
    struct LetterClock;
    struct LetterPose;
    void Draw();
    void FaceMainCamera();
    engine::Material* MaterialToDraw(PCFFont& font, int layer);
    LetterClock ReadLetterClock() const;
    LetterPose AnimateLetter(float delay, const LetterClock& clock) const;
    engine::Color OutlineColorToDraw() const;
    /// Joins the letters of `renderingGlyphs`, each as it stands at rest, into `batch`.
    void BuildBatch(PCFFont& font);

    std::vector<GlyphToRender> renderingGlyphs, newGlyphsToRender;
    // Letters at rest are drawn as one mesh, built again only when the text or its layout changes; letters on the
    // move are drawn one by one. The two lists keep their storage from one build to the next.
    std::shared_ptr<engine::Mesh> batch;
    std::vector<GlyphToRender> batchedGlyphs;
    engine::MeshData batchScratch;
    bool batchValid = false;
    int renderingInstertedNumber = 0;
    std::string renderingInsertedString;
    engine::Vec3 newFontTexelBounds{0.0f}, currentFontTexelBounds{0.0f};
    float newLineHeight = 10.0f, currentLineHeight = 10.0f;
    float maxWidthInUse = -1.0f, maxHeightInUse = -1.0f;
    engine::MaterialPropertyBlock colorProperties;

    static std::vector<Word> layoutWords;
    static std::vector<float> scalePropertyStack;
};
