#include "ui/text/pcf_font.h"

#include <algorithm>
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
    asset->glyphs = PCFFont::GlyphTable::Read(source.bytes, source.path);
    return asset;
}

/// One pass over the file, a line at a time, packing each glyph's pixels as its rows come and keeping them only
/// once its last line shows it whole.
class PCFFont::GlyphTable::Reader {
public:
    explicit Reader(GlyphTable& table) : table(table) {}

    void ReadAll(std::string_view data, std::string_view fileName) {
        size_t lineStart = 0;
        for (size_t i = 0; i <= data.size(); ++i) {
            if (i < data.size() && data[i] != '\n') continue;
            size_t lineEnd = i;
            if (lineEnd > lineStart && data[lineEnd - 1] == '\r') --lineEnd;
            ProcessLine(data.substr(lineStart, lineEnd - lineStart), i - lineStart + (i < data.size() ? 1 : 0));
            lineStart = i + 1;
        }
        if (skipped > 0) Log::Warning("PCFFont -> Read: left out {} damaged glyphs of {}", skipped, fileName);
        Index();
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

    void ProcessLine(std::string_view line, size_t bytesWithEnd) {
        if (row >= 0 && line != "ENDCHAR") {
            AddRow(line, bytesWithEnd);
            return;
        }
        SplitWords(line);
        std::string_view keyword = words[0];
        int32_t n[4];
        if (keyword == "FONTBOUNDINGBOX") {
            if (Numbers(4, n)) table.fontBox = {n[0], n[1], n[2], n[3]};
        } else if (keyword == "SIZE") {
            if (Numbers(1, n)) table.fontSize = n[0];
        } else if (keyword == "FONT_ASCENT") {
            if (Numbers(1, n)) table.ascent = n[0];
        } else if (keyword == "FONT_DESCENT") {
            if (Numbers(1, n)) table.descent = n[0];
        } else if (keyword == "STARTCHAR") {
            codepoint = 0;
            advance = 0;
            box = table.fontBox;
            inGlyph = true;
            damaged = false;
        } else if (keyword == "ENCODING") {
            damaged |= !Numbers(1, n) || n[0] <= 0 || n[0] >= kGlyphCount;
            if (!damaged) codepoint = n[0];
        } else if (keyword == "DWIDTH") {
            damaged |= !Numbers(1, n) || n[0] < 0 || n[0] > kMaxAdvance;
            if (!damaged) advance = n[0];
        } else if (keyword == "BBX") {
            damaged |= !Numbers(4, n) || !BoxFits({n[0], n[1], n[2], n[3]});
            if (!damaged) box = {n[0], n[1], n[2], n[3]};
        } else if (keyword == "BITMAP") {
            row = 0;
            firstRowBytes = 0;
            pixels.clear();
            if (box.height != kExpectedGlyphHeight) Log::Warning("There's a glyph that's {} high", box.height);
        } else if (keyword == "ENDCHAR") {
            EndGlyph();
        }
    }

    void AddRow(std::string_view line, size_t bytesWithEnd) {
        if (row == 0) firstRowBytes = bytesWithEnd;
        // Every row must be as long as the first, line end included, and hold a digit for each four pixels.
        size_t width = static_cast<size_t>(std::max(box.width, 0));
        if (bytesWithEnd != firstRowBytes || line.size() < (width + 3) / 4) damaged = true;
        // A digit that is not hexadecimal reads as four empty pixels.
        if (!damaged && BoxFits(box) && row < box.height)
            for (size_t x = 0; x < width; ++x) pixels.push_back(IsPixelFilledForHexChar(line[x / 4], int(x % 4)));
        ++row;
    }

    void EndGlyph() {
        // A glyph without a box line has the font's, which no line has checked.
        bool rowsFit = row == box.height || (box.height == 0 && row <= 0);
        if (inGlyph && codepoint > 0 && !damaged && BoxFits(box) && rowsFit) {
            Keep();
        } else if (inGlyph) {
            ++skipped;
        }
        inGlyph = false;
        row = -1;
    }

    void Keep() {
        Glyph glyph;
        glyph.codepoint = codepoint;
        glyph.firstBit = static_cast<uint32_t>(bitCount);
        glyph.advance = static_cast<int8_t>(advance);
        glyph.width = static_cast<int8_t>(box.width);
        glyph.height = static_cast<int8_t>(box.height);
        glyph.x = static_cast<int8_t>(box.x);
        glyph.y = static_cast<int8_t>(box.y);
        table.bits.resize((bitCount + pixels.size() + 7) / 8, 0);
        for (bool filled : pixels) {
            if (filled) table.bits[bitCount / 8] |= static_cast<uint8_t>(0x80u >> (bitCount % 8));
            ++bitCount;
        }
        table.glyphs.push_back(glyph);
    }

    /// Sorts the glyphs, keeping the later of two with one code point, and fills the index.
    void Index() {
        std::vector<Glyph>& glyphs = table.glyphs;
        std::stable_sort(glyphs.begin(), glyphs.end(),
                         [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
        auto sameCodepoint = [](const Glyph& a, const Glyph& b) { return a.codepoint == b.codepoint; };
        std::reverse(glyphs.begin(), glyphs.end());
        glyphs.erase(std::unique(glyphs.begin(), glyphs.end(), sameCodepoint), glyphs.end());
        std::reverse(glyphs.begin(), glyphs.end());
        glyphs.shrink_to_fit();
        table.bits.shrink_to_fit();
        table.slot.assign(glyphs.empty() ? 0 : kGlyphCount, 0);
        for (size_t i = 0; i < glyphs.size(); ++i)
            table.slot[static_cast<size_t>(glyphs[i].codepoint)] = static_cast<uint16_t>(i + 1);
    }

    GlyphTable& table;
    std::string_view words[kMaxWords];
    size_t wordCount = 0;
    int32_t codepoint = 0;
    int32_t advance = 0;
    Rect box;
    std::vector<bool> pixels;  ///< The glyph's so far, rows from the top.
    size_t bitCount = 0;
    size_t firstRowBytes = 0;
    bool inGlyph = false;
    bool damaged = false;
    int row = -1;
    int skipped = 0;
};

PCFFont::GlyphTable PCFFont::GlyphTable::Read(std::string_view bdf, std::string_view fileName) {
    GlyphTable table;
    Reader(table).ReadAll(bdf, fileName);
    return table;
}

const PCFFont::GlyphTable::Glyph* PCFFont::GlyphTable::Find(int codepoint) const {
    if (codepoint <= 0 || static_cast<size_t>(codepoint) >= slot.size()) return nullptr;
    uint16_t at = slot[static_cast<size_t>(codepoint)];
    return at == 0 ? nullptr : &glyphs[at - 1u];
}

int PCFFont::GlyphTable::Advance(int codepoint) const {
    const Glyph* g = Find(codepoint);
    return g ? g->advance : 0;
}

PCFFont::Rect PCFFont::GlyphTable::Box(int codepoint) const {
    const Glyph* g = Find(codepoint);
    return g ? Rect{g->width, g->height, g->x, g->y} : Rect{};
}

bool PCFFont::GlyphTable::IsPointFilled(int codepoint, int x, int y) const {
    const Glyph* g = Find(codepoint);
    if (!g || x < 0 || y < 0 || x >= g->width || y >= g->height) return false;
    size_t at =
        g->firstBit + static_cast<size_t>(g->height - 1 - y) * static_cast<size_t>(g->width) + static_cast<size_t>(x);
    return (bits[at / 8] & (0x80u >> (at % 8))) != 0;
}

std::vector<int> PCFFont::GlyphTable::Codepoints() const {
    std::vector<int> out;
    out.reserve(glyphs.size());
    for (const Glyph& g : glyphs) out.push_back(g.codepoint);
    return out;
}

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
    if (auto* asset = engine::Resources::Load<FontFile>(file))
        Use(asset->glyphs);
    else
        engine::Log::Warning("PCFFont -> there is no font at {}: texts are not drawn", file);
}

void PCFFont::ReadFile(std::string_view bytes) {
    ownGlyphs = GlyphTable::Read(bytes, file);
    Use(ownGlyphs);
}

void PCFFont::Use(const GlyphTable& glyphs) {
    loadPending = false;
    // The asset lives as long as the program, so its glyphs are read where they are rather than copied.
    if (&glyphs != &ownGlyphs) ownGlyphs = {};
    table = &glyphs;
    for (auto& [codepoint, entry] : meshDictionary) entry.isLoaded = false;
    processedGlyphCount = kFullyRead;
}

int PCFFont::GetDWidthForGlyph(int codepoint) const {
    return IsValidAndProcessedGlyph(codepoint) ? table->Advance(codepoint) : 0;
}

PCFFont::Rect PCFFont::GetBBXForGlyph(int codepoint) const {
    return IsValidAndProcessedGlyph(codepoint) ? table->Box(codepoint) : Rect{};
}

bool PCFFont::IsPixelFilledForHexChar(char hexChar, int bit) {
    int value = HexValue(hexChar);
    return value >= 0 && bit >= 0 && bit < 4 && ((value >> (3 - bit)) & 1) != 0;
}

bool PCFFont::IsPointFilledForGlyph(int codepoint, int x, int y) const {
    return IsValidAndProcessedGlyph(codepoint) && table->IsPointFilled(codepoint, x, y);
}

std::vector<int> PCFFont::DefinedGlyphs() const { return table->Codepoints(); }
