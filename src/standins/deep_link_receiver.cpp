/*
 * Stores a link under one fixed key for the game to read, and logs its length, not its text.
 */
#include "standins/deep_link_receiver.h"

#include "engine/platform/log.h"
#include "engine/platform/store.h"

namespace standins {

void ReceiveDeepLink(engine::KeyValueStore& store, std::string_view link) {
    engine::Log::Info("[deep-link stand-in] a link of {} characters is left for the game", link.size());
    store.SetString(kDeepLinkKey, link);
}

}  // namespace standins
