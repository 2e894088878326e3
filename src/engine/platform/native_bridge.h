#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// An argument of a native call.
using NativeArg = std::variant<std::string, int, bool>;
using NativeArgs = std::vector<NativeArg>;

/// What a native call or field read gives back; empty when the call was skipped or returns nothing.
class NativeValue {
public:
    NativeValue() = default;
    NativeValue(std::string v) : value(std::move(v)) {}
    NativeValue(const char* v) : value(std::string(v)) {}
    NativeValue(int v) : value(v) {}
    NativeValue(bool v) : value(v) {}

    bool IsEmpty() const { return value.index() == 0; }
    /// The value if it is of that type, else `fallback`.
    std::string AsString(std::string_view fallback = "") const;
    int AsInt(int fallback = 0) const;
    bool AsBool(bool fallback = false) const;

private:
    std::variant<std::monostate, std::string, int, bool> value;
};

class NativeBridge;

/// The desktop's stand-in for one native class: its static methods and fields, each a row by name.
class NativeStandIn {
public:
    using Method = std::function<NativeValue(const NativeArgs& args, NativeBridge& bridge)>;

    NativeStandIn& StaticMethod(std::string name, Method method);
    NativeStandIn& StaticField(std::string name, NativeValue value);

private:
    friend class NativeBridge;
    std::map<std::string, Method, std::less<>> methods;
    std::map<std::string, NativeValue, std::less<>> fields;
};

/// Calls into the phone's native classes by class and method name. Here stand-ins answer, registered by class name.
/// A stand-in's answers are text sent to a method of a named top-level object; they are queued and delivered in a
/// later frame, never inside the call, on the main thread.
class NativeBridge {
public:
    NativeBridge();
    ~NativeBridge();

    /// Makes `standIn` answer for `className` ("com.publisher.ads.Adverts"), replacing any before it.
    void RegisterClass(std::string className, NativeStandIn standIn);
    void RemoveClass(std::string_view className);
    bool HasClass(std::string_view className) const;

    /// Calls a static method. With no such class or method the call is skipped, with one warning for each name.
    NativeValue CallStatic(std::string_view className, std::string_view method, const NativeArgs& args = {});
    /// Told of every static call as it is made, skipped ones included: for tests of what the game asks and when.
    using CallObserver = std::function<void(std::string_view className, std::string_view method, const NativeArgs&)>;
    void SetCallObserver(CallObserver observer) { callObserver = std::move(observer); }

    /// Reads a static field, skipped in the same way.
    NativeValue GetStatic(std::string_view className, std::string_view field);

    /// Queues `message` for `method` of the top-level object `objectName`. Safe from any thread.
    void SendMessage(std::string objectName, std::string method, std::string message);
    /// Delivers the messages queued before this frame to the current scene; the engine's frame calls it early.
    void DeliverMessages();
    /// Messages waiting for a later frame.
    size_t PendingMessages() const;

private:
    struct Message {
        std::string object, method, text;
        uint64_t round = 0;  ///< The delivery round it was sent in; it goes out in a later one.
    };

    const NativeStandIn* Find(std::string_view className, std::string_view member, bool isMethod);
    void WarnOnce(std::string key, std::string_view text);
    void Deliver(const Message& m);

    std::map<std::string, NativeStandIn, std::less<>> classes;
    CallObserver callObserver;
    std::set<std::string, std::less<>> warned;
    mutable std::mutex queueLock;
    std::vector<Message> queue;
    std::vector<Message> due;
    uint64_t round = 0;
};

}  // namespace engine
