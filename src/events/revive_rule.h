#pragma once

/// Whether the end-of-run menu offers a revive at all. The rule is the same for every world and lives with the
/// edition controller.
class ReviveRule {
public:
    static bool CanRevive();
};
