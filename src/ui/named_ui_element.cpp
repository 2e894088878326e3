/*
 * Hands each tag to the main buttons when it is created, and settles on first request the name the
 * element goes by.
 */
#include "ui/named_ui_element.h"

#include "engine/scene/scene_object.h"
#include "game/game.h"
#include "ui/main_buttons.h"

void NamedUIElement::Describe(engine::Type<NamedUIElement>& type) {
    type.Field("alternateName", &NamedUIElement::alternateName)
        .Field("positionalOffsetWhenDissaperaing", &NamedUIElement::positionalOffsetWhenDissaperaing);
}

const std::string& NamedUIElement::uiName() const {
    // Resolved once and kept: later changes to alternateName or the object's name are not picked
    // up.
    if (m_uiName.empty()) m_uiName = alternateName.empty() ? Owner().Name() : alternateName;
    return m_uiName;
}

void NamedUIElement::OnCreate() {
    Game* game = Game::Instance();
    if (game && game->mainButtons) game->mainButtons->AddNamedElement(this);
}
