/*
 * Makes picks below an object agree on one identifier per listed tag. Before a pick,
 * `GetActiveTagRestrictions` gathers the identifiers in force from the nearest restrictions
 * upwards; after it, `IdentifierWasChosenForTag` writes the new choice into the same chain. The
 * choices live in the list entries themselves, so they bind later picks until `OnDisable` clears
 * them.
 */
#include "level/tagged_asset_identifier_restrictions.h"

#include "engine/scene/scene_object.h"

namespace level {

void TaggedAssetIdentifierRestrictions::TagRestriction::Describe(engine::Type<TagRestriction>& type) {
    type.Field("tag", &TagRestriction::tag)
        .Field("forceAlwaysToBeThisIdentifier", &TagRestriction::forceAlwaysToBeThisIdentifier)
        .Field("currentlyChosenIdentifier", &TagRestriction::currentlyChosenIdentifier);
}

void TaggedAssetIdentifierRestrictions::Describe(engine::Type<TaggedAssetIdentifierRestrictions>& type) {
    type.Field("ensureIdentifiersAreSameForTags", &TaggedAssetIdentifierRestrictions::ensureIdentifiersAreSameForTags);
}

TaggedAssetIdentifierRestrictions* TaggedAssetIdentifierRestrictions::Nearest(const engine::SceneObject* transform) {
    for (const engine::SceneObject* o = transform; o; o = o->Parent())
        if (auto* r = o->GetComponent<TaggedAssetIdentifierRestrictions>()) return r;
    return nullptr;
}

TaggedAssetIdentifierRestrictions* TaggedAssetIdentifierRestrictions::parentRestrictions() {
    if (!_hasCachedParent) {
        _cachedParent = Nearest(Owner().Parent());
        // Set even when no parent was found, so the walk up is not repeated; a change of ancestors
        // goes unseen until `OnDisable`.
        _hasCachedParent = true;
    }
    return _cachedParent.Get();
}

const RestrictedTagIdentifiers& TaggedAssetIdentifierRestrictions::GetActiveTagRestrictions(
    const engine::SceneObject* transform) {
    // One list for all callers: the next call overwrites it, so a returned reference must be used
    // before then.
    static RestrictedTagIdentifiers s_singleRestrictionsResult;
    GetActiveTagRestrictions(transform, s_singleRestrictionsResult);
    return s_singleRestrictionsResult;
}

void TaggedAssetIdentifierRestrictions::GetActiveTagRestrictions(const engine::SceneObject* transform,
                                                                 RestrictedTagIdentifiers& result) {
    result.Clear();
    // Nearest first: a nearer choice stands, unless a farther one is forced and the nearer one is not.
    for (TaggedAssetIdentifierRestrictions* r = Nearest(transform); r; r = r->parentRestrictions())
        for (TagRestriction& t : r->ensureIdentifiersAreSameForTags) {
            // Written before the entry is added, since `OnDisable` zeroes forced choices along
            // with the others.
            if (t.forceAlwaysToBeThisIdentifier != 0) t.currentlyChosenIdentifier = t.forceAlwaysToBeThisIdentifier;
            // An entry still at 0 adds nothing.
            result.AddTagIdentifier(t.tag, t.currentlyChosenIdentifier, t.forceAlwaysToBeThisIdentifier != 0);
        }
}

void TaggedAssetIdentifierRestrictions::IdentifierWasChosenForTag(const engine::SceneObject* transform, int32_t tag,
                                                                  int32_t identifier) {
    for (TaggedAssetIdentifierRestrictions* r = Nearest(transform); r; r = r->parentRestrictions())
        for (TagRestriction& t : r->ensureIdentifiersAreSameForTags)
            if (t.tag == tag) {
                // The first choice stands. A restriction without the tag is passed over, and the
                // walk goes on to those further up.
                if (t.currentlyChosenIdentifier == 0) t.currentlyChosenIdentifier = identifier;
                break;
            }
}

void TaggedAssetIdentifierRestrictions::OnDisable() {
    _hasCachedParent = false;
    _cachedParent.Reset();
    for (TagRestriction& t : ensureIdentifiersAreSameForTags) t.currentlyChosenIdentifier = 0;
}

}  // namespace level
