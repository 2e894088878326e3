#pragma once

/// Registers the text and menu types and the font file loader.
void RegisterUiTypes();
