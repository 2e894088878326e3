#pragma once

/// Registers the described types of the publisher layer.
void RegisterPublisherTypes();
