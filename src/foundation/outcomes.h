#pragma once

// What has happened in play travels up as an outcome: a plain struct named in the past tense (`SlabClaimed`,
// `FigureFell`), announced by the code that saw it happen, heard by whoever listens. The walk announces what a
// step did and knows nothing of missions, menus, services or events; those subscribe once, at start-up, in the
// order that the game's rules fix, and hear each outcome in that order.
//
//     outcomes.Listen<SlabClaimed>([&](const SlabClaimed& claimed) { missions.OnAction(...); });
//     outcomes.Announce(SlabClaimed{...});
//
// Announcing allocates nothing. Main thread only.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class Outcomes {
public:
    template <class Outcome>
    using Listener = std::function<void(const Outcome&)>;

    /// Adds a listener after those of the same outcome that came before it.
    template <class Outcome>
    void Listen(Listener<Outcome> listener) {
        const size_t kind = KindOf<Outcome>();
        if (listeners.size() <= kind) listeners.resize(kind + 1);
        listeners[kind].push_back(
            [heard = std::move(listener)](const void* outcome) { heard(*static_cast<const Outcome*>(outcome)); });
    }

    /// Tells every listener of this outcome, in the order in which they listened. A listener may announce
    /// another outcome; that one is heard whole before this one goes on to its next listener.
    template <class Outcome>
    void Announce(const Outcome& outcome) const {
        const size_t kind = KindOf<Outcome>();
        if (kind >= listeners.size()) return;
        // By index: a listener that listens to something new must not leave this loop reading freed storage.
        for (size_t i = 0; i < listeners[kind].size(); ++i) listeners[kind][i](&outcome);
    }

    /// How many listen to this outcome.
    template <class Outcome>
    size_t ListenerCount() const {
        const size_t kind = KindOf<Outcome>();
        return kind < listeners.size() ? listeners[kind].size() : 0;
    }

    /// Forgets every listener, as when the scene that listened goes away.
    void Clear() { listeners.clear(); }

private:
    static size_t NextKind() {
        static size_t next = 0;
        return next++;
    }
    template <class Outcome>
    static size_t KindOf() {
        static const size_t kind = NextKind();
        return kind;
    }

    std::vector<std::vector<std::function<void(const void*)>>> listeners;  ///< By kind of outcome.
};
