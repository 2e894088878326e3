#pragma once

/// Registers the types of the services that every subsystem reports to: the publisher's bridges and the web
/// request queue.
void RegisterAnalyticsTypes();
