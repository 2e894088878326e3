/*
 * Turns recording and notification requests into calls by class and method name on the native
 * side, and hands recording results back to the game. Requests return nothing beyond the two
 * yes/no queries; outcomes arrive later through ReplayDelegate::Callback, which picks one of four
 * static handlers by result type. Handlers therefore have to be set before the request whose
 * result they should see.
 */
#include "publisher/bridges/vanto_kz3_replay.h"

#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/net/vanto_json_object.h"

namespace {

using Classes = std::string_view;
constexpr Classes kRecorder = VantoKz3Classes::kUserCenter;

}  // namespace

// All four keys are present in the text, even for a default config, which gives replay_platform 1,
// sharing_type 0, douyin_replay_type 0 and a null douyin_hash_tag. An empty hash tag that was set
// is written as text, not as null.
std::string VantoKz3Replay::VantoReplayConfig::ToJson() const {
    VantoJSONObject::Map map;
    map.Set("replay_platform", static_cast<int32_t>(replayPlatform));
    map.Set("sharing_type", static_cast<int32_t>(sharingType));
    map.Set("douyin_replay_type", static_cast<int32_t>(douyinConfig.replayType));
    map.Set("douyin_hash_tag",
            douyinConfig.hashTag ? VantoJSONObject::Value(*douyinConfig.hashTag) : VantoJSONObject::Value());
    return VantoJSONObject::Serialize(VantoJSONObject::Value(std::move(map)));
}

void VantoKz3Replay::ReplayDelegate::ClearDelegates() {
    InitializeDelegate = nullptr;
    StartRecordDelegate = nullptr;
    StopRecordDelegate = nullptr;
    ShowRecordDelegate = nullptr;
}

// The SDK receiver passes every result type through here, so a foreign one such as 3001 must fall
// out at the default. Flag 5002 with code 1 calls the start handler with true; any other code
// gives false.
void VantoKz3Replay::ReplayDelegate::Callback(int flag, int resultCode, const std::string& errorMsg) {
    Handler* slot = nullptr;
    switch (flag) {
        case VANTO_RESULT_TYPE_INIT: slot = &InitializeDelegate; break;
        case VANTO_RESULT_TYPE_START_RECORD: slot = &StartRecordDelegate; break;
        case VANTO_RESULT_TYPE_STOP_RECORD: slot = &StopRecordDelegate; break;
        case VANTO_RESULT_TYPE_SHOW_RECORD: slot = &ShowRecordDelegate; break;
        default: return;
    }
    // An unset handler is skipped because calling an empty std::function throws.
    if (*slot) (*slot)(resultCode == 1, errorMsg);
}

void VantoKz3Replay::Initialize(const VantoReplayConfig& config) {
    CallNative(kRecorder, "initRecord", {config.ToJson()});
}
bool VantoKz3Replay::IsSupport() { return NativeBool(kRecorder, "isRecordSupport"); }
bool VantoKz3Replay::IsRecording() { return NativeBool(kRecorder, "isRecording"); }
void VantoKz3Replay::SetType(int32_t replayType) { CallNative(kRecorder, "setRecordType", {replayType}); }
void VantoKz3Replay::StartRecord() { CallNative(kRecorder, "startRecord"); }
void VantoKz3Replay::StopRecord() { CallNative(kRecorder, "stopRecord"); }
void VantoKz3Replay::ShowRecorder() { CallNative(kRecorder, "showRecord"); }

void VantoPushNotification::PushNotification(std::string_view notificationKey, int32_t notificationId,
                                             int64_t alertTime, std::string_view title, std::string_view msg) {
    // The id and the time travel as decimal text, so 7 is sent as "7". CancelNotification sends
    // key and id in the same form.
    CallNative(VantoKz3Classes::kPushNotification, "pushNotification",
               {std::string(notificationKey), std::to_string(notificationId), std::to_string(alertTime),
                std::string(title), std::string(msg)});
}

void VantoPushNotification::CancelNotification(std::string_view notificationKey, int32_t notificationId) {
    CallNative(VantoKz3Classes::kPushNotification, "cancelNotification",
               {std::string(notificationKey), std::to_string(notificationId)});
}
