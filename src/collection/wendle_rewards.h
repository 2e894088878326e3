#pragma once

// Not built yet: the rewards service; its start is empty in this edition.
class WendleRewards {
public:
    static void Initialise() {}
};
