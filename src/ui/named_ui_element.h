#pragma once

#include <string>

#include "engine/math/math.h"
#include "engine/scene/component.h"

/// Tags an interface object that pops in and out by itself: the end-of-run menu looks up a visibility rule by the
/// element's name and animates it every frame. No other code switches such an object on or off.
class NamedUIElement final : public engine::Component {
public:
    static void Describe(engine::Type<NamedUIElement>& type);

    /// `alternateName` if set, else the object's name. Known before the tag is created, since a tag on an inactive
    /// object is created only once the object first shows, and the menu binds every tag before that.
    const std::string& uiName() const;

    std::string alternateName;  ///< The element's name when not empty; else its object's name.
    /// Local offset reached when fully hidden; zero means the element only scales.
    engine::Vec3 positionalOffsetWhenDissaperaing{0.0f};

private:
    void OnCreate() override;

    mutable std::string m_uiName;
};
