#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/scene/component.h"

namespace Vanto::Net {

/// Hands work from any thread to the main thread. The queue is guarded by a lock word that threads swap
/// atomically; a worker spins until it gets the word, while the main thread never waits for it: at worst it runs
/// the queue a frame later.
class VantoRequestSyncQueue final : public engine::Component {
public:
    using Action = std::function<void()>;

    /// The values of the lock word, which is free when it holds 0.
    struct AsyncStatus {
        static constexpr int32_t Success = 0;
        static constexpr int32_t UnLock = 0;
        static constexpr int32_t Lock = 1;
    };

    /// What the queue and the threads that feed it share; it outlives the component, so that a worker finishing
    /// late finds a closed queue rather than a destroyed one.
    struct Shared {
        std::atomic<int32_t> mSyncAtom{AsyncStatus::UnLock};
        std::atomic<bool> mInterrupt{false};  ///< The application is quitting: waiting workers give up.
        std::deque<Action> mSyncQueue;        ///< Touched only by whoever holds the lock word.
    };

    /// A handle for another thread to enqueue through.
    class Sender {
    public:
        Sender() = default;
        explicit Sender(std::shared_ptr<Shared> shared) : shared(std::move(shared)) {}
        /// Runs `action` at once on the main thread; from another thread, queues it for the main thread's next frame.
        /// Dropped when the queue is gone or the application is quitting.
        void Enqueue(Action action) const;

    private:
        std::shared_ptr<Shared> shared;
    };

    static void Describe(engine::Type<VantoRequestSyncQueue>& type);
    static bool IsMainThread();

    void Enqueue(Action action) { Sender(shared).Enqueue(std::move(action)); }
    Sender GetSender() const { return Sender(shared); }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnQuit() override;
    void OnDestroy() override;

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    Action act;  ///< The action run last.
};

}  // namespace Vanto::Net
