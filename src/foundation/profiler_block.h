#pragma once

#include <string_view>

/// Marks a named section of code for a profiler. It measures nothing and compiles to nothing, so it may stay in
/// hot paths:
///
///     auto block = ProfilerBlock::Start("UpdateAliveBiPed");
class ProfilerBlock {
public:
    [[nodiscard]] static constexpr ProfilerBlock Start(std::string_view /*name*/) noexcept { return {}; }
    constexpr void Dispose() noexcept {}
};
