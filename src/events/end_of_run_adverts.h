#pragma once

/// Hands the end-of-run menu and the prize machine the advert facade, the advert manager and the coin amounts of the
/// online parameters, and makes the menu the facade's two listeners. Without this, the menu offers no advert and waits
/// for none. Hands the menu the loyalty service's summary of a run too.
void InstallEndOfRunAdverts();
