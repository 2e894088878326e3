#pragma once

#include "events/wendle_ads.h"

// Not built yet: the publisher's advert provider. It answers that nothing is available.
class AdProvider_Vanto_OrbisPlugin final : public WendleAds::AdProvider {};
