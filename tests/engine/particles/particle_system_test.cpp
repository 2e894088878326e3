/*
 * Runs particle systems loaded from templates inside a real engine and scene, and checks both the
 * particle list and the mesh built from it. Simulate moves one system on by itself, while RunFrame
 * brings its mesh up to date, so the tests that look into the mesh run a frame first. Many of
 * those frames last zero seconds, which leaves the particles where Simulate put them.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/particles/particle_system.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

using namespace engine;

namespace {

// Gives each test an engine and scene of its own. The resource root is set in the constructor, so
// it is in place before Place loads a template. The system that Place returns lives in this
// engine's scene and must not be used after the struct is gone.
struct Particles {
    Particles() { Resources::SetRoot(WENDLE_TEST_DATA); }
    ParticleSystem& Place(const char* path) {
        // The path has to name a template whose root carries a ParticleSystem, as both lookups are
        // dereferenced straight away.
        const Template* t = Resources::Load<Template>(path);
        SceneObject& o = engine.CurrentScene().Instantiate(t->Root());
        return *o.GetComponent<ParticleSystem>();
    }
    Engine engine;
};

}  // namespace

TEST(ParticleSystem, BirthsAtItsRateAndEachLivesItsLifetime) {
    Particles p;
    ParticleSystem& drizzle = p.Place("Particles/Drizzle");
    // Five births in 0.55 seconds fit a rate of ten a second; stopping halfway between two births
    // keeps the count clear of rounding.
    drizzle.Simulate(0.55f);
    EXPECT_EQ(drizzle.ParticleCount(), 5u);
    drizzle.Simulate(2.0f);
    // One may be born in the very step that another reaches its lifetime.
    EXPECT_NEAR(static_cast<double>(drizzle.ParticleCount()), 10.0, 1.0) << "as many die each second as are born";
    drizzle.SetEmissionEnabled(false);
    // Ten alive at ten births a second means a life of one second, so with births off even the
    // newest is gone after 1.01.
    drizzle.Simulate(1.01f);
    EXPECT_EQ(drizzle.ParticleCount(), 0u);
}

TEST(ParticleSystem, NeverHoldsMoreThanItsLimit) {
    Particles p;
    ParticleSystem& downpour = p.Place("Particles/Downpour");
    downpour.Simulate(1.0f);
    EXPECT_EQ(downpour.ParticleCount(), static_cast<size_t>(ParticleSystem::kMaxParticles));
    // A burst asked for by hand is held to the same limit as the steady emission.
    downpour.Emit(100);
    EXPECT_EQ(downpour.ParticleCount(), static_cast<size_t>(ParticleSystem::kMaxParticles));
}

// World-space particles stay in the air when their emitter moves; the mesh is drawn from the emitter, so it
// carries them back to where they are.
TEST(ParticleSystem, WorldSpaceParticlesStayPutWhenTheEmitterMoves) {
    Particles p;
    ParticleSystem& drizzle = p.Place("Particles/Drizzle");
    // At ten births a second this gives three particles, well within the buffers of eight.
    drizzle.Simulate(0.35f);
    std::array<Particle, 8> before{}, after{};
    size_t n = drizzle.GetParticles(before);
    ASSERT_EQ(n, 3u);
    drizzle.Owner().SetPosition({0.0f, 0.0f, 50.0f});
    // No time passes in this frame, so the particles' positions can be compared exactly.
    p.engine.RunFrame({0.0f, false});
    drizzle.GetParticles(after);
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(after[i].position, before[i].position) << i;
    const MeshData& mesh = drizzle.BuiltMesh().Data();
    EXPECT_EQ(mesh.TriangleCount(), 2 * n) << "a streak is a quad";
    // The emitter is now at z 50, so a particle near the world's origin lies at about -50 as seen
    // from it; the bound of -45 leaves room for their spread.
    for (const Vec3& v : mesh.positions) EXPECT_LT(v.z, -45.0f) << "drawn back where the particles are";
}

TEST(ParticleSystem, MovedParticlesAreWrittenBack) {
    Particles p;
    ParticleSystem& drizzle = p.Place("Particles/Drizzle");
    drizzle.Simulate(0.35f);
    std::array<Particle, 8> buffer{};
    size_t n = drizzle.GetParticles(buffer);
    for (size_t i = 0; i < n; ++i) buffer[i].position.x += 100.0f;
    // Hands back only the n entries that were filled, not the whole buffer.
    drizzle.SetParticles(std::span<const Particle>(buffer.data(), n));
    std::array<Particle, 8> read{};
    drizzle.GetParticles(read);
    // The bound is 90 and not 100 because a particle may have started at a negative x.
    for (size_t i = 0; i < n; ++i) EXPECT_GT(read[i].position.x, 90.0f);
}

// Every shape faces the camera: a face turned away is culled, and the whole effect silently disappears.
TEST(ParticleSystem, EveryShapeFacesTheCamera) {
    for (const char* path : {"Particles/Drizzle", "Particles/Flurry"}) {
        Particles p;
        ParticleSystem& system = p.Place(path);
        system.Simulate(0.55f);
        p.engine.RunFrame({0.0f, false});
        const MeshData& mesh = system.BuiltMesh().Data();
        ASSERT_GT(mesh.TriangleCount(), 0u) << path;
        // With no camera about, the particles face along +x.
        const Vec3 towardsCamera{1.0f, 0.0f, 0.0f};
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const Vec3& a = mesh.positions[mesh.indices[t]];
            const Vec3& b = mesh.positions[mesh.indices[t + 1]];
            const Vec3& c = mesh.positions[mesh.indices[t + 2]];
            // The cross product follows the winding order, so a positive dot product means that
            // the front is towards the camera. Only the sign matters, hence no normalising; a
            // triangle without area gives zero and fails too.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), towardsCamera), 0.0f) << path << " triangle " << t / 3;
        }
    }
}

TEST(ParticleSystem, ItsBoxHoldsEveryCornerAndIsNoLargerThanItsParticlesReach) {
    for (const char* path : {"Particles/Drizzle", "Particles/Flurry", "Particles/Flock", "Particles/Fog"}) {
        Particles p;
        ParticleSystem& system = p.Place(path);
        system.Owner().SetRotation(math::Euler({0.0f, 30.0f, 10.0f}));
        system.Simulate(0.75f);
        p.engine.RunFrame({1.0f / 60.0f, false});
        const Mesh& mesh = system.BuiltMesh();
        ASSERT_GT(mesh.TriangleCount(), 0u) << path;
        // Starts empty and grows to the tightest box around the corners really drawn.
        Bounds exact;
        for (const Vec3& v : mesh.Data().positions) exact.Encapsulate(v);
        const Bounds& b = mesh.GetBounds();
        // The box may be larger than the corners need but never smaller, as a mesh culled by a box
        // that is too small would vanish while still in view.
        EXPECT_TRUE(glm::all(glm::lessThanEqual(b.min, exact.min)) && glm::all(glm::greaterThanEqual(b.max, exact.max)))
            << path;
        // A wing tip reaches at most twice a bird's size beyond its centre, and a centre is within its corners.
        EXPECT_LT(glm::length(b.Size() - exact.Size()), 2.0f) << path;
    }
}

TEST(ParticleSystem, ItsMeshIsRebuiltOnlyWhenTheParticlesOrTheWayTheyAreSeenChange) {
    Particles p;
    ParticleSystem& system = p.Place("Particles/Flurry");
    system.Simulate(0.5f);
    auto frame = [&](float seconds) {
        // Read just before the frame, so a true answer means that the rebuild happened within
        // RunFrame and not in a setter called earlier.
        uint32_t before = system.BuiltMesh().Version();
        p.engine.RunFrame({seconds, false});
        return system.BuiltMesh().Version() != before;
    };
    // Simulate has moved the particles, so this frame must rebuild; it also sets the starting
    // point for the still frame after it. Each check builds on the one before, so their order
    // matters.
    EXPECT_TRUE(frame(0.0f));
    EXPECT_FALSE(frame(0.0f)) << "a still frame";
    EXPECT_TRUE(frame(1.0f / 60.0f)) << "they moved";
    system.Owner().SetRotation(math::Euler({0.0f, 45.0f, 0.0f}));
    EXPECT_TRUE(frame(0.0f)) << "the system turned under them";
    system.SetColour({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(frame(0.0f)) << "a new colour";
    system.Clear();
    EXPECT_TRUE(frame(0.0f)) << "cleared";
    EXPECT_EQ(system.BuiltMesh().TriangleCount(), 0u);
    // Without this, the time passing in the next frame could bring a birth, and with it a rebuild.
    system.SetEmissionEnabled(false);
    EXPECT_FALSE(frame(1.0f / 60.0f)) << "an empty system that stays empty";
}

// Vertices are written in place and the parts that do not move are kept from the build before: as the count of
// particles rises and falls, every triangle must still be a face of its own, shaded by its own normal.
TEST(ParticleSystem, ItsMeshStaysWholeAsTheCountRisesAndFalls) {
    for (const char* path : {"Particles/Drizzle", "Particles/Flurry", "Particles/Flock", "Particles/Fog"}) {
        Particles p;
        ParticleSystem& system = p.Place(path);
        system.SetEmissionEnabled(false);
        size_t trianglesPerParticle = 0;
        // Rises, falls, empties and rises again. The 6 has to come first, because it sets the
        // triangles per particle that the later counts are held to: at 2 each, 14 particles must
        // give 28.
        for (int count : {6, 14, 3, 0, 9}) {
            // Without clearing, the bursts would add up: 14 after 6 would leave 20.
            system.Clear();
            system.Emit(count);
            system.Simulate(0.05f);  // Past the grow-in, so that every one of them is drawn.
            p.engine.RunFrame({0.0f, false});
            const MeshData& mesh = system.BuiltMesh().Data();
            if (count == 6) trianglesPerParticle = mesh.TriangleCount() / 6;
            ASSERT_GT(trianglesPerParticle, 0u) << path;
            ASSERT_EQ(mesh.TriangleCount(), trianglesPerParticle * static_cast<size_t>(count)) << path;
            ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << path;
            std::vector<int> uses(mesh.positions.size(), 0);
            for (size_t t = 0; t < mesh.indices.size(); t += 3) {
                // Checked before the index is used below, as one past the end would read outside
                // the positions.
                for (size_t k = 0; k < 3; ++k) ASSERT_LT(mesh.indices[t + k], mesh.positions.size()) << path;
                const Vec3& a = mesh.positions[mesh.indices[t]];
                const Vec3& b = mesh.positions[mesh.indices[t + 1]];
                const Vec3& c = mesh.positions[mesh.indices[t + 2]];
                Vec3 face = glm::normalize(glm::cross(b - a, c - a));
                for (size_t k = 0; k < 3; ++k) {
                    // Both directions being of unit length, the dot product is the cosine of the
                    // angle between them, and 0.99 allows about 8 degrees.
                    EXPECT_GT(glm::dot(face, mesh.normals[mesh.indices[t + k]].ToVec3()), 0.99f)
                        << path << " count " << count;
                    ++uses[mesh.indices[t + k]];
                }
            }
            for (int u : uses) EXPECT_GT(u, 0) << path << ": a vertex of no triangle, left from a larger count";
        }
    }
}
