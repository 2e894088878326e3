#pragma once

#include <functional>

#include "engine/scene/component.h"

// Not built yet: the social community service. Only what the game controller calls so far; its button stays hidden.
class VantoCommunitySDKManager final : public engine::Component {
public:
    static void Describe(engine::Type<VantoCommunitySDKManager>&) {}
    /// Once the tutorial is passed, enables notifications and shows the service's links.
    void StartDeepLinkNotification(bool /*enable*/, const std::function<void()>& /*callback*/) {}
    /// Shows the social button only when the service and its remote switch both allow it.
    void updateCommunityButon() {}
};
