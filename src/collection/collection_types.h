#pragma once

/// Registers the collection folder's components with the type registry.
void RegisterCollectionTypes();
