// Draws every model under assets/ on contact sheets, lit and labelled, for judging them by eye.
//
// Characters are also drawn whole, from the slices in each folder under Characters, with their face frames.
//
//     build/gallery DIR [PREFIX]     # PREFIX filters resource paths, such as "Models/Samples"
//     build/gallery DIR --street     # streets of each district (and of the samples), in portrait, with timings
//     build/gallery DIR --cast       # the whole cast on shelves, in portrait and landscape, men and women

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/app_registry.h"
#include "bitmap_font.h"
#include "characters.h"
#include "engine/assets/resources.h"
#include "engine/platform/log.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/palette.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shape_builders.h"
#include "engine/render/shape_model.h"
#include "engine/scene/scene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The contact sheet window is also kCell square, so a captured frame fills its cell without
// scaling. With the label below, a cell takes 480 x 520 pixels of the sheet.
constexpr int kCell = 480;
constexpr int kLabelHeight = 40;
constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr int kLabelScale = 3;
// Show and DrawCast work out the camera distance from this angle, so it has to match what the
// camera is set to. The street view sets its own angle and a fixed position.
constexpr float kFieldOfView = 32.0f;
constexpr int kSlabsAcross = 16;
constexpr float kJointWidth = 0.05f;
// The far clip is set to twice this radius wherever the dome is centred on the camera, which
// leaves the dome well inside the view.
constexpr float kSkyRadius = 400.0f;
// The camera looks from the front, a little to the left and above, as a player sees the street.
const Vec3 kViewFrom = glm::normalize(Vec3(-0.55f, 0.42f, -1.0f));
// Both light vectors give the way the light travels, not the way to its source, hence the negative
// y.
const Vec3 kSunTravels = glm::normalize(Vec3(0.6f, -1.0f, 0.55f));
const Vec3 kFillTravels = glm::normalize(Vec3(-0.7f, -0.3f, -0.4f));

std::unique_ptr<Material> MaterialFile(const std::string& path) {
    fs::path file = Resources::Root() / (path + ".material");
    return ParseMaterial(ReadWholeFile(file).value_or(""), file.string());
}

// Holds a way to build the mesh, not the mesh itself. Nothing is loaded until DrawCell calls
// `build`, so a broken model fails in its own cell and the list can be long without filling
// memory.
struct Entry {
    std::string path;  ///< Resource path, such as "Models/Samples/Bench", or a character shot's label.
    std::function<std::unique_ptr<Mesh>()> build;
};

std::unique_ptr<Mesh> LoadModelFile(const std::string& path, const fs::path& file) {
    return ReadShapeModelFile(path, file);
}

/// Every model file, and every character put together, whose path starts with `prefix`.
std::vector<Entry> FindModels(const std::string& prefix) {
    std::vector<Entry> found;
    for (const auto& item : fs::recursive_directory_iterator(Resources::Root())) {
        if (!item.is_regular_file() || item.path().extension() != ".model") continue;
        // The root and extension are cut off, so Models/Samples/Bench.model under the root becomes
        // "Models/Samples/Bench". generic_string gives forward slashes on any platform, which the
        // prefix test relies on.
        std::string path = fs::relative(item.path(), Resources::Root()).replace_extension().generic_string();
        if (path.rfind(prefix, 0) == 0)
            found.push_back({path, [path, file = item.path()] { return LoadModelFile(path, file); }});
    }
    // The lambda copies the shot, because the vector it comes from is a temporary that is gone
    // after this loop.
    for (gallery::CharacterShot& shot : gallery::FindCharacters(Resources::Root(), prefix))
        found.push_back({shot.path, [shot] { return gallery::BuildCharacterShot(shot, Resources::Root()); }});
    // Directory order is unspecified, so sorting fixes which cell each model gets. It also mixes
    // the character shots in with the single slices: "Characters/Wendle" comes right before the
    // models in that folder.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return found;
}

/// Pale slabs with dark joints, as the street is paved.
MeshData Paving(float size) {
    const Palette& palette = Palette::Shared();
    // A size of 64 gives slabs 4 wide, each drawn 0.05 narrower so that the dark base shows
    // between them.
    float slab = size / kSlabsAcross;
    // `placed` points into this vector, so both pieces are made before the first pointer is taken;
    // adding a third later could move them.
    std::vector<MeshData> pieces{
        shapes::Box({size, 0.1f, size}, 0, *palette.Find("Joint")),
        shapes::Box({slab - kJointWidth, 0.06f, slab - kJointWidth}, 0.015f, *palette.Find("Pavement"))};
    // The base has its top at y 0, while the slabs are centred there and rise 0.03 above it, which
    // makes the joints look sunken.
    std::vector<MeshInstance> placed{{&pieces[0], glm::translate(Mat4(1.0f), Vec3(0, -0.05f, 0))}};
    for (int i = 0; i < kSlabsAcross; ++i)
        for (int j = 0; j < kSlabsAcross; ++j) {
            // Slab centres run from half a slab inside one edge to half a slab inside the other:
            // for size 64, from -30 to 30.
            Vec3 at(-size / 2 + slab * (static_cast<float>(i) + 0.5f), 0.0f,
                    -size / 2 + slab * (static_cast<float>(j) + 0.5f));
            placed.push_back({&pieces[1], glm::translate(Mat4(1.0f), at)});
        }
    return CombineMeshes(placed, true);
}

// A small scene with sky, ground, two lights, a camera and one slot for a model. It owns the
// materials, the dome and the paving of Show, and its renderers get plain pointers to them. The
// materials are read while the members are set up, so the resource root must be set before a Stage
// is made.
struct Stage {
    Scene scene;
    std::unique_ptr<Material> toy = MaterialFile("Materials/Toy");
    std::unique_ptr<Material> sky = MaterialFile("Materials/Sky");
    Mesh skyDome{shapes::Sphere(kSkyRadius, 12, 8, Color{})};
    std::unique_ptr<Mesh> paving;
    // These three point to things the scene owns; they are kept so that Show and the street code
    // can change them without a search by name.
    MeshRenderer* model = nullptr;
    SceneObject* ground = nullptr;
    Camera* camera = nullptr;

    Stage() {
        // The dome surrounds everything, so as a shadow caster it would stand between the sun and
        // the ground. Show, LookDownStreet and DrawCast find it again by this name.
        Add("Sky", &skyDome, sky.get()).SetCastShadows(false);
        // Ground and model start without a mesh. Show fills both; a street sets the ground itself
        // and leaves the model slot empty.
        ground = &Add("Ground", nullptr, toy.get()).Owner();
        model = &Add("Model", nullptr, toy.get());
        // Makes either directional light, not just the sun, and returns it so that the fill can be
        // tinted. Only the sun casts shadows.
        auto sun = [&](const char* name, const Vec3& travels, float intensity, bool shadows) {
            SceneObject& o = scene.CreateObject(name);
            o.SetLocalRotation(math::LookRotation(travels));
            Light& l = o.AddComponent<Light>();
            l.SetIntensity(intensity);
            l.SetShadows(shadows);
            return &l;
        };
        sun("Sun", kSunTravels, 0.8f, true);
        sun("Fill", kFillTravels, 0.16f, false)->SetColor({0.75f, 0.85f, 1.0f, 1.0f});
        camera = &scene.CreateObject("Camera").AddComponent<Camera>();
        camera->SetFieldOfView(kFieldOfView);
    }

    // The mesh and the material stay with the caller and must live as long as the renderer may
    // draw them.
    MeshRenderer& Add(const char* name, Mesh* mesh, Material* material) {
        auto& r = scene.CreateObject(name).AddComponent<MeshRenderer>();
        r.SetMesh(mesh);
        r.SetMaterial(material);
        return r;
    }

    /// Frames the model's bounding sphere, with the air and the ground sized to it.
    void Show(Mesh& mesh) {
        // Only the pointer is kept: the caller must keep the mesh alive until it is taken off the
        // stage or replaced.
        model->SetMesh(&mesh);
        const Bounds& b = mesh.GetBounds();
        Vec3 centre = b.Center();
        // Half the diagonal of the bounds is a sphere that holds the whole model from any side.
        // The floor of 0.5 keeps the camera from closing in on tiny models and the distance from
        // reaching zero.
        float radius = std::max(0.5f, glm::length(b.Size()) * 0.5f);
        // The sine, not the tangent, because the edge of the view has to touch the sphere rather
        // than cut a flat disc at its centre. A radius of 0.5 with a half angle of 16 degrees
        // gives 0.5 / 0.276 * 1.02, about 1.85.
        float distance = radius / std::sin(kFieldOfView * 0.5f * math::kDegToRad) * 1.02f;
        SceneObject& eye = camera->Owner();
        eye.SetLocalPosition(centre + kViewFrom * distance);
        eye.SetLocalRotation(math::LookRotation(-kViewFrom));
        // The near plane grows with the distance. The sphere's nearest point is more than two
        // radii from the camera, so a plane at a twentieth of the distance never cuts it.
        camera->SetNearClip(distance * 0.05f);
        camera->SetFarClip(kSkyRadius * 2.0f);
        // The dome follows the camera, so its wall stays equally far off in each direction however
        // large the model is.
        scene.Find("Sky")->SetLocalPosition(eye.LocalPosition());

        // This frees the paving of the model before, which the ground still points to, so the new
        // mesh must be set before anything is drawn. The size is rounded up: radius 1.3 gives 10.4
        // and so 11.
        paving = std::make_unique<Mesh>(Paving(std::ceil(radius * 8.0f)));
        ground->GetComponent<MeshRenderer>()->SetMesh(paving.get());
        // The ground sinks for a model that reaches below zero but never rises: with a lowest
        // point of -0.3 it lies at -0.3, with 0.4 it stays at 0 and the model is seen to float.
        ground->SetLocalPosition({0, std::min(0.0f, b.min.y), 0});

        // These settings are shared, not part of the stage, and stay until someone changes them.
        // The fog starts at the far side of the model's sphere, so it fades the ground behind and
        // not the model.
        RenderSettings& air = RenderSettings::Current();
        air.fogColor = *Palette::Shared().Find("Horizon");
        air.fogStart = distance + radius;
        air.fogEnd = distance + radius * 5.0f;
        air.shadowDistance = distance + radius * 2.0f;
    }
};

std::unique_ptr<Mesh> LoadModel(const std::string& path) {
    return LoadModelFile(path, Resources::Root() / (path + ".model"));
}

/// What lines one street: fronts along the far side, furniture between them and the walking strip, a skyline
/// behind and a few figures on the pavement. Each list is used in turn along the street.
struct StreetLook {
    // Names the picture, as in "street-park.png", and also marks the timing and error lines, so it
    // should be different for each look.
    const char* file;
    // `fronts` must hold at least one path, as LineStreet takes an index modulo its size without a
    // check. The other three may be empty, and then that layer is left out.
    std::vector<std::string> fronts, furniture, skyline, figures;
};

// The table below joins these strings when the program starts. Variables in one source file are
// set up from top to bottom, so the prefixes have to stand before kStreets.
const std::string kCity = "Models/City/", kLava = "Models/Lava/", kHaunted = "Models/Halloween/",
                  kSnowy = "Models/Holiday/", kPeople = "Characters/";
const std::string kCourse = "Models/CheckpointChallenge/", kCircuit = "Models/RaceTrack/";
const StreetLook kStreets[] = {
    {"street",
     {"Models/Samples/HouseFront"},
     {"Models/Samples/LampPost", "Models/Samples/Tree", "Models/Samples/Bench"},
     {},
     {}},
    {"street-highstreet",
     {kCity + "HighStreet/Bakery", kCity + "HighStreet/Cafe", kCity + "HighStreet/Florist",
      kCity + "HighStreet/Newsagent", kCity + "HighStreet/Toyshop", kCity + "HighStreet/IceCream",
      kCity + "HighStreet/ClockTower"},
     {kCity + "Street/Lamp", kCity + "HighStreet/CafeTable", kCity + "Street/PostBox", kCity + "Street/Bin",
      kCity + "HighStreet/SandwichBoard", kCity + "Street/PhoneBox", kCity + "Street/Planter", kCity + "Street/Clock"},
     {kCity + "Skyline/TowerBlocks", kCity + "Skyline/OldTown", kCity + "Skyline/FerrisWheel"},
     {kPeople + "Wendle", kPeople + "Chef"}},
    {"street-suburb",
     {kCity + "Suburb/HouseBlue", kCity + "Suburb/Bungalow", kCity + "Suburb/Cottage", kCity + "Suburb/Semis",
      kCity + "Suburb/Statue"},
     {kCity + "Street/Lamp", kCity + "Suburb/Letterbox", kCity + "Street/WheelieBin", kCity + "Street/Hydrant",
      kCity + "Park/TreeOak"},
     {kCity + "Skyline/Hills", kCity + "Skyline/OldTown"},
     {kPeople + "Wendle", kPeople + "Granny"}},
    {"street-park",
     {kCity + "Park/Bandstand", kCity + "Park/TreeOak", kCity + "Park/Fountain", kCity + "Park/TreePine",
      kCity + "Park/Gate", kCity + "Park/TreeBlossom", kCity + "Park/Slide"},
     {kCity + "Park/Bench", kCity + "Park/Bush", kCity + "Street/Lamp", kCity + "Park/FlowerBed",
      kCity + "Park/Railings"},
     {kCity + "Skyline/Hills", kCity + "Skyline/FerrisWheel"},
     {kPeople + "Wendle", kPeople + "Punk"}},
    {"street-harbour",
     {kCity + "Harbour/Warehouse", kCity + "Harbour/Containers", kCity + "Harbour/FishShop", kCity + "Harbour/Crane",
      kCity + "Harbour/Warehouse", kCity + "Harbour/Lighthouse"},
     {kCity + "Harbour/Bollard", kCity + "Harbour/Crates", kCity + "Harbour/LifeRing", kCity + "Harbour/Barrels",
      kCity + "Harbour/Anchor", kCity + "Street/Lamp"},
     {kCity + "Skyline/TowerBlocks", kCity + "Skyline/FerrisWheel"},
     {kPeople + "Wendle", kPeople + "Postwoman"}},
    {"street-lava",
     {kLava + "RuinWall", kLava + "RockLarge", kLava + "Column", kLava + "LavaFall", kLava + "RuinArch",
      kLava + "RockSpire", kLava + "ColumnBroken"},
     {kLava + "Brazier", kLava + "RockSmall", kLava + "Crystals", kLava + "WarningSign", kLava + "Vent",
      kLava + "DeadTree"},
     {kLava + "VolcanoBig", kLava + "VolcanoSmall", kLava + "VolcanoRange"},
     {kPeople + "Wendle", kPeople + "Astronaut"}},
    {"street-haunted",
     {kHaunted + "HauntedHouse", kHaunted + "CrookedTower", kHaunted + "WitchCottage", kHaunted + "HauntedHouse"},
     {kHaunted + "GasLamp", kHaunted + "Pumpkins", kHaunted + "IronFence", kHaunted + "BareTree"},
     {kHaunted + "Rooftops", kHaunted + "MoonHill"},
     {kPeople + "Wendle", kPeople + "Granny"}},
    {"street-churchyard",
     {kHaunted + "Mausoleum", kHaunted + "GnarledTree", kHaunted + "Chapel", kHaunted + "Mausoleum"},
     {kHaunted + "Graves", kHaunted + "IronFence", kHaunted + "Graves", kHaunted + "BareTree", kHaunted + "Pumpkins"},
     {kHaunted + "GraveHill", kHaunted + "MoonHill"},
     {kPeople + "Wendle", kPeople + "Punk"}},
    {"street-pumpkins",
     {kHaunted + "Barn", kHaunted + "GnarledTree", kHaunted + "WitchCottage"},
     {kHaunted + "Pumpkins", kHaunted + "Scarecrow", kHaunted + "HayBales", kHaunted + "PumpkinSmall",
      kHaunted + "BareTree"},
     {kHaunted + "MoonHill", kHaunted + "GraveHill"},
     {kPeople + "Wendle", kPeople + "Chef"}},
    {"street-snowy",
     {kSnowy + "SnowCottage", kSnowy + "Toyshop", kSnowy + "Inn", kSnowy + "SnowCottage"},
     {kSnowy + "LanternPost", kSnowy + "Snowman", kSnowy + "SnowBench", kSnowy + "Sled", kSnowy + "SnowPine"},
     {kSnowy + "SnowRoofs", kSnowy + "SnowHills"},
     {kPeople + "Wendle", kPeople + "Postwoman"}},
    {"street-market",
     {kSnowy + "MarketStall", kSnowy + "DrinksStall", kSnowy + "BigTree", kSnowy + "MarketStall"},
     {kSnowy + "CandyCanes", kSnowy + "LanternPost", kSnowy + "SnowPine", kSnowy + "Sled"},
     {kSnowy + "SnowRoofs", kSnowy + "Mountains"},
     {kPeople + "Wendle", kPeople + "Granny"}},
    {"street-green",
     {kSnowy + "SnowChurch", kSnowy + "PineGrove", kSnowy + "Gazebo", kSnowy + "SnowCottage"},
     {kSnowy + "Snowman", kSnowy + "SnowPine", kSnowy + "SnowBench", kSnowy + "CandyCanes"},
     {kSnowy + "SnowHills", kSnowy + "Mountains"},
     {kPeople + "Wendle", kPeople + "Chef"}},
    {"street-course",
     {kCourse + "Grandstand", kCourse + "Tent", kCourse + "BeachHuts", kCourse + "Tent"},
     {kCourse + "Palm", kCourse + "SponsorBoard", kCourse + "Banner", kCourse + "Barrier"},
     {kCourse + "Mesas", kCourse + "Seafront", kCourse + "Dunes"},
     {kPeople + "Wendle", kPeople + "Punk"}},
    {"street-circuit",
     {kCircuit + "Grandstand", kCircuit + "PitGarage", kCircuit + "CommentaryTower", kCircuit + "Grandstand"},
     {kCircuit + "AdBoard", kCircuit + "Floodlight", kCircuit + "TyreStack", kCircuit + "Bunting"},
     {kCircuit + "Stands", kCircuit + "Hills"},
     {kPeople + "Wendle", kPeople + "Chef"}},
};

constexpr float kStreetLength = 70.0f;
constexpr float kFrontLine = 4.0f;      // Where the fronts stand, across the pavement from the camera.
constexpr float kFurnitureLine = 2.2f;  // Between the fronts and the walking strip.
constexpr float kFrontGap = 0.3f;
constexpr float kSkylineLine = 34.0f, kSkylineStep = 30.0f;
constexpr float kFigureSpacing = 3.0f, kFirstFigure = 9.0f;

/// The models of a street, each loaded once however often it stands there.
class ModelCache {
public:
    // The pointer stays good as long as the cache, since later loads don't move a mesh held by
    // unique_ptr. If loading throws, the empty slot stays behind and the next request for that
    // path tries again.
    Mesh* Get(const std::string& path) {
        auto& m = loaded[path];
        if (!m) m = LoadModel(path);
        return m.get();
    }

private:
    std::map<std::string, std::unique_ptr<Mesh>> loaded;
};

// Adds a new object on each call, so many props can share one mesh. `turn` is in degrees about the
// vertical axis.
void Put(Stage& stage, Mesh* m, const Vec3& at, float turn) {
    auto& r = stage.Add("Prop", m, stage.toy.get());
    r.Owner().SetLocalPosition(at);
    r.Owner().SetLocalEuler({0, turn, 0});
}

/// Lines the street with the look's fronts, furniture and skyline, and puts its figures on the pavement; the
/// figures' meshes go into `figures`.
void LineStreet(Stage& stage, const StreetLook& look, ModelCache& models, std::vector<std::unique_ptr<Mesh>>& figures) {
    // The models face -z in their files; here they face the camera across the street at -x, so a model's width
    // runs along the street.
    size_t n = 0;
    // Fronts stand edge to edge by their real widths. The first, if 6 wide, starts at z -4 and has
    // its centre at -1; the next starts at 2.3. The last one may reach past kStreetLength, as only
    // its start is tested.
    for (float z = -4.0f; z < kStreetLength; ++n) {
        Mesh* front = models.Get(look.fronts[n % look.fronts.size()]);
        float width = front->GetBounds().Size().x;
        Put(stage, front, {kFrontLine, 0, z + width * 0.5f}, 90.0f);
        z += width + kFrontGap;
        // `z` has already moved on, so the furniture stands at the seam between this front and the
        // next rather than before a door.
        if (!look.furniture.empty())
            Put(stage, models.Get(look.furniture[n % look.furniture.size()]), {kFurnitureLine, 0, z}, 90.0f);
    }
    // Pieces stand at z 0, 30, 60 and 90, past the end of the fronts, and alternate between x 34
    // and 46 so that the skyline doesn't form one flat row.
    for (size_t i = 0; !look.skyline.empty() && kSkylineStep * static_cast<float>(i) < kStreetLength * 1.5f; ++i)
        Put(stage, models.Get(look.skyline[i % look.skyline.size()]),
            {kSkylineLine + 12.0f * static_cast<float>(i % 2), 0, kSkylineStep * static_cast<float>(i)}, 90.0f);
    for (size_t i = 0; i < look.figures.size(); ++i) {
        // Figures bypass the cache because they are assembled from slices rather than read from
        // one file. The caller's vector owns them and must outlive the last frame drawn.
        figures.push_back(gallery::BuildFigure(look.figures[i], Resources::Root()));
        Put(stage, figures.back().get(), {0, 0, kFirstFigure + kFigureSpacing * static_cast<float>(i)}, 0.0f);
    }
}

/// The camera stands on the near side, looking along the street, with the far end lost in the fog.
void LookDownStreet(Stage& stage) {
    SceneObject& eye = stage.camera->Owner();
    eye.SetLocalPosition({-9.0f, 4.5f, 6.0f});
    // LookRotation wants a direction, so the eye's position is taken from the target. It is read
    // back from the object, which is why it has to be set first.
    eye.SetLocalRotation(math::LookRotation(Vec3(3.0f, 2.2f, 14.0f) - eye.LocalPosition()));
    stage.camera->SetFieldOfView(60.0f);
    stage.camera->SetNearClip(0.3f);
    stage.camera->SetFarClip(kSkyRadius * 2.0f);
    stage.scene.Find("Sky")->SetLocalPosition(eye.LocalPosition());
    RenderSettings& air = RenderSettings::Current();
    // The settings are shared and may still hold values from an earlier picture, so they go back
    // to their defaults before the street's own are set.
    air = RenderSettings{};
    air.fogColor = *Palette::Shared().Find("Horizon");
    // The skyline is at least 43 units from the camera, so it always stands partly in the fog,
    // while the nearest fronts and the figures stay clear.
    air.fogStart = 20.0f;
    air.fogEnd = 70.0f;
    air.shadowDistance = 35.0f;
}

/// Prints what a frame of the street costs, with and without GL, and what it sends to GL.
void PrintStreetTimings(Stage& stage, GLRenderer& renderer, Window& window, const char* name) {
    using Clock = std::chrono::steady_clock;
    // Gives the average milliseconds per frame. With `draw` the screen is read back once inside
    // the measured time, because GL may only have queued the work and the read has to wait for it.
    auto time = [&](bool draw, int frames) {
        auto start = Clock::now();
        for (int i = 0; i < frames; ++i) renderer.RenderCameras(stage.scene, draw);
        if (draw) CaptureScreen();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
    };
    time(true, 1);  // Compiles the shaders and uploads the meshes.
    // The order counts: the drawn frames come last, so the statistics read next, and the picture
    // DrawStreet captures, belong to a complete frame.
    double culling = time(false, 50), drawing = time(true, 5);
    const RenderStats& stats = Graphics::LastFrameStats();
    auto [width, height] = window.Size();
    std::printf(
        "%s %dx%d: %d draws (%d in the shadow pass), %lld triangles; %.3f ms a frame without GL, %.1f ms with it\n",
        name, width, height, stats.drawCalls, stats.shadowDrawCalls, static_cast<long long>(stats.triangles), culling,
        drawing);
}

/// A stretch of street as a player sees it: pavement, figures, furniture, fronts and skyline.
int DrawStreet(const fs::path& out, GLRenderer& renderer, Window& window, const StreetLook& look) {
    Stage stage;
    ModelCache models;
    Mesh paving(Paving(64.0f));
    stage.ground->GetComponent<MeshRenderer>()->SetMesh(&paving);
    // Moved along the street, the 64 wide paving covers z -8 to 56, so it begins behind the camera
    // at z 6.
    stage.ground->SetLocalPosition({0, 0, 24});
    std::vector<std::unique_ptr<Mesh>> figures;
    LineStreet(stage, look, models, figures);
    LookDownStreet(stage);
    PrintStreetTimings(stage, renderer, window, look.file);
    fs::path file = out / (std::string(look.file) + ".png");
    std::string error;
    // Nothing is rendered here: the picture is the last frame PrintStreetTimings drew. It is
    // captured before Present, as a buffer need not keep its contents once swapped.
    if (!WritePng(file, CaptureScreen(), &error)) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return 1;
    }
    window.Present();
    std::printf("wrote %s\n", file.string().c_str());
    return 0;
}

/// The window the pictures are drawn in; nullptr, with the reason printed, where there is no GL.
std::unique_ptr<Window> OpenGalleryWindow(int width, int height, const char* title) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.title = title;
    std::string error;
    auto window = Window::Open(options, error);
    if (!window) std::fprintf(stderr, "gallery: %s\n", error.c_str());
    return window;
}

/// Every street look, each in its own picture.
int DrawStreets(const fs::path& out) {
    auto window = OpenGalleryWindow(540, 960, "Gallery street");
    if (!window) return 1;
    // The renderer uses the window, so it is declared after it and goes first. All streets share
    // it.
    GLRenderer renderer(window.get());
    int failures = 0;
    for (const StreetLook& look : kStreets) {
        try {
            failures += DrawStreet(out, renderer, *window, look);
        } catch (const std::exception& e) {
            // A street that throws is reported and counted, and the rest are still drawn. The
            // count only decides between exit codes 0 and 1.
            std::fprintf(stderr, "%s: %s\n", look.file, e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

/// The whole cast, in catalogue order, on shelves that fill a phone's screen held either way.
int DrawCast(const fs::path& out) {
    const struct {
        int width, height, columns;
        const char* name;
    } layouts[] = {{540, 960, 6, "cast-portrait"}, {960, 540, 10, "cast-landscape"}};
    // Nearly from the front and a little above, so that no shelf hides the feet on the one below.
    const Vec3 viewFrom = glm::normalize(Vec3(-0.12f, 0.16f, -1.0f));
    std::vector<std::string> folders = gallery::CastInCatalogueOrder(Resources::Root());
    for (const auto& layout : layouts) {
        // Each layout has its own window size. Window and renderer close at the end of the pass,
        // before the next pair opens.
        auto window = OpenGalleryWindow(layout.width, layout.height, "Gallery cast");
        if (!window) return 1;
        GLRenderer renderer(window.get());
        for (bool female : {false, true}) {
            Stage stage;
            std::unique_ptr<Mesh> cast = gallery::BuildCast(folders, layout.columns, female, Resources::Root());
            // Show sets up the ground, the fog colour and the clip planes; the steps below then
            // replace its camera placement and fog range, so it has to run first.
            stage.Show(*cast);
            // Fit the shelves' width and height to the picture, whichever way up it is.
            const Bounds& b = cast->GetBounds();
            float aspect = static_cast<float>(layout.width) / static_cast<float>(layout.height);
            // Half the picture's height and width at distance 1. For 540 x 960 these are about
            // 0.287 and 0.161.
            float halfV = std::tan(kFieldOfView * 0.5f * math::kDegToRad), halfH = halfV * aspect;
            // Takes whichever side needs more room: shelves 6 wide and 6 high in portrait need
            // 18.6 for the width but only 10.5 for the height. Six percent is left as a margin,
            // and the depth is added because the front of the shelves is nearer than their centre.
            float distance = std::max(b.Size().x * 0.5f / halfH, b.Size().y * 0.5f / halfV) * 1.06f + b.Size().z;
            SceneObject& eye = stage.camera->Owner();
            eye.SetLocalPosition(b.Center() + viewFrom * distance);
            eye.SetLocalRotation(math::LookRotation(-viewFrom));
            stage.scene.Find("Sky")->SetLocalPosition(eye.LocalPosition());
            RenderSettings& air = RenderSettings::Current();
            // Show chose its fog for another distance. Starting at twice the new one keeps the
            // whole cast clear of it.
            air.fogStart = distance * 2.0f;
            air.fogEnd = distance * 6.0f;
            air.shadowDistance = distance * 2.0f;
            renderer.RenderCameras(stage.scene, true);
            fs::path file = out / (std::string(layout.name) + (female ? "-female" : "") + ".png");
            std::string error;
            if (!WritePng(file, CaptureScreen(), &error)) {
                std::fprintf(stderr, "gallery: %s\n", error.c_str());
                return 1;
            }
            window->Present();
            std::printf("wrote %s\n", file.string().c_str());
        }
    }
    return 0;
}

void Label(Image& sheet, const std::string& text, int x, int y) {
    Image strip(kCell, kLabelHeight);
    strip.Fill({0.16f, 0.18f, 0.22f, 1.0f});
    int width = gallery::TextWidth(text, kLabelScale);
    // Text wider than 464 pixels, the cell less 8 on each side, drops from scale 3 to 2. The
    // position is worked out from the chosen scale, so both sizes sit in the middle of the strip.
    int scale = width <= kCell - 16 ? kLabelScale : 2;
    gallery::DrawText(strip, text, (kCell - gallery::TextWidth(text, scale)) / 2, (kLabelHeight - 7 * scale) / 2, scale,
                      {1, 1, 1, 1});
    sheet.Blit(strip, x, y);
}

/// Draws one model into its cell of the sheet, or a red cell when it does not load; false for the red one.
/// The model drawn last stays alive in `shown` until the next one is on the stage.
bool DrawCell(Stage& stage, GLRenderer& renderer, Window& window, const Entry& e, Image& sheet, int x, int y,
              std::unique_ptr<Mesh>& shown) {
    bool drawn = true;
    try {
        // Loading happens before the clock starts, so the printed time covers placing, drawing and
        // capturing but not reading the file.
        std::unique_ptr<Mesh> asset = e.build();
        auto start = std::chrono::steady_clock::now();
        stage.Show(*asset);
        renderer.RenderCameras(stage.scene, true);
        Image shot = CaptureScreen();
        window.Present();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const RenderStats& stats = Graphics::LastFrameStats();
        std::printf("%s: %zu model triangles; frame %d draws, %lld triangles, %.0f ms\n", e.path.c_str(),
                    asset->TriangleCount(), stats.drawCalls, static_cast<long long>(stats.triangles), ms);
        sheet.Blit(shot, x, y);
        // The stage lets go of the mesh before it changes owner. The assignment below then frees
        // the model of the cell before.
        stage.model->SetMesh(nullptr);
        shown = std::move(asset);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s\n", ex.what());
        drawn = false;
        Image broken(kCell, kCell);
        broken.Fill({0.6f, 0.1f, 0.1f, 1});
        sheet.Blit(broken, x, y);
    }
    // Runs for red cells too, so the sheet itself tells which model failed.
    Label(sheet, e.path, x, y + kCell);
    return drawn;
}

/// Every model whose path starts with `prefix`, a dozen to a sheet.
int DrawContactSheets(const fs::path& out, const std::string& prefix) {
    auto window = OpenGalleryWindow(kCell, kCell, "Gallery");
    if (!window) return 1;
    GLRenderer renderer(window.get());
    Stage stage;
    std::vector<Entry> models = FindModels(prefix);
    const int perSheet = kColumns * kRows;
    int failures = 0, sheetIndex = 0;
    std::unique_ptr<Mesh> shown;
    for (size_t first = 0; first < models.size(); first += perSheet) {
        size_t count = std::min(models.size() - first, static_cast<size_t>(perSheet));
        // The last sheet shrinks to what it holds: 14 models leave 2 for the second one, which
        // becomes one row of two cells, 960 x 520.
        int rows = static_cast<int>((count + kColumns - 1) / kColumns);
        int columns = static_cast<int>(std::min(count, static_cast<size_t>(kColumns)));
        Image sheet(columns * kCell, rows * (kCell + kLabelHeight));
        for (size_t i = 0; i < count; ++i) {
            // Cells fill row by row: index 5 goes to the second column of the second row, at x 480
            // and y 520.
            int x = static_cast<int>(i % kColumns) * kCell, y = static_cast<int>(i / kColumns) * (kCell + kLabelHeight);
            if (!DrawCell(stage, renderer, *window, models[first + i], sheet, x, y, shown)) ++failures;
        }
        fs::path file = out / ("gallery-" + std::to_string(++sheetIndex) + ".png");
        std::string error;
        if (!WritePng(file, sheet, &error)) {
            std::fprintf(stderr, "gallery: %s\n", error.c_str());
            // A sheet that can't be written ends the run, while a model that fails to load only
            // costs its cell.
            return 1;
        }
        std::printf("wrote %s\n", file.string().c_str());
    }
    if (models.empty())
        std::fprintf(stderr, "gallery: no models under %s\n", (Resources::Root() / prefix).string().c_str());
    // Success needs at least one model found and all of them drawn, so a mistyped prefix also ends
    // with 1.
    return failures == 0 && !models.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: gallery DIR [PREFIX]\n");
        return 2;
    }
    fs::path out = argv[1];
    std::string prefix = argc == 3 ? argv[2] : "";
    fs::create_directories(out);
    app::RegisterAllTypes();
    // Has to come before the draw calls, as each Stage reads its materials from under this root.
    Resources::SetRoot(WENDLE_ASSET_DIR);
    // The options must match exactly. Any other word is taken as a prefix, so "--streets" would
    // look for models of that name and find none.
    if (prefix == "--street") return DrawStreets(out);
    if (prefix == "--cast") return DrawCast(out);
    return DrawContactSheets(out, prefix);
}
