#pragma once

/// Registers the presentation folder's components and assets with the type registry.
void RegisterPresentationTypes();
