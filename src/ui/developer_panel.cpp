// The developer's options and the panel that shows them.

#include "ui/developer_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "engine/ui/flat_canvas.h"
#include "engine/ui/flat_widgets.h"
#include "foundation/debug_options.h"
#include "foundation/inventory.h"
#include "ui/text/translations.h"

namespace {

constexpr std::string_view kDeathPhrasePrefix = "DeathPhrase";
// Stands for "nothing forced": a negative number, one past the last phrase, or no translations
// table.
constexpr const char* kNoForcedText = " - ";
constexpr int kSortingOrder = 900;  // Over every dialog of the game.

// The sheet, in screen pixels.
constexpr float kTitleHeight = 56.0f;
constexpr float kMargin = 10.0f;
constexpr float kCellHeight = 34.0f;
constexpr float kCellGap = 5.0f;
constexpr float kCellWidest = 230.0f;  // Columns are added while they stay at least this wide.
constexpr float kTextSize = 15.0f;
constexpr float kTitleSize = 26.0f;
constexpr float kTabSize = 44.0f;
constexpr float kGlyphWidth = 0.5f;  // Of the font size: how wide the panel font's letters are.
constexpr float kTextPadding = 10.0f;

const engine::Color kBackdrop{0.08f, 0.07f, 0.16f, 0.88f};
const engine::Color kTitleBar{0.99f, 0.76f, 0.18f, 1.0f};
const engine::Color kInk{0.12f, 0.09f, 0.2f, 1.0f};
const engine::Color kLight{1.0f, 1.0f, 1.0f, 1.0f};
// From here on the colours tell the cells apart: flag on, flag off, number, action, reading, and
// an action with nothing to run.
const engine::Color kOn{0.22f, 0.74f, 0.45f, 1.0f};
const engine::Color kOff{0.36f, 0.34f, 0.5f, 1.0f};
const engine::Color kNumber{0.24f, 0.56f, 0.95f, 1.0f};
const engine::Color kAction{0.93f, 0.33f, 0.42f, 1.0f};
const engine::Color kReading{0.2f, 0.19f, 0.32f, 1.0f};
const engine::Color kUnavailable{0.3f, 0.26f, 0.34f, 1.0f};

// Set in OnCreate. Callbacks find the panel through this instead of capturing it, and do nothing
// when it is gone.
engine::Ref<DeveloperPanel> s_panel;

// The panel's own words in the current language, with `value` in the place of "{0}".
std::string Worded(std::string_view key, const std::string& value = {}) {
    // Without a table or a known key the value stands alone: Worded("DeveloperNotYet", "X") gives
    // "X", and a key used without a value gives an empty text.
    std::string text = "{0}";
    if (Translations* table = Translations::Instance()) {
        const int index = table->GetTranslationIndex(key, false);
        if (index >= 0) text = table->GetTranslation(index);
    }
    const size_t at = text.find("{0}");
    // Only the first "{0}" is filled; a translation without one drops the value.
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

DebugPanelOptions& DebugPanelOptions::Instance() {
    static DebugPanelOptions options;
    return options;
}

// Each entry points at either a flag or a number and leaves the other pointer null, which is how
// the setters and AddSwitch tell the kinds apart. The order here is the order of the cells on the
// sheet.
const std::vector<DebugPanelOptions::Property>& DebugPanelOptions::Properties() {
    using D = DebugOptions;
    static const std::vector<Property> properties{
        {"ForceAlwaysShowAdIfAvailable", &D::ForceAlwaysShowAdIfAvailable, nullptr},
        {"ForceDontDrawBackground", &D::ForceDontDrawBackground, nullptr},
        {"ForcedCameraAngle", nullptr, &D::ForcedCameraAngle},
        {"Force_9x16_AspectRatio", &D::Force_9x16_AspectRatio, nullptr},
        {"AllowFirstPerson", &D::AllowFirstPerson, nullptr},
        {"ForceAlwaysShowReviveOption", &D::ForceAlwaysShowReviveOption, nullptr},
        {"PoorDevice", &D::PoorDevice, nullptr},
        {"PostProcessing", &D::PostProcessing, nullptr},
        {"AllowCameraChange", &D::AllowCameraChange, nullptr},
        {"AllowMusic", &D::AllowMusic, nullptr},
        {"Invincible", &D::Invincible, nullptr},
        {"Slomo", &D::Slomo, nullptr},
        {"SuperSlomo", &D::SuperSlomo, nullptr},
        {"ShowMusicDebug", &D::ShowMusicDebug, nullptr},
        {"NoEndGameButtons", &D::NoEndGameButtons, nullptr},
        {"ForceDeathText", nullptr, &D::ForceDeathText},
        {"WorldTypeForChallengeTest", nullptr, &D::WorldTypeForChallengeTest},
    };
    return properties;
}

// The pointer leads into the static table, so it stays valid for the rest of the run.
const DebugPanelOptions::Property* DebugPanelOptions::FindProperty(std::string_view name) {
    for (const Property& p : Properties())
        if (p.name == name) return &p;
    return nullptr;
}

// Returns false for an unknown name or one that belongs to a number. A change raises no
// PropertyChanged, so the caller refreshes the panel itself.
bool DebugPanelOptions::SetFlag(std::string_view name, bool value) {
    const Property* p = FindProperty(name);
    if (!p || !p->flag) return false;
    *p->flag = value;
    return true;
}

bool DebugPanelOptions::SetNumber(std::string_view name, int value) {
    const Property* p = FindProperty(name);
    if (!p || !p->number) return false;
    // This number is written through its setter rather than the table's pointer; the panel still
    // reads it through the pointer.
    if (name == "WorldTypeForChallengeTest") {
        DebugOptions::SetWorldTypeForChallengeTest(value);
    } else {
        *p->number = value;
    }
    // The forced phrase is derived from this number, so the change is announced under the derived
    // property's name.
    if (name == "ForceDeathText") OnPropertyChanged("CurrentForcedDeathText");
    return true;
}

// ForceDeathText counts from 0 among the translated entries whose key starts with the prefix, in
// table order. With 1 wanted and phrases A (untranslated), B and C, A takes no number, B is 0 and
// C is returned. The same number can therefore pick another phrase when a different set of entries
// is translated.
std::string DebugPanelOptions::CurrentForcedDeathText() {
    const int wanted = DebugOptions::ForceDeathText;
    Translations* table = Translations::Instance();
    if (wanted < 0 || !table) return kNoForcedText;
    int count = 0;
    for (int i = 0; i < table->NumTranslations(); ++i) {
        const std::string* key = table->GetTranslationKey(i);
        if (!key || !key->starts_with(kDeathPhrasePrefix) || !table->IsTranslated(i, -1)) continue;
        if (count == wanted) return table->GetTranslation(i);
        ++count;
    }
    return kNoForcedText;
}

int DebugPanelOptions::NumberOfGames() { return Inventory::Instance().Games->Value(); }

void DebugPanelOptions::OnPropertyChanged(std::string_view propertyName) {
    // Handlers run in the order they were added, and empty ones are passed over. The loop walks
    // the list itself, so a handler must not add or remove entries.
    for (const PropertyChangedHandler& handler : PropertyChanged)
        if (handler) handler(*this, propertyName);
}

// Runs the first action of that name. False means either that no action has the name or that the
// one found has nothing to run.
bool DebugPanelOptions::Run(std::string_view action) {
    for (const Action& a : actions)
        if (a.name == action) {
            if (!a.run) return false;
            a.run();
            return true;
        }
    return false;
}

DeveloperPanel* DeveloperPanel::CreateIfEnabled() {
    if (!DebugOptions::panelEnabled || !engine::Engine::Exists()) return nullptr;
    // A repeated call hands back the existing panel instead of building a second one.
    if (s_panel) return s_panel.Get();
    engine::SceneObject& object = engine::Engine::Instance().CurrentScene().CreateObject("DeveloperPanel");
    return &object.AddComponent<DeveloperPanel>();
}

DeveloperPanel* DeveloperPanel::Instance() { return s_panel.Get(); }

void DeveloperPanel::OnCreate() {
    s_panel = this;
    Build();
    // The options outlive the panel, so the handler holds no pointer to it and looks it up at each
    // call.
    DebugPanelOptions::Instance().PropertyChanged.push_back([](DebugPanelOptions&, std::string_view) {
        if (DeveloperPanel* panel = DeveloperPanel::Instance()) panel->Refresh();
    });
}

bool DeveloperPanel::IsOpen() const { return DebugOptions::IsPanelShowing(); }

// Only the state in DebugOptions changes here; OnFrame switches the sheet and the tab to match.
// When showing is refused, nothing is refreshed.
void DeveloperPanel::Open() {
    if (!DebugOptions::ShowPanel()) return;
    Refresh();
}

void DeveloperPanel::Close() { DebugOptions::HidePanel(); }

// Handles the key first, then visibility, then layout, so a press of G shows a sheet that is
// already laid out in the same frame.
void DeveloperPanel::OnFrame() {
    const engine::Input* input = engine::Engine::Exists() ? &engine::Engine::Instance().GetInput() : nullptr;
    if (input && input->DeveloperKeys() && input->GetKeyDown(engine::Key::G)) {
        if (IsOpen())
            Close();
        else
            Open();
    }
    const bool showing = IsOpen();
    // Comparing with the last state seen catches every change, including one made directly in
    // DebugOptions and not through Open or Close.
    if (showing != wasShowing) {
        if (sheet) sheet->SetActive(showing);
        if (tab) tab->SetActive(!showing);
        wasShowing = showing;
        if (showing) Refresh();
    }
    const float width = engine::Graphics::ScreenSize().x;
    // Cells are placed only while the sheet shows and the width differs from the last layout. A
    // resize while it is closed is picked up when it next opens.
    if (showing && width != laidOutFor) {
        laidOutFor = width;
        // A width of 1280 gives 1270 / 235, so 5 columns, each (1280 - 20 - 20) / 5 = 248 wide.
        // There are at least two columns, so at a width of 400 the cells narrow to 187.5.
        const int columns = std::max(2, static_cast<int>((width - kMargin) / (kCellWidest + kCellGap)));
        const float cellWidth =
            (width - kMargin * 2.0f - kCellGap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
        laidOutCellWidth = cellWidth;
        for (size_t i = 0; i < cells.size(); ++i) {
            engine::FlatButton* b = cells[i].button.Get();
            if (!b) continue;
            // Cells fill row by row: with 5 columns of 248, cell 7 is in row 1, column 2, at x =
            // 10 + 2 * 253 = 516 and y = 66 + 39 = 105.
            const int row = static_cast<int>(i) / columns, column = static_cast<int>(i) % columns;
            b->size = {cellWidth, kCellHeight};
            b->offset = {kMargin + static_cast<float>(column) * (cellWidth + kCellGap),
                         kTitleHeight + kMargin + static_cast<float>(row) * (kCellHeight + kCellGap)};
        }
        // Font sizes depend on the cell width, so the labels must be fitted again after a new
        // layout.
        Refresh();
    }
}

// Asks each cell's functions for its current text and colour, so the sheet also picks up values
// changed elsewhere and a new language. Widgets that no longer exist are skipped.
void DeveloperPanel::Refresh() {
    if (engine::FlatText* title = titleText.Get()) title->SetText(Worded("DeveloperOptions"));
    for (Cell& cell : cells) {
        if (engine::FlatText* text = cell.text.Get()) {
            text->SetText(cell.label());
            // A long name shrinks to keep to one line of its cell.
            const float fits = (laidOutCellWidth - kTextPadding) /
                               (kGlyphWidth * static_cast<float>(std::max<size_t>(1, text->Text().size())));
            // In a cell of 248, 31 characters could take 238 / 15.5, about 15.4, and stay at 15,
            // while 40 characters shrink to 238 / 20 = 11.9. Counting at least one character
            // avoids dividing by zero.
            text->fontSize = std::min(kTextSize, fits);
        }
        if (engine::FlatButton* button = cell.button.Get()) button->color = cell.colour();
    }
}

namespace {

engine::SceneObject& Child(engine::SceneObject& parent, std::string name) {
    return engine::Engine::Instance().CurrentScene().CreateObject(std::move(name), &parent);
}

engine::FlatText& Label(engine::SceneObject& parent, std::string text, float size, const engine::Color& colour) {
    engine::SceneObject& o = Child(parent, "Text");
    auto& label = o.AddComponent<engine::FlatText>();
    // The label fills its parent, so it follows the cell when OnFrame resizes it.
    label.stretch = true;
    label.fontSize = size;
    label.color = colour;
    label.SetText(std::move(text));
    return label;
}

}  // namespace

// Creates the tab, the sheet and all the cells once. The cells get only a provisional size here;
// OnFrame places them when the sheet first shows.
void DeveloperPanel::Build() {
    auto& canvas = Owner().AddComponent<engine::FlatCanvas>();
    canvas.SetSortingOrder(kSortingOrder);

    engine::SceneObject& tabObject = Child(Owner(), "DeveloperTab");
    auto& tabButton = tabObject.AddComponent<engine::FlatButton>();
    // Hangs from the middle of the top edge, clear of the game's own buttons in the corners.
    tabButton.anchor = tabButton.pivot = {0.5f, 0.0f};
    tabButton.size = {kTabSize * 1.6f, kTabSize * 0.7f};
    tabButton.color = {kTitleBar.r, kTitleBar.g, kTitleBar.b, 0.85f};
    tabButton.clicked = [] {
        if (DeveloperPanel* panel = DeveloperPanel::Instance()) panel->Open();
    };
    Label(tabObject, "DEV", kTextSize, kInk);
    tab = &tabObject;

    engine::SceneObject& sheetObject = Child(Owner(), "Sheet");
    auto& backdrop = sheetObject.AddComponent<engine::FlatPanel>();
    backdrop.stretch = true;
    backdrop.color = kBackdrop;
    // Keeps presses on the sheet from reaching what lies beneath it.
    backdrop.blocksPointer = true;
    sheet = &sheetObject;

    engine::SceneObject& title = Child(sheetObject, "Title");
    auto& bar = title.AddComponent<engine::FlatPanel>();
    bar.anchor = bar.pivot = {0.5f, 0.0f};
    // The bar has a fixed width and hangs from the middle of the top edge, reaching 2000 pixels to
    // each side, so it needs no new layout on a resize.
    bar.size = {4000.0f, kTitleHeight};
    bar.color = kTitleBar;
    // Kept so that Refresh can word the title again in the current language.
    titleText = &Label(title, Worded("DeveloperOptions"), kTitleSize, kInk);

    engine::SceneObject& close = Child(sheetObject, "CloseDeveloperPanel");
    auto& closeButton = close.AddComponent<engine::FlatButton>();
    closeButton.anchor = closeButton.pivot = {1.0f, 0.0f};
    // Measured from the top right corner, so the negative x moves the button inwards. With 8
    // pixels above and below, its 40 pixels fill the bar's height of 56.
    closeButton.offset = {-8.0f, 8.0f};
    closeButton.size = {kTitleHeight - 16.0f, kTitleHeight - 16.0f};
    closeButton.color = kInk;
    closeButton.clicked = [] {
        if (DeveloperPanel* panel = DeveloperPanel::Instance()) panel->Close();
    };
    Label(close, "X", kTitleSize * 0.8f, kLight);

    engine::SceneObject& gridObject = Child(sheetObject, "Options");
    auto& area = gridObject.AddComponent<engine::FlatWidget>();
    area.stretch = true;
    grid = &gridObject;

    for (const DebugPanelOptions::Property& p : DebugPanelOptions::Properties()) AddSwitch(p);
    AddReading("CurrentForcedDeathText",
               [] { return Worded("DeveloperDeathText", DebugPanelOptions::CurrentForcedDeathText()); });
    AddReading("NumberOfGames",
               [] { return Worded("DeveloperGamesPlayed", std::to_string(DebugPanelOptions::NumberOfGames())); });
    // Only actions already registered at this point get a cell, so they must be added before the
    // panel is created.
    for (const DebugPanelOptions::Action& a : DebugPanelOptions::Instance().actions) AddAction(a);

    // The sheet starts hidden and `wasShowing` agrees with that, so if the options already ask for
    // the panel, the first OnFrame sees a difference and opens it.
    sheetObject.SetActive(false);
    wasShowing = false;
}

// Adds a cell whose label and colour functions are still empty. The caller must set both through
// cells.back() before the next Refresh, which calls them without a check.
engine::FlatButton& DeveloperPanel::AddCell(std::string_view name, std::string label) {
    engine::SceneObject& o = Child(*grid, std::string(name));
    auto& button = o.AddComponent<engine::FlatButton>();
    // Anchored at the top left, so the offsets set in OnFrame count from the sheet's corner.
    button.anchor = button.pivot = {0.0f, 0.0f};
    button.size = {kCellWidest, kCellHeight};
    engine::FlatText& text = Label(o, std::move(label), kTextSize, kLight);
    cells.push_back({&button, &text, {}, {}});
    return button;
}

// A flag flips with a press; a number steps up with a press on its right half and down on its left.
void DeveloperPanel::AddSwitch(const DebugPanelOptions::Property& property) {
    engine::FlatButton& button = AddCell(property.name, std::string(property.name));
    // This reference holds only until the next cell is added, since growing the list may move its
    // elements; the callbacks therefore capture no Cell.
    Cell& cell = cells.back();
    const std::string name(property.name);
    if (property.flag) {
        // Points at the option itself, so the label, the colour and the press all read its value
        // at that moment.
        bool* flag = property.flag;
        cell.label = [name, flag] { return name + (*flag ? ": ON" : ": off"); };
        cell.colour = [flag] { return *flag ? kOn : kOff; };
        button.clicked = [name, flag] {
            DebugPanelOptions::Instance().SetFlag(name, !*flag);
            if (DeveloperPanel* panel = DeveloperPanel::Instance()) panel->Refresh();
        };
        return;
    }
    int* number = property.number;
    engine::FlatButton* self = &button;
    cell.label = [name, number] { return "-   " + name + ": " + std::to_string(*number) + "   +"; };
    cell.colour = [] { return kNumber; };
    button.clicked = [name, number, self] {
        const engine::Vec2 pointer = engine::Engine::Instance().GetInput().PointerPosition();
        const engine::FlatRect& r = self->Rect();
        // For a cell at x = 516 with a width of 248 the middle is 640: a press at 640 or further
        // right adds one, anything to the left takes one away.
        const bool up = pointer.x >= r.x + r.width * 0.5f;
        // No range is applied to the step; a ForceDeathText below 0 or past the last phrase simply
        // reads as " - ".
        DebugPanelOptions::Instance().SetNumber(name, *number + (up ? 1 : -1));
        if (DeveloperPanel* panel = DeveloperPanel::Instance()) panel->Refresh();
    };
}

void DeveloperPanel::AddAction(const DebugPanelOptions::Action& action) {
    engine::FlatButton& button = AddCell(action.name, action.name);
    Cell& cell = cells.back();
    const std::string name = action.name;
    // An action without a function still gets a cell, greyed and not pressable, so that the sheet
    // shows it exists.
    if (!action.run) {
        button.interactable = false;
        cell.label = [name] { return Worded("DeveloperNotYet", name); };
        cell.colour = [] { return kUnavailable; };
        return;
    }
    cell.label = [name] { return name; };
    cell.colour = [] { return kAction; };
    // The action is looked up by name at the press, so of two actions sharing a name both cells
    // run the first.
    button.clicked = [name] {
        DebugPanelOptions::Instance().Run(name);
        if (DeveloperPanel* panel = DeveloperPanel::Instance()) panel->Refresh();
    };
}

void DeveloperPanel::AddReading(std::string name, std::function<std::string()> read) {
    // `read` is called here for the first text, before it is moved into the cell below; later
    // texts come from Refresh.
    engine::FlatButton& button = AddCell(name, read());
    button.interactable = false;
    Cell& cell = cells.back();
    cell.label = std::move(read);
    cell.colour = [] { return kReading; };
}
