#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/type.h"

namespace engine {
class Mesh;
class SceneObject;
class Template;
}  // namespace engine

namespace level {

/// One tag of an asset: a weight, and optionally which variant of the tag it is.
struct AssetTag {
    static void Describe(engine::Type<AssetTag>& type);

    int32_t tag = 0;         ///< A tag id above 0.
    int32_t identifier = 0;  ///< 0: no variant; above 0 names one (a colour scheme, a district).
    float amount = 1.0f;     ///< The asset's weight for the tag.
};

/// One piece the level is built from, found by its tags rather than its name.
class TaggedAsset {
public:
    static void Describe(engine::Type<TaggedAsset>& type);

    float GetAmountForTag(int32_t tag) const;
    int32_t GetIdentifierForTag(int32_t tag) const;
    /// Changes, adds (only above 0) or removes (0 or less) a tag, keeping the list sorted.
    void SetAmountForTag(int32_t tag, float amount);
    void SetIdentifierForTag(int32_t tag, int32_t identifier);
    const std::vector<AssetTag>& Tags() const { return tags; }
    void SortTags();

    /// Placed as a live object rather than baked into the chunk's meshes.
    bool isDynamic() const;
    /// The template, loaded on first need; nullptr when nothing is there. A model stands for a template of one
    /// object that draws it.
    engine::Template* loadedAsset();
    /// Templates load at once here, so this is whether one is there.
    bool canInstantiate() { return loadedAsset() != nullptr; }

    std::string loadPath;  ///< Resource path of the template.
    std::string guid;

private:
    engine::Template* TemplateForModel(engine::Mesh& mesh);

    std::vector<AssetTag> tags;
    engine::Template* loaded = nullptr;
    std::shared_ptr<engine::Template> ownTemplate;  ///< Made here for a model; shared so the record stays copyable.
    bool triedLoading = false;
};

/// One node of a tag rule in its stored form, in pre-order: a node is followed by its children's subtrees.
struct SerializedNode {
    static void Describe(engine::Type<SerializedNode>& type);

    int32_t tag = 0;  ///< A tag id for a leaf, or one of the container ids.
    float amount = 1.0f;
    int32_t identifier = 0;  ///< 0 matches any variant.
    int32_t childCount = 0;
};

/// A rule saying what a slot wants: leaves are tags, containers combine them as any (sum), all (product) or not.
class TagConditionsSerialized {
public:
    static constexpr int32_t containerId_any = -100;
    static constexpr int32_t containerId_all = -101;
    static constexpr int32_t containerId_not = -102;

    static void Describe(engine::Type<TagConditionsSerialized>& type);

    /// False when empty, or when the root is a container without children or a leaf without a tag.
    bool isValid() const;
    /// The rule's value for `asset`. A rule cut short reads its missing nodes as 0.
    float GetChanceForAsset(const TaggedAsset& asset) const;
    float GetChanceForAssetOrOneIfInvalid(const TaggedAsset& asset) const;

    std::vector<SerializedNode> serializedNodes;

private:
    float Evaluate(const TaggedAsset& asset, size_t& at) const;
    void Skip(size_t& at) const;
};

/// A tag and the variant every asset placed for it must share; 0 while no choice has been made.
struct RestrictedPair {
    int32_t tag = 0;
    int32_t identifier = 0;
    bool hasBeenForced = false;
};

/// The variants in force at one place of a chunk's walk.
class RestrictedTagIdentifiers {
public:
    void Clear() { pairs.clear(); }
    void AddPair(const RestrictedPair& pair) { pairs.push_back(pair); }
    /// Adds a pair unless the tag has one; `forceOnce` may overwrite a pair that was never forced.
    void AddTagIdentifier(int32_t tag, int32_t identifier, bool forceOnce);
    /// Whether `asset` has a variant of a restricted tag other than the one chosen.
    bool Excludes(const TaggedAsset& asset) const;
    size_t count() const { return pairs.size(); }
    void Truncate(size_t count) { pairs.resize(count); }
    std::vector<RestrictedPair>& Pairs() { return pairs; }

private:
    std::vector<RestrictedPair> pairs;
};

/// The weighted candidates of one pick. Reused between picks, so picking allocates nothing once it has grown.
class PotentialTagMatches {
public:
    struct Match {
        float matchChance = 0.0f;
        TaggedAsset* asset = nullptr;
    };

    void Reset(size_t ensureSize);
    /// Ignores no asset and chances not above 0.
    void AddPossibleMatch(TaggedAsset* asset, float matchChance);
    /// `randUnilateral` in [0, 1): the candidate where it falls on the running sum of chances; nullptr for none.
    TaggedAsset* PickRandom(float randUnilateral) const;
    float totalChance() const;
    size_t count() const { return matches.size(); }
    const Match& At(size_t i) const { return matches[i]; }

private:
    std::vector<Match> matches;
};

/// The database of every piece the level is built from, in authored order, which settles ties everywhere.
class TaggedAssets final : public engine::Asset {
public:
    static void Describe(engine::Type<TaggedAssets>& type);

    /// The database at "Level/TaggedAssets", loaded on first use; nullptr when there is none.
    static TaggedAssets* Instance();

    TaggedAsset* FindAssetByGuid(const std::string& guid);
    /// Every asset that `rule` gives a chance and the restrictions allow.
    void GeneratePotentialMatches(const TagConditionsSerialized& rule, PotentialTagMatches& result,
                                  const RestrictedTagIdentifiers* restrictions);
    /// The first candidate where `randUnilateral` falls; logs and gives nullptr when none has a chance.
    TaggedAsset* FindAssetMatchingTag(float randUnilateral, const TagConditionsSerialized& rule);
    /// The same under the variants in force at `forTransform`; the pick's own variants are then recorded there, so
    /// that later picks below agree with it.
    TaggedAsset* FindAssetMatchingTag(float randUnilateral, const TagConditionsSerialized& rule,
                                      const engine::SceneObject* forTransform);

    int32_t m_IsDynamicTag = 0;  ///< Assets with this tag live as objects of their own.
    std::vector<TaggedAsset> assets;
};

}  // namespace level
