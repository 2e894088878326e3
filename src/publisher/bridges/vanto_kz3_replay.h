/*
 * Declares the static front for screen recording and for timed notifications. A VantoReplayConfig
 * is filled in, serialised by ToJson and sent by Initialize, while results come back through
 * ReplayDelegate. The handlers are static, so the whole program shares one set and no object of
 * these classes is needed.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// Screen recording of play, whose native half lives in the user centre.
class VantoKz3Replay {
public:
    // The numbers of these three enums are written into the JSON of ToJson, so renumbering an
    // enumerator changes what the native side receives.
    enum VantoReplayPlatform : int32_t { VantoReplayPlatformApple = 0, VantoReplayPlatformDouyin = 1 };
    enum VantoReplaySharingType : int32_t { VantoReplaySharingTypeAuto = 0, VantoReplaySharingTypeManual = 1 };
    enum VantoReplayType : int32_t { VantoReplayTypeAuto = 0, VantoReplayTypeManual = 1 };

    struct VantoDouyinConfig {
        VantoReplayType replayType = VantoReplayTypeAuto;
        std::optional<std::string> hashTag;  ///< Nothing is written as null.
    };
    struct VantoReplayConfig {
        // The default is Douyin, value 1, not the zero enumerator, so a zeroed config and a
        // default one differ.
        VantoReplayPlatform replayPlatform = VantoReplayPlatformDouyin;
        VantoReplaySharingType sharingType = VantoReplaySharingTypeAuto;
        VantoDouyinConfig douyinConfig;
        std::string ToJson() const;
    };

    /// Handlers of the recording results, each told (success, error text).
    class ReplayDelegate {
    public:
        using Handler = std::function<void(bool success, const std::string& errorMsg)>;
        // These are matched against the "resulType" of a callback message. The same number is also
        // offered to the account and SDK handlers, so the values must stay apart from theirs (3000
        // to 3005, 4002, 6001 and 8001).
        static constexpr int VANTO_RESULT_TYPE_INIT = 5001;
        static constexpr int VANTO_RESULT_TYPE_START_RECORD = 5002;
        static constexpr int VANTO_RESULT_TYPE_STOP_RECORD = 5003;
        static constexpr int VANTO_RESULT_TYPE_SHOW_RECORD = 5004;

        // Each setter replaces the handler held before, so a result kind has one listener at a
        // time; passing an empty handler removes it.
        static void SetInitializeDelegate(Handler h) { InitializeDelegate = std::move(h); }
        static void SetStartRecordDelegate(Handler h) { StartRecordDelegate = std::move(h); }
        static void SetStopRecordDelegate(Handler h) { StopRecordDelegate = std::move(h); }
        static void SetShowRecordDelegate(Handler h) { ShowRecordDelegate = std::move(h); }
        static void ClearDelegates();
        /// Acts on recording results (5001 to 5004) only; success is code 1.
        static void Callback(int flag, int resultCode, const std::string& errorMsg);

    private:
        static inline Handler InitializeDelegate, StartRecordDelegate, StopRecordDelegate, ShowRecordDelegate;
    };

    static void Initialize(const VantoReplayConfig& config);
    static bool IsSupport();
    static bool IsRecording();
    // The value is passed on unchecked as a plain integer; a VantoReplayType converts to it
    // implicitly.
    static void SetType(int32_t replayType);
    static void StartRecord();
    static void StopRecord();
    static void ShowRecorder();
};

/// Local notifications at a set time.
class VantoPushNotification {
public:
    static void PushNotification(std::string_view notificationKey, int32_t notificationId, int64_t alertTime,
                                 std::string_view title, std::string_view msg);
    static void CancelNotification(std::string_view notificationKey, int32_t notificationId);
};
