#pragma once

#include <functional>

/// Tells registered components when the screen changed size. A receiver may unregister itself or any other from
/// inside a callback: the walk notices and carries on with the receivers still registered.
class ScreenChangeReciever {
public:
    using ChangedCallback = std::function<void()>;

    ScreenChangeReciever() = default;
    ~ScreenChangeReciever() { UnRegister(); }
    ScreenChangeReciever(const ScreenChangeReciever&) = delete;
    ScreenChangeReciever& operator=(const ScreenChangeReciever&) = delete;

    /// Joins at the front of the list; ignored without a callback or when already registered.
    void Register(ChangedCallback callback);
    void UnRegister();
    bool IsRegistered() const { return next != nullptr; }

    /// Runs every callback, newest first, and answers true when the screen's size changed since the last call.
    static bool Update();
    /// The same, with the size given rather than read from the screen.
    static bool Update(int width, int height);

private:
    static ScreenChangeReciever& Sentinel();

    ScreenChangeReciever* next = nullptr;
    ScreenChangeReciever* prev = nullptr;
    ChangedCallback callback;
    static inline int prevWidth = 0;
    static inline int prevHeight = 0;
    static inline ScreenChangeReciever* walkNext = nullptr;  ///< The receiver the running walk goes to next.
};
