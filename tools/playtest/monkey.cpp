/*
 * Plays at random by picking weighted acts until a budget of frames is used up. The picks and
 * their sizes come from one generator state, which each draw advances, so adding or removing a
 * draw changes the rest of the run for a given seed. The acts go through a counting wrapper, which
 * is how the loop knows what is left.
 */
#include "monkey.h"

#include <algorithm>
#include <iterator>

namespace playtest {

namespace {

enum class Act { Press, Click, Drag, Escape, Resize, Pause, Idle, Walk };

struct Weighted {
    Act act;
    int weight;
};

// Mostly the one button, as a restless child would play.
constexpr Weighted kActs[] = {
    {Act::Press, 30}, {Act::Click, 15}, {Act::Drag, 10}, {Act::Escape, 6},
    {Act::Resize, 4}, {Act::Pause, 4},  {Act::Idle, 20}, {Act::Walk, 11},
};

constexpr app::ScreenSize kSizes[] = {{540, 960}, {960, 540}, {720, 1280}, {1280, 720}, {360, 640}, {600, 600}};

constexpr int64_t kLongestHold = 90;  // Frames: a press of a second and a half.
constexpr int64_t kLongestDrag = 45;
constexpr int64_t kLongestPause = 120;  // Two seconds away.
constexpr int64_t kLongestIdle = 40;
constexpr int64_t kLongestWalk = 600;

/// Counts the frames that pass through it.
class Counted final : public Hands {
public:
    // Keeps a reference, so the wrapped hands must outlive it.
    explicit Counted(Hands& inner) : inner(inner) {}
    void Feed(const engine::InputEvent& e) override { inner.Feed(e); }
    void Frame() override {
        inner.Frame();
        ++frames;
    }
    app::ScreenSize Screen() const override { return inner.Screen(); }
    void Resize(app::ScreenSize s) override { inner.Resize(s); }

    Hands& inner;
    int64_t frames = 0;
};

void Idle(Hands& hands, int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) hands.Frame();
}

}  // namespace

Monkey::Monkey(uint64_t seed) : state(seed) {}

uint64_t Monkey::Next() {
    // SplitMix64: small, fast, and the same everywhere.
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Returns lo without drawing a number when the range is empty or a single value, so the generator
// stays where it was.
int64_t Monkey::Between(int64_t lo, int64_t hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

// Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but stays below 1.
float Monkey::Fraction() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

ScreenPoint Monkey::AnyPoint() { return {Fraction(), Fraction()}; }

void Monkey::Play(Hands& hands, int64_t frames) {
    Counted counted(hands);
    app::ScreenSize found = hands.Screen();
    while (counted.frames < frames) PlayOne(counted, frames - counted.frames);
    // Resize acts may have left another size; this puts it back without running a further frame.
    if (!(hands.Screen() == found)) hands.Resize(found);
}

void Monkey::PlayOne(Hands& hands, int64_t left) {
    int total = 0;
    for (const Weighted& w : kActs) total += w.weight;
    // The weights add up to 100, so the roll is 0 to 99. A roll of 50 loses 30 for Press and 15
    // for Click, and the 5 left is under Drag's 10, so Drag is chosen.
    int64_t roll = Between(0, total - 1);
    Act act = Act::Idle;
    for (const Weighted& w : kActs) {
        if (roll < w.weight) {
            act = w.act;
            break;
        }
        roll -= w.weight;
    }
    // Each act fits in what is left, or the monkey just waits out the rest.
    switch (act) {
        case Act::Press:
            if (left < 2) break;
            PressButton(hands);
            // The press and the release take a frame each, hence the 2 held back from the budget.
            Idle(hands, Between(0, std::min(kLongestHold, left - 2)));
            ReleaseButton(hands);
            return;
        case Act::Click:
            if (left < 2) break;
            Click(hands, AnyPoint());
            return;
        case Act::Drag:
            if (left < 3) break;
            // One frame for the press and one for the release surround the moves, so 3 is the
            // least a drag needs.
            Drag(hands, AnyPoint(), AnyPoint(), Between(1, std::min(kLongestDrag, left - 2)));
            return;
        case Act::Escape:
            if (left < 2) break;
            TypeKey(hands, engine::Key::Escape);
            return;
        case Act::Resize:
            hands.Resize(kSizes[Between(0, std::ssize(kSizes) - 1)]);
            hands.Frame();
            return;
        case Act::Pause:
            if (left < 2) break;
            // The return of focus takes one frame after the pause.
            PauseApplication(hands, Between(1, std::min(kLongestPause, left - 1)));
            return;
        case Act::Walk:
            if (walker) {
                walker(hands, Between(1, std::min(kLongestWalk, left)));
                return;
            }
            break;
        case Act::Idle: break;
    }
    // Acts that did not fit end up here too. At least one frame passes, so the loop in Play moves
    // on.
    Idle(hands, Between(1, std::min(kLongestIdle, left)));
}

}  // namespace playtest
