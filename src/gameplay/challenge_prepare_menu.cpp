#include "gameplay/challenge_prepare_menu.h"

#include <algorithm>

#include "engine/render/graphics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/flat_canvas.h"
#include "engine/ui/flat_widgets.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "gameplay/challenges.h"
#include "ui/text/strings.h"
#include "ui/text/translations.h"

namespace gameplay {

namespace {
// The screen's look: a warm backdrop, two cards one above the other, and the cover's deep blue.
constexpr engine::Color kBackdrop{0.98f, 0.83f, 0.36f, 1.0f};
constexpr engine::Color kCard{1.0f, 0.97f, 0.9f, 1.0f};
constexpr engine::Color kCover{0.13f, 0.16f, 0.33f, 1.0f};
constexpr engine::Color kLocalAvatar{0.3f, 0.55f, 0.95f, 1.0f};
constexpr engine::Color kOpponentAvatar{0.93f, 0.35f, 0.3f, 1.0f};
constexpr float kCardWidthShare = 0.82f;
constexpr float kCardHeightShare = 0.2f;
constexpr float kWideCardShare = 0.95f;  // Of the screen's height, the widest a card grows.
constexpr float kTextShare = 0.045f;     // Of the screen's height.

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The first letter of a name for its avatar, whole even when it takes several bytes.
std::string FirstLetter(const std::string& name) {
    if (name.empty()) return "?";
    size_t n = 1;
    while (n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) ++n;
    return name.substr(0, n);
}

engine::Vec2 Screen() { return engine::Graphics::ScreenSize(); }
}  // namespace

void ChallengePrepareMenu::Describe(engine::Type<ChallengePrepareMenu>&) {}

std::string ChallengePrepareMenu::AvatarAddressFor(std::string_view url, bool isLocalPlayer) {
    // Only a web address is ever fetched: anything else (a file, another scheme) shows the built-in picture.
    if (StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://")) return std::string(url);
    return std::string(isLocalPlayer ? LocalPlayerKey : OpponentPlayerKey);
}

engine::Vec2 ChallengePrepareMenu::CoverSpanAt(float blend) {
    float t = engine::math::Clamp01(2.0f * (blend - 0.5f));
    float e = Game::GetDistanceForTime(t);
    // Above the screen for the first half of the blend, then down over it: top at e - 1, bottom at e.
    return {e - 1.0f, e};
}

void ChallengePrepareMenu::PlayerUI::Update(const std::string& name, const std::string& avatarURL, bool isLocalPlayer) {
    GlobalReferences* refs = GlobalReferences::Instance();
    if (engine::FlatText* text = usernameText.Get()) {
        // A name from outside is data: shown as it stands, never read as markup or a format.
        text->markup = false;
        std::string shown = name;
        if (shown.empty())
            shown =
                (isLocalPlayer ? Strings::DefaultLocalPlayerName : Strings::DefaultOpponentPlayerName).Translation();
        if (text->Text() != shown) text->SetText(shown);
        if (refs) text->color = isLocalPlayer ? refs->localPlayerTextColor : refs->opponentPlayerTextColor;
    }
    std::string address = AvatarAddressFor(avatarURL, isLocalPlayer);
    if (address != avatarAddress) avatarAddress = address;
    if (engine::FlatPanel* icon = avatarIcon.Get()) icon->color = isLocalPlayer ? kLocalAvatar : kOpponentAvatar;
    if (engine::FlatText* initial = avatarInitial.Get()) {
        initial->markup = false;
        std::string letter = FirstLetter(name.empty() ? std::string(isLocalPlayer ? "1" : "2") : name);
        if (initial->Text() != letter) initial->SetText(letter);
    }
}

void ChallengePrepareMenu::OnCreate() { Build(); }

ChallengePrepareMenu::PlayerUI ChallengePrepareMenu::BuildBlock(engine::FlatWidget& parent, float anchorY) {
    engine::Scene& scene = *GetScene();
    engine::SceneObject& card = scene.CreateObject("PlayerCard", &parent.Owner());
    auto& panel = card.AddComponent<engine::FlatPanel>();
    panel.color = kCard;
    panel.anchor = {0.5f, anchorY};
    engine::SceneObject& icon = scene.CreateObject("Avatar", &card);
    auto& avatar = icon.AddComponent<engine::FlatPanel>();
    avatar.anchor = {0.0f, 0.5f};
    avatar.pivot = {0.0f, 0.5f};
    engine::SceneObject& letter = scene.CreateObject("Initial", &icon);
    auto& initial = letter.AddComponent<engine::FlatText>();
    initial.stretch = true;
    initial.color = kCard;
    engine::SceneObject& name = scene.CreateObject("Name", &card);
    auto& text = name.AddComponent<engine::FlatText>();
    text.anchor = {1.0f, 0.5f};
    text.pivot = {1.0f, 0.5f};
    text.align = engine::FlatText::Align::Left;
    PlayerUI ui;
    ui.usernameText = &text;
    ui.avatarIcon = &avatar;
    ui.avatarInitial = &initial;
    return ui;
}

void ChallengePrepareMenu::Build() {
    engine::Scene* scene = GetScene();
    if (!scene) return;
    engine::SceneObject& canvas = scene->CreateObject("ChallengePrepareCanvas", &Owner());
    canvas.AddComponent<engine::FlatCanvas>();
    canvasObject = &canvas;
    engine::SceneObject& backdrop = scene->CreateObject("Backdrop", &canvas);
    auto& back = backdrop.AddComponent<engine::FlatPanel>();
    back.stretch = true;
    back.color = kBackdrop;
    back.blocksPointer = true;
    root = &back;
    // The cover comes down behind the two cards: it hides the street while it is rebuilt, and the players stay
    // on show until the race begins.
    engine::SceneObject& cover = scene->CreateObject("Cover", &backdrop);
    auto& c = cover.AddComponent<engine::FlatPanel>();
    c.color = kCover;
    c.anchor = {0.5f, 0.0f};
    c.pivot = {0.5f, 0.0f};
    screenTransitionTransform = &c;
    // The title and the "vs" stand on bands of the cover's blue, which it meets seamlessly as it comes down.
    auto band = [&](const char* name, float height, engine::Ref<engine::FlatPanel>& panelOut) {
        engine::SceneObject& strip = scene->CreateObject(name, &backdrop);
        auto& panel = strip.AddComponent<engine::FlatPanel>();
        panel.anchor = {0.5f, height};
        panel.color = kCover;
        panelOut = &panel;
        auto& text = scene->CreateObject("Words", &strip).AddComponent<engine::FlatText>();
        text.stretch = true;
        text.color = kCard;
        return &text;
    };
    title = band("Title", 0.16f, titleBand);
    localPlayerUI = BuildBlock(back, 0.38f);
    versus = band("Versus", 0.53f, versusBand);
    opponentPlayerUI = BuildBlock(back, 0.68f);
    canvas.SetActive(false);
}

void ChallengePrepareMenu::OnAfterFrame() {
    Game* g = Game::Instance();
    Show(g ? g->challengePrepareMenuAmount : 0.0f);
}

void ChallengePrepareMenu::Show(float blend) {
    engine::SceneObject* canvas = canvasObject.Get();
    if (!canvas) return;
    bool shown = blend > 0.0f;
    if (canvas->ActiveSelf() != shown) canvas->SetActive(shown);
    if (!shown) return;
    const ChallengeInfo& challenge = WendleChallenges::currentChallengeInfo();
    localPlayerUI.Update(challenge.localPlayer.username, challenge.localPlayer.avatarURL, true);
    const ChallengeInfo::Opponent* first = challenge.OpponentAt(0);
    ChallengeInfo::Player none;
    const ChallengeInfo::Player& opponent = first ? first->player : none;
    opponentPlayerUI.Update(opponent.username, opponent.avatarURL, false);

    // Sized from the screen each frame: the same screen on a tall and on a wide display.
    engine::Vec2 screen = Screen();
    float text = screen.y * kTextShare;
    // On a wide screen the cards keep a card's shape rather than stretching across it.
    float cardW = std::min(screen.x * kCardWidthShare, screen.y * kWideCardShare);
    float cardH = std::min(screen.y * kCardHeightShare, cardW * 0.4f);
    for (PlayerUI* ui : {&localPlayerUI, &opponentPlayerUI}) {
        if (engine::FlatPanel* icon = ui->avatarIcon.Get()) {
            icon->size = {cardH * 0.7f, cardH * 0.7f};
            icon->offset = {cardH * 0.15f, 0.0f};
            if (auto* card =
                    icon->Owner().Parent() ? icon->Owner().Parent()->GetComponent<engine::FlatPanel>() : nullptr)
                card->size = {cardW, cardH};
        }
        if (engine::FlatText* initial = ui->avatarInitial.Get()) initial->fontSize = cardH * 0.45f;
        if (engine::FlatText* name = ui->usernameText.Get()) {
            name->fontSize = text;
            name->size = {cardW - cardH * 1.1f, cardH};
            name->offset = {-cardH * 0.15f, 0.0f};
        }
    }
    if (engine::FlatPanel* b = titleBand.Get()) b->size = {screen.x, text * 2.6f};
    if (engine::FlatPanel* b = versusBand.Get()) b->size = {text * 3.2f, text * 2.2f};
    if (engine::FlatText* t = title.Get()) {
        t->fontSize = text * 1.4f;
        const std::string& words = Strings::ChallengePrepareTitle.Translation();
        if (t->Text() != words) t->SetText(words);
    }
    if (engine::FlatText* v = versus.Get()) {
        v->fontSize = text * 1.2f;
        const std::string& words = Strings::ChallengePrepareVersus.Translation();
        if (v->Text() != words) v->SetText(words);
    }
    if (engine::FlatPanel* r = root.Get()) r->alpha = engine::math::Clamp01(blend * 2.0f);
    if (engine::FlatPanel* c = screenTransitionTransform.Get()) {
        engine::Vec2 span = CoverSpanAt(blend);
        c->size = {screen.x, screen.y};
        c->offset = {0.0f, span.x * screen.y};
    }
}

}  // namespace gameplay
