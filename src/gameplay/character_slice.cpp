#include "gameplay/character_slice.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_set>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/layers.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure_model.h"

namespace gameplay {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kDeadJointDelaySeconds = 0.125f;  // A fallen figure goes limp at its joints after this.
constexpr std::string_view kAttachmentPrefix = "Attachment_";

const char* TypeName(CharacterSlice::Type t) {
    switch (t) {
        case CharacterSlice::Type::Legs: return "Legs";
        case CharacterSlice::Type::Body: return "Body";
        case CharacterSlice::Type::Head: return "Head";
    }
    return "";
}
}  // namespace

void CharacterAttachement::Describe(engine::Type<CharacterAttachement>&) {}

CharacterSlice::CharacterSlice(const collection::CharacterSliceProperties& p, Type type)
    : properties(p), sliceType(type) {}

CharacterSlice::~CharacterSlice() { ReleaseAttachments(); }

// What the slice wears outlives it by a frame, since objects go at the end of the frame: it must not look back.
void CharacterSlice::ReleaseAttachments() {
    for (const engine::Ref<CharacterAttachement>& a : attachments)
        if (CharacterAttachement* worn = a.Get()) worn->ClearParentSlice();
    attachments.clear();
}

engine::SceneObject* CharacterSlice::gameObject() const { return root.Get(); }

CharacterRigidbody* CharacterSlice::baseBody() const { return bodyList.empty() ? nullptr : bodyList.front().Get(); }

CharacterRigidbody* CharacterSlice::FindBody(const std::string& name) const {
    for (const auto& b : bodyList)
        if (b && b->name() == name) return b.Get();
    return nullptr;
}

// The game switches collisions by these layers: the player's figure meets only the street while the level is in,
// and other walkers keep out of its way.
int CharacterSlice::PhysicsLayer() const {
    if (overrideLayer >= 0) return overrideLayer;
    switch (characterType) {
        case CharacterType::MainPlayer: return Layers::Player;
        case CharacterType::Bystander: return Layers::PlayerBystander;
        case CharacterType::Chaser: return Layers::PlayerChaser;
        case CharacterType::ChallengeOpponent: return Layers::PlayerOpponent;
    }
    return Layers::Player;
}

CharacterSlice* CharacterSlice::GetMatchingSlice(Type t) const {
    if (t == sliceType) return const_cast<CharacterSlice*>(this);
    BiPed* legs = biPed();
    if (!legs) return nullptr;
    switch (t) {
        case Type::Legs: return legs;
        case Type::Body: return legs->desiredBodySlice();
        case Type::Head: return legs->desiredHeadSlice();
    }
    return nullptr;
}

void CharacterSlice::Create(engine::Scene& scene, const FigureModel& model, const std::string& characterName,
                            const Vec3& P, const Quat& R) {
    // A destroyed slice stays destroyed: its owner makes a new one.
    if (root || destroyed) return;
    basePosition = P;
    baseRotation = rotationOffset * R;
    engine::SceneObject& object = scene.CreateObject(characterName + "_" + TypeName(sliceType));
    int layer = PhysicsLayer();
    object.SetLayer(layer);
    root = &object;
    // Children are taken from the last to the first, as a model's hierarchy is walked: the left leg, listed
    // first, becomes the second foot.
    std::map<std::string, std::vector<const FigureNode*>> children;
    // Worn things go on once every body is made, so that they never change how the bodies are built.
    std::vector<std::pair<CharacterRigidbody*, const FigureNode*>> points;
    for (const FigureNode& n : model.nodes) children[n.parent].push_back(&n);
    std::function<void(const std::string&, CharacterRigidbody*)> visit = [&](const std::string& parentName,
                                                                             CharacterRigidbody* above) {
        auto it = children.find(parentName);
        if (it == children.end()) return;
        for (auto n = it->second.rbegin(); n != it->second.rend(); ++n) {
            CharacterRigidbody* body = nullptr;
            if (properties.GetPropertiesForBody((*n)->name, beFemale)) {
                AddBody(object, **n, above, layer);
                body = bodyList.back().Get();
            } else if (above && (*n)->name.starts_with(kAttachmentPrefix)) {
                points.emplace_back(above, *n);
            } else if (above && (*n)->mesh) {
                AddDecoration(*above, **n);
            }
            visit((*n)->name, body ? body : above);
        }
    };
    visit("", nullptr);
    ExcludeCollisionsWithin();
    for (const auto& [above, point] : points) AddAttachment(*above, *point, characterName);
    SliceCreated();
}

void CharacterSlice::AddBody(engine::SceneObject& sliceObject, const FigureNode& source, CharacterRigidbody* above,
                             int layer) {
    engine::Scene& scene = *sliceObject.GetScene();
    engine::SceneObject& node = scene.CreateObject(source.name, &sliceObject);
    node.SetLayer(layer);
    Quat restRotation = source.rotation;
    node.SetPositionAndRotation(basePosition + baseRotation * source.position, baseRotation * restRotation);
    if (source.mesh) AddRenderer(node, source);
    CharacterRigidbody& body = node.AddComponent<CharacterRigidbody>();
    body.CachedName = source.name;
    body.parentSlice = this;
    body.properties = *properties.GetPropertiesForBody(source.name, beFemale);
    body.IsPelvis = source.name == "Pelvis";
    body.IsFoot = source.name.starts_with("Foot");
    body.IsHead = source.name.starts_with("Head");
    body.IsBelly = source.name.starts_with("Belly");
    body.boundsCenter = source.boundsCenter;
    body.boundsSize = source.boundsSize;
    body.initialPosition = source.position;
    body.initialRotation = restRotation;
    if (above) {
        body.parentConnection = above;
        body.parentAnchorLocalPosition =
            glm::inverse(above->initialRotation) * (source.position - above->initialPosition);
    }
    body.CreateBody(layer);
    body.CreateJoint();
    body.ApplyBodyProperties();
    bodyList.emplace_back(&body);
    NewBodyAdded(body);
}

// A part that is no body rides on the body above it: a face, say, drawn but never touching anything.
void CharacterSlice::AddDecoration(CharacterRigidbody& above, const FigureNode& source) {
    engine::SceneObject& node = above.GetScene()->CreateObject(source.name, &above.Owner());
    node.SetLayer(above.Owner().Layer());
    node.SetLocalPosition(glm::inverse(above.initialRotation) * (source.position - above.initialPosition));
    node.SetLocalRotation(glm::inverse(above.initialRotation) * source.rotation);
    AddRenderer(node, source);
    DecorationAdded(node);
}

// An attachment point wears the character's own model of that name, else the one every character shares, at the
// point and in the model's own pose. With neither there is nothing to wear.
namespace {
/// A model at `path`, or none. A path found to name nothing is not searched for again: a figure built in play asks
/// for its own models before the shared ones, and each search reads a folder in the middle of the frame.
const engine::Template* LoadWorn(std::string path) {
    static std::unordered_set<std::string> missing;
    if (missing.contains(path)) return nullptr;
    auto* worn = engine::Resources::Load<engine::Template>(path);
    if (!worn) missing.insert(std::move(path));
    return worn;
}

const engine::Template* WornModel(const std::string& characterName, const std::string& name) {
    auto* worn = LoadWorn("Characters/" + characterName + "/" + name);
    return worn ? worn : LoadWorn("SharedCharacterAttachments/" + name);
}
}  // namespace

void CharacterSlice::LoadWorn(const FigureModel& model, const std::string& characterName) {
    for (const FigureNode& n : model.nodes)
        if (n.name.starts_with(kAttachmentPrefix)) WornModel(characterName, n.name.substr(kAttachmentPrefix.size()));
}

void CharacterSlice::AddAttachment(CharacterRigidbody& above, const FigureNode& point,
                                   const std::string& characterName) {
    std::string name = point.name.substr(kAttachmentPrefix.size());
    const engine::Template* worn = WornModel(characterName, name);
    if (!worn) return;
    engine::Scene& scene = *above.GetScene();
    engine::SceneObject& socket = scene.CreateObject(point.name, &above.Owner());
    socket.SetLayer(above.Owner().Layer());
    socket.SetLocalPosition(glm::inverse(above.initialRotation) * (point.position - above.initialPosition));
    socket.SetLocalRotation(glm::inverse(above.initialRotation) * point.rotation);
    const engine::SceneObject& model = worn->Root();
    engine::SceneObject& copy = scene.Instantiate(model, &socket, model.LocalPosition(), model.LocalRotation());
    copy.SetName(name);
    copy.SetActive(true);
    if (auto* attachment = copy.GetComponent<CharacterAttachement>()) {
        attachments.emplace_back(attachment);
        attachment->SetParentSlice(*this);
    }
}

void CharacterSlice::ExcludeCollisionsWithin() {
    for (size_t i = 0; i < bodyList.size(); ++i)
        for (size_t j = i + 1; j < bodyList.size(); ++j)
            if (CharacterRigidbody::ShouldIgnoreCollision(*bodyList[i], *bodyList[j]))
                bodyList[i]->IgnoreCollision(*bodyList[j]);
}

void CharacterSlice::Destroy() {
    ReleaseAttachments();
    if (engine::SceneObject* o = root.Get()) o->GetScene()->Destroy(*o);
    root.Reset();
    // The bodies go with the object at the end of the frame; the slices beside this one read its seams after that.
    connectFromBody = connectChildrenWithBody = nullptr;
    destroyed = true;
    forcedBiPedConnection = nullptr;
}

void CharacterSlice::FrameUpdate() { KeepSeamJointed(); }

// The body is jointed to the legs' pelvis and the head to the shoulders, at their rest relation.
void CharacterSlice::KeepSeamJointed() {
    if (!connectFromBody) return;
    CharacterSlice* below =
        sliceType == Type::Legs ? nullptr : GetMatchingSlice(static_cast<Type>(static_cast<int>(sliceType) - 1));
    CharacterRigidbody* anchor = below ? below->connectChildrenWithBody : nullptr;
    if (connectFromBody->parentConnection.Get() != anchor) {
        connectFromBody->SetJointIsConnected(false);
        connectFromBody->parentConnection = anchor;
        if (anchor) {
            connectFromBody->parentAnchorLocalPosition =
                glm::inverse(anchor->initialRotation) * (connectFromBody->initialPosition - anchor->initialPosition);
            connectFromBody->IgnoreCollision(*anchor);
        }
    }
    bool fullyIn = below && zoomedInAmount == 1.0f && below->zoomedInAmount == 1.0f;
    connectFromBody->SetJointIsConnected(anchor && fullyIn);
}

void CharacterSlice::UpdateBodyProperties() {
    BiPed* legs = biPed();
    if (!root) return;
    UpdateMaterial();
    if (!legs || !legs->hasFallenOver()) {
        CharacterSlice* body = GetMatchingSlice(Type::Body);
        CharacterSlice* head = GetMatchingSlice(Type::Head);
        bool joined = legs && body && head && body->connectFromBody && head->connectFromBody &&
                      body->connectFromBody->jointIsConnected() && head->connectFromBody->jointIsConnected();
        const ::Game* game = ::Game::Instance();
        const bool heldForTheLoop = game && game->StickerEditorWantsKinematicBodies();
        bool live = legs && legs->fixedFrameCount > 1 && !heldForTheLoop;
        bool simulated = live && joined && zoomedInAmount >= 1.0f && !resting;
        for (const auto& b : bodyList)
            if (b) b->SetKinematic(!simulated || b->IsFoot);
        return;
    }
    bool deadJoints = legs->unscaledTimeSinceDeath() > kDeadJointDelaySeconds;
    for (const auto& b : bodyList)
        if (b) b->ApplyBodyProperties(deadJoints, true);
}

void CharacterSlice::Move(const Vec3& offset) {
    if (std::abs(offset.x) <= 0.001f && std::abs(offset.y) <= 0.001f && std::abs(offset.z) <= 0.001f) return;
    basePosition += offset;
    for (const auto& b : bodyList)
        if (b) b->Move(offset);
}

void CharacterSlice::Rebase(const Vec3& P, const Quat& R) {
    basePosition = P;
    baseRotation = R;
    for (const auto& b : bodyList) {
        if (!b) continue;
        b->Teleport(P + R * b->initialPosition, R * b->initialRotation);
        b->SetVelocity(Vec3(0.0f));
        b->SetAngularVelocity(Vec3(0.0f));
    }
}

void CharacterSlice::SetRotationOffset(const Quat& offset) {
    baseRotation = offset * glm::inverse(rotationOffset) * baseRotation;
    rotationOffset = offset;
}

void BodySlice::Destroy() {
    Shoulders = ForearmL = ForearmR = nullptr;
    CharacterSlice::Destroy();
}

void BodySlice::NewBodyAdded(CharacterRigidbody& body) {
    if (body.name() == "Shoulders") Shoulders = connectChildrenWithBody = &body;
    if (body.name() == "Belly") connectFromBody = &body;
    if (body.name() == "ForearmL") ForearmL = &body;
    if (body.name() == "ForearmR") ForearmR = &body;
}

void HeadSlice::Destroy() {
    Head = nullptr;
    CharacterSlice::Destroy();
}

void HeadSlice::NewBodyAdded(CharacterRigidbody& body) {
    if (body.name() == "Head") Head = connectFromBody = &body;
}

void HeadSlice::DecorationAdded(engine::SceneObject& decoration) {
    constexpr std::string_view kFramePrefix = "Frame_";
    if (!decoration.Name().starts_with(kFramePrefix)) return;
    faceFrames.emplace_back(decoration.Name().substr(kFramePrefix.size()), &decoration);
    decoration.SetActive(faceFrames.size() == 1);
}

// The eyes close for the first eighth of a second of every two seconds. A frame the model lacks shows the first.
void HeadSlice::SetHeadMesh(const std::string& frame) {
    constexpr float kBlinkPeriod = 2.0f, kBlinkSeconds = 0.125f;
    bool blink = math::Repeat(engine::Time::time, kBlinkPeriod) < kBlinkSeconds;
    auto has = [this](const std::string& name) {
        return faceFrames.empty() ||
               std::any_of(faceFrames.begin(), faceFrames.end(), [&](const auto& f) { return f.first == name; });
    };
    std::string shown = blink && has("Blink") ? "Blink" : frame;
    if (shown == face) return;
    face = shown;
    bool found = has(face);
    for (size_t i = 0; i < faceFrames.size(); ++i)
        if (engine::SceneObject* o = faceFrames[i].second.Get())
            o->SetActive(found ? faceFrames[i].first == face : i == 0);
}

}  // namespace gameplay
