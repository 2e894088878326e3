// Any bytes as a message from the phone's native side: the first byte picks the named object and method it is sent
// to, the rest is its text, delivered the way the engine delivers every native message. The configuration service's
// answer to the age prompt's question is read the same way.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_registry.h"
#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/platform/http.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "fuzz_support.h"
#include "publisher/audio/audio_adverts.h"
#include "publisher/bridges/vanto_kz3_sdk.h"
#include "publisher/privacy/vanto_privacy_config_request.h"
#include "publisher/vadz/vanto_kz3_vadz.h"

using namespace Vanto::VADZ;

namespace {

struct Receiver {
    std::string_view object;
    std::string_view method;
};
const Receiver kReceivers[] = {
    {VantoKz3SDK::SdkObjectName, VantoKz3SDK::SdkMethodName},
    {VantoKz3VadzCallback::kObjectName, VantoKz3VadzCallback::kMethodName},
    {VantoVadzAdRevenue::kObjectName, VantoVadzAdRevenue::kMethodName},
    {AudioAdverts::kObjectName, AudioAdverts::kMethodName},
};

// Never destroyed: the engine outlives every input, and at exit the statics it would use are already gone.
engine::Engine* theEngine = nullptr;
// Handlers that use what they are given, so that a value read from freed or unset memory shows.
volatile size_t heard = 0;

void MakeReceivers(engine::Scene& scene) {
    scene.CreateObject(std::string(VantoKz3SDK::SdkObjectName)).AddComponent<VantoKz3SDK>();
    scene.CreateObject(std::string(VantoKz3VadzCallback::kObjectName)).AddComponent<VantoKz3VadzCallback>();
    scene.CreateObject(std::string(VantoVadzAdRevenue::kObjectName)).AddComponent<VantoVadzAdRevenue>();
    scene.CreateObject(std::string(AudioAdverts::kObjectName)).AddComponent<AudioAdvertsCallback>();
    VantoKz3AccountDelegate::SetLoginDelegate([](int code, const std::optional<VantoKz3User>& user) {
        heard = heard + static_cast<size_t>(code) + (user ? user->token.size() + user->playerId.size() : 1);
    });
    VantoKz3SDK::setShowUserConsentDelegate(
        [](bool accepted, int age, bool, bool) { heard = heard + static_cast<size_t>(age) + accepted; });
    VantoVadzAdRevenue::SetAdRevenueDelegate([](const std::string& platform, const std::string& source,
                                                const std::string&, const std::string&, double revenue,
                                                const std::string& currency) {
        heard = heard + platform.size() + source.size() + currency.size() + (revenue > 0.0 ? 1 : 0);
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    fuzz::QuietLog();
    app::RegisterAllTypes();
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    theEngine = new engine::Engine();
    MakeReceivers(theEngine->CurrentScene());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text(fuzz::Text(data + 1, size - 1));
    size_t pick = data[0] % (std::size(kReceivers) + 1);
    if (pick == std::size(kReceivers)) {
        engine::HttpResponse answer;
        answer.outcome = engine::HttpOutcome::Answered;
        answer.status = 200;
        answer.body = std::move(text);
        heard = heard + static_cast<size_t>(VantoPrivacyConfigRequest::LayoutOf(answer));
        return 0;
    }
    engine::NativeBridge& bridge = theEngine->Bridge();
    bridge.SendMessage(std::string(kReceivers[pick].object), std::string(kReceivers[pick].method), std::move(text));
    bridge.DeliverMessages();
    // A message may pause the game (an advert opening); the next one starts from the same clock.
    engine::Time::timeScale = 1.0f;
    return 0;
}
