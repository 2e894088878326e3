#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"

/// The base of a component that exists once and outlives scene loads. `Instance` returns the one there is: the
/// first found in the scene, with any others removed, or else one on an object made for it, named
/// "Vanto_<type name>_Singleton". A derived class that overrides a hook below calls this one's too.
template <class T>
class VantoSingleton : public engine::Component {
public:
    static T& Instance() {
        if (T* t = s_instance.Get()) return *t;
        if (!engine::Engine::Exists()) throw std::logic_error("VantoSingleton -> Instance: there is no engine");
        engine::Scene& scene = engine::Engine::Instance().CurrentScene();
        std::vector<T*> found;
        scene.FindComponents(found);
        if (!found.empty()) {
            for (size_t i = 1; i < found.size(); ++i) found[i]->Owner().DestroyComponent(*found[i]);
            s_instance = found.front();
            return *found.front();
        }
        engine::SceneObject& object = scene.CreateObject(fmt::format("Vanto_{}_Singleton", engine::TypeOf<T>().name));
        T& made = object.template AddComponent<T>();
        s_instance = &made;
        return made;
    }

protected:
    void OnCreate() override {
        if (engine::Scene* scene = GetScene()) scene->KeepAcrossLoads(Owner());
    }
    void OnDestroy() override {
        if (s_instance.Get() == static_cast<engine::Component*>(this)) s_instance.Reset();
    }
    void OnQuit() override {
        if (engine::Scene* scene = GetScene()) scene->Destroy(Owner());
        s_instance.Reset();
    }

private:
    static inline engine::Ref<T> s_instance;
};
