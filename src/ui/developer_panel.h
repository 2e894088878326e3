#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class FlatText;
class FlatButton;
}  // namespace engine

/// What the developer panel shows: each switch of `DebugOptions` to flip or step, two readings, and the actions,
/// which the game controller hands in because they reach into every part of the game.
class DebugPanelOptions {
public:
    /// One switch: a flag or a number of `DebugOptions`, by the name the panel shows.
    struct Property {
        std::string_view name;
        bool* flag = nullptr;
        int* number = nullptr;
    };
    struct Action {
        std::string name;
        std::function<void()> run;  ///< Empty while what it tests is not built yet: its button is greyed out.
    };
    using PropertyChangedHandler = std::function<void(DebugPanelOptions&, std::string_view property)>;

    static DebugPanelOptions& Instance();

    /// The switches in the order the panel lists them.
    static const std::vector<Property>& Properties();
    static const Property* FindProperty(std::string_view name);
    /// Writes a switch through its own rule; false for an unknown name.
    bool SetFlag(std::string_view name, bool value);
    bool SetNumber(std::string_view name, int value);

    /// The death phrase the banner is held to, or " - " when none is.
    static std::string CurrentForcedDeathText();
    static int NumberOfGames();

    void OnPropertyChanged(std::string_view propertyName);
    std::vector<PropertyChangedHandler> PropertyChanged;

    std::vector<Action> actions;
    /// Runs the action of that name; false when there is none, or nothing yet for it to do.
    bool Run(std::string_view action);
};

/// The developer panel: a screen-space sheet over the game, with a switch or a button for every option. It exists
/// only in a developer's build (`--dev`), opens from its small tab in the corner (or the G key) and closes with
/// Escape or its close button. While it shows, the game's button does not walk.
class DeveloperPanel final : public engine::Component {
public:
    static void Describe(engine::Type<DeveloperPanel>&) {}
    /// Adds the panel to the running scene when the panel is enabled; none otherwise.
    static DeveloperPanel* CreateIfEnabled();
    static DeveloperPanel* Instance();

    void Open();
    void Close();
    bool IsOpen() const;
    /// Every label again, after a change.
    void Refresh();

private:
    void OnCreate() override;
    void OnFrame() override;
    void Build();
    void AddSwitch(const DebugPanelOptions::Property& property);
    void AddAction(const DebugPanelOptions::Action& action);
    void AddReading(std::string name, std::function<std::string()> read);
    engine::FlatButton& AddCell(std::string_view name, std::string label);

    struct Cell {
        engine::Ref<engine::FlatButton> button;
        engine::Ref<engine::FlatText> text;
        std::function<std::string()> label;
        std::function<engine::Color()> colour;
    };
    std::vector<Cell> cells;
    engine::Ref<engine::SceneObject> sheet;
    engine::Ref<engine::SceneObject> tab;
    engine::Ref<engine::SceneObject> grid;
    engine::Ref<engine::FlatText> titleText;
    bool wasShowing = false;
    float laidOutFor = 0.0f;  ///< Screen width the grid was last laid out for.
    float laidOutCellWidth = 230.0f;
};
