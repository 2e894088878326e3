#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace engine {

namespace {

constexpr float kMaxStep = 0.1f;       // Longer frames are simulated in pieces, so a hitch never flings particles.
constexpr float kStreakWidth = 0.25f;  // Of a streak's size: rain is a thin line.
constexpr float kWingLift = 0.6f;      // Of a wing's length its tip rises and falls.
constexpr float kReachMargin = 1.0001f;
constexpr float kPuffHeight = 0.4f;  // Of a puff's width, up and down from its middle.

Color Clamped(const Color& c) {
    return {math::Clamp01(c.r), math::Clamp01(c.g), math::Clamp01(c.b), math::Clamp01(c.a)};
}

// Grows in over the start of its life and shrinks away over the end, so nothing pops.
float LifeScale(const Particle& p, float fadeIn, float fadeOut) {
    float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    float in = fadeIn > 0.0f ? math::Clamp01(t / fadeIn) : 1.0f;
    float out = fadeOut > 0.0f ? math::Clamp01((1.0f - t) / fadeOut) : 1.0f;
    return std::min(in, out);
}

// Every puff is the same shape, only scaled and moved, so its faces always point the same eight ways.
struct PuffNormals {
    VertexNormal upper[4], lower[4];
};

const PuffNormals& ThePuffNormals() {
    static const PuffNormals normals = [] {
        auto normal = [](const Vec3& a, const Vec3& b, const Vec3& c) {
            return glm::normalize(glm::cross(b - a, c - a));
        };
        const Vec3 top{0.0f, kPuffHeight, 0.0f}, bottom{0.0f, -kPuffHeight, 0.0f};
        const Vec3 ring[4] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}};
        PuffNormals n;
        for (int k = 0; k < 4; ++k) {
            n.upper[k] = normal(top, ring[(k + 1) % 4], ring[k]);
            n.lower[k] = normal(bottom, ring[k], ring[(k + 1) % 4]);
        }
        return n;
    }();
    return normals;
}

// A face's unit normal from its cross product; straight up for a face with no area.
Vec3 FaceNormal(const Vec3& cross) {
    float length = glm::length(cross);
    return length > 0.0f ? cross / length : Vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace

void ParticleSystem::Describe(Type<ParticleSystem>& type) {
    type.Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("prewarm", &ParticleSystem::prewarm)
        .Field("duration", &ParticleSystem::duration)
        .Field("boxSize", &ParticleSystem::boxSize)
        .Field("startVelocity", &ParticleSystem::startVelocity)
        .Field("velocityRandom", &ParticleSystem::velocityRandom)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("lifetimeRandom", &ParticleSystem::lifetimeRandom)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("sizeRandom", &ParticleSystem::sizeRandom)
        .Field("fadeInTime", &ParticleSystem::fadeInTime)
        .Field("fadeOutTime", &ParticleSystem::fadeOutTime)
        .Field("streakLength", &ParticleSystem::streakLength)
        .Field("flapSpeed", &ParticleSystem::flapSpeed)
        .Field("colour", &ParticleSystem::colour)
        .Field("colourRandom", &ParticleSystem::colourRandom)
        .Field("shape", &ParticleSystem::shape)
        .Field("material", &ParticleSystem::material)
        .Field("seed", &ParticleSystem::seed);
}

ParticleSystem::ParticleSystem() : mesh(MakeAsset<Mesh>()) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::OnCreate() {
    maxParticles = std::clamp(maxParticles, 0, kMaxParticles);
    particles.reserve(static_cast<size_t>(maxParticles));
    tints.reserve(static_cast<size_t>(maxParticles));
    colours.reserve(static_cast<size_t>(maxParticles));
    turns.reserve(static_cast<size_t>(maxParticles));
    halfSizes.reserve(static_cast<size_t>(maxParticles));
    randomState = seed == 0 ? 1u : seed;
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (!r) r = &Owner().AddComponent<MeshRenderer>();
    r->SetMesh(mesh.get());
    if (material) r->SetMaterial(material);
    r->SetCastShadows(false);
    renderer = r;
}

void ParticleSystem::OnFrame() {
    if (prewarm && !warmed) {
        // A sky already full of rain, not one that starts to fill as the player watches.
        for (float t = 0.0f; t < lifetime; t += kMaxStep) Simulate(kMaxStep);
    }
    warmed = true;
    if (!drivenByOwner) Simulate(Time::deltaTime);
    BuildMesh();
}

float ParticleSystem::RandomValue() {
    // Each system has its own little generator, so that weather never changes what the game's random draws give.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    return static_cast<float>(randomState >> 8) * (1.0f / 16777216.0f);
}

Vec3 ParticleSystem::RandomIn(const Vec3& halfExtents) {
    float x = RandomValue() * 2.0f - 1.0f, y = RandomValue() * 2.0f - 1.0f, z = RandomValue() * 2.0f - 1.0f;
    return {x * halfExtents.x, y * halfExtents.y, z * halfExtents.z};
}

Particle ParticleSystem::Spawn() {
    Particle p;
    Vec3 local = RandomIn(boxSize * 0.5f);
    Vec3 velocity = startVelocity + RandomIn(velocityRandom);
    if (worldSpace) {
        p.position = Owner().TransformPoint(local);
        p.velocity = Owner().TransformDirection(velocity);
    } else {
        p.position = local;
        p.velocity = velocity;
    }
    p.lifetime = std::max(0.01f, lifetime * (1.0f + lifetimeRandom * (RandomValue() * 2.0f - 1.0f)));
    p.size = std::max(0.0f, startSize * (1.0f + sizeRandom * (RandomValue() * 2.0f - 1.0f)));
    p.spin = RandomValue() * 360.0f;
    return p;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particles.size() < static_cast<size_t>(maxParticles); ++i) {
        particles.push_back(Spawn());
        tints.push_back(RandomValue() * 2.0f - 1.0f);
        colours.push_back(ColourOf(tints.back()));
        turns.push_back(TurnOf(particles.back()));
        particlesMoved = true;
    }
}

void ParticleSystem::Clear() {
    particlesMoved = particlesMoved || !particles.empty();
    particles.clear();
    tints.clear();
    colours.clear();
    turns.clear();
    emitDebt = 0.0f;
}

void ParticleSystem::Simulate(float seconds) {
    systemTime += std::max(seconds, 0.0f);
    if (seconds > 0.0f && !particles.empty()) particlesMoved = true;
    while (seconds > 0.0f) {
        float dt = std::min(seconds, kMaxStep);
        seconds -= dt;
        float keep = std::max(0.0f, 1.0f - drag * dt);
        for (size_t i = 0; i < particles.size();) {
            Particle& p = particles[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // Order does not matter, so the last one fills the gap.
                particles[i] = particles.back();
                tints[i] = tints.back();
                colours[i] = colours.back();
                turns[i] = turns.back();
                particles.pop_back();
                tints.pop_back();
                colours.pop_back();
                turns.pop_back();
                continue;
            }
            p.velocity = (p.velocity + gravity * dt) * keep;
            p.position += p.velocity * dt;
            ++i;
        }
        if (!emissionEnabled || emissionRate <= 0.0f) {
            emitDebt = 0.0f;
            continue;
        }
        emitDebt += emissionRate * dt;
        int whole = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(whole);
        Emit(whole);
    }
}

size_t ParticleSystem::GetParticles(std::span<Particle> out) const {
    size_t n = std::min(out.size(), particles.size());
    std::copy_n(particles.begin(), n, out.begin());
    return n;
}

void ParticleSystem::SetParticles(std::span<const Particle> in) {
    size_t n = std::min(in.size(), particles.size());
    std::copy_n(in.begin(), n, particles.begin());
    for (size_t i = 0; i < n; ++i) turns[i] = TurnOf(particles[i]);
    particlesMoved = particlesMoved || n > 0;
}

bool ParticleSystem::MeshInputs::operator==(const MeshInputs& o) const {
    return toLocal == o.toLocal && towardsCamera == o.towardsCamera && colour == o.colour &&
           colourRandom == o.colourRandom && fadeInTime == o.fadeInTime && fadeOutTime == o.fadeOutTime &&
           streakLength == o.streakLength && flapSpeed == o.flapSpeed && shape == o.shape;
}

void ParticleSystem::BuildMesh() {
    // An empty system already drawn empty has nothing to build, however it is seen.
    if (particles.empty() && !particlesMoved && meshShape) return;
    MeshInputs inputs{worldSpace ? Owner().WorldToLocal() : Mat4(1.0f),
                      Vec3{1.0f, 0.0f, 0.0f},
                      colour,
                      colourRandom,
                      fadeInTime,
                      fadeOutTime,
                      streakLength,
                      flapSpeed,
                      shape};
    if (Camera* camera = Camera::Main()) {
        Vec3 back = -camera->Owner().Forward();
        inputs.towardsCamera = Owner().InverseTransformDirection(back);
    }
    // The same particles seen the same way make the same mesh: a paused or empty system costs nothing.
    if (!particlesMoved && inputs == built) return;
    particlesMoved = false;
    built = inputs;

    // The sizes first, so that each list is sized once and then written in place.
    halfSizes.clear();
    size_t drawn = 0;
    for (const Particle& p : particles) {
        float s = p.size * LifeScale(p, fadeInTime, fadeOutTime) * 0.5f;
        halfSizes.push_back(s);
        if (s > 0.0f) ++drawn;
    }
    RefreshColours();
    // Built into storage kept from the frame before, so a steady system allocates nothing. Every particle of a
    // shape takes the same run of vertices, so the indices, uvs and (for puffs) normals of a place in the list
    // depend on that place alone: the places this storage already holds for the shape are kept, and only those
    // the list has grown into are written.
    MeshData& data = scratch;
    ShapeLayout layout = LayoutOf(shape);
    size_t vertices = drawn * layout.vertices;
    if (scratchShape != shape || data.positions.size() != vertices) {
        size_t kept =
            scratchShape == shape && layout.vertices > 0 ? std::min(data.positions.size() / layout.vertices, drawn) : 0;
        data.submeshes.clear();
        data.positions.resize(vertices);
        data.normals.resize(vertices);
        data.colors.resize(vertices);
        data.uvs.resize(vertices);
        data.indices.resize(drawn * layout.indices);
        WriteFixedParts(data, kept, drawn);
        scratchShape = shape;
    }
    // The corners of every particle's own box, gathered here rather than box by box.
    Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    Facing facing = Facing::Towards(inputs.towardsCamera);
    size_t slot = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        if (halfSizes[i] <= 0.0f) continue;
        size_t first = slot++ * layout.vertices;
        std::fill_n(data.colors.begin() + static_cast<ptrdiff_t>(first), layout.vertices, colours[i]);
        AddParticleShape(data.positions.data() + first, data.normals.data() + first, particles[i], turns[i],
                         halfSizes[i], inputs.toLocal, facing, low, high);
    }
    mesh->SwapData(data, slot > 0 ? Bounds::FromMinMax(low, high) : Bounds());
    std::swap(scratchShape, meshShape);
}

VertexColor ParticleSystem::ColourOf(float t) const {
    const Color &c = colouredWith.colour, &r = colouredWith.random;
    return Clamped({c.r + r.r * t, c.g + r.g * t, c.b + r.b * t, c.a});
}

void ParticleSystem::RefreshColours() {
    if (colouredWith.colour == colour && colouredWith.random == colourRandom) return;
    colouredWith.colour = colour;
    colouredWith.random = colourRandom;
    for (size_t i = 0; i < particles.size(); ++i) colours[i] = ColourOf(tints[i]);
}

Vec2 ParticleSystem::TurnOf(const Particle& p) {
    float turn = p.spin * math::kDegToRad;
    return {std::cos(turn), std::sin(turn)};
}

ParticleSystem::ShapeLayout ParticleSystem::LayoutOf(ParticleShape shape) {
    switch (shape) {
        case ParticleShape::Quad:
        case ParticleShape::Streak: return {4, 6};
        case ParticleShape::Wings: return {6, 6};
        case ParticleShape::Puff: return {24, 24};
    }
    return {0, 0};
}

void ParticleSystem::WriteFixedParts(MeshData& data, size_t first, size_t drawn) const {
    ShapeLayout layout = LayoutOf(shape);
    bool quads = layout.vertices == 4;
    const Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const PuffNormals& puff = ThePuffNormals();
    for (size_t n = first; n < drawn; ++n) {
        uint32_t start = static_cast<uint32_t>(n * layout.vertices);
        uint32_t* index = data.indices.data() + n * layout.indices;
        Vec2* uv = data.uvs.data() + start;
        if (quads) {
            // Two triangles a-b-c and a-c-d.
            const uint32_t corner[] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < 6; ++k) index[k] = start + corner[k];
            for (int k = 0; k < 4; ++k) uv[k] = corners[k];
            continue;
        }
        for (uint32_t k = 0; k < layout.indices; ++k) index[k] = start + k;
        std::fill_n(uv, layout.vertices, Vec2(0.0f));
        if (shape != ParticleShape::Puff) continue;
        // A puff's faces always point the same eight ways: upper then lower, round the ring.
        VertexNormal* normal = data.normals.data() + start;
        for (int k = 0; k < 4; ++k) {
            std::fill_n(normal + k * 6, 3, puff.upper[k]);
            std::fill_n(normal + k * 6 + 3, 3, puff.lower[k]);
        }
    }
}

ParticleSystem::Facing ParticleSystem::Facing::Towards(const Vec3& towardsCamera) {
    Vec3 forward = glm::normalize(towardsCamera);
    Vec3 up = std::fabs(forward.y) > 0.99f ? math::kForward : math::kUp;
    Vec3 right = glm::normalize(glm::cross(up, forward));
    return {forward, right, glm::cross(forward, right), VertexNormal(forward)};
}

// Run for every particle of every frame: the vector maths it is made of is worth inlining whole, which the
// optimiser's own measure of a function's size would not do.
[[gnu::flatten]] void ParticleSystem::AddParticleShape(Vec3* position, VertexNormal* normal, const Particle& p,
                                                       const Vec2& turn, float s, const Mat4& toLocal,
                                                       const Facing& facing, Vec3& ioLow, Vec3& ioHigh) const {
    Vec3 centre = Vec3(toLocal * Vec4(p.position, 1.0f));
    // Only streaks and birds are drawn along their flight.
    bool flies = shape == ParticleShape::Streak || shape == ParticleShape::Wings;
    Vec3 velocity = flies ? Vec3(toLocal * Vec4(p.velocity, 0.0f)) : Vec3(0.0f);
    const Vec3 &forward = facing.forward, &right = facing.right, &up = facing.up;
    // The normal of a whole quad, so that a slightly bent one still shades as one face.
    auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
        position[0] = a, position[1] = b, position[2] = c, position[3] = d;
        std::fill_n(normal, 4, VertexNormal(FaceNormal(glm::cross(c - a, d - b))));
    };
    auto triangle = [](Vec3* at, VertexNormal* normalAt, const Vec3& a, const Vec3& b, const Vec3& c) {
        at[0] = a, at[1] = b, at[2] = c;
        std::fill_n(normalAt, 3, VertexNormal(FaceNormal(glm::cross(b - a, c - a))));
    };
    // How far from its centre the particle's corners reach, from what each shape is made of: a box of that
    // half-size holds it, with no need to look at its vertices again.
    float reach = s;
    switch (shape) {
        case ParticleShape::Quad: {
            Vec3 r = (right * turn.x + up * turn.y) * s;
            // Wound as a streak is, towards the camera: the other way round the quad is culled. Its two half
            // diagonals are s long and square to the camera's line, so the quad faces straight along it and
            // reaches no further than 2 s from its centre.
            Vec3 u = glm::cross(r, forward);
            position[0] = centre - r - u, position[1] = centre - r + u, position[2] = centre + r + u;
            position[3] = centre + r - u;
            std::fill_n(normal, 4, facing.towards);
            reach = 2.0f * s;
            break;
        }
        case ParticleShape::Streak: {
            Vec3 along = velocity * streakLength;
            if (glm::length(along) < s) along = up * s;
            Vec3 side = glm::cross(forward, glm::normalize(along)) * (s * kStreakWidth);
            Vec3 a = centre - along * 0.5f, b = centre + along * 0.5f;
            quad(a - side, b - side, b + side, a + side);
            reach = glm::length(along) * 0.5f + glm::length(side);
            break;
        }
        case ParticleShape::Wings: {
            // Flying along its velocity, the two wings beat out of step with the other birds.
            Vec3 heading = glm::length(velocity) > 1e-4f ? glm::normalize(velocity) : math::kForward;
            Vec3 wing = glm::cross(math::kUp, heading);
            if (glm::length(wing) < 1e-4f) wing = math::kRight;
            wing = glm::normalize(wing);
            float lift = std::sin((p.age * flapSpeed + p.spin / 360.0f) * 2.0f * math::kPi) * kWingLift;
            Vec3 nose = centre + heading * (s * 0.5f), tail = centre - heading * (s * 0.5f);
            Vec3 left = centre + (wing + math::kUp * lift) * (s * 2.0f);
            Vec3 rightTip = centre + (-wing + math::kUp * lift) * (s * 2.0f);
            triangle(position, normal, nose, left, tail);
            triangle(position + 3, normal + 3, tail, rightTip, nose);
            reach = (1.0f + std::fabs(lift)) * (s * 2.0f);
            break;
        }
        case ParticleShape::Puff: {
            // Squashed a little: clouds and mist lie flat rather than stand as balls. The normals never change and
            // are already in place.
            Vec3 x{s, 0.0f, 0.0f}, y{0.0f, s * kPuffHeight, 0.0f}, z{0.0f, 0.0f, s};
            Vec3 top = centre + y, bottom = centre - y;
            Vec3 ring[4] = {centre + x, centre + z, centre - x, centre - z};
            for (int k = 0; k < 4; ++k) {
                const Vec3& a = ring[k];
                const Vec3& b = ring[(k + 1) % 4];
                Vec3* at = position + k * 6;
                at[0] = top, at[1] = b, at[2] = a;
                at[3] = bottom, at[4] = a, at[5] = b;
            }
            break;
        }
    }
    // A hair more than the sum, so that the rounding of the corners never puts one outside.
    Vec3 margin(reach * kReachMargin);
    ioLow = glm::min(ioLow, centre - margin);
    ioHigh = glm::max(ioHigh, centre + margin);
}

}  // namespace engine
