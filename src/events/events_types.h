#pragma once

/// Registers the events folder's components with the type registry.
void RegisterEventsTypes();
