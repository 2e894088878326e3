#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/object.h"

namespace engine {
class SceneObject;
}
class MeshButton;

/// A screen element's own answer to the remote control, for elements that are more than a button: a carousel row
/// scrolls on left and right instead of handing the focus on. It sits on the focused button's object.
class RemoteFocusHandler {
public:
    enum class MoveDirection { Left, Right, Up, Down };
    virtual ~RemoteFocusHandler() = default;
    /// True when the element used the move; false hands it to the ordinary navigation between buttons.
    virtual bool OnRemoteMove(MoveDirection direction) = 0;
    /// True when the element handled the press itself; false presses the button.
    virtual bool OnRemoteSubmit() { return false; }
    /// The remote's back button while focused.
    virtual void OnRemoteCancel() {}
    /// The element has just taken the focus.
    virtual void OnRemoteSelect() {}
    /// A move that the element handed on took the focus to a neighbour.
    virtual void OnRemoteMovedAway() {}
};

/// What the remote control did in one frame, as the game reads it from its devices.
struct RemoteFrame {
    float dt = 0.0f;   ///< Unscaled seconds since the last frame.
    float now = 0.0f;  ///< The unscaled clock.
    bool touching = false;
    engine::Vec2 touchDelta{0.0f};    ///< Pixels moved on the remote's surface this frame.
    engine::Vec2 screen{1.0f, 1.0f};  ///< Pixels.
    bool selectHeld = false;          ///< The select button (Space without Left Shift).
    bool cancelPressed = false;       ///< Escape.
    bool playPressed = false;         ///< Return.
    engine::Vec2 steps{0.0f};         ///< Arrow keys this frame: +1 right or up, -1 left or down.
    bool inputBlocked = false;        ///< The game blocks input at the moment.
    bool canPause = false;            ///< The game could be paused now.
};

/// The menus driven by a remote control instead of by touches: one button at a time has the focus, moves glide the
/// focus from button to button, the select button presses it, and each menu reopens on the button used last. The
/// game makes one current only in its remote-control mode; everywhere else `current` stays empty and every
/// remote branch of the menus is skipped.
class TVOSInputModule {
public:
    struct PreviouslySelectedItem {
        engine::Ref<MeshButton> selectable;
        float lastSelectedAtTime = -100.0f;
    };

    static constexpr float selectedMoveIntoPlaceLag = 0.5f;
    static constexpr float unselectedRevertToPlaceLag = 0.85f;

    TVOSInputModule() = default;
    ~TVOSInputModule();
    TVOSInputModule(const TVOSInputModule&) = delete;
    TVOSInputModule& operator=(const TVOSInputModule&) = delete;

    static inline TVOSInputModule* current = nullptr;

    /// Makes this module current; `Deactivate` (or destruction) lets go again.
    void Activate() { current = this; }
    void Deactivate();

    /// Close both vertical move gates, or all four, until the next touch begins. Nothing without a module.
    static void LimitExtraVerticalMovement();
    static void LimitExtraMovement();

    engine::Vec2 uiMovementOffset() const;
    engine::Vec2 uiMovementVelocity() const { return m_uiMovementVelocity; }
    /// The select button as the menus should read it: false while held from a blocked moment until let go.
    bool IsButtonPushPressed(bool held, bool inputBlocked);
    bool wasButtonPushPressed = false;
    int32_t lookForSelectableTimer = 0;

    void SetSelectedObject(MeshButton* selectable);
    void ClearSelection() { SetSelectedObject(nullptr); }
    MeshButton* selected() const;
    /// The focused button when it may be focused at all, else nullptr.
    MeshButton* activeValidSelectable() const;
    static bool IsValidSelectable(const MeshButton* selectable);

    /// Focuses the valid button under `onlyAcceptChildrenOf` (anywhere for nullptr) used most recently; `preferred`
    /// and buttons that steal the focus count as used just now at the least. nullptr, and a search again next
    /// frame, when there is none.
    MeshButton* LookForSelecable(engine::SceneObject* onlyAcceptChildrenOf, MeshButton* preferred);

    PreviouslySelectedItem* GetPreviouslySelectedItem(MeshButton* selectable, bool createIfNotThere);
    float GetLastSelectedAtTime(const MeshButton* selectable) const;
    /// Forgets the history of `transform` and everything under it, and of buttons that are gone.
    void ClearSelectionHistoryOnChildren(engine::SceneObject* transform);
    void WaitAtLeastThisManyFramesBeforeAttemptingToFindSelectable(int32_t frames);
    size_t historySize() const { return previouslySelectedItems.size(); }

    /// The frame's work: the search for a focus, the glide, and the moves, presses and back of this frame.
    void Step(const RemoteFrame& frame);

    /// The neighbour of `from` in `direction` on the screen: the nearest valid button that way, preferring ones
    /// in line; nullptr when there is none.
    static MeshButton* FindNeighbour(const MeshButton& from, RemoteFocusHandler::MoveDirection direction);

    float friction = 0.95f;
    float restfulPullback = 0.95f;
    std::array<bool, 4> canExecuteInDirection{true, true, true, true};

private:
    void Glide(float dt);
    bool TryMove(int axis, bool touching);
    void Submit();

    std::vector<PreviouslySelectedItem> previouslySelectedItems;
    engine::Ref<MeshButton> m_selected;
    engine::Vec2 m_uiMovementOffset{0.0f};
    engine::Vec2 m_uiMovementVelocity{0.0f};
    bool wasTouchDown = false;
    bool ignoreHeldButtonUntilLetGo = false;
};
