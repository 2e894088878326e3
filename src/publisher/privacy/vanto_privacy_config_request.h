#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
struct HttpResponse;
}

/// Asks the advertising SDK's configuration service which layout the age prompt uses, and remembers the answer in
/// the key-value store under "PrivacyDialogUI": 1 for the year picker (layout B), 0 for the age slider (layout A).
/// Anything but a clear "B" gives layout A, and so does a service that does not answer in time: the prompt must
/// never wait on it.
class VantoPrivacyConfigRequest {
public:
    enum class Layout { A, B };

    static constexpr std::string_view kVersion = "2.0.0";  ///< Of the prompt, sent to the service.
    static constexpr std::string_view kPath = "/v1/config/";
    static constexpr std::string_view kLayoutKey = "PrivacyDialogUI";
    /// The prompt shows within three seconds whatever the service does.
    static constexpr float kTimeoutSeconds = 2.0f;

    /// POSTs the request to the configuration host, its path and the advertising app key. `done` gets the layout on
    /// the main thread in a later frame; with no host set it fails at once, before `Send` returns.
    static void Send(std::string_view appVersion, std::function<void(Layout)> done);

    /// {"sdk_version": ..., "app_version": ...}, in that order.
    static std::string Body(std::string_view appVersion);
    /// Layout B only for status 200 with an "orbis_plugin.privacy_pop_up.ui_option" that is neither "A" nor "Null".
    static Layout LayoutOf(const engine::HttpResponse& response);
};
