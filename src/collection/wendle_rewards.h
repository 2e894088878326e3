#pragma once

// Not built yet: the rewards service; its start is empty.
class WendleRewards {
public:
    static void Initialise() {}
};
