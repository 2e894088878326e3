#pragma once

#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace standins {

/// The key under which the game finds the link that opened it.
inline constexpr const char* kDeepLinkKey = "url";

/// The phone's deep-link receiver: it leaves the link that opened the game, or that arrived while the game was
/// away, under `kDeepLinkKey` of the key-value store, where the game picks it up in a later frame.
void ReceiveDeepLink(engine::KeyValueStore& store, std::string_view link);

}  // namespace standins
