#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "level/tagged_assets.h"

namespace engine {
class SceneObject;
}

namespace level {

/// Keeps the pieces placed below it in agreement, such as every shop front of a row in one colour scheme: for each
/// listed tag, the first piece picked with a variant of it fixes that variant for every later pick below, until this
/// is switched off. A forced identifier holds from the start. Restrictions further up apply too, the nearest first.
class TaggedAssetIdentifierRestrictions final : public engine::Component {
public:
    struct TagRestriction {
        static void Describe(engine::Type<TagRestriction>& type);

        int32_t tag = 0;
        int32_t forceAlwaysToBeThisIdentifier = 0;  ///< 0: not forced.
        int32_t currentlyChosenIdentifier = 0;      ///< 0: no choice yet.
    };

    static void Describe(engine::Type<TaggedAssetIdentifierRestrictions>& type);

    /// The nearest restrictions on the parent or further up, looked up once.
    TaggedAssetIdentifierRestrictions* parentRestrictions();
    /// The variants in force at `transform`, the nearest restrictions first, into one shared list.
    static const RestrictedTagIdentifiers& GetActiveTagRestrictions(const engine::SceneObject* transform);
    static void GetActiveTagRestrictions(const engine::SceneObject* transform, RestrictedTagIdentifiers& result);
    /// Records that a piece with `identifier` for `tag` was picked at `transform`, in every restriction above it
    /// that has not chosen one for the tag yet.
    static void IdentifierWasChosenForTag(const engine::SceneObject* transform, int32_t tag, int32_t identifier);

    std::vector<TagRestriction> ensureIdentifiersAreSameForTags;

private:
    void OnDisable() override;
    /// On `transform` or the nearest of its ancestors.
    static TaggedAssetIdentifierRestrictions* Nearest(const engine::SceneObject* transform);

    bool _hasCachedParent = false;
    engine::Ref<TaggedAssetIdentifierRestrictions> _cachedParent;
};

}  // namespace level
