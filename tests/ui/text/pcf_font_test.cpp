#include <gtest/gtest.h>

#include <random>

#include "engine/render/mesh.h"
#include "ui/text/font_test_support.h"
#include "ui/text/glyph_triangulation.h"
#include "ui/text/pcf_font.h"

namespace {

const font_test::Art kA{'A', {"..##....", ".#..#...", "######..", "#....#.."}, 7};
const font_test::Art kB{'B', {"#####...", "#....#..", "#####...", "#....#.."}, 6};

// A glyph's box 16 x 16 at (0, -2), rows of four digits: the top row holds 8000, so only its first pixel is set.
const char* kWideGlyph =
    "STARTFONT 2.1\nFONTBOUNDINGBOX 16 16 0 -2\nSTARTCHAR w\nENCODING 87\nDWIDTH 16 0\nBBX 16 16 0 -2\nBITMAP\n8000\n"
    "0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0001\nENDCHAR\n";

}  // namespace

TEST(PCFFont, ReadsNothingBeforeItsFirstStep) {
    PCFFont font("Nowhere/Font");
    EXPECT_EQ(font.GetDWidthForGlyph('A'), 0);
    EXPECT_EQ(font.ReferenceMesh('A'), nullptr);
    EXPECT_EQ(font.CachedMeshCount(), 0u);
    EXPECT_EQ(font.GetBBXForGlyph('A'), PCFFont::Rect{});
    EXPECT_FALSE(font.IsPointFilledForGlyph('A', 0, 0));
    font.Update();  // No such resource: the font stays empty, and says nothing.
    EXPECT_EQ(font.GetDWidthForGlyph('A'), 0);
}

TEST(PCFFont, AFirstRequestQueuesAMeshForTheNextStep) {
    PCFFont font;
    font.ReadFile(font_test::MakeBdf({kA}));
    EXPECT_EQ(font.GetDWidthForGlyph('A'), 7);
    EXPECT_EQ(font.ReferenceMesh('A'), nullptr);
    EXPECT_TRUE(font.hasUnprocessedMeshes());
    font.Update();
    const engine::Mesh* mesh = font.ReferenceMesh('A');
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Name(), "Glyph");
    EXPECT_GT(mesh->TriangleCount(), 0u);
    EXPECT_FALSE(font.hasUnprocessedMeshes());
    for (int cp : {0, -1, 65536, 70000}) {
        EXPECT_EQ(font.ReferenceMesh(cp), nullptr) << cp;
        EXPECT_EQ(font.GetDWidthForGlyph(cp), 0) << cp;
    }
}

TEST(PCFFont, ReadsPixelsFromTheTopRowDown) {
    PCFFont font;
    font.ReadFile(kWideGlyph);
    EXPECT_TRUE(font.IsPointFilledForGlyph('W', 0, 15));
    EXPECT_FALSE(font.IsPointFilledForGlyph('W', 1, 15));
    EXPECT_TRUE(font.IsPointFilledForGlyph('W', 15, 0));
    EXPECT_FALSE(font.IsPointFilledForGlyph('W', 16, 0));
    EXPECT_FALSE(font.IsPointFilledForGlyph('W', 0, -1));
    EXPECT_EQ(font.GetBBXForGlyph('W'), (PCFFont::Rect{16, 16, 0, -2}));
}

TEST(PCFFont, WindowsLineEndsReadTheSamePixels) {
    PCFFont plain, windows;
    plain.ReadFile(font_test::MakeBdf({kA, kB}));
    windows.ReadFile(font_test::MakeBdf({kA, kB}, "\r\n"));
    for (int cp : {int{'A'}, int{'B'}})
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(plain.IsPointFilledForGlyph(cp, x, y), windows.IsPointFilledForGlyph(cp, x, y)) << cp;
    EXPECT_TRUE(plain.IsPointFilledForGlyph('A', 0, 0));
}

TEST(PCFFont, HeaderLines) {
    PCFFont font;
    font.ReadFile(
        "SIZE 12 75 75\nFONTBOUNDINGBOX 8 16 1 -3\nFONT_ASCENT 13\nFONT_DESCENT 3\nSTARTCHAR a\nENCODING 97\n"
        "DWIDTH 8 0\nBITMAP\n" +
        std::string(16 * 3, '0').replace(0, 48, "FF\n00\n00\n00\n00\n00\n00\n00\n00\n00\n00\n00\n00\n00\n00\n00\n") +
        "ENDCHAR\n");
    EXPECT_EQ(font.size(), 12);
    EXPECT_EQ(font.Ascent(), 13);
    EXPECT_EQ(font.Descent(), 3);
    // Without its own box a glyph takes the font's.
    EXPECT_EQ(font.GetBBXForGlyph('a'), (PCFFont::Rect{8, 16, 1, -3}));
    EXPECT_TRUE(font.IsPointFilledForGlyph('a', 7, 15));
}

// A damaged file loses the damaged glyphs and keeps the rest; nothing crashes.
TEST(PCFFont, DamagedGlyphsAreLeftOut) {
    std::string good = font_test::MakeBdf({kA});
    auto damage = [&](const std::string& from, const std::string& to) {
        std::string s = font_test::MakeBdf({kB, kA});
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"bad code point", damage("ENCODING 66", "ENCODING 6x6")},
        {"negative code point", damage("ENCODING 66", "ENCODING -1")},
        {"code point past 65535", damage("ENCODING 66", "ENCODING 70000")},
        {"bad box", damage("BBX 8 16 0 -2", "BBX 8 1b 0 -2")},
        {"box too large for a mesh", damage("BBX 8 16 0 -2", "BBX 800 16 0 -2")},
        // Numbers as large as a box can hold, whose sums with their neighbours do not fit 32 bits.
        {"widest box", damage("BBX 8 16 0 -2", "BBX 2147483647 16 0 -2")},
        {"box furthest right", damage("BBX 8 16 0 -2", "BBX 8 16 2147483647 -2")},
        {"box furthest up", damage("BBX 8 16 0 -2", "BBX 8 16 0 2147483647")},
        {"missing rows", damage("F8\n84\n", "")},
        {"short row", damage("F8\n", "F\n")},
        {"bad advance", damage("DWIDTH 6 0", "DWIDTH -6 0")},
    };
    for (const auto& c : cases) {
        PCFFont font;
        font.ReadFile(c.file);
        EXPECT_EQ(font.GetDWidthForGlyph('B'), 0) << c.what;
        EXPECT_EQ(font.GetDWidthForGlyph('A'), 7) << c.what;
        EXPECT_TRUE(font.IsPointFilledForGlyph('A', 0, 0)) << c.what;
    }
    // A box of no rows needs no bitmap, so only the box itself can refuse it.
    PCFFont flat;
    flat.ReadFile("STARTFONT 2.1\nSTARTCHAR z\nENCODING 90\nDWIDTH 8 0\nBBX 2147483647 0 1 0\nBITMAP\nENDCHAR\n");
    EXPECT_EQ(flat.GetBBXForGlyph('Z'), PCFFont::Rect{});
    EXPECT_TRUE(flat.DefinedGlyphs().empty());
    // A file cut off inside a glyph, and a row that is not hexadecimal, which reads as empty pixels.
    PCFFont cut;
    cut.ReadFile(good.substr(0, good.find("ENDCHAR") - 3));
    EXPECT_EQ(cut.GetDWidthForGlyph('A'), 0);
    PCFFont odd;
    std::string s = good;
    s.replace(s.find("FC\n"), 3, "G!\n");
    odd.ReadFile(s);
    EXPECT_FALSE(odd.IsPointFilledForGlyph('A', 0, 1));
}

// Random damage anywhere in a file: whatever glyphs survive still build into meshes that cover their pixels.
TEST(PCFFont, RandomDamageNeverBreaksAMesh) {
    std::string good = font_test::MakeBdf({kA, kB, {'C', {"#.#.#.#.", ".#.#.#.#", "########"}, 8}});
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string s = good;
        for (int k = 0; k < 4; ++k) {
            size_t at = random() % s.size();
            switch (random() % 3) {
                case 0: s[at] = static_cast<char>(random() % 256); break;
                case 1: s.erase(at, 1 + random() % 8); break;
                default: s.insert(at, 1, "0F\n -9"[random() % 6]); break;
            }
        }
        PCFFont font;
        font.ReadFile(s);
        for (int cp : font.DefinedGlyphs()) {
            PCFFontTriangulationWork work(font, cp);
            work.TriangulateMeshThread();
            PCFFontTriangulationWork::PointMap_FontGlyph map(font, cp);
            EXPECT_EQ(font_test::Measure(work.Result()).letterFaceArea, font_test::Count(map).filled) << round;
        }
    }
}

TEST(PCFFont, ForgetsMeshesNobodyDrewOnceMoreThanAHundredAreCachedUnlessKept) {
    std::vector<font_test::Art> art;
    art.reserve(101);
    for (int i = 0; i < 101; ++i) art.push_back({0x100 + i, {"##......"}, 8});
    const struct {
        int cached;
        bool keepFirstFive;
        size_t left;
    } cases[] = {{101, false, 96u}, {100, false, 100u}, {101, true, 101u}};
    for (const auto& [cached, keepFirstFive, left] : cases) {
        PCFFont font;
        font.ReadFile(font_test::MakeBdf(art));
        if (keepFirstFive) {
            // Past the font's last glyph the range holds nothing to build.
            font.KeepBuilt(0x100, 0x104);
            font.KeepBuilt(0x100 + 101, 0x200);
            EXPECT_EQ(font.CachedMeshCount(), 5u);
            for (int i = 0; i < 5; ++i) EXPECT_NE(font.BuiltMesh(0x100 + i), nullptr) << "built at once, no step";
            EXPECT_FALSE(font.hasUnprocessedMeshes());
        }
        // Building takes a few frames when many glyphs are asked for at once; a text asks every frame meanwhile.
        do {
            for (int i = 0; i < cached; ++i) font.ReferenceMesh(0x100 + i);
            font.Update();
        } while (font.hasUnprocessedMeshes());
        // Ten more frames in which all but the first five are drawn.
        for (int frame = 0; frame < 11; ++frame) {
            for (int i = 5; i < cached; ++i) ASSERT_NE(font.ReferenceMesh(0x100 + i), nullptr);
            font.Update();
        }
        EXPECT_EQ(font.CachedMeshCount(), left) << cached << keepFirstFive;
        if (keepFirstFive) {
            for (int i = 0; i < 5; ++i) EXPECT_NE(font.BuiltMesh(0x100 + i), nullptr) << i;
        }
    }
}
