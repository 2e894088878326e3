#pragma once

#include <string>
#include <string_view>

#include "engine/platform/native_bridge.h"

/// The native classes of the publisher's SDKs, by the names the phone knows them. On the desktop the stand-ins
/// answer under the same names.
namespace VantoKz3Classes {
inline constexpr std::string_view kGameSdk = "com.vanto.sdk.VantoGameSDK";
inline constexpr std::string_view kGameUtils = "com.vanto.sdk.VantoGameUtils";
inline constexpr std::string_view kUserCenter = "com.vanto.sdk.VantoUserCenter";
inline constexpr std::string_view kAnalytics = "com.vanto.sdk.VantoAnalytics";
inline constexpr std::string_view kPushNotification = "com.vanto.sdk.VantoPushNotification";
inline constexpr std::string_view kVadz = "com.vanto.vadz.OrbisVantoVadz";
inline constexpr std::string_view kVadzAdRevenue = "com.vanto.vadz.VantoVadzAdRevenue";
inline constexpr std::string_view kAudioAdverts = "audioads.AudioAdverts";
inline constexpr std::string_view kLoyalty = "com.vanto.loyalty.VantoLoyaltySDK";
inline constexpr std::string_view kCommunity = "com.vanto.community.VantoCommunitySDK";
inline constexpr std::string_view kAntiAddiction = "com.vanto.anti.OrbisVantoAntiAddiction";
}  // namespace VantoKz3Classes

/// One static call into a native class. Without an engine, or when the class or method is missing, the call is
/// skipped (the bridge warns once) and the answer is empty.
engine::NativeValue CallNative(std::string_view className, std::string_view method,
                               const engine::NativeArgs& args = {});

/// A native answer read as text, a boolean or an integer; a missing or null answer reads empty, false or 0.
std::string NativeText(std::string_view className, std::string_view method, const engine::NativeArgs& args = {});
bool NativeBool(std::string_view className, std::string_view method, const engine::NativeArgs& args = {});
