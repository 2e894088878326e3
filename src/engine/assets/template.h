#pragma once

// A template is a tree of scene objects written as JSON (comments allowed), loaded once and copied into scenes.
//
// A file holds one node, either as the whole file or as {"template": {...node...}}. A node's keys, all optional:
//
//   "name":       the object's name; the root defaults to the file's name, an instance to its template's root's.
//   "active":     false to start switched off.
//   "layer":      a layer name ("Pavement") or number 0..31.
//   "tag":        text.
//   "position":   [x, y, z] in the parent's space.
//   "rotation":   Euler degrees [x, y, z].
//   "scale":      [x, y, z], or one number for all three.
//   "components": a list. {"type": "RigidBody", "mass": 2} adds one, with fields set by name and "enabled": false
//                 to start it switched off. {"edit": "RigidBody", "mass": 3} changes the first one that the object
//                 already has (from "extends" or "instance").
//   "children":   a list of nodes. A child {"instance": "Props/Lamp", ...} is a copy of that template's root with
//                 the rest of its keys applied on top.
//   "extends":    only on the root: "Path/To/Other" starts from a copy of that template, and this file's keys then
//                 change its root, add components and children.
//   "override":   beside "extends" or "instance": {"Body/ArmL": {...node keys...}} changes the copied descendants
//                 at those paths. The paths are read before any of the changes, so use the copied names.
//
// Field values: numbers; true/false; text; vectors as lists; rotations as Euler degrees [x, y, z]; colours as
// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)]; curves as [[time, value], ...] or [[time, value, in, out], ...];
// enums by name; lists; value structs as objects of their fields. A reference to an object or component is a path
// from the root of the file's tree, resolved once the whole tree is built: "Body/ArmL", "." for the root, "" or
// null for none; it names an object, or the object whose component of the wanted type is meant. An asset is its
// resource path ("Characters/Wendle/Pelvis").
//
// Everything is strict: an unknown key, field, component type, layer, path or asset, two children of one name on a
// path, or a value of the wrong kind is an error naming the file and the field, such as
// "data/Props/Lamp.json: children[1].components[0].bulb: no object at 'Bulb': 'Lamp' has no child 'Bulb'".
//
// A scene file is a template whose root holds only children: they become the scene's top-level objects.

#include <memory>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Scene;

/// A loaded template: a detached, inert tree (no hooks, bodies or drawing) that scenes copy with
/// `Scene::Instantiate`.
class Template final : public Asset {
public:
    explicit Template(std::unique_ptr<SceneObject> root) : root(std::move(root)) {}

    const SceneObject& Root() const { return *root; }

private:
    std::unique_ptr<SceneObject> root;
};

/// Places the top-level objects of the scene file at `path` into `scene`, all before any of their hooks run.
/// False, with one error logged, when the file is missing or broken or its root is more than a holder of children.
bool LoadSceneInto(Scene& scene, std::string_view path);

}  // namespace engine
