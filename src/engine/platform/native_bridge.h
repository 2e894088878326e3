#pragma once

namespace engine {

/// Calls into the phone's native classes by name, and their text answers to a named object's method.
class NativeBridge {
public:
    NativeBridge();
    ~NativeBridge();

    /// Delivers the answers that are due this frame.
    void DeliverMessages();
};

}  // namespace engine
