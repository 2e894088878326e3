/*
 * Builds the request for the prompt's layout, judges the answer and passes it on. Each outcome
 * goes through Remember, directly or through Fail, which stores the layout before it calls `done`.
 * A failure is stored as layout A too, so the next prompt finds a value and does not ask again.
 */
#include "publisher/privacy/vanto_privacy_config_request.h"

#include "engine/engine.h"
#include "engine/platform/http.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "publisher/bridges/publisher_settings.h"
#include "publisher/net/vanto_json_object.h"

namespace {

using Layout = VantoPrivacyConfigRequest::Layout;

constexpr int kStatusOk = 200;

void Remember(Layout layout, const std::function<void(Layout)>& done) {
    // Send can fail for want of an engine; there is no store to write to then, yet `done` still
    // gets its layout.
    if (engine::Engine::Exists())
        engine::Engine::Instance().Store().SetInt(VantoPrivacyConfigRequest::kLayoutKey, layout == Layout::B ? 1 : 0);
    if (done) done(layout);
}

void Fail(std::string_view why, const std::function<void(Layout)>& done) {
    // The address holds the app key, so neither it nor anything quoting it goes to the log.
    engine::Log::Warning("VADZ Privacy Policy API request error: {}", why);
    Remember(Layout::A, done);
}

}  // namespace

std::string VantoPrivacyConfigRequest::Body(std::string_view appVersion) {
    VantoJSONObject::Map body;
    body.Set("sdk_version", kVersion);
    body.Set("app_version", appVersion);
    return VantoJSONObject::Serialize(VantoJSONObject::Value(std::move(body)));
}

VantoPrivacyConfigRequest::Layout VantoPrivacyConfigRequest::LayoutOf(const engine::HttpResponse& response) {
    // A reply with another status, such as 404, gives layout A here without the warning that Fail
    // logs.
    if (!response.Answered() || response.status != kStatusOk) return Layout::A;
    VantoJSONObject::Value answer = VantoJSONObject::Deserialize(response.body);
    const VantoJSONObject::Value* option = nullptr;
    if (const VantoJSONObject::Map* root = answer.AsMap())
        if (const VantoJSONObject::Value* plugin = root->Find("orbis_plugin"); plugin && plugin->AsMap())
            if (const VantoJSONObject::Value* popUp = plugin->AsMap()->Find("privacy_pop_up"); popUp && popUp->AsMap())
                option = popUp->AsMap()->Find("ui_option");
    if (!option || option->IsNull()) return Layout::A;
    std::string text = option->Text();
    // Text other than these two, "C" as much as "B", selects layout B.
    return text == "A" || text == "Null" ? Layout::A : Layout::B;
}

void VantoPrivacyConfigRequest::Send(std::string_view appVersion, std::function<void(Layout)> done) {
    std::string host = PublisherSettings::Get(PublisherSettings::Host::Configuration);
    // Both checks come before `done` is moved into the reply handler, so Fail can still call it.
    if (host.empty()) return Fail("no configuration host is set", done);
    if (!engine::Engine::Exists()) return Fail("there is no engine to send it", done);
    while (!host.empty() && host.back() == '/') host.pop_back();
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    // kPath starts with a slash, so the host had to lose its own: "host/" gives "host/v1/config/"
    // and then the key.
    request.url = host + std::string(kPath) + PublisherSettings::Get(PublisherSettings::Key::AdvertAppKey);
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = Body(appVersion);
    request.timeoutSeconds = kTimeoutSeconds;
    engine::Engine::Instance().Web().Send(std::move(request), [done = std::move(done)](const engine::HttpResponse& r) {
        if (!r.Answered()) return Fail(r.error, done);
        Remember(LayoutOf(r), done);
    });
}
