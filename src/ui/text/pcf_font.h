#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/math/math.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

/// The game's one bitmap font: every text, digits and arrows included, is drawn with it. It reads a BDF file of
/// glyphs 16 pixels high for code points below 65536, answers advances and pixel queries, and hands out one
/// extruded glyph mesh per code point, built at the per-frame step after the first request and forgotten again when
/// nobody has drawn it for a while. It also owns the two materials that every glyph is drawn with.
class PCFFont {
public:
    static constexpr int kGlyphCount = 65536;
    static constexpr int kFullyRead = INT32_MAX;
    static constexpr const char* kFontResource = "Fonts/PCFFontFile";

    /// A BDF box: size in pixels and offset of its lower left corner from the origin.
    struct Rect {
        int32_t width = 0;
        int32_t height = 0;
        int32_t x = 0;
        int32_t y = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    /// The glyphs a BDF file defines, in the form the game keeps them: a glyph's numbers in a few bytes, its
    /// pixels one bit each, and an index from code point to glyph. The file's text is not kept: a 16-pixel glyph
    /// takes 32 bytes of pixels here, against about 80 characters of hexadecimal there.
    class GlyphTable {
    public:
        /// Reads BDF text. A glyph with a bad number, a code point outside 1 to 65535, a box too large for a glyph
        /// mesh or rows that do not hold its box is left out, and a warning naming `fileName` counts them; so is a
        /// header line with a bad number. Of two glyphs with one code point the later counts.
        static GlyphTable Read(std::string_view bdf, std::string_view fileName);

        /// The code point's advance, box and pixels: 0, an empty box and no pixels for one the file does not define.
        bool Has(int codepoint) const { return Find(codepoint) != nullptr; }
        int Advance(int codepoint) const;
        Rect Box(int codepoint) const;
        bool IsPointFilled(int codepoint, int x, int y) const;
        std::vector<int> Codepoints() const;

        Rect fontBox;  ///< `FONTBOUNDINGBOX`, which a glyph without a box line takes.
        int fontSize = 16;
        int ascent = 0;
        int descent = 0;

    private:
        class Reader;
        struct Glyph {
            int32_t codepoint = 0;
            uint32_t firstBit = 0;  ///< Where its top row begins in `bits`; each row is `width` bits.
            int8_t advance = 0;
            int8_t width = 0, height = 0, x = 0, y = 0;  ///< Its box; `BoxFits` keeps every number small.
        };
        const Glyph* Find(int codepoint) const;

        std::vector<Glyph> glyphs;   ///< Ascending by code point.
        std::vector<uint16_t> slot;  ///< By code point: 0 for none, else the glyph's place in `glyphs` plus one.
        std::vector<uint8_t> bits;   ///< Every glyph's pixels, rows from the top, most significant bit first.
    };

    /// The game's font, read from `kFontResource` at the first per-frame step.
    static PCFFont& Instance();

    /// A font that loads the resource `file` at its first per-frame step.
    explicit PCFFont(std::string file = kFontResource);
    ~PCFFont();
    PCFFont(const PCFFont&) = delete;
    PCFFont& operator=(const PCFFont&) = delete;

    /// The per-frame step: finishes loading the file, builds requested glyph meshes (as many as a few milliseconds
    /// allow, at least one), forgets stale ones. A text waits for all of its meshes, so none flickers meanwhile.
    void Update();
    /// Reads a whole BDF file now, in place of the resource. Damaged glyphs are left out; a damaged header line
    /// is ignored. Only the glyphs are kept, not the text.
    void ReadFile(std::string_view bytes);
    /// Loads the resource again at the next per-frame step.
    void StartFileLoad();

    /// The font has been read up to this code point; text layout waits with it.
    bool HasProcessedGlyph(int codepoint) const { return codepoint < processedGlyphCount; }
    bool IsValidAndProcessedGlyph(int codepoint) const {
        return codepoint > 0 && codepoint < processedGlyphCount && codepoint < kGlyphCount;
    }
    /// The advance in pixels; 0 for a code point the font does not have.
    int GetDWidthForGlyph(int codepoint) const;
    /// The glyph's box; all zero for a code point the font does not have.
    Rect GetBBXForGlyph(int codepoint) const;
    /// Whether the pixel at x (right) and y (up) from the lower left corner of the glyph's box is filled.
    bool IsPointFilledForGlyph(int codepoint, int x, int y) const;
    /// Bit `bit` (0 the most significant of four) of a hexadecimal digit; false for any other character.
    static bool IsPixelFilledForHexChar(char hexChar, int bit);
    /// The code points the file defines, in ascending order.
    std::vector<int> DefinedGlyphs() const;

    /// The glyph's mesh once built; nullptr before. Callers ask every frame they draw, which keeps it alive.
    const engine::Mesh* ReferenceMesh(int codepoint);
    /// The glyph's mesh when it is built, without asking for it (so without keeping it alive); nullptr otherwise.
    const engine::Mesh* BuiltMesh(int codepoint) const;
    /// Builds the meshes of `first` to `last` now, loading the file first if it waits, and keeps them however
    /// long they go unused: for the characters play may show at any moment (the score's digits, a toast's
    /// words), which would otherwise be built in the middle of a walk, or built again once forgotten.
    void KeepBuilt(int first, int last);
    /// Some requested mesh is not built yet.
    bool hasUnprocessedMeshes() const;
    size_t CachedMeshCount() const { return meshDictionary.size(); }

    engine::Material* sharedMaterial() const { return menuMaterial.get(); }
    /// The same, with fly-back on, for text placed in the world.
    engine::Material* sharedMaterial_Flyback() const { return flybackMaterial.get(); }
    /// The dithered cut-out version of a glyph material, for fading text; made on first use.
    engine::Material* CutoutMaterial(engine::Material* material);
    /// Sets the border colour of both materials; a text's own colour goes in its draw's properties.
    void SetDefaultOutlineColor(const engine::Color& color);
    /// The nominal pixel size from the file's `SIZE` line.
    int size() const { return table->fontSize; }
    int Ascent() const { return table->ascent; }
    int Descent() const { return table->descent; }
    /// The font's frame counter: raised at the end of every per-frame step.
    static int FrameCount() { return s_frameCount; }

private:
    struct MeshReference {
        std::unique_ptr<engine::Mesh> mesh;
        bool isLoaded = false;
        bool kept = false;  ///< Never forgotten, however long unused.
        int lastRequestedOnFrame = 0;
    };

    void CreateMaterials();
    void LoadFromResource();
    void Use(const GlyphTable& glyphs);
    void BuildPendingMeshes();
    void Build(int codepoint, MeshReference& entry);
    void EvictStaleMeshes();

    std::string file;
    GlyphTable ownGlyphs;                  ///< What `ReadFile` read; a font read from its resource keeps none.
    const GlyphTable* table = &ownGlyphs;  ///< The resource's glyphs, held once by its asset, or `ownGlyphs`.
    int processedGlyphCount = 0;
    bool loadPending = true;
    std::unordered_map<int, MeshReference> meshDictionary;
    std::unique_ptr<engine::Material> menuMaterial;
    std::unique_ptr<engine::Material> flybackMaterial;
    std::unordered_map<const engine::Material*, std::unique_ptr<engine::Material>> cutoutMaterials;
    static inline int s_frameCount = 0;
};

/// A BDF font file, loaded by resource path and read at once into its glyphs; `PCFFont` answers from them. The
/// loader takes any bytes, since a damaged font only loses glyphs.
class FontFile final : public engine::Asset {
public:
    static std::unique_ptr<engine::Asset> Load(const engine::AssetSource& source);

    PCFFont::GlyphTable glyphs;
};
