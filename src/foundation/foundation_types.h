#pragma once

/// Registers the foundation's components with the type registry.
void RegisterFoundationTypes();
