#pragma once

/// Registers the cameras' and the sound collections' components and assets.
void RegisterMediaTypes();
