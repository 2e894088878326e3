#pragma once

/// The traffic cars and their driving model.
void RegisterTrafficTypes();
