/*
 * Sets up the font's two glyph materials and runs the life of its glyph meshes. `ReferenceMesh`
 * adds an empty entry and stamps it with the current frame; `Update` builds it, and from then on
 * the same call returns the mesh. `Update` also evicts by that stamp, measured on a frame counter
 * that is static and so shared by all fonts. `CreateMaterials` has to run before the outline
 * colour is set, as both material pointers are empty until then.
 */
#include <chrono>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "ui/text/glyph_triangulation.h"
#include "ui/text/pcf_font.h"

namespace {

constexpr size_t kMaxCachedMeshes = 100;
constexpr int kFramesBeforeEviction = 10;  // A text drawn every frame asks every frame, so it is never evicted.
constexpr float kVertexColorsFont = 2.0f;
const engine::Color kDefaultOutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
// A screen of new Chinese text asks for a hundred glyphs at once: building them over several frames keeps the
// frame rate, and the old text stays up until the new one is complete.
constexpr std::chrono::microseconds kBuildBudget{3000};

}  // namespace

void PCFFont::CreateMaterials() {
    menuMaterial = std::make_unique<engine::Material>("Main");
    menuMaterial->DisableKeyword("_VERTEXCOLORS_OFF");
    menuMaterial->DisableKeyword("_VERTEXCOLORS_ON");
    menuMaterial->EnableKeyword("_VERTEXCOLORS_FONT");
    menuMaterial->SetFloat("_VertexColors", kVertexColorsFont);
    menuMaterial->SetColor("_Color", engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    menuMaterial->SetColor("_OutlineColor", kDefaultOutlineColor);
    menuMaterial->SetName("Font");
    // Copied only now, so that the fly-back material starts with the font keyword and colours set
    // above and differs just in what follows.
    flybackMaterial = menuMaterial->Copy();
    flybackMaterial->DisableKeyword("_CAN_FLYBACK_OFF");
    flybackMaterial->EnableKeyword("_CAN_FLYBACK_ON");
    flybackMaterial->SetFloat("_CAN_FLYBACK", 1.0f);
    flybackMaterial->SetName("FontFlyback");
}

engine::Material* PCFFont::CutoutMaterial(engine::Material* material) {
    auto& cutout = cutoutMaterials[material];
    if (!cutout) {
        cutout = material->Copy();
        cutout->EnableKeyword("_CUTOUT_ON");
        cutout->SetName(material->Name() + "Cutout");
    }
    return cutout.get();
}

void PCFFont::SetDefaultOutlineColor(const engine::Color& color) {
    menuMaterial->SetColor("_OutlineColor", color);
    flybackMaterial->SetColor("_OutlineColor", color);
}

const engine::Mesh* PCFFont::BuiltMesh(int codepoint) const {
    auto it = meshDictionary.find(codepoint);
    return it != meshDictionary.end() && it->second.isLoaded ? it->second.mesh.get() : nullptr;
}

const engine::Mesh* PCFFont::ReferenceMesh(int codepoint) {
    auto it = meshDictionary.find(codepoint);
    if (it == meshDictionary.end()) {
        if (!IsValidAndProcessedGlyph(codepoint)) return nullptr;
        MeshReference entry;
        entry.mesh = std::make_unique<engine::Mesh>();
        entry.mesh->SetName("Glyph");
        it = meshDictionary.emplace(codepoint, std::move(entry)).first;
    }
    // Stamped even while the mesh is unbuilt. Since eviction destroys the mesh, a caller should
    // ask again each frame rather than hold the pointer.
    it->second.lastRequestedOnFrame = s_frameCount;
    return it->second.isLoaded ? it->second.mesh.get() : nullptr;
}

bool PCFFont::hasUnprocessedMeshes() const {
    for (const auto& [codepoint, entry] : meshDictionary)
        if (!entry.isLoaded) return true;
    return false;
}

void PCFFont::Update() {
    if (loadPending) LoadFromResource();
    BuildPendingMeshes();
    EvictStaleMeshes();
    ++s_frameCount;
}

void PCFFont::BuildPendingMeshes() {
    auto start = std::chrono::steady_clock::now();
    bool builtOne = false;
    for (auto& [codepoint, entry] : meshDictionary) {
        if (entry.isLoaded) continue;
        // The clock is checked between glyphs, so one slow glyph can overrun the budget. The first
        // is built regardless, which guarantees progress; the rest stay unloaded and are picked up
        // by the next step.
        if (builtOne && std::chrono::steady_clock::now() - start > kBuildBudget) return;
        builtOne = true;
        Build(codepoint, entry);
    }
}

void PCFFont::Build(int codepoint, MeshReference& entry) {
    PCFFontTriangulationWork work(*this, codepoint);
    work.TriangulateMeshThread();
    entry.mesh->SetData(work.Result());
    entry.isLoaded = true;
}

void PCFFont::KeepBuilt(int first, int last) {
    if (loadPending) LoadFromResource();
    for (int codepoint = first; codepoint <= last; ++codepoint) {
        // A code point the font does not define has nothing to build.
        if (!IsValidAndProcessedGlyph(codepoint) || !table->Has(codepoint)) continue;
        // Makes the entry if there is none. The checks above mean it cannot be refused, so the
        // `find` below has a result to dereference.
        ReferenceMesh(codepoint);
        MeshReference& entry = meshDictionary.find(codepoint)->second;
        if (!entry.isLoaded) Build(codepoint, entry);
        entry.kept = true;
    }
}

void PCFFont::EvictStaleMeshes() {
    if (meshDictionary.size() <= kMaxCachedMeshes) return;
    std::erase_if(meshDictionary, [](const auto& item) {
        const MeshReference& entry = item.second;
        // With more than 100 entries all stale ones go, not just the surplus. A mesh last asked
        // for on frame 5 survives frame 15 (15 - 5 = 10) and goes on frame 16. Unbuilt entries
        // stay, as they are still owed a build.
        return entry.isLoaded && !entry.kept && s_frameCount - entry.lastRequestedOnFrame > kFramesBeforeEviction;
    });
}
