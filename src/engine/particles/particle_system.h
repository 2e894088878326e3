#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

class Material;
class MeshRenderer;

/// One live particle. In a world-space system its place is in the world; otherwise in the system's object.
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;       ///< Seconds lived.
    float lifetime = 1.0f;  ///< Seconds it lives.
    float size = 0.1f;      ///< Units across at birth.
    float spin = 0.0f;      ///< Degrees about the facing axis.
};

/// How each particle is drawn.
enum class ParticleShape {
    Quad,    ///< A square facing the camera.
    Streak,  ///< A thin quad drawn out along its velocity: rain.
    Wings,   ///< Two flapping triangles: birds.
    Puff,    ///< A small eight-sided blob: clouds, dust, fog.
};

/// A small CPU particle system: particles are born in a box, fly with gravity and drag and shrink away at the end
/// of their life. Each frame they are built into one mesh drawn by the object's MeshRenderer (added when absent),
/// so they are lit, fogged and sorted like everything else. At most `kMaxParticles` live at once.
class ParticleSystem final : public Component {
public:
    static constexpr int kMaxParticles = 512;

    static void Describe(Type<ParticleSystem>& type);

    ParticleSystem();
    ~ParticleSystem() override;

    float EmissionRate() const { return emissionRate; }  ///< Particles a second.
    void SetEmissionRate(float value) { emissionRate = value; }
    bool EmissionEnabled() const { return emissionEnabled; }
    void SetEmissionEnabled(bool value) { emissionEnabled = value; }
    /// The colour of particles born from now on.
    const Color& Colour() const { return colour; }
    void SetColour(const Color& value) { colour = value; }
    bool SimulatesInWorldSpace() const { return worldSpace; }
    /// Seconds simulated since the system started.
    float SystemTime() const { return systemTime; }
    /// Seconds one cycle of emission lasts; a system that has run that long is done once its particles are gone.
    float Duration() const { return duration; }
    /// When set, the system no longer moves on with each frame's game time: its owner calls Simulate.
    void SetDrivenByOwner(bool value) { drivenByOwner = value; }

    size_t ParticleCount() const { return particles.size(); }
    /// Copies the live particles into `out`, up to its size; how many were copied.
    size_t GetParticles(std::span<Particle> out) const;
    /// Replaces the first particles with `in`, as many as there are of both.
    void SetParticles(std::span<const Particle> in);
    /// Births `count` particles at once, as far as there is room.
    void Emit(int count);
    void Clear();
    /// Ages, moves and births particles over `seconds` of game time.
    void Simulate(float seconds);
    /// The mesh of this frame's particles, in the object's space.
    const Mesh& BuiltMesh() const { return *mesh; }

private:
    void OnCreate() override;
    void OnFrame() override;

    Particle Spawn();
    float RandomValue();
    Vec3 RandomIn(const Vec3& halfExtents);
    void BuildMesh();
    /// The axes a particle is drawn in, with `forward` towards the camera; the same for every particle of a frame.
    struct Facing {
        Vec3 forward, right, up;
        VertexNormal towards;  ///< `forward` as a vertex normal: every quad of a frame faces the same way.
        static Facing Towards(const Vec3& towardsCamera);
    };
    /// How many vertices and indices each particle of a shape takes.
    struct ShapeLayout {
        uint32_t vertices, indices;
    };
    static ShapeLayout LayoutOf(ParticleShape shape);
    /// Writes what does not move with the particles, for those from `first` up to `drawn`: indices, uvs and the
    /// puff's normals. Each particle's run of them depends on its place in the list alone.
    void WriteFixedParts(MeshData& data, size_t first, size_t drawn) const;
    /// Writes one particle's vertices at `position` and `normal`, `halfSize` across from its centre, and adds a
    /// box that holds them to the one from `ioLow` to `ioHigh`.
    void AddParticleShape(Vec3* position, VertexNormal* normal, const Particle& p, const Vec2& turn, float halfSize,
                          const Mat4& toLocal, const Facing& facing, Vec3& ioLow, Vec3& ioHigh) const;
    /// The cosine and sine of `p`'s spin.
    static Vec2 TurnOf(const Particle& p);
    /// A particle's colour from its tint, with the colours `colours` were worked out with.
    VertexColor ColourOf(float tint) const;
    /// Works every particle's colour out again when the system's colours are not those `colours` were made with.
    void RefreshColours();

    /// Everything besides the particles that the mesh is built from, as the last build saw it.
    struct MeshInputs {
        Mat4 toLocal{0.0f};
        Vec3 towardsCamera{0.0f};
        Color colour, colourRandom;
        float fadeInTime = 0.0f, fadeOutTime = 0.0f, streakLength = 0.0f, flapSpeed = 0.0f;
        ParticleShape shape = ParticleShape::Quad;
        bool operator==(const MeshInputs& other) const;
    };

    int maxParticles = kMaxParticles;
    float emissionRate = 10.0f;
    bool emissionEnabled = true;
    bool worldSpace = true;
    bool prewarm = false;         ///< Starts full, as if it had been running for a lifetime.
    float duration = 5.0f;        ///< Seconds of one cycle of emission.
    Vec3 boxSize{1.0f};           ///< Units; particles are born anywhere inside this box round the object.
    Vec3 startVelocity{0.0f};     ///< Units a second.
    Vec3 velocityRandom{0.0f};    ///< Each axis varies by up to this either way.
    Vec3 gravity{0.0f};           ///< Units a second a second.
    float drag = 0.0f;            ///< Of the speed lost each second.
    float lifetime = 2.0f;        ///< Seconds.
    float lifetimeRandom = 0.0f;  ///< Of the lifetime, either way.
    float startSize = 0.1f;       ///< Units.
    float sizeRandom = 0.0f;      ///< Of the size, either way.
    float fadeInTime = 0.1f;      ///< Of the lifetime spent growing to full size.
    float fadeOutTime = 0.2f;     ///< Of the lifetime spent shrinking away.
    float streakLength = 0.05f;   ///< Seconds of travel a streak spans.
    float flapSpeed = 6.0f;       ///< Wing beats a second.
    Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    Color colourRandom{0.0f, 0.0f, 0.0f, 0.0f};  ///< Added, times a random -1..1, per particle.
    ParticleShape shape = ParticleShape::Quad;
    Material* material = nullptr;
    uint32_t seed = 1;

    std::vector<Particle> particles;
    std::vector<float> tints;  ///< A random -1..1 per particle, for its colour.
    /// Each particle's colour in the mesh, from its tint and the colours in `colouredWith`: worked out at its birth
    /// and again only when the system's colours change.
    std::vector<VertexColor> colours;
    struct {
        Color colour{1.0f, 1.0f, 1.0f, 1.0f}, random{0.0f, 0.0f, 0.0f, 0.0f};
    } colouredWith;
    std::vector<Vec2> turns;       ///< The cosine and sine of each particle's spin, worked out once.
    std::vector<float> halfSizes;  ///< Of this build, per particle; nothing is drawn of one at zero.
    float emitDebt = 0.0f;         ///< Part of a particle owed to the next frame.
    uint32_t randomState = 1;
    bool warmed = false;
    bool drivenByOwner = false;
    float systemTime = 0.0f;
    std::unique_ptr<Mesh> mesh;
    MeshData scratch;  ///< Last frame's vertices, handed back by the mesh to be filled again.
    /// The shape whose indices, uvs and normals `scratch` and the mesh hold; the two trade places at each build.
    std::optional<ParticleShape> scratchShape, meshShape;
    MeshInputs built;            ///< What the mesh was last built from; a zero matrix until the first build.
    bool particlesMoved = true;  ///< Since the last build: born, aged, moved, set or cleared.
    Ref<MeshRenderer> renderer;
};

}  // namespace engine
