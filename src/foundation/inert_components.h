#pragma once

#include "engine/scene/component.h"

// Components that some authored objects carry and that do nothing at all; they exist so that those objects load.

class TestFont final : public engine::Component {
public:
    static void Describe(engine::Type<TestFont>&) {}
};

class UploadCanvasPositioner final : public engine::Component {
public:
    static void Describe(engine::Type<UploadCanvasPositioner>&) {}
};
