/*
 * Turns a translated or plain text into positioned glyphs, measured in font pixels, and swaps them
 * in once their meshes are loaded. UpdateText is the entry point: it applies changed limits, skips
 * an unchanged text, fills in the placeholder and hands the result to Prepare. Scan then splits it
 * into words and glyphs, LayoutGlyphs breaks the words into lines, and
 * SwapOutGlyphsToRenderIfAllLoaded publishes the layout. A finished layout waits in
 * newGlyphsToRender while renderingGlyphs keeps the previous text, so a later call may complete
 * the swap. The word list and the scale stack are scratch space shared by all renderers.
 */
#include "ui/text/font_renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/scene/time.h"
#include "ui/text/composite_format.h"
#include "ui/text/pcf_font.h"
#include "ui/text/text_utf16.h"

namespace {

constexpr float kSpaceWidth = 4.0f;      // Font pixels of one space at scale 1.
constexpr int kFullWidthAdvance = 15;    // Glyphs wider than this are Chinese, Japanese or Korean...
constexpr float kFullWidthScale = 0.8f;  // ...drawn smaller, so that they sit well beside Latin letters...
constexpr float kLineHeight = 10.0f;     // ...and given taller lines.
constexpr float kFullWidthLineHeight = 15.0f;
// Large but finite, so that the differences taken in CheckLimitsAndSwap stay ordinary numbers;
// subtracting infinity from infinity would give NaN.
constexpr float kNoLimit = 1000000.0f;
constexpr float kLimitTolerance = 0.1f;
constexpr float kBalanceRatio = 0.8f;  // A second line shorter than this share of the first is rebalanced.
constexpr int kFallbackFontSize = 10;
constexpr std::u16string_view kScaleOpen = u"<scale=";
constexpr std::u16string_view kScaleClose = u"</scale>";

// Not owned: whoever sets it must keep the font alive until it is replaced or reset to null, which
// brings back PCFFont::Instance().
PCFFont* fontOverride = nullptr;
std::function<float()> menuClock;

/// A tag's value in the invariant culture; a player's name can get here, so anything else reads as 1.
float ParseScale(std::u16string_view value) {
    std::string ascii;
    for (char16_t c : value) {
        if (c > 0x7F) return 1.0f;
        ascii += static_cast<char>(c);
    }
    float v = 1.0f;
    auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // The whole value must be a number, so "1.5x" reads as 1. std::from_chars also accepts "inf"
    // and "nan", which would spoil every width they touch, hence the finiteness test.
    if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(v)) return 1.0f;
    return v;
}

}  // namespace

// Static, so the contents are valid only within one Prepare call: the next renderer to prepare a
// text overwrites them. Layout must not run for two renderers at once, nor later than the Scan
// that filled the list.
std::vector<FontRenderer::Word> FontRenderer::layoutWords;
std::vector<float> FontRenderer::scalePropertyStack;

void FontRenderer::Describe(engine::Type<FontRenderer>& type) {
    type.Field("translationKey", &FontRenderer::translationKey)
        .Field("text", &FontRenderer::text)
        .Field("numberToInsert", &FontRenderer::numberToInsert)
        .Field("stringToInsert", &FontRenderer::stringToInsert)
        .Field("color", &FontRenderer::color)
        .Field("outlineColor", &FontRenderer::outlineColor)
        .Field("changeBlackToDefaultOutlineColour", &FontRenderer::changeBlackToDefaultOutlineColour)
        .Field("alpha", &FontRenderer::alpha)
        .Field("alignment", &FontRenderer::alignment)
        .Field("fontSize", &FontRenderer::fontSize)
        .Field("thickness", &FontRenderer::thickness)
        .Field("verticalSpacingOffset", &FontRenderer::verticalSpacingOffset)
        .Field("maxWidth", &FontRenderer::maxWidth)
        .Field("maxLines", &FontRenderer::maxLines)
        .Field("maxRect", &FontRenderer::maxRect)
        .Field("useMaxRect", &FontRenderer::useMaxRect)
        .Field("scaleToFitWithinHeight", &FontRenderer::scaleToFitWithinHeight)
        .Field("animateInTimePerLetter", &FontRenderer::animateInTimePerLetter)
        .Field("yPosAnimateIn", &FontRenderer::yPosAnimateIn)
        .Field("yPosAnimateOut", &FontRenderer::yPosAnimateOut)
        .Field("xScaleAnimateIn", &FontRenderer::xScaleAnimateIn)
        .Field("yScaleAnimateIn", &FontRenderer::yScaleAnimateIn)
        .Field("animateInOnEnable", &FontRenderer::animateInOnEnable)
        .Field("disableObjectWhenFullyAnimatedOut", &FontRenderer::disableObjectWhenFullyAnimatedOut)
        .Field("flip", &FontRenderer::flip)
        .Field("faceCamera", &FontRenderer::faceCamera)
        .Field("castShadows", &FontRenderer::castShadows)
        .Field("recieveShadows", &FontRenderer::recieveShadows)
        .Method("AnimateOut", &FontRenderer::AnimateOut);
}

PCFFont& FontRenderer::Font() { return fontOverride ? *fontOverride : PCFFont::Instance(); }
void FontRenderer::SetFontForTests(PCFFont* font) { fontOverride = font; }
void FontRenderer::SetMenuClock(std::function<float()> clock) { menuClock = std::move(clock); }
float FontRenderer::MenuTime() { return menuClock ? menuClock() : engine::Time::unscaledTime; }

// The key has to go as well, because UpdateText prefers a key's translation to the plain text.
void FontRenderer::SetActualText(const std::string& value) {
    text = value;
    translationKey = TranslationReference();
}

// Stored as a moment on the MenuTime clock, not as a delay, so it can be compared with the start
// time that OnEnable records.
void FontRenderer::AnimateOut(float timeOffset) { animateOutStartingAtUnscaledTime = MenuTime() + timeOffset; }

// Counts the UTF-16 units of the raw translation, with placeholders and tags included, so the
// result is only an estimate. A plain text without a key gives 0.
float FontRenderer::EstimateAnimateTime() {
    if (!translationKey.HasKey()) return 0.0f;
    return animateInTimePerLetter * static_cast<float>(ToUtf16(translationKey.Translation()).size());
}

// Canvas-side size of one font pixel: a fontSize of 5 with a font of size 10 gives 0.5. The
// fallback avoids dividing by zero while the font reports no size.
float FontRenderer::unitsPerFontTexel() const {
    int size = Font().size();
    return fontSize / static_cast<float>(size > 0 ? size : kFallbackFontSize);
}

// The limit is in font pixels, the unit of the layout. maxRect is converted, so a width of 50 at
// 0.5 units per pixel allows 100, while maxWidth is used as it stands and counts as unlimited at
// zero or below.
float FontRenderer::realMaxWidth() const {
    if (useMaxRect) return std::abs(maxRect.x) / unitsPerFontTexel();
    return maxWidth > 0.0f ? maxWidth : kNoLimit;
}

float FontRenderer::realMaxHeight() const { return useMaxRect ? std::abs(maxRect.y) / unitsPerFontTexel() : kNoLimit; }

// Measures the newest layout, even while it waits for meshes; PreferredWidth and PreferredHeight
// measure the one being shown. The absolute value is needed because the stored height is negative.
engine::Vec3 FontRenderer::localBoundsSize() const {
    if (Font().size() <= 0) return engine::Vec3(0.0f);
    return glm::abs(newFontTexelBounds) * unitsPerFontTexel();
}

// An alignment of 0.5 puts the centre on the origin. With x at 0 the centre lies half a width to
// the right, matching PlaceLine, which then starts its lines at the origin.
engine::Vec3 FontRenderer::localCenterPosition() const {
    engine::Vec3 s = localBoundsSize();
    return {s.x * (1 - alignment.x) - s.x / 2, s.y / 2 - s.y * (1 - alignment.y), s.z * (1 - alignment.z) - s.z / 2};
}

float FontRenderer::PreferredWidth() const { return std::abs(currentFontTexelBounds.x) * unitsPerFontTexel(); }
float FontRenderer::PreferredHeight() const { return std::abs(currentFontTexelBounds.y) * unitsPerFontTexel(); }

void FontRenderer::ReleaseMeshes() {
    renderingGlyphs.clear();
    newGlyphsToRender.clear();
    renderingText.clear();
    // Makes the next UpdateText lay the text out again even if the text itself has not changed.
    hasRenderingText = false;
}

void FontRenderer::OnEnable() {
    if (!animateInOnEnable) return;
    animateInStartingAtUnscaledTime = MenuTime();
    animateOutStartingAtUnscaledTime = -1.0f;
}

void FontRenderer::CheckLimitsAndSwap() {
    float w = realMaxWidth(), h = realMaxHeight();
    // A negative width in use counts as a change whatever the new limits are. The tolerance keeps
    // tiny shifts in the rectangle from causing a new layout each time. Releasing comes before the
    // swap below, so a pending layout made for the old limits is dropped instead of shown.
    if (maxWidthInUse < 0 || std::abs(w - maxWidthInUse) > kLimitTolerance ||
        std::abs(h - maxHeightInUse) > kLimitTolerance) {
        ReleaseMeshes();
        maxWidthInUse = w;
        maxHeightInUse = h;
    }
    SwapOutGlyphsToRenderIfAllLoaded();
}

// Asks only about the highest code unit, which is enough only as long as the font processes its
// glyphs in ascending order.
bool FontRenderer::FontHasRead(const std::u16string& source) const {
    char16_t highest = 0;
    for (char16_t c : source) highest = std::max(highest, c);
    return Font().HasProcessedGlyph(highest);
}

void FontRenderer::UpdateText() {
    CheckLimitsAndSwap();
    if (!translationKey.HasKey()) translationKey = TranslationReference();
    // Compared in place: a text that stays the same costs nothing a frame.
    const std::string& source = translationKey.HasKey() ? translationKey.Translation() : text;
    if (hasRenderingText && source == renderingText && numberToInsert == renderingInstertedNumber &&
        stringToInsert == renderingInsertedString)
        return;
    if (source.empty()) {
        ReleaseMeshes();
        return;
    }
    std::u16string wide = ToUtf16(source);
    // Until the font is read, or while the last layout still waits for its meshes, try again next call.
    if (!FontHasRead(wide) || !newGlyphsToRender.empty()) return;
    // Recorded only now, so that a value changed while meshes were pending is still shown.
    renderingText = source;
    hasRenderingText = true;
    renderingInstertedNumber = numberToInsert;
    renderingInsertedString = stringToInsert;
    // There is a single argument, and a non-empty string wins over the number. A text that uses
    // "{1}" therefore fails to format and is laid out unformatted.
    FormatArg arg = stringToInsert.empty() ? FormatArg(int64_t{numberToInsert}) : FormatArg(stringToInsert);
    std::optional<std::string> formatted = FormatComposite(source, std::span<const FormatArg>(&arg, 1));
    Prepare(formatted ? ToUtf16(*formatted) : wide);
}

void FontRenderer::Prepare(const std::u16string& formatted) {
    layoutWords.clear();
    scalePropertyStack.clear();
    Scan(formatted);
    // Whitespace or tags alone leave no glyphs, and the swap ignores an empty list, so the old
    // text has to be cleared here or it would stay on screen.
    if (newGlyphsToRender.empty()) {
        renderingGlyphs.clear();
        return;
    }
    LayoutGlyphs();
    SwapOutGlyphsToRenderIfAllLoaded();
}

// Builds words whose gap belongs to the word before it: "a \n\n b" gives "a" a space width of 4
// and two forced breaks, then "b". Leading spaces hang on an empty first word, which keeps the
// indent.
void FontRenderer::Scan(const std::u16string& value) {
    const PCFFont& font = Font();
    newGlyphsToRender.clear();
    Word word;
    bool inGap = false, lineFeedInGap = false;
    const size_t length = value.size();
    for (size_t i = 0; i < length; ++i) {
        std::u16string_view rest = std::u16string_view(value).substr(i);
        if (rest.starts_with(kScaleOpen)) {
            size_t close = rest.find(u'>');
            size_t valueStart = kScaleOpen.size();
            std::u16string_view v =
                rest.substr(valueStart, close == std::u16string_view::npos ? rest.npos : close - valueStart);
            scalePropertyStack.push_back(v.empty() ? 1.0f : ParseScale(v));
            // Lands on the ">" and the loop steps past it. For "<scale=0.5>" close is 10 and the
            // value spans positions 7 to 9. A tag without ">" swallows the rest of the text.
            i = close == std::u16string_view::npos ? length : i + close;
            continue;
        }
        if (rest.starts_with(kScaleClose)) {
            if (!scalePropertyStack.empty()) scalePropertyStack.pop_back();
            i += kScaleClose.size() - 1;
            continue;
        }
        char16_t c = flip ? value[length - 1 - i] : value[i];
        // Nested tags replace one another instead of multiplying: inside a 0.5 within a 2, the
        // scale is 0.5, and closing the inner tag brings back 2.
        float scale = scalePropertyStack.empty() ? 1.0f : scalePropertyStack.back();
        if (IsWhitespace(c)) {
            if (!inGap) word.onePastLastGlyph = static_cast<int>(newGlyphsToRender.size());
            inGap = true;
            if (c == u'\n') {
                ++word.forceLineBreaks;
                // Spaces after a line feed are dropped, so they do not indent the next line.
                lineFeedInGap = true;
            } else if (!lineFeedInGap) {
                word.spaceWidth += kSpaceWidth * scale;
            }
            continue;
        }
        if (inGap) {
            layoutWords.push_back(word);
            word = Word{};
            word.firstGlyph = static_cast<int>(newGlyphsToRender.size());
            inGap = lineFeedInGap = false;
        }
        if (IsControlOrFormat(c)) continue;
        int advance = font.GetDWidthForGlyph(c);
        GlyphToRender g;
        g.codepoint = c;
        g.positionRelativeToWord = {word.totalWidth, 0.0f, 0.0f};
        // A glyph 16 pixels wide at scale 1 is drawn at 0.8 and advances by 12.8, so the word's
        // width matches what is drawn.
        g.scale = advance > kFullWidthAdvance ? kFullWidthScale * scale : scale;
        word.totalWidth += g.scale * static_cast<float>(advance);
        word.maxScale = std::max(word.maxScale, scale);
        newGlyphsToRender.push_back(g);
    }
    if (!inGap) word.onePastLastGlyph = static_cast<int>(newGlyphsToRender.size());
    layoutWords.push_back(word);
}

// Counts the gaps between the words but not the one after the last, just as the line widths in
// LayoutGlyphsInternal do.
float FontRenderer::LengthOfWords(int first, int onePastLast) const {
    float sum = 0.0f;
    for (int w = first; w < onePastLast; ++w) {
        sum += layoutWords[static_cast<size_t>(w)].totalWidth;
        if (w + 1 < onePastLast) sum += layoutWords[static_cast<size_t>(w)].spaceWidth;
    }
    return sum;
}

void FontRenderer::LayoutGlyphs() {
    // A single-line text is never wrapped for width, though line feeds still break it.
    float limit = maxLines == 1 ? std::numeric_limits<float>::max() : realMaxWidth();
    LayoutGlyphsInternal(limit);
    int words = static_cast<int>(layoutWords.size());
    int forced = 0;
    for (const Word& w : layoutWords) forced += w.forceLineBreaks;
    int lines = words > 0 ? layoutWords.back().onLine + 1 : 0;
    // Only a text that wrapped into exactly two lines on its own is refined below; authored line
    // feeds are respected.
    if (lines != 2 || forced > 0) return;

    float height = -newFontTexelBounds.y;
    if (scaleToFitWithinHeight && realMaxHeight() > 0.0f) {
        float oneLine = LengthOfWords(0, words);
        float widthShrink = std::min(1.0f, limit / oneLine);
        float heightShrink = std::min(1.0f, realMaxHeight() / height);
        if (widthShrink > heightShrink) {
            LayoutGlyphsInternal(std::numeric_limits<float>::max());
            return;
        }
    }
    // The greedy wrap can leave one short word alone below a long line; move the split towards the middle.
    int s = words - 1;
    float a = LengthOfWords(0, s), b = LengthOfWords(s, words);
    if (!(b < kBalanceRatio * a && s - 1 >= 1)) return;
    float d = a - b;
    int best = s;
    // Moves the split left until the second line becomes the longer one, keeping the smallest
    // difference. Words of 30, 30, 30 and 10 with gaps of 4 start at 98 against 10; splitting
    // after the second gives 64 against 44, and after the first 30 against 78, so two and two is
    // kept.
    for (int j = s - 1; j >= 1; --j) {
        float v = LengthOfWords(0, j) - LengthOfWords(j, words);
        if (std::abs(v) < d) best = j;
        if (v < 0) break;
        if (std::abs(v) < d) d = v;
    }
    if (best == s) return;
    Word& before = layoutWords[static_cast<size_t>(best - 1)];
    // A forced break is lent to the word before the split just for this second pass and taken back
    // afterwards, so the word list again describes the text itself.
    ++before.forceLineBreaks;
    LayoutGlyphsInternal(limit);
    --before.forceLineBreaks;
}

// Fills each line greedily and can be run again on the same scan, since it derives positions from
// the word-relative ones. A single wide glyph anywhere gives the whole text the taller line
// height.
void FontRenderer::LayoutGlyphsInternal(float limit) {
    const PCFFont& font = Font();
    newLineHeight = kLineHeight;
    for (const GlyphToRender& g : newGlyphsToRender)
        if (font.GetDWidthForGlyph(g.codepoint) > kFullWidthAdvance) newLineHeight = kFullWidthLineHeight;
    float widest = 0.0f;
    int line = 0, lineStart = 0;
    float lineWidth = 0.0f;
    const int words = static_cast<int>(layoutWords.size());
    for (int w = 0; w < words; ++w) {
        const Word& word = layoutWords[static_cast<size_t>(w)];
        bool first = w == lineStart;
        float candidate =
            first ? word.totalWidth : lineWidth + layoutWords[static_cast<size_t>(w - 1)].spaceWidth + word.totalWidth;
        int breaks = word.forceLineBreaks;
        if (candidate > limit && first) {
            // A word wider than the limit is not split; it gets a line to itself.
            breaks = std::max(breaks, 1);
        } else if (candidate > limit) {
            // The word does not fit, so the line closes before it at its old width. With a limit
            // of 100, a line of 60, a gap of 4 and a word of 40 make 104; the line ends at 60 and
            // the next starts at 40.
            PlaceLine(lineStart, w - 1, lineWidth, line);
            widest = std::max(widest, lineWidth);
            ++line;
            lineStart = w;
            candidate = word.totalWidth;
        }
        lineWidth = candidate;
        // The last word has to close its line, or that line would never be placed. It also means
        // that one trailing line feed adds no extra line.
        if (w == words - 1) breaks = std::max(breaks, 1);
        if (breaks > 0) {
            PlaceLine(lineStart, w, lineWidth, line);
            widest = std::max(widest, lineWidth);
            // Two line feeds in a row advance by two and so leave one blank line.
            line += breaks;
            lineStart = w + 1;
            lineWidth = 0.0f;
        }
    }
    float lines = static_cast<float>(line);
    // Height is negative because lines run downwards, and spacing counts only between lines: three
    // lines of 10 with an offset of 2 give -34.
    newFontTexelBounds = {widest, -(newLineHeight * lines + verticalSpacingOffset * std::max(lines - 1.0f, 0.0f)),
                          thickness};
}

void FontRenderer::PlaceLine(int firstWord, int lastWord, float width, int line) {
    // Each line is aligned by its own width: at 0.5, a line of 80 starts at -40.
    float x = -width * alignment.x;
    float y = -(verticalSpacingOffset + newLineHeight) * static_cast<float>(line);
    for (int w = firstWord; w <= lastWord; ++w) {
        Word& word = layoutWords[static_cast<size_t>(w)];
        // LayoutGlyphs reads this from the last word to learn how many lines there are.
        word.onLine = line;
        for (int g = word.firstGlyph; g < word.onePastLastGlyph; ++g) {
            GlyphToRender& glyph = newGlyphsToRender[static_cast<size_t>(g)];
            glyph.position = {x + glyph.positionRelativeToWord.x, y, 0.0f};
        }
        x += word.totalWidth + (w < lastWord ? word.spaceWidth : 0.0f);
    }
}

void FontRenderer::SwapOutGlyphsToRenderIfAllLoaded() {
    if (newGlyphsToRender.empty()) return;
    PCFFont& font = Font();
    bool missing = false;
    // Every glyph is asked for, so that all missing meshes are queued at once.
    for (const GlyphToRender& g : newGlyphsToRender)
        missing |= font.IsValidAndProcessedGlyph(g.codepoint) && !font.ReferenceMesh(g.codepoint);
    if (missing) return;
    // Clearing before the swap leaves newGlyphsToRender empty, which is how UpdateText knows that
    // no layout is pending.
    renderingGlyphs.clear();
    std::swap(renderingGlyphs, newGlyphsToRender);
    // Bounds and line height change together with the glyphs, so the preferred size keeps
    // describing the text on screen while a new layout waits.
    currentFontTexelBounds = newFontTexelBounds;
    currentLineHeight = newLineHeight;
}
