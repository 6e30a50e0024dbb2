#pragma once

// Helpers that the files of the factory builder share.

#include "economy/site_search.h"
#include "foundation/dataobj/koord3d.h"

class fabrik_besch_t;
class haus_besch_t;

/// A site for a factory in a city: beside a road, and away from other factories.
class factory_bauplatz_mit_strasse_sucher_t : public bauplatz_sucher_t {
public:
    using bauplatz_sucher_t::bauplatz_sucher_t;
    bool is_site_ok(koord pos, int16_t width, int16_t height, uint16_t climates) const override;
};

/// Any square of the map.
koord random_square(const karte_t* welt);

/// Any layout but the last.
int random_factory_rotation(const haus_besch_t* building);
