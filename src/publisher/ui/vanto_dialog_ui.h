#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class FlatText;
class SceneObject;
}  // namespace engine

/// The publisher services' one message box: a title, a message and one button (confirm) or two (confirm and
/// cancel), which tell the callback 0 for confirm and 1 for cancel. It exists at most once, made from its template
/// on the first show. A press closes it, unless it was shown sticky; then only `OnBack(true)` does.
class VantoDialogUI final : public engine::Component {
public:
    static void Describe(engine::Type<VantoDialogUI>& type);

    using OnResult = std::function<void(int code)>;
    static constexpr std::string_view kTemplatePath = "Vanto/UI/VantoDialogUI";
    static constexpr std::string_view kDefaultTitle = "温馨提示";
    static constexpr std::string_view kDefaultConfirm = "确定";
    static constexpr std::string_view kDefaultCancel = "取消";
    static constexpr int kConfirm = 0;
    static constexpr int kCancel = 1;

    /// The cancel text comes before the confirm text. An empty cancel text gives one button.
    static void ShowMessageDialog(std::string_view title, std::string_view message, std::string_view cancel,
                                  std::string_view confirm, OnResult onResult, bool isDialogAlwaysExit);
    /// A plain notice with one button.
    static void ShowMessageDialog(std::string_view message);
    // The shorter forms put the text they are given on the confirm button.
    static void ShowMessageDialog(std::string_view message, std::string_view confirm, OnResult onResult);
    static void ShowMessageDialog(std::string_view message, std::string_view confirm, std::string_view cancel,
                                  OnResult onResult);
    static void ShowMessageDialog1(std::string_view title, std::string_view message, std::string_view confirm,
                                   OnResult onResult = nullptr);
    static void ShowAlwaysExistMessage(std::string_view message, OnResult onResult);
    static void ShowAlwaysExistMessage(std::string_view message, std::string_view confirm, OnResult onResult);

    /// False when there is no dialog; else closes it (a sticky one only when `isMustHide`) and answers true.
    static bool OnBack(bool isMustHide);
    /// The dialog on screen, or nullptr.
    static VantoDialogUI* Current() { return gVantoDialogUI.Get(); }
    /// Clones the template at `name`, under `parent` when both exist; nullptr when there is none.
    static engine::SceneObject* LoadUiPrefabs(std::string_view name, engine::SceneObject* parent,
                                              bool worldPositionStays);

    void ShowDialog(std::string_view title, std::string_view message, std::string_view confirm, std::string_view cancel,
                    bool isDialogAlwaysExit);
    void OnConfirmClick();
    void OnCancelClick();
    void Execulte(int code);
    void RemoveUI();
    void SetResultCallback(OnResult callback) { onResult = std::move(callback); }
    bool IsDialogAlwaysExit() const { return isDialogAlwaysExit; }
    void SetIsDialogAlwaysExit(bool value) { isDialogAlwaysExit = value; }

    // For tests and tools: what the dialog shows.
    std::string TitleText() const;
    std::string MessageText() const;
    std::string ConfirmText() const;
    std::string CancelText() const;
    bool ShowsTwoButtons() const;

private:
    void OnDestroy() override;
    void Back(bool isRemove);
    void Report(int code);

    engine::Ref<engine::FlatText> titleTxt, DescTxt, oneConfirmTxt, twoConfirmTxt, cancelTxt;
    engine::Ref<engine::SceneObject> oneBtnObj, twoBtnObj;
    OnResult onResult;
    bool isDialogAlwaysExit = false;

    static inline engine::Ref<VantoDialogUI> gVantoDialogUI;
};
