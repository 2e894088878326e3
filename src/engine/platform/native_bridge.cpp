#include "engine/platform/native_bridge.h"

#include "engine/engine.h"
#include "engine/platform/log.h"

namespace engine {

std::string NativeValue::AsString(std::string_view fallback) const {
    // Types must match exactly, with no conversion: a value holding the int 1 read through
    // AsBool(false) gives false.
    const auto* v = std::get_if<std::string>(&value);
    return v ? *v : std::string(fallback);
}

int NativeValue::AsInt(int fallback) const {
    const auto* v = std::get_if<int>(&value);
    return v ? *v : fallback;
}

bool NativeValue::AsBool(bool fallback) const {
    const auto* v = std::get_if<bool>(&value);
    return v ? *v : fallback;
}

NativeStandIn& NativeStandIn::StaticMethod(std::string name, Method method) {
    // A name given twice keeps the later method.
    methods[std::move(name)] = std::move(method);
    return *this;
}

NativeStandIn& NativeStandIn::StaticField(std::string name, NativeValue v) {
    fields[std::move(name)] = std::move(v);
    return *this;
}

NativeBridge::NativeBridge() = default;
NativeBridge::~NativeBridge() = default;

void NativeBridge::RegisterClass(std::string className, NativeStandIn standIn) {
    classes[std::move(className)] = std::move(standIn);
}

void NativeBridge::RemoveClass(std::string_view className) {
    if (auto it = classes.find(className); it != classes.end()) classes.erase(it);
}

bool NativeBridge::HasClass(std::string_view className) const { return classes.find(className) != classes.end(); }

void NativeBridge::WarnOnce(std::string key, std::string_view text) {
    // A game may ask every frame; one line says it all.
    if (warned.insert(std::move(key)).second) Log::Warning("{}", text);
}

// A non-null result means the member exists, so callers use their own lookup without checking it.
// The pointer leads into `classes` and must not be kept once the class may be removed.
const NativeStandIn* NativeBridge::Find(std::string_view className, std::string_view member, bool isMethod) {
    // The key does not tell methods from fields or a missing class from a missing member: all of
    // these share one warning for each "class.member".
    std::string key = std::string(className) + "." + std::string(member);
    auto it = classes.find(className);
    if (it == classes.end()) {
        WarnOnce(key, fmt::format("no native class {}: {} is skipped", className, key));
        return nullptr;
    }
    const NativeStandIn& s = it->second;
    bool found = isMethod ? s.methods.find(member) != s.methods.end() : s.fields.find(member) != s.fields.end();
    if (!found) {
        WarnOnce(key, fmt::format("native class {} has no {} {}: it is skipped", className,
                                  isMethod ? "method" : "field", member));
        return nullptr;
    }
    return &s;
}

NativeValue NativeBridge::CallStatic(std::string_view className, std::string_view method, const NativeArgs& args) {
    if (callObserver) callObserver(className, method, args);
    const NativeStandIn* s = Find(className, method, true);
    if (!s) return {};
    // Copied: the method may register or remove classes.
    NativeStandIn::Method call = s->methods.find(method)->second;
    return call(args, *this);
}

NativeValue NativeBridge::GetStatic(std::string_view className, std::string_view field) {
    const NativeStandIn* s = Find(className, field, false);
    return s ? s->fields.find(field)->second : NativeValue();
}

void NativeBridge::SendMessage(std::string objectName, std::string method, std::string message) {
    // The lock also covers reading `round`, so a message's stamp always agrees with the delivery
    // it falls before or after.
    std::lock_guard lock(queueLock);
    queue.push_back({std::move(objectName), std::move(method), std::move(message), round});
}

size_t NativeBridge::PendingMessages() const {
    std::lock_guard lock(queueLock);
    return queue.size();
}

void NativeBridge::DeliverMessages() {
    {
        std::lock_guard lock(queueLock);
        // Anything sent from now on, by a handler below included, waits for the next round.
        uint64_t thisRound = round++;
        // With `round` at 3, messages stamped 3 or lower go out now, while a handler's reply is
        // stamped 4 and stays queued. The stable partition keeps the order of sending.
        auto firstLater =
            std::stable_partition(queue.begin(), queue.end(), [&](const Message& m) { return m.round <= thisRound; });
        due.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(firstLater));
        queue.erase(queue.begin(), firstLater);
    }
    // The lock is released by now, so a handler can call SendMessage without deadlock.
    for (const Message& m : due) Deliver(m);
    due.clear();
}

void NativeBridge::Deliver(const Message& m) {
    // Without an engine the message is dropped with no warning.
    if (!Engine::Exists()) return;
    SceneObject& top = Engine::Instance().CurrentScene().Root();
    SceneObject* target = nullptr;
    for (size_t i = 0; i < top.ChildCount() && !target; ++i) {
        SceneObject& o = top.Child(i);
        // Inactive objects are passed over, so of several with the same name the first active one
        // receives it.
        if (o.Name() == m.object && o.ActiveInHierarchy()) target = &o;
    }
    if (!target) {
        Log::Warning("native message for {}.{} dropped: there is no active object '{}'", m.object, m.method, m.object);
        return;
    }
    // Receivers are gathered before any handler runs, so components added or removed by one do not
    // disturb the loop over the object.
    std::vector<Ref<Component>> receivers;
    for (size_t i = 0; i < target->ComponentCount(); ++i) {
        Component& c = target->ComponentAt(i);
        if (c.GetType().FindMethod(m.method)) receivers.emplace_back(&c);
    }
    if (receivers.empty()) {
        Log::Warning("native message for {}.{} dropped: no component there has that method", m.object, m.method);
        return;
    }
    // Handlers may destroy each other, or the object: each is looked up again just before its call.
    for (const Ref<Component>& r : receivers) {
        if (Component* c = r.Get())
            Scene::SafeCall(*c, m.method.c_str(), [&] { c->GetType().Call(*c, m.method, MethodArg(m.text)); });
    }
}

}  // namespace engine
