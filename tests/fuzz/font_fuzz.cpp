// Any bytes as the font file: what reads as a glyph answers its pixel queries and builds a mesh whose triangles
// use only its own vertices, all within the glyph's box and its border.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "ui/text/glyph_triangulation.h"
#include "ui/text/pcf_font.h"

namespace {
// A glyph mesh takes a while under the sanitizers: only a file's first few glyphs are built, and mutation reaches
// the others by renumbering or dropping glyphs.
constexpr size_t kMeshesPerRun = 4;
// Every vertex lies within the glyph's box grown by the one-pixel border, and between z 0 and 1.
constexpr float kBorder = 1.0f;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PCFFont font("Nowhere/Font");
    font.ReadFile(std::string(fuzz::Text(data, size)));
    size_t built = 0;
    for (int codepoint : font.DefinedGlyphs()) {
        PCFFont::Rect box = font.GetBBXForGlyph(codepoint);
        int filled = 0;
        for (int y = -1; y <= box.height; ++y)
            for (int x = -1; x <= box.width; ++x) filled += font.IsPointFilledForGlyph(codepoint, x, y);
        if (built++ >= kMeshesPerRun) continue;
        PCFFontTriangulationWork work(font, codepoint);
        work.TriangulateMeshThread();
        const engine::MeshData& mesh = work.Result();
        if (filled == 0 && !mesh.indices.empty()) fuzz::Fail("an empty glyph has triangles");
        if (filled > 0 && mesh.indices.empty()) fuzz::Fail("a glyph with pixels has no triangles");
        if (mesh.indices.size() % 3 != 0) fuzz::Fail("a triangle with fewer than three corners");
        for (uint32_t index : mesh.indices)
            if (index >= mesh.positions.size()) fuzz::Fail("a triangle uses a vertex that is not there");
        for (const engine::Vec3& p : mesh.positions) {
            bool inside = p.x >= box.x - kBorder && p.x <= box.x + box.width + kBorder && p.y >= box.y - kBorder &&
                          p.y <= box.y + box.height + kBorder && p.z >= 0.0f && p.z <= 1.0f;
            if (!std::isfinite(p.x) || !inside) fuzz::Fail("a vertex outside the glyph's box and border");
        }
    }
    return 0;
}
