#pragma once

// One off-screen GL window for every test that draws for real and reads the picture back: a process holds one GL
// context, so the tests share it.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/window.h"

namespace testing_support {

inline engine::Window& SharedGlWindow() {
    static std::unique_ptr<engine::Window> window = [] {
        std::string error;
        auto w = engine::Window::Open(engine::WindowOptions{}, error);
        if (!w) ADD_FAILURE() << "no GL window: " << error;
        return w;
    }();
    if (!window) throw std::runtime_error("no GL window");
    return *window;
}

}  // namespace testing_support
