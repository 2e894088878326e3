/*
 * Shows the publisher's message box and reports which button was pressed. The static show
 * functions all end in the six-argument form, which finds the dialog on screen or clones one from
 * the template, stores the callback and lets `ShowDialog` fill in the texts. A press goes through
 * `Report`, which closes the dialog through `RemoveUI` and then runs the callback. The static
 * reference `gVantoDialogUI` ties these steps together: it decides whether a show reuses a dialog
 * or makes one, and it is cleared whenever that dialog goes.
 */
#include "publisher/ui/vanto_dialog_ui.h"

#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"
#include "engine/ui/flat_widgets.h"

namespace {

std::string S(std::string_view text) { return std::string(text); }

// A label that is unset or already destroyed reads as an empty string.
std::string TextOf(const engine::Ref<engine::FlatText>& label) {
    const engine::FlatText* t = label.Get();
    return t ? t->Text() : std::string();
}

void SetTextOf(const engine::Ref<engine::FlatText>& label, std::string_view text) {
    if (engine::FlatText* t = label.Get()) t->SetText(S(text));
}

}  // namespace

void VantoDialogUI::Describe(engine::Type<VantoDialogUI>& type) {
    type.Field("titleTxt", &VantoDialogUI::titleTxt)
        .Field("DescTxt", &VantoDialogUI::DescTxt)
        .Field("oneConfirmTxt", &VantoDialogUI::oneConfirmTxt)
        .Field("twoConfirmTxt", &VantoDialogUI::twoConfirmTxt)
        .Field("cancelTxt", &VantoDialogUI::cancelTxt)
        .Field("oneBtnObj", &VantoDialogUI::oneBtnObj)
        .Field("twoBtnObj", &VantoDialogUI::twoBtnObj)
        .Method("OnConfirmClick", &VantoDialogUI::OnConfirmClick)
        .Method("OnCancelClick", &VantoDialogUI::OnCancelClick);
}

engine::SceneObject* VantoDialogUI::LoadUiPrefabs(std::string_view name, engine::SceneObject* parent, bool) {
    if (!engine::Engine::Exists()) return nullptr;
    // A name without a template gives a warning and nullptr, so callers must check the result
    // before using it.
    auto* original = engine::Resources::Load<engine::Template>(name);
    if (!original) {
        engine::Log::Warning("VantoDialogUI -> there is no template at {}: nothing is shown", name);
        return nullptr;
    }
    return &engine::Engine::Instance().CurrentScene().Instantiate(original->Root(), parent);
}

void VantoDialogUI::ShowMessageDialog(std::string_view title, std::string_view message, std::string_view cancel,
                                      std::string_view confirm, OnResult onResult, bool isDialogAlwaysExit) {
    // A dialog still on screen is reused: the new callback and texts replace the old ones, and the
    // earlier callback is dropped without being called.
    if (!gVantoDialogUI.Get()) {
        engine::SceneObject* clone = LoadUiPrefabs(kTemplatePath, nullptr, false);
        VantoDialogUI* dialog = clone ? clone->GetComponent<VantoDialogUI>() : nullptr;
        if (!dialog) {
            // A clone without the dialog component would stay in the scene with nothing to close
            // it, so it is destroyed before giving up.
            if (clone) engine::Engine::Instance().CurrentScene().Destroy(*clone);
            engine::Log::Warning("VantoDialogUI -> the template has no dialog: nothing is shown");
            return;
        }
        gVantoDialogUI = dialog;
    }
    gVantoDialogUI->onResult = std::move(onResult);
    gVantoDialogUI->ShowDialog(title, message, confirm, cancel, isDialogAlwaysExit);
}

void VantoDialogUI::ShowMessageDialog(std::string_view message) {
    ShowMessageDialog("", message, "", "", nullptr, false);
}

void VantoDialogUI::ShowMessageDialog(std::string_view message, std::string_view confirm, OnResult onResult) {
    ShowMessageDialog("", message, "", confirm, std::move(onResult), false);
}

void VantoDialogUI::ShowMessageDialog(std::string_view message, std::string_view confirm, std::string_view cancel,
                                      OnResult onResult) {
    // This form takes confirm before cancel while the full form takes cancel first, so the two
    // change places here; both are string views, and the compiler would not notice a mix-up.
    ShowMessageDialog("", message, cancel, confirm, std::move(onResult), false);
}

void VantoDialogUI::ShowMessageDialog1(std::string_view title, std::string_view message, std::string_view confirm,
                                       OnResult onResult) {
    ShowMessageDialog(title, message, "", confirm, std::move(onResult), false);
}

void VantoDialogUI::ShowAlwaysExistMessage(std::string_view message, OnResult onResult) {
    // The empty confirm text becomes the default one in `ShowDialog`, and the final true makes the
    // dialog sticky.
    ShowMessageDialog("", message, "", "", std::move(onResult), true);
}

void VantoDialogUI::ShowAlwaysExistMessage(std::string_view message, std::string_view confirm, OnResult onResult) {
    ShowMessageDialog("", message, "", confirm, std::move(onResult), true);
}

void VantoDialogUI::ShowDialog(std::string_view title, std::string_view message, std::string_view confirm,
                               std::string_view cancel, bool sticky) {
    SetTextOf(titleTxt, title.empty() ? kDefaultTitle : title);
    // Unlike the title, an empty message has no default: the label keeps the text it already has.
    if (!message.empty()) SetTextOf(DescTxt, message);
    std::string_view confirmText = confirm.empty() ? kDefaultConfirm : confirm;
    // Each button row has its own confirm label; writing both means the text is right whichever
    // row is shown.
    SetTextOf(oneConfirmTxt, confirmText);
    SetTextOf(twoConfirmTxt, confirmText);
    // The cancel text alone picks the row: with "" `two` is false and the one-button row shows,
    // while with "No" the two-button row shows and "No" goes on its cancel button.
    bool two = !cancel.empty();
    if (engine::SceneObject* row = twoBtnObj.Get()) row->SetActive(two);
    if (engine::SceneObject* row = oneBtnObj.Get()) row->SetActive(!two);
    SetTextOf(cancelTxt, two ? cancel : kDefaultCancel);
    isDialogAlwaysExit = sticky;
}

void VantoDialogUI::Report(int code) {
    // Closing first lets the callback show a fresh dialog.
    OnResult callback = onResult;
    // On a sticky dialog this returns without closing, so the callback runs while the dialog
    // stays, and runs again on the next press. After this line only locals are used, since the
    // dialog may be gone.
    RemoveUI();
    if (callback) callback(code);
}

void VantoDialogUI::OnConfirmClick() { Report(kConfirm); }
void VantoDialogUI::OnCancelClick() { Report(kCancel); }
void VantoDialogUI::Execulte(int code) { Report(code); }

void VantoDialogUI::RemoveUI() {
    if (isDialogAlwaysExit) return;
    // The reference is cleared before the destroy, so a show from within the callback finds no
    // dialog and clones a new one instead of refilling this one.
    if (gVantoDialogUI.Get() == this) gVantoDialogUI.Reset();
    if (engine::Scene* scene = GetScene()) scene->Destroy(Owner());
}

void VantoDialogUI::Back(bool isRemove) {
    // Dropping the sticky flag first is what lets `RemoveUI` get past its early return.
    if (isRemove) isDialogAlwaysExit = false;
    RemoveUI();
}

bool VantoDialogUI::OnBack(bool isMustHide) {
    VantoDialogUI* dialog = gVantoDialogUI.Get();
    if (!dialog) return false;
    dialog->Back(isMustHide);
    // True says that a dialog was there, not that it closed: a sticky one stays when `isMustHide`
    // is false.
    return true;
}

void VantoDialogUI::OnDestroy() {
    // Covers a dialog destroyed by other means than `RemoveUI`. The comparison keeps an old
    // dialog, destroyed late, from clearing the reference to a newer one.
    if (gVantoDialogUI.Get() == this) gVantoDialogUI.Reset();
}

std::string VantoDialogUI::TitleText() const { return TextOf(titleTxt); }
std::string VantoDialogUI::MessageText() const { return TextOf(DescTxt); }
std::string VantoDialogUI::ConfirmText() const { return TextOf(ShowsTwoButtons() ? twoConfirmTxt : oneConfirmTxt); }
std::string VantoDialogUI::CancelText() const { return TextOf(cancelTxt); }
bool VantoDialogUI::ShowsTwoButtons() const {
    const engine::SceneObject* row = twoBtnObj.Get();
    return row && row->ActiveSelf();
}
