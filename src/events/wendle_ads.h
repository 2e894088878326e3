#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Every rewarded and interstitial advert of the game goes through here. Providers are asked in the order they
/// were registered; the first with an advert ready shows it, and whatever any provider reports goes to the one
/// rewarded listener and the one interstitial listener that the end-of-run menu installs.
class WendleAds {
public:
    // What a provider reports of an advert.
    static constexpr std::string_view SHOW = "show";            ///< An advert opened.
    static constexpr std::string_view AVAILABLE = "available";  ///< An advert finished loading.
    static constexpr std::string_view HIDE = "hide";            ///< Closed; a rewarded one without its reward.
    static constexpr std::string_view SHOW_FAILED = "failed";
    static constexpr std::string_view FETCH_FAILED = "fetch_failed";
    static constexpr std::string_view AUDIO_STARTING = "audio_starting";  ///< The game should fall silent.
    static constexpr std::string_view AUDIO_FINISHED = "audio_finished";
    static constexpr std::string_view CLICK = "click";
    static constexpr std::string_view INCENTIVIZED_RESULT_COMPLETE = "incentivized_result_complete";
    static constexpr std::string_view INCENTIVIZED_RESULT_INCOMPLETE = "incentivized_result_incomplete";

    /// Hears an advert's state and the name of the provider that reported it.
    using AdListener = std::function<void(const std::string& adState, const std::string& adTag)>;

    /// An advert service behind the facade.
    class AdProvider {
    public:
        // What a provider does not do answers no and does nothing, so each overrides only what it offers.
        virtual ~AdProvider() = default;
        virtual void Initialise() {}
        /// Every frame.
        virtual void Update() {}
        virtual void SetIncentivisedDisplayListener(AdListener) {}
        virtual bool IsIncentivisedAvailable() { return false; }
        virtual void ShowIncentivised() {}
        virtual void FetchIncentivised() {}
        virtual void SetInterstitialDisplayListener(AdListener) {}
        virtual bool IsInterstitialAvailable() { return false; }
        virtual void ShowInterstitial() {}
        virtual void FetchInterstitial() {}
        virtual void TestSuite() {}
        virtual bool IsPromoAvailable(const std::string& /*name*/) { return false; }
        virtual void ShowPromo(const std::string& /*name*/) {}
        virtual std::string GetProviderName() const = 0;
    };

    /// Meant for before `Initialise`; a provider registered later keeps working but is neither initialised nor
    /// given the listeners. The same provider twice is refused.
    static void RegisterProvider(std::shared_ptr<AdProvider> provider);
    /// Initialises every provider and hands each the facade's two forwarders.
    static void Initialise();
    static bool IsInitialised() { return State().initialised; }
    static void Update();

    /// Replaces the listener of that kind.
    static void SetIncentivisedDisplayListener(AdListener listener);
    static void SetInterstitialDisplayListener(AdListener listener);

    static bool IsIncentivisedAvailable();
    /// Shows the rewarded advert of the first provider that has one ready; false when none has.
    static bool ShowIncentivised();
    static void FetchIncentivised();
    static bool IsInterstitialAvailable();
    /// Shows the interstitial of the first provider that has one ready; false when none has.
    static bool ShowInterstitial();
    static void FetchInterstitial();

    static bool IsPromoAvailable(const std::string& name);
    static void ShowPromo(const std::string& name);
    static void TestSuite();

    static size_t ProviderCount() { return State().providers.size(); }

private:
    struct Facade {
        bool initialised = false;
        std::vector<std::shared_ptr<AdProvider>> providers;
        AdListener incentivisedListener, interstitialListener;
    };
    static Facade& State() {
        static Facade facade;
        return facade;
    }
    static void ForwardIncentivised(const std::string& adState, const std::string& adTag);
    static void ForwardInterstitial(const std::string& adState, const std::string& adTag);
};
