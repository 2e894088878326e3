/*
 * Exercises a dispatcher that routes announced values to callbacks by their C++ type. The
 * listeners append to a local log captured by reference, so the log's order is the order of the
 * calls. Delivery is immediate: an announcement has reached its listeners by the time the call
 * returns, even when it is made from inside another listener.
 */
#include "foundation/outcomes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CoinTaken {
    int value;
};
struct RunEnded {
    int score;
};

TEST(Outcomes, ListenersHearTheirOwnOutcomeInTheOrderTheyListened) {
    Outcomes outcomes;
    std::vector<std::string> heard;
    outcomes.Listen<CoinTaken>([&](const CoinTaken& c) { heard.push_back("wallet " + std::to_string(c.value)); });
    outcomes.Listen<RunEnded>([&](const RunEnded& r) { heard.push_back("board " + std::to_string(r.score)); });
    outcomes.Listen<CoinTaken>([&](const CoinTaken& c) { heard.push_back("mission " + std::to_string(c.value)); });

    outcomes.Announce(CoinTaken{3});
    outcomes.Announce(RunEnded{40});

    // The RunEnded listener was added between the two CoinTaken ones, yet it neither hears the
    // coin nor disturbs their order.
    EXPECT_EQ(heard, (std::vector<std::string>{"wallet 3", "mission 3", "board 40"}));
    EXPECT_EQ(outcomes.ListenerCount<CoinTaken>(), 2u);
}

TEST(Outcomes, AnOutcomeAnnouncedByAListenerIsHeardWholeBeforeTheNextListener) {
    Outcomes outcomes;
    std::vector<std::string> heard;
    outcomes.Listen<CoinTaken>([&](const CoinTaken&) {
        heard.push_back("first");
        // This nested call runs to its end while the outer announcement is still between its two
        // listeners, which puts "ended" before "second".
        outcomes.Announce(RunEnded{1});
    });
    outcomes.Listen<CoinTaken>([&](const CoinTaken&) { heard.push_back("second"); });
    outcomes.Listen<RunEnded>([&](const RunEnded&) { heard.push_back("ended"); });

    outcomes.Announce(CoinTaken{1});

    EXPECT_EQ(heard, (std::vector<std::string>{"first", "ended", "second"}));
}

TEST(Outcomes, NobodyListeningAndClearedListenersHearNothing) {
    Outcomes outcomes;
    int heard = 0;
    outcomes.Announce(CoinTaken{1});
    outcomes.Listen<CoinTaken>([&](const CoinTaken&) { ++heard; });
    outcomes.Clear();
    // Repeated after Clear, because the first announcement only covers a type that nobody has
    // listened for yet.
    outcomes.Announce(CoinTaken{1});
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(outcomes.ListenerCount<CoinTaken>(), 0u);
}

}  // namespace
