#pragma once

#include "map/boden/wege/weg.h"

/// A road. In towns it has a sidewalk, which limits the speed.
class strasse_t final : public weg_t {
public:
    explicit strasse_t(karte_t* welt) : weg_t(welt, waytype_t::ROAD) {}
    strasse_t(karte_t* welt, loadsave_t& file) : strasse_t(welt) { rdwr(file); }

    /// Taking the sidewalk away leaves the speed limit as it is.
    void set_gehweg(bool yes);

    void rdwr(loadsave_t& file) override;
};
