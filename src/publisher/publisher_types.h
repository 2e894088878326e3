#pragma once

/// Registers the publisher folder's components with the type registry.
void RegisterPublisherTypes();
