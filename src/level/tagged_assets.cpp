/*
 * Picks assets by weighted chance from a database of tagged assets. `FindAssetMatchingTag` leaves
 * out the assets that conflict with the identifier restrictions, scores the rest against a rule,
 * draws one in proportion to its score and records its identifiers for later picks. A rule is a
 * tree flattened into a list, a container being followed by its children's subtrees, and is read
 * with one running index. The template behind a pick is loaded when `loadedAsset` is first called,
 * and a bare mesh is wrapped in a template made here.
 */
#include "level/tagged_assets.h"

#include <algorithm>

#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/world/global_references.h"
#include "level/tagged_asset_identifier_restrictions.h"

namespace level {

namespace {
constexpr const char* kDatabasePath = "Level/TaggedAssets";
constexpr const char* kModelMaterial = "Materials/Toy";
}  // namespace

void AssetTag::Describe(engine::Type<AssetTag>& type) {
    type.Field("tag", &AssetTag::tag).Field("identifier", &AssetTag::identifier).Field("amount", &AssetTag::amount);
}

void TaggedAsset::Describe(engine::Type<TaggedAsset>& type) {
    type.Field("loadPath", &TaggedAsset::loadPath).Field("guid", &TaggedAsset::guid).Field("tags", &TaggedAsset::tags);
}

float TaggedAsset::GetAmountForTag(int32_t tag) const {
    for (const AssetTag& t : tags)
        if (t.tag == tag) return t.amount;
    return 0.0f;
}

int32_t TaggedAsset::GetIdentifierForTag(int32_t tag) const {
    for (const AssetTag& t : tags)
        if (t.tag == tag) return t.identifier;
    return 0;
}

// An amount of 0 or less removes the tag and its identifier with it. A new tag starts without an
// identifier and is sorted in; changing an amount leaves the order as it was.
void TaggedAsset::SetAmountForTag(int32_t tag, float amount) {
    auto it = std::find_if(tags.begin(), tags.end(), [tag](const AssetTag& t) { return t.tag == tag; });
    if (it != tags.end()) {
        if (amount <= 0.0f)
            tags.erase(it);
        else
            it->amount = amount;
        return;
    }
    if (amount <= 0.0f) return;
    tags.push_back({tag, 0, amount});
    SortTags();
}

// Does nothing for a tag the asset lacks; `SetAmountForTag` has to add it first.
void TaggedAsset::SetIdentifierForTag(int32_t tag, int32_t identifier) {
    for (AssetTag& t : tags)
        if (t.tag == tag) t.identifier = identifier;
}

void TaggedAsset::SortTags() {
    // Stable, so that of two entries with the same tag the one found first stays the same.
    std::stable_sort(tags.begin(), tags.end(), [](const AssetTag& a, const AssetTag& b) { return a.tag < b.tag; });
}

bool TaggedAsset::isDynamic() const {
    TaggedAssets* db = TaggedAssets::Instance();
    return db && GetAmountForTag(db->m_IsDynamicTag) > 0.0f;
}

engine::Template* TaggedAsset::loadedAsset() {
    if (!triedLoading) {
        // Set before the load, so a failure is remembered as well and later calls return null
        // without another try.
        triedLoading = true;
        engine::Asset* asset = engine::Resources::Load(loadPath);
        loaded = dynamic_cast<engine::Template*>(asset);
        if (auto* mesh = dynamic_cast<engine::Mesh*>(asset)) loaded = TemplateForModel(*mesh);
    }
    return loaded;
}

engine::Template* TaggedAsset::TemplateForModel(engine::Mesh& mesh) {
    size_t slash = loadPath.find_last_of("/\\");
    auto root =
        std::make_unique<engine::SceneObject>(slash == std::string::npos ? loadPath : loadPath.substr(slash + 1));
    auto& r = root->AddComponent<engine::MeshRenderer>();
    r.SetMesh(&mesh);
    if (GlobalReferences* g = GlobalReferences::Instance(); g && g->levelMaterial)
        r.SetMaterial(g->levelMaterial);
    else
        r.SetMaterial(engine::Resources::Load<engine::Material>(kModelMaterial));
    // `loaded` is a plain pointer; this member keeps the built template alive.
    ownTemplate = std::make_shared<engine::Template>(std::move(root));
    return ownTemplate.get();
}

void SerializedNode::Describe(engine::Type<SerializedNode>& type) {
    type.Field("tag", &SerializedNode::tag)
        .Field("amount", &SerializedNode::amount)
        .Field("identifier", &SerializedNode::identifier)
        .Field("childCount", &SerializedNode::childCount);
}

void TagConditionsSerialized::Describe(engine::Type<TagConditionsSerialized>& type) {
    type.Field("serializedNodes", &TagConditionsSerialized::serializedNodes);
}

bool TagConditionsSerialized::isValid() const {
    if (serializedNodes.empty()) return false;
    const SerializedNode& root = serializedNodes.front();
    // Tags below -99 count as containers, which need a child; otherwise the tag must be positive,
    // so 0 and -1 to -99 are invalid.
    if (root.tag < -99) return root.childCount > 0;
    return root.tag > 0;
}

float TagConditionsSerialized::GetChanceForAsset(const TaggedAsset& asset) const {
    size_t at = 0;
    return Evaluate(asset, at);
}

float TagConditionsSerialized::GetChanceForAssetOrOneIfInvalid(const TaggedAsset& asset) const {
    return isValid() ? GetChanceForAsset(asset) : 1.0f;
}

// Steps over a node and its whole subtree; a subtree cut short by the end of the list simply ends there.
void TagConditionsSerialized::Skip(size_t& at) const {
    if (at >= serializedNodes.size()) return;
    const SerializedNode& n = serializedNodes[at++];
    // Must step over as many nodes as `Evaluate` does: both ignore the child count of a node that
    // is neither a positive tag nor one of the three containers.
    bool readsChildren = n.tag > 0 || n.tag == containerId_any || n.tag == containerId_all || n.tag == containerId_not;
    if (!readsChildren) return;
    for (int32_t i = 0; i < n.childCount && at < serializedNodes.size(); ++i) Skip(at);
}

// Every child subtree is read to its end whatever the partial result, so that the index stays on the next sibling.
float TagConditionsSerialized::Evaluate(const TaggedAsset& asset, size_t& at) const {
    if (at >= serializedNodes.size()) return 0.0f;
    const SerializedNode& n = serializedNodes[at++];
    const int32_t children = std::max(n.childCount, 0);
    switch (n.tag) {
        case containerId_any: {
            float sum = 0.0f;
            for (int32_t i = 0; i < children; ++i) sum += Evaluate(asset, at);
            // A weight, not a probability: children of 0.5 and 0.8 under an amount of 2 give 2.6,
            // and no children give 0.
            return sum * n.amount;
        }
        case containerId_all: {
            // Without this, an empty container would return its bare amount for any asset.
            if (children == 0) return 0.0f;
            float product = n.amount;
            for (int32_t i = 0; i < children; ++i) product *= Evaluate(asset, at);
            return product;
        }
        case containerId_not: {
            if (children == 0) return 0.0f;
            float product = 1.0f;
            for (int32_t i = 0; i < children; ++i) product *= Evaluate(asset, at);
            // Gives 0 when the children all match (0.7 and 0.2), and the amount when one does not
            // (0.7 and 0).
            return product > 0.0f ? 0.0f : n.amount;
        }
        default: break;
    }
    if (n.tag <= 0) return 0.0f;
    // A leaf's children mean nothing, but they are still stepped over.
    for (int32_t i = 0; i < children; ++i) Skip(at);
    // A node's identifier of 0 accepts any variant of the tag.
    if (n.identifier != 0 && asset.GetIdentifierForTag(n.tag) != n.identifier) return 0.0f;
    return asset.GetAmountForTag(n.tag) * n.amount;
}

void RestrictedTagIdentifiers::AddTagIdentifier(int32_t tag, int32_t identifier, bool forceOnce) {
    if (tag == 0 || identifier == 0) return;
    for (RestrictedPair& p : pairs) {
        if (p.tag != tag) continue;
        // Pairs arrive nearest first. An unforced 3 gives way to a forced 5 from further up, and a
        // forced 7 beyond that is ignored because the pair has been forced.
        if (forceOnce && !p.hasBeenForced) {
            p.identifier = identifier;
            p.hasBeenForced = true;
        }
        return;
    }
    pairs.push_back({tag, identifier, forceOnce});
}

bool RestrictedTagIdentifiers::Excludes(const TaggedAsset& asset) const {
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        if (it->identifier <= 0) continue;
        int32_t own = asset.GetIdentifierForTag(it->tag);
        // An asset without the tag, or with no identifier for it, is not held to the choice.
        if (own > 0 && own != it->identifier) return true;
    }
    return false;
}

void PotentialTagMatches::Reset(size_t ensureSize) {
    matches.clear();
    matches.reserve(ensureSize);
}

void PotentialTagMatches::AddPossibleMatch(TaggedAsset* asset, float matchChance) {
    // The negated test also drops a NaN chance.
    if (!asset || !(matchChance > 0.0f)) return;
    matches.push_back({matchChance, asset});
}

float PotentialTagMatches::totalChance() const {
    float total = 0.0f;
    for (const Match& m : matches) total += m.matchChance;
    return total;
}

TaggedAsset* PotentialTagMatches::PickRandom(float r) const {
    if (matches.empty()) return nullptr;
    // Chances need not add up to 1. With 1 and 3 the total is 4: r = 0.2 gives 0.8 and the first
    // asset, r = 0.5 gives 2 and the second.
    float target = totalChance() * r;
    float running = 0.0f;
    for (const Match& m : matches) {
        running += m.matchChance;
        if (target < running) return m.asset;
    }
    // Reached when r is 1 or more, as the target is then not below the full sum.
    return matches.back().asset;
}

void TaggedAssets::Describe(engine::Type<TaggedAssets>& type) {
    type.Field("m_IsDynamicTag", &TaggedAssets::m_IsDynamicTag).Field("assets", &TaggedAssets::assets);
}

TaggedAssets* TaggedAssets::Instance() {
    static TaggedAssets* sorted = nullptr;
    TaggedAssets* db = engine::Resources::Load<TaggedAssets>(kDatabasePath);
    // Compared on each call, so the tags are sorted again if loading returns another database
    // object.
    if (db && db != sorted) {
        for (TaggedAsset& a : db->assets) a.SortTags();
        sorted = db;
    }
    return db;
}

TaggedAsset* TaggedAssets::FindAssetByGuid(const std::string& guid) {
    for (TaggedAsset& a : assets)
        if (a.guid == guid) return &a;
    return nullptr;
}

void TaggedAssets::GeneratePotentialMatches(const TagConditionsSerialized& rule, PotentialTagMatches& result,
                                            const RestrictedTagIdentifiers* restrictions) {
    result.Reset(assets.size());
    if (rule.serializedNodes.empty()) return;
    // Candidates keep the order of `assets`, so reordering that list changes which asset a given r
    // picks.
    for (TaggedAsset& a : assets) {
        if (restrictions && restrictions->Excludes(a)) continue;
        result.AddPossibleMatch(&a, rule.GetChanceForAsset(a));
    }
}

TaggedAsset* TaggedAssets::FindAssetMatchingTag(float r, const TagConditionsSerialized& rule) {
    return FindAssetMatchingTag(r, rule, nullptr);
}

TaggedAsset* TaggedAssets::FindAssetMatchingTag(float r, const TagConditionsSerialized& rule,
                                                const engine::SceneObject* forTransform) {
    if (rule.serializedNodes.empty()) return nullptr;
    // Shared between calls: the next one refills it, so the pick has to be taken out before then.
    static PotentialTagMatches candidates;
    GeneratePotentialMatches(rule, candidates,
                             &TaggedAssetIdentifierRestrictions::GetActiveTagRestrictions(forTransform));
    TaggedAsset* pick = candidates.PickRandom(r);
    if (!pick) {
        engine::Log::Warning("Whaaaaaa");
        return nullptr;
    }
    if (forTransform)
        for (const AssetTag& t : pick->Tags())
            if (t.identifier > 0)
                TaggedAssetIdentifierRestrictions::IdentifierWasChosenForTag(forTransform, t.tag, t.identifier);
    return pick;
}

}  // namespace level
