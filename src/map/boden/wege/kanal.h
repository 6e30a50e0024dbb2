#pragma once

#include "map/boden/wege/weg.h"

/// A canal or a river. Ships need none on open water.
class kanal_t final : public weg_t {
public:
    explicit kanal_t(karte_t* welt) : weg_t(welt, waytype_t::WATER) {}
    kanal_t(karte_t* welt, loadsave_t& file) : kanal_t(welt) { rdwr(file); }

    void rdwr(loadsave_t& file) override;
};
