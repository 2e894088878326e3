/*
 * Turns the rectangle, scale and opacity that the canvas lays out for a widget into coloured
 * quads, and turns pointer, keyboard and frame steps into changes of the widget's state. The Draw
 * methods read Rect, PixelsPerUnit and Opacity, so SetLayout has to run before them. Text passes
 * through Parse (markup to glyphs), Wrap (glyphs to lines, in font pixels) and Draw (filled pixel
 * runs to quads); the first two results are cached until the text or the width changes. A text
 * field hands its content to a separate FlatText label, and a scroll list builds a short-lived
 * FlatText for each cell it writes in.
 */
#include "engine/ui/flat_widgets.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/utf8.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"

namespace engine {

namespace {

constexpr float kHandleWidthOfHeight = 1.0f;  // The slider's handle is as wide as the track is high.
// Share of the widget's height that the track takes; the handle takes all of it. At a height of 20
// the track is 7 high.
constexpr float kTrackHeightOfHandle = 0.35f;
// Further than this, in pixels, a press has become a drag and is no tap.
constexpr float kTapSlop = 12.0f;
constexpr float kBoldThickening = 0.34f;  // Of a font pixel.

Color Faded(Color c, float opacity) {
    c.a *= opacity;
    return c;
}

/// A bitmap font looks right only at whole screen pixels per font pixel, once it is big enough to have them.
float FontPixel(float exact) { return exact >= 1.0f ? std::round(exact) : exact; }

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// Where a glyph is copied to while text is measured or drawn: one for all text, so that its bitmap's storage,
/// once grown, serves every later frame.
FlatGlyph& ScratchGlyph() {
    // Callers share this one object, so what it holds lasts until the next glyph is read into it.
    // Nothing may keep the reference's content across another font lookup.
    static FlatGlyph glyph;
    return glyph;
}

// Accepts a hash sign followed by six or eight hex digits of either case and returns nothing for
// anything else. With six digits the alpha stays 1: #FF8000 gives 1, 128/255 (about 0.5), 0 and 1.
std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    // i steps 0, 2, 4 (and 6 with alpha), while the digit pair starts at i + 1, past the hash
    // sign; i / 2 is then the channel's index.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int v = 0;
        for (char ch : hex.substr(i + 1, 2)) {
            int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
            if (digit < 0) return std::nullopt;
            v = v * 16 + digit;
        }
        channels[i / 2] = static_cast<float>(v) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

void FlatWidget::Describe(Type<FlatWidget>& type) {
    // Makes the placement fields known by name. The derived widgets call Base first, so they carry
    // these as well; the laid out rectangle and opacity are results of layout and are left out.
    type.Field("anchor", &FlatWidget::anchor)
        .Field("pivot", &FlatWidget::pivot)
        .Field("offset", &FlatWidget::offset)
        .Field("size", &FlatWidget::size)
        .Field("stretch", &FlatWidget::stretch)
        .Field("scale", &FlatWidget::scale)
        .Field("alpha", &FlatWidget::alpha);
}

void FlatPanel::Describe(Type<FlatPanel>& type) {
    type.Base<FlatWidget>().Field("color", &FlatPanel::color).Field("blocksPointer", &FlatPanel::blocksPointer);
}

void FlatPanel::Draw(FlatDrawList& list) const { list.AddQuad(Rect(), Faded(color, Opacity())); }

void FlatText::Describe(Type<FlatText>& type) {
    type.Base<FlatWidget>()
        .Field("text", &FlatText::text)
        .Field("color", &FlatText::color)
        .Field("fontSize", &FlatText::fontSize)
        .Field("lineGap", &FlatText::lineGap)
        .Field("align", &FlatText::align)
        .Field("middle", &FlatText::middle);
}

void FlatText::SetText(std::string value) {
    // Setting the same text again keeps the cached glyphs and lines, so a caller may do it every
    // frame at little cost.
    if (value == text) return;
    text = std::move(value);
    // The next Draw parses again, and since Parse also resets wrappedFor, it wraps again too.
    parsed = false;
}

void FlatText::SetLinkColor(const std::string& link, const Color& c) {
    // Keeps one entry per link name, replacing the colour of a known one. Parse looks the names up
    // while it colours the glyphs.
    for (auto& [name, colour] : linkColors)
        if (name == link) {
            colour = c;
            return;
        }
    linkColors.emplace_back(link, c);
}

// Walks the text once, keeping the current bold and underline depth, a stack of colours and the
// open link, and stamps these on each character that is not part of a known tag. It is const
// because the glyphs are a cache that Draw fills on demand.
void FlatText::Parse() const {
    glyphs.clear();
    links.clear();
    // The bottom entry is the widget's own colour, which closing tags cannot pop, so back() has
    // something to return whatever the markup says.
    std::vector<Color> colours{color};
    int bold = 0, underline = 0, link = -1;
    std::u32string all = DecodeUtf8(text);
    // A copy with one byte per code point, so an index into it is also an index into `all`.
    // Characters beyond ASCII become 0x7f, which matches no tag name and no angle bracket.
    std::string ascii(all.size(), '\0');
    for (size_t i = 0; i < all.size(); ++i) ascii[i] = all[i] < 0x80 ? static_cast<char>(all[i]) : '\x7f';
    for (size_t i = 0; i < all.size(); ++i) {
        if (markup && all[i] == U'<') {
            size_t close = ascii.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag = std::string_view(ascii).substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b")
                    ++bold;
                else if (tag == "/b")
                    bold = std::max(0, bold - 1);
                else if (tag == "u")
                    ++underline;
                else if (tag == "/u")
                    underline = std::max(0, underline - 1);
                else if (tag.starts_with("color=") && ParseHexColor(tag.substr(6)))
                    colours.push_back(*ParseHexColor(tag.substr(6)));
                else if (tag == "/color") {
                    // A closing colour tag without an opening one is swallowed and changes
                    // nothing.
                    if (colours.size() > 1) colours.pop_back();
                } else if (tag.starts_with("link=\"") && tag.ends_with("\"") && tag.size() >= 7) {
                    // The prefix up to the opening quote is 6 characters and the closing quote is
                    // one more. The minimum of 7 rules out a tag whose single quote would count as
                    // both, for which size() - 7 would wrap around. For link="a", 8 characters
                    // long, this takes 1 character from position 6.
                    links.emplace_back(tag.substr(6, tag.size() - 7));
                    link = static_cast<int>(links.size()) - 1;
                } else if (tag == "/link")
                    link = -1;
                else
                    known = false;
                // A known tag is skipped up to its closing bracket. An unknown one falls through,
                // so its opening bracket and then the rest of it show as ordinary text.
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        Color c = colours.back();
        // A colour set for the link's name wins over the colour tags around it; an entry without a
        // colour leaves them in force.
        if (link >= 0)
            for (const auto& [name, colour] : linkColors)
                if (name == links[static_cast<size_t>(link)] && colour) c = *colour;
        glyphs.push_back({all[i], c, bold > 0, underline > 0, link});
    }
    parsed = true;
    // No real width is negative, so this makes the next Draw wrap the new glyphs. LinkAt also
    // reads it as "not laid out yet".
    wrappedFor = -1.0f;
}

namespace {

bool NeverStartsALine(char32_t c) {
    constexpr std::u32string_view kClosers = U",.!?;:)]}，。、；：！？）」』》〉】…";
    return kClosers.find(c) != std::u32string_view::npos;
}

}  // namespace

// Lays the glyphs out in lines for a width in font pixels, not screen pixels. A first pass
// measures and finds the ranges of the lines, breaking after the last space where there is one; a
// second pass gives each glyph its x and y by the alignment.
void FlatText::Wrap(float width) const {
    const FlatFont* font = FlatCanvas::Font();
    int lineHeight = font ? font->LineHeight() : 16;
    FlatGlyph& g = ScratchGlyph();
    size_t lineStart = 0;
    std::vector<std::pair<size_t, size_t>> lineRanges;
    float x = 0;
    std::optional<size_t> lastSpace;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        Glyph& glyph = glyphs[i];
        if (glyph.codepoint == U'\n') {
            lineRanges.emplace_back(lineStart, i);
            lineStart = i + 1;
            x = 0;
            lastSpace.reset();
            // The line break belongs to no range, and with no advance Draw skips it.
            glyph.advance = 0;
            continue;
        }
        // A character the font lacks gets no advance, so it takes no room and is not drawn.
        glyph.advance = font && font->Glyph(glyph.codepoint, g) ? static_cast<float>(g.advance) : 0;
        // With i > lineStart a line holds at least one glyph, even one wider than the whole line;
        // without it such a glyph would produce empty lines.
        if (x + glyph.advance > width && i > lineStart) {
            // The space stays at the end of the upper line. With advances of 10 and a width of 50,
            // "ab cdef" overflows at e (index 5): the last space is index 2, so the break is at 3
            // and "cd" moves down.
            size_t breakAt = lastSpace ? *lastSpace + 1 : i;
            // A comma or a closing mark never starts a line: the character before it goes down with it.
            if (!lastSpace && breakAt > lineStart + 1 && NeverStartsALine(glyph.codepoint)) --breakAt;
            lineRanges.emplace_back(lineStart, breakAt);
            lineStart = breakAt;
            lastSpace.reset();
            x = 0;
            // Glyphs carried down to the new line already take room there: 20 for the "cd" above.
            for (size_t k = lineStart; k < i; ++k) x += glyphs[k].advance;
        }
        if (glyph.codepoint == U' ') lastSpace = i;
        x += glyph.advance;
    }
    // Pushed even when empty, so there is at least one line and lines - 1 below cannot wrap
    // around. A text ending in a line break gets an empty last line.
    lineRanges.emplace_back(lineStart, glyphs.size());
    for (size_t line = 0; line < lineRanges.size(); ++line) {
        auto [from, to] = lineRanges[line];
        // A space the line was broken at takes no room.
        size_t end = to;
        while (end > from && glyphs[end - 1].codepoint == U' ') --end;
        // Trailing spaces are left out of the width used for centring and right alignment, though
        // they still get positions in the loop below.
        float lineWidth = 0;
        for (size_t k = from; k < end; ++k) lineWidth += glyphs[k].advance;
        float start = align == Align::Left     ? 0
                      : align == Align::Center ? (width - lineWidth) * 0.5f
                                               : width - lineWidth;
        float cx = start;
        for (size_t k = from; k < to; ++k) {
            glyphs[k].x = cx;
            glyphs[k].y = static_cast<float>(line) * static_cast<float>(lineHeight + lineGap);
            cx += glyphs[k].advance;
        }
    }
    lines = lineRanges.size();
    // The gap lies between lines and not after the last: three lines of 16 with a gap of 2 give 48
    // + 4 = 52.
    laidOutHeight = static_cast<float>(lines * static_cast<size_t>(lineHeight)) +
                    static_cast<float>(lines - 1) * static_cast<float>(lineGap);
    wrappedFor = width;
}

size_t FlatText::LineCount() const {
    if (!parsed) Parse();
    return lines;
}

float FlatText::DrawnHeight() const {
    const FlatFont* font = FlatCanvas::Font();
    if (!font || fontSize <= 0.0f) return 0.0f;
    // The height of the last wrap in font pixels, times the same pixel size that Draw uses.
    return laidOutHeight * FontPixel(fontSize * PixelsPerUnit() / static_cast<float>(font->LineHeight()));
}

void FlatText::Draw(FlatDrawList& list) const {
    const FlatFont* font = FlatCanvas::Font();
    if (!font || fontSize <= 0.0f) return;
    if (!parsed) Parse();
    int lineHeight = font->LineHeight();
    // Screen pixels per font pixel, rounded to a whole number from 1 up. A size of 24 at 1.5
    // pixels per unit with a line height of 16 gives 2.25, drawn as 2; a rectangle 300 wide then
    // wraps at 150 font pixels.
    float pixel = FontPixel(fontSize * PixelsPerUnit() / static_cast<float>(lineHeight));
    float width = Rect().width / pixel;
    // The wrap is kept while the width stays the same; the tolerance absorbs float noise from
    // layout.
    if (std::abs(width - wrappedFor) > 0.01f) Wrap(width);
    float top = Rect().y + (middle ? (Rect().height - laidOutHeight * pixel) * 0.5f : 0.0f);
    FlatGlyph& g = ScratchGlyph();
    for (const Glyph& glyph : glyphs) {
        if (glyph.advance <= 0 || !font->Glyph(glyph.codepoint, g)) continue;
        Color c = Faded(glyph.color, Opacity());
        float gx = Rect().x + glyph.x * pixel;
        float gy = top + (glyph.y + static_cast<float>(g.top)) * pixel;
        for (int row = 0; row < g.height; ++row) {
            const uint8_t* bits = &g.bits[static_cast<size_t>(row) * static_cast<size_t>(g.width)];
            // Neighbouring filled pixels of a row become one quad, which keeps the list short: a
            // row 0 1 1 1 0 adds one quad three font pixels wide.
            for (int col = 0; col < g.width;) {
                if (!bits[col]) {
                    ++col;
                    continue;
                }
                int run = col;
                while (run < g.width && bits[run]) ++run;
                // Bold thickens each stroke by a part of a pixel, so that the gaps that shape a letter stay open.
                float extra = glyph.bold ? kBoldThickening : 0.0f;
                list.AddQuad({gx + static_cast<float>(col) * pixel, gy + static_cast<float>(row) * pixel,
                              (static_cast<float>(run - col) + extra) * pixel, pixel},
                             c);
                col = run;
            }
        }
        // Drawn on the last pixel row of the line and as wide as the advance, so the strokes of
        // neighbouring glyphs join into one line.
        if (glyph.underline)
            list.AddQuad(
                {gx, top + (glyph.y + static_cast<float>(lineHeight) - 1.0f) * pixel, glyph.advance * pixel, pixel}, c);
    }
}

// Tests the point against the glyphs as the last Draw wrapped them, so it finds nothing before the
// first Draw or between a Parse and the next wrap.
std::optional<std::string> FlatText::LinkAt(Vec2 p) const {
    const FlatFont* font = FlatCanvas::Font();
    if (!font || !parsed || wrappedFor < 0) return std::nullopt;
    int lineHeight = font->LineHeight();
    float pixel = FontPixel(fontSize * PixelsPerUnit() / static_cast<float>(lineHeight));
    // Must match the origin and pixel size in Draw, or the clickable boxes drift away from the
    // drawn text.
    float top = Rect().y + (middle ? (Rect().height - laidOutHeight * pixel) * 0.5f : 0.0f);
    for (const Glyph& glyph : glyphs) {
        if (glyph.link < 0) continue;
        // The box spans the full advance and line height rather than the filled pixels, so a press
        // between the strokes of a letter still counts.
        FlatRect box{Rect().x + glyph.x * pixel, top + glyph.y * pixel, glyph.advance * pixel,
                     static_cast<float>(lineHeight) * pixel};
        if (box.Contains(p)) return links[static_cast<size_t>(glyph.link)];
    }
    return std::nullopt;
}

void FlatButton::Describe(Type<FlatButton>& type) {
    type.Base<FlatPanel>()
        .Field("onClick", &FlatButton::onClick)
        .Field("pressedColor", &FlatButton::pressedColor)
        .Field("interactable", &FlatButton::interactable);
}

void FlatButton::Draw(FlatDrawList& list) const {
    list.AddQuad(Rect(), Faded(held ? Times(color, pressedColor) : color, Opacity()));
}

void FlatButton::OnPointerUp(Vec2, bool inside) {
    // Cleared wherever the release happens, so a button left by dragging off it does not stay in
    // its pressed colour; such a release does not click.
    held = false;
    if (inside && interactable) Click();
}

void FlatButton::Click() {
    // The binding may destroy this button, so the code handler is taken first.
    std::function<void()> handler = clicked;
    onClick.Invoke();
    if (handler) handler();
}

// ---- Text field

void FlatTextField::Describe(Type<FlatTextField>& type) {
    type.Base<FlatPanel>()
        .Field("label", &FlatTextField::label)
        .Field("maxLength", &FlatTextField::maxLength)
        .Field("focusColor", &FlatTextField::focusColor);
}

// A field destroyed while typing still gives the keyboard back.
FlatTextField::~FlatTextField() { SetTyping(false); }

void FlatTextField::SetText(std::string value) {
    // The limit counts code points, not bytes, so a cut cannot split a character. With a maxLength
    // of 3, "naïve" becomes "naï", which is 4 bytes. A negative maxLength counts as 0.
    std::u32string characters = DecodeUtf8(value);
    if (characters.size() > static_cast<size_t>(std::max(maxLength, 0))) {
        characters.resize(static_cast<size_t>(std::max(maxLength, 0)));
        value.clear();
        for (char32_t c : characters) AppendUtf8(value, c);
    }
    text = std::move(value);
    ShowText();
}

void FlatTextField::SetTyping(bool value) {
    // Repeating the current state does nothing, which keeps each TakeKeyboard paired with one
    // ReturnKeyboard. Without an engine there is no input to ask, and the field counts as not
    // typing.
    if (typing == value || !Engine::Exists()) {
        typing = value && Engine::Exists();
        return;
    }
    typing = value;
    Input& input = Engine::Instance().GetInput();
    if (typing)
        input.TakeKeyboard();
    else
        input.ReturnKeyboard();
}

void FlatTextField::OnFrame() {
    if (!typing || !Engine::Exists()) return;
    const Input& input = Engine::Instance().GetInput();
    // A press anywhere else ends the typing; one on the field itself comes back through its release.
    if (input.GetPointerDown() && !Rect().Contains(input.PointerPosition())) {
        SetTyping(false);
        return;
    }
    // Typing can end on Return; what follows it this frame is not the field's.
    const std::u32string typed(input.Typed());
    for (char32_t c : typed) {
        if (!typing) break;
        TypeCharacter(c);
    }
}

void FlatTextField::TypeCharacter(char32_t c) {
    if (c == U'\n') {
        // Return adds nothing to the text. Typing ends first, so the keyboard is already handed
        // back when the handler runs.
        SetTyping(false);
        // The handler may destroy the field, so it is taken first.
        std::function<void(const std::string&)> handler = submitted;
        if (handler) handler(text);
        return;
    }
    // Deletes one whole code point: the loop drops UTF-8 continuation bytes (binary 10xxxxxx),
    // then the next line drops the lead byte. For é, bytes C3 A9, the loop removes A9 and the line
    // after it C3. An empty text stays empty.
    if (c == U'\b') {
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
        ShowText();
        return;
    }
    // Has to follow the checks for Return and backspace, which are control characters themselves.
    if (c < 0x20 || c == 0x7F) return;
    if (DecodeUtf8(text).size() >= static_cast<size_t>(std::max(maxLength, 0))) return;
    AppendUtf8(text, c);
    ShowText();
}

void FlatTextField::ShowText() {
    FlatText* shown = label.Get();
    if (!shown) return;
    // What the user types is shown as it is, so an angle bracket does not start a tag.
    shown->markup = false;
    shown->SetText(text);
}

void FlatTextField::Draw(FlatDrawList& list) const {
    FlatPanel::Draw(list);
    if (!typing) return;
    const FlatRect& r = Rect();
    // About 3 units thick in whole pixels, but at least 2 so that the frame stays visible at small
    // scales: 1.5 pixels per unit gives 5, and 0.5 gives 2.
    const float edge = std::max(2.0f, std::round(PixelsPerUnit() * 3.0f));
    const Color c = Faded(focusColor, Opacity());
    list.AddQuad({r.x, r.y, r.width, edge}, c);
    list.AddQuad({r.x, r.y + r.height - edge, r.width, edge}, c);
    list.AddQuad({r.x, r.y, edge, r.height}, c);
    list.AddQuad({r.x + r.width - edge, r.y, edge, r.height}, c);
}

void FlatSlider::Describe(Type<FlatSlider>& type) {
    type.Base<FlatWidget>()
        .Field("minValue", &FlatSlider::minValue)
        .Field("maxValue", &FlatSlider::maxValue)
        .Field("wholeNumbers", &FlatSlider::wholeNumbers)
        .Field("value", &FlatSlider::value)
        .Field("trackColor", &FlatSlider::trackColor)
        .Field("fillColor", &FlatSlider::fillColor)
        .Field("handleColor", &FlatSlider::handleColor);
}

void FlatSlider::SetValue(float v) {
    // The limits may be given in either order; std::clamp needs the lower one first.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    // An unchanged value is not reported, so a handler that sets the same value again does not
    // call itself without end. The new value is stored before the handler runs.
    if (v == value) return;
    value = v;
    if (valueChanged) valueChanged(value);
}

void FlatSlider::SetFromPointer(Vec2 p) {
    const FlatRect& r = Rect();
    float handle = r.height * kHandleWidthOfHeight;
    // The handle's centre can travel the width less one handle; the minimum of 1 avoids a division
    // by zero when the widget is no wider than its handle.
    float travel = std::max(r.width - handle, 1.0f);
    // Puts the handle's centre under the pointer, the reverse of handleX in Draw. With a width of
    // 200 and a height of 20, a pointer 100 from the left gives (100 - 10) / 180 = 0.5.
    float t = std::clamp((p.x - r.x - handle * 0.5f) / travel, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void FlatSlider::Draw(FlatDrawList& list) const {
    const FlatRect& r = Rect();
    float handle = r.height * kHandleWidthOfHeight;
    float range = maxValue - minValue;
    // With equal limits the handle rests at the left end.
    float t = range != 0.0f ? (value - minValue) / range : 0.0f;
    float trackHeight = r.height * kTrackHeightOfHandle;
    float trackY = r.y + (r.height - trackHeight) * 0.5f;
    float handleX = r.x + t * (r.width - handle);
    list.AddQuad({r.x, trackY, r.width, trackHeight}, Faded(trackColor, Opacity()));
    // The fill ends under the middle of the handle, which is drawn over it afterwards.
    list.AddQuad({r.x, trackY, handleX - r.x + handle * 0.5f, trackHeight}, Faded(fillColor, Opacity()));
    list.AddQuad({handleX, r.y, handle, r.height}, Faded(fillColor, Opacity()));
    // Leaves a rim of the fill colour around the handle's inner part: at a height of 20 the rim is
    // 3 and the inside 14.
    float inset = r.height * 0.15f;
    list.AddQuad({handleX + inset, r.y + inset, handle - 2 * inset, r.height - 2 * inset},
                 Faded(handleColor, Opacity()));
}

void FlatScrollList::Describe(Type<FlatScrollList>& type) {
    type.Base<FlatWidget>()
        .Field("cellCount", &FlatScrollList::cellCount)
        .Field("visibleCells", &FlatScrollList::visibleCells)
        .Field("cellTextColor", &FlatScrollList::cellTextColor)
        .Field("cellColor", &FlatScrollList::cellColor)
        .Field("fontSize", &FlatScrollList::fontSize);
}

float FlatScrollList::CellWidth() const { return Rect().width / static_cast<float>(std::max(visibleCells, 1)); }
// The furthest scroll, in cells, that still fills the view: 10 cells with 3 visible give 7. When
// all cells fit, it is 0 and the list cannot move.
float FlatScrollList::MaxPosition() const { return static_cast<float>(std::max(cellCount - visibleCells, 0)); }

void FlatScrollList::JumpTo(int cell) {
    // position is the cell at the left edge and may be fractional. A jump drops a running scroll
    // without calling scrolledTo.
    position = std::clamp(static_cast<float>(cell), 0.0f, MaxPosition());
    target.reset();
}

void FlatScrollList::ScrollTo(int cell, float unitsPerSecond) {
    target = std::clamp(cell, 0, static_cast<int>(MaxPosition()));
    // Turns the speed into cells per second, the measure of position. A cell 200 pixels wide at 2
    // pixels per unit is 100 units, so 400 units per second become 4 cells per second.
    float unitWidth = CellWidth() / std::max(PixelsPerUnit(), 1e-6f);
    speed = unitsPerSecond / std::max(unitWidth, 1e-6f);
}

int FlatScrollList::CellAt(Vec2 p) const {
    if (!Rect().Contains(p)) return -1;
    // At position 2.5 with cells 200 wide, a point 150 from the left gives 2.5 + 0.75 = 3.25, cell
    // 3. The check below covers the empty room after the last cell of a short list.
    int cell = static_cast<int>(std::floor(position + (p.x - Rect().x) / CellWidth()));
    return cell >= 0 && cell < cellCount ? cell : -1;
}

void FlatScrollList::OnFrame() {
    if (!target) return;
    float goal = static_cast<float>(*target);
    float step = speed * Time::unscaledDeltaTime;
    // Landing exactly on the goal once it is within a step keeps the list from swinging back and
    // forth around it.
    if (std::abs(goal - position) <= step || speed <= 0.0f) {
        position = goal;
        int reached = *target;
        // Cleared before the handler is called, so that the handler can start another scroll
        // without losing it.
        target.reset();
        if (scrolledTo) scrolledTo(reached);
    } else {
        position += goal > position ? step : -step;
    }
}

void FlatScrollList::OnPointerDown(Vec2 p) {
    pressAt = p;
    pressPosition = position;
    dragged = false;
    // A press stops a running scroll, and scrolledTo is not called for it.
    target.reset();
}

void FlatScrollList::OnPointerDrag(Vec2 p) {
    // Once set, this stays set until the next press, so bringing the pointer back to where it
    // started does not make a tap of the drag.
    if (std::abs(p.x - pressAt.x) > kTapSlop) dragged = true;
    // Measured from the press rather than from the last move, so errors do not add up. From
    // position 4 with cells 200 wide, dragging 300 to the left gives 5.5.
    if (dragged) position = std::clamp(pressPosition - (p.x - pressAt.x) / CellWidth(), 0.0f, MaxPosition());
}

// A press that stayed within the slop is a tap and reports its cell. After a drag the huge speed
// lets the next OnFrame with time passed finish the move, and scrolledTo is called from there.
void FlatScrollList::OnPointerUp(Vec2 p, bool inside) {
    if (!dragged) {
        int cell = inside ? CellAt(p) : -1;
        if (cell >= 0 && cellTapped) cellTapped(cell);
        return;
    }
    // A drag settles on the nearest whole cell; halves go to the even one, as the pickers always have.
    ScrollTo(static_cast<int>(std::nearbyint(position)), 1e9f);
}

void FlatScrollList::Draw(FlatDrawList& list) const {
    const FlatRect& r = Rect();
    float w = CellWidth();
    int first = static_cast<int>(std::floor(position));
    // Only cells on screen are drawn; their text is asked for afresh, so a list of any length costs the same.
    for (int cell = std::max(first, 0); cell < std::min(first + visibleCells + 1, cellCount); ++cell) {
        float x = r.x + (static_cast<float>(cell) - position) * w;
        // The draw list does no clipping, so the cell's quad is cut to the list's edges here.
        float left = std::max(x, r.x), right = std::min(x + w, r.x + r.width);
        if (right <= left) continue;
        list.AddQuad({left, r.y, right - left, r.height}, Faded(cellColor, Opacity()));
        // Text is not cut, so a cell showing less than 60 percent of its width goes without it.
        if (!cellText || right - left < w * 0.6f) continue;
        FlatText label;
        label.SetText(cellText(cell));
        label.color = cellTextColor;
        label.fontSize = fontSize;
        // The label belongs to no canvas, so it gets its layout by hand, and before Draw, which
        // reads it. The rectangle is the whole cell, not the visible part, so the text does not
        // shift or wrap anew as the cell slides past an edge.
        label.SetLayout({x, r.y, w, r.height}, PixelsPerUnit(), Opacity());
        label.Draw(list);
    }
}

void FlatToast::Describe(Type<FlatToast>& type) {
    type.Base<FlatWidget>()
        .Field("fadeInSeconds", &FlatToast::fadeInSeconds)
        .Field("holdSeconds", &FlatToast::holdSeconds)
        .Field("fadeOutSeconds", &FlatToast::fadeOutSeconds);
}

void FlatToast::Show() {
    // Showing a toast that is already up starts it over from the fade-in.
    elapsed = 0.0f;
    showing = true;
    // Set before the object is switched on, so that it does not flash at its old opacity.
    alpha = 0.0f;
    Owner().SetActive(true);
}

void FlatToast::OnFrame() {
    if (!showing) return;
    elapsed += Time::unscaledDeltaTime;
    // The strict comparisons skip a phase of zero seconds, so neither fade divides by zero. With
    // 0.5 in, 2 hold and 0.5 out, 2.75 seconds give 1 - 0.25 / 0.5 = 0.5.
    if (elapsed < fadeInSeconds) {
        alpha = elapsed / fadeInSeconds;
    } else if (elapsed < fadeInSeconds + holdSeconds) {
        alpha = 1.0f;
    } else if (elapsed < fadeInSeconds + holdSeconds + fadeOutSeconds) {
        alpha = 1.0f - (elapsed - fadeInSeconds - holdSeconds) / fadeOutSeconds;
    } else {
        showing = false;
        alpha = 0.0f;
        // Switching the whole object off also hides the widgets below it; Show switches it on
        // again.
        Owner().SetActive(false);
    }
}

}  // namespace engine
