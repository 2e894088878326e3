#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Vanto {

/// An event with any number of handlers, each added and removed on its own by the id `Add` returns. Handlers may
/// add or remove handlers while it is raised; those take effect from the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        handlers.emplace_back(++lastId, std::move(handler));
        return lastId;
    }
    void Remove(int id) {
        std::erase_if(handlers, [id](const auto& h) { return h.first == id; });
    }
    void Clear() { handlers.clear(); }
    size_t Count() const { return handlers.size(); }

    void Raise(Args... args) const {
        auto copy = handlers;
        for (const auto& [id, handler] : copy) handler(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int lastId = 0;
};

}  // namespace Vanto
