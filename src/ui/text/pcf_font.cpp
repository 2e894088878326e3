#include "ui/text/pcf_font.h"

#include <charconv>
#include <optional>

#include "engine/platform/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

using engine::Log;

namespace {

constexpr int kExpectedGlyphHeight = 16;
constexpr size_t kMaxWords = 10;  // Words past the tenth overwrite it: no keyword needs more.
// A glyph mesh keeps its vertices apart only while every corner, border included, lies within -5 to 26.5.
constexpr int kMinBoxCorner = -4;
constexpr int kMaxBoxCorner = 25;
constexpr int kMaxAdvance = 64;

std::optional<int32_t> ParseInt(std::string_view word) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    int32_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
    return value;
}

/// Whether a glyph mesh can be built for the box. The sums are taken in 64 bits: a file's numbers may be anything
/// that fits 32.
bool BoxFits(const PCFFont::Rect& b) {
    auto far = [](int32_t corner, int32_t size) { return int64_t{corner} + int64_t{size}; };
    return b.width >= 0 && b.height >= 0 && b.x >= kMinBoxCorner && b.y >= kMinBoxCorner &&
           far(b.x, b.width) <= kMaxBoxCorner && far(b.y, b.height) <= kMaxBoxCorner;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::unique_ptr<engine::Asset> FontFile::Load(const engine::AssetSource& source) {
    auto asset = engine::MakeAsset<FontFile>();
    asset->bytes = source.bytes;
    return asset;
}

/// One pass over the file, a line at a time. A glyph with a bad number, a code point outside 1 to 65535, a box too
/// large for a glyph mesh or rows that do not hold its box is left out; so is a header line with a bad number.
class PCFFont::Reader {
public:
    explicit Reader(PCFFont& font) : font(font) {}

    void ReadAll() {
        std::string_view data = font.fileData;
        size_t lineStart = 0;
        for (size_t i = 0; i <= data.size(); ++i) {
            if (i < data.size() && data[i] != '\n') continue;
            size_t lineEnd = i;
            if (lineEnd > lineStart && data[lineEnd - 1] == '\r') {
                font.hasCarriageReturn = true;
                --lineEnd;
            }
            ProcessLine(std::string_view(data).substr(lineStart, lineEnd - lineStart), lineStart,
                        i - lineStart + (i < data.size() ? 1 : 0));
            lineStart = i + 1;
        }
        if (skipped > 0) Log::Warning("PCFFont -> Read: left out {} damaged glyphs of {}", skipped, font.file);
    }

private:
    void SplitWords(std::string_view line) {
        wordCount = 0;
        size_t start = 0;
        while (true) {
            size_t space = line.find(' ', start);
            std::string_view word =
                line.substr(start, space == std::string_view::npos ? line.size() - start : space - start);
            words[std::min(wordCount, kMaxWords - 1)] = word;
            wordCount = std::min(wordCount + 1, kMaxWords);
            if (space == std::string_view::npos) break;
            start = space + 1;
        }
    }

    /// Words 1 to `count` as numbers; nothing when one is missing or not a number.
    bool Numbers(size_t count, int32_t* out) const {
        if (wordCount < count + 1) return false;
        for (size_t i = 0; i < count; ++i) {
            std::optional<int32_t> v = ParseInt(words[i + 1]);
            if (!v) return false;
            out[i] = *v;
        }
        return true;
    }

    void ProcessLine(std::string_view line, size_t offset, size_t bytesWithEnd) {
        if (row >= 0 && line != "ENDCHAR") {
            AddRow(line, offset, bytesWithEnd);
            return;
        }
        SplitWords(line);
        std::string_view keyword = words[0];
        int32_t n[4];
        if (keyword == "FONTBOUNDINGBOX") {
            if (Numbers(4, n)) font.rect = {n[0], n[1], n[2], n[3]};
        } else if (keyword == "SIZE") {
            if (Numbers(1, n)) font.fontSize = n[0];
        } else if (keyword == "FONT_ASCENT") {
            if (Numbers(1, n)) font.ascent = n[0];
        } else if (keyword == "FONT_DESCENT") {
            if (Numbers(1, n)) font.descent = n[0];
        } else if (keyword == "STARTCHAR") {
            glyph = Glyph{};
            glyph.bbx = font.rect;
            inGlyph = true;
            damaged = false;
        } else if (keyword == "ENCODING") {
            damaged |= !Numbers(1, n) || n[0] <= 0 || n[0] >= kGlyphCount;
            if (!damaged) glyph.codepoint = n[0];
        } else if (keyword == "DWIDTH") {
            damaged |= !Numbers(1, n) || n[0] < 0 || n[0] > kMaxAdvance;
            if (!damaged) glyph.dwidth = n[0];
        } else if (keyword == "BBX") {
            damaged |= !Numbers(4, n) || !BoxFits({n[0], n[1], n[2], n[3]});
            if (!damaged) glyph.bbx = {n[0], n[1], n[2], n[3]};
        } else if (keyword == "BITMAP") {
            row = 0;
            if (glyph.bbx.height != kExpectedGlyphHeight)
                Log::Warning("There's a glyph that's {} high", glyph.bbx.height);
        } else if (keyword == "ENDCHAR") {
            EndGlyph();
        }
    }

    void AddRow(std::string_view line, size_t offset, size_t bytesWithEnd) {
        if (row == 0) {
            glyph.firstBitmapByte = static_cast<int32_t>(offset);
            glyph.rowBytes = static_cast<int32_t>(bytesWithEnd);
        }
        // Pixel queries step from row to row by a fixed stride, so every row must be as long as the first.
        size_t digitsNeeded = (static_cast<size_t>(std::max(glyph.bbx.width, 0)) + 3) / 4;
        if (static_cast<int32_t>(bytesWithEnd) != glyph.rowBytes || line.size() < digitsNeeded) damaged = true;
        ++row;
    }

    void EndGlyph() {
        const Rect& b = glyph.bbx;
        // A glyph without a box line has the font's, which no line has checked.
        bool rowsFit = row == b.height || (b.height == 0 && row <= 0);
        if (inGlyph && glyph.codepoint > 0 && !damaged && BoxFits(b) && rowsFit) {
            font.glyphs[static_cast<size_t>(glyph.codepoint)] = glyph;
        } else if (inGlyph) {
            ++skipped;
        }
        inGlyph = false;
        row = -1;
    }

    PCFFont& font;
    std::string_view words[kMaxWords];
    size_t wordCount = 0;
    Glyph glyph;
    bool inGlyph = false;
    bool damaged = false;
    int row = -1;
    int skipped = 0;
};

PCFFont& PCFFont::Instance() {
    static PCFFont* instance = new PCFFont();  // Lives as long as the program, like the assets its meshes are.
    return *instance;
}

PCFFont::PCFFont(std::string file) : file(std::move(file)) { CreateMaterials(); }

PCFFont::~PCFFont() = default;

void PCFFont::StartFileLoad() { loadPending = true; }

void PCFFont::LoadFromResource() {
    loadPending = false;
    // No font anywhere leaves every text empty; the game plays on.
    // The asset lives as long as the program, so its bytes are read where they are rather than copied.
    if (auto* asset = engine::Resources::Load<FontFile>(file))
        ReadBytes(asset->bytes);
    else
        engine::Log::Warning("PCFFont -> there is no font at {}: texts are not drawn", file);
}

void PCFFont::ReadFile(std::string bytes) {
    ownData = std::move(bytes);
    ReadBytes(ownData);
}

void PCFFont::ReadBytes(std::string_view bytes) {
    loadPending = false;
    if (bytes.data() != ownData.data()) ownData = {};
    fileData = bytes;
    glyphs.assign(kGlyphCount, Glyph{});
    rect = {};
    fontSize = 16;
    ascent = descent = 0;
    hasCarriageReturn = false;
    for (auto& [codepoint, entry] : meshDictionary) entry.isLoaded = false;
    Reader(*this).ReadAll();
    processedGlyphCount = kFullyRead;
}

int PCFFont::GetDWidthForGlyph(int codepoint) const {
    return IsValidAndProcessedGlyph(codepoint) ? glyphs[static_cast<size_t>(codepoint)].dwidth : 0;
}

PCFFont::Rect PCFFont::GetBBXForGlyph(int codepoint) const {
    return IsValidAndProcessedGlyph(codepoint) ? glyphs[static_cast<size_t>(codepoint)].bbx : Rect{};
}

bool PCFFont::IsPixelFilledForHexChar(char hexChar, int bit) {
    int value = HexValue(hexChar);
    return value >= 0 && bit >= 0 && bit < 4 && ((value >> (3 - bit)) & 1) != 0;
}

bool PCFFont::IsPointFilledForGlyph(int codepoint, int x, int y) const {
    if (!IsValidAndProcessedGlyph(codepoint)) return false;
    const Glyph& g = glyphs[static_cast<size_t>(codepoint)];
    if (x < 0 || y < 0 || x >= g.bbx.width || y >= g.bbx.height || g.rowBytes <= 0) return false;
    // Rows are stored from the top; each character is a hexadecimal digit of four pixels.
    size_t at = static_cast<size_t>(g.firstBitmapByte) + static_cast<size_t>(g.rowBytes) * (g.bbx.height - 1 - y) +
                static_cast<size_t>(x / 4);
    return at < fileData.size() && IsPixelFilledForHexChar(fileData[at], x % 4);
}

std::vector<int> PCFFont::DefinedGlyphs() const {
    std::vector<int> out;
    for (const Glyph& g : glyphs)
        if (g.codepoint > 0) out.push_back(g.codepoint);
    return out;
}
