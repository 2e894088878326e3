#pragma once

#include <memory>
#include <vector>

// Not built yet: the advert facade. Only what the game controller calls so far; no advert is ever shown.
class WendleAds {
public:
    /// An advert service behind the facade.
    class AdProvider {
    public:
        virtual ~AdProvider() = default;
        virtual void Initialise() {}
        virtual void Update() {}
    };

    static void RegisterProvider(std::unique_ptr<AdProvider> provider) { Providers().push_back(std::move(provider)); }
    static void Initialise() {
        for (auto& p : Providers()) p->Initialise();
    }
    static void Update() {
        for (auto& p : Providers()) p->Update();
    }

private:
    static std::vector<std::unique_ptr<AdProvider>>& Providers() {
        static std::vector<std::unique_ptr<AdProvider>> providers;
        return providers;
    }
};
