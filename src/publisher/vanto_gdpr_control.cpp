/*
 * Answers the consent panel's buttons, whose handlers the scene reaches through the names
 * registered in Describe; the handlers share no state beyond the panel reference.
 */
#include "publisher/vanto_gdpr_control.h"

#include "engine/platform/links.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "publisher/vanto_terms_link.h"

void VantoGDPRControl::Describe(engine::Type<VantoGDPRControl>& type) {
    type.Field("GDPRObj", &VantoGDPRControl::GDPRObj)
        .Method("AgreeGDPR", &VantoGDPRControl::AgreeGDPR)
        .Method("Privacypolicy", &VantoGDPRControl::Privacypolicy);
}

void VantoGDPRControl::AgreeGDPR() {
    // Consent and panel are handled independently: a null inventory item does not keep the panel
    // from being hidden.
    if (InventoryItem* consent = Inventory::Instance().VantoGDPRValue) consent->SetBool(true);
    if (engine::SceneObject* panel = GDPRObj.Get()) panel->SetActive(false);
}

void VantoGDPRControl::Privacypolicy() {
    std::string url = VantoTermsLink::GetPrivacyPolicyUrl();
    // An empty address means that no host is configured, so nothing is opened.
    if (url.empty()) {
        engine::Log::Warning("VantoGDPRControl -> no legal host is set: there is no privacy policy to open");
        return;
    }
    engine::Links::Open(url);
}
