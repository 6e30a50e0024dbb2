#pragma once

#include "foundation/handles.h"
#include "map/boden/wege/weg.h"

/// Track, tram track included, and the base of every way that a convoy reserves before it drives on it.
class schiene_t : public weg_t {
public:
    /// While set, reserved track is drawn tinted.
    static inline bool show_reservations = false;

    explicit schiene_t(karte_t* welt) : weg_t(welt, waytype_t::TRACK) {}
    schiene_t(karte_t* welt, loadsave_t& file) : schiene_t(welt) { rdwr(file); }

    /// False when another convoy holds the track. `direction` sets the switch of a junction.
    bool reserve(convoihandle_t convoy, ribi_t direction = RIBI_NONE);
    /// Frees the track if this convoy holds it, and says whether it did.
    bool unreserve(convoihandle_t convoy);
    /// Frees the track whoever holds it.
    bool unreserve() { return unreserve(reserved); }
    bool is_reserved() const { return reserved.is_bound(); }
    bool can_reserve(convoihandle_t convoy) const { return !is_reserved() || reserved == convoy; }
    convoihandle_t get_reserved_by() const { return reserved; }

    void cleanup(spieler_t* player) override;
    uint16_t get_outline_colour() const override;
    image_id_t get_outline_image() const override { return get_image(); }
    void info_text(text_buffer_t& buf) const override;
    void rdwr(loadsave_t& file) override;

protected:
    schiene_t(karte_t* welt, waytype_t waytype) : weg_t(welt, waytype) {}

    /// The record of a track; a loaded description of another waytype is replaced by one of the way's own.
    void rdwr_special_track(loadsave_t& file, const char* who, const char* kind);

private:
    /// Answers the speed limit as the file has it.
    uint16_t rdwr_track(loadsave_t& file);

    convoihandle_t reserved;
};

/// The three other railways differ from track in their waytype alone.
class monorail_t final : public schiene_t {
public:
    explicit monorail_t(karte_t* welt) : schiene_t(welt, waytype_t::MONORAIL) {}
    monorail_t(karte_t* welt, loadsave_t& file) : monorail_t(welt) { rdwr(file); }

    void rdwr(loadsave_t& file) override { rdwr_special_track(file, "monorail_t::rwdr()", "monorail"); }
};

class maglev_t final : public schiene_t {
public:
    explicit maglev_t(karte_t* welt) : schiene_t(welt, waytype_t::MAGLEV) {}
    maglev_t(karte_t* welt, loadsave_t& file) : maglev_t(welt) { rdwr(file); }

    void rdwr(loadsave_t& file) override { rdwr_special_track(file, "maglev_t::rwdr()", "maglev"); }
};

class narrowgauge_t final : public schiene_t {
public:
    explicit narrowgauge_t(karte_t* welt) : schiene_t(welt, waytype_t::NARROWGAUGE) {}
    narrowgauge_t(karte_t* welt, loadsave_t& file) : narrowgauge_t(welt) { rdwr(file); }

    void rdwr(loadsave_t& file) override { rdwr_special_track(file, "narrowgauge_t::rwdr()", "narrow gauge"); }
};

/// A runway or a taxiway.
class runway_t final : public schiene_t {
public:
    explicit runway_t(karte_t* welt) : schiene_t(welt, waytype_t::AIR) {}
    runway_t(karte_t* welt, loadsave_t& file) : runway_t(welt) { rdwr(file); }

    void rdwr(loadsave_t& file) override;
};

/// The way as reservable track; null for null, a road or a canal.
inline schiene_t* as_track(weg_t* way) {
    const bool is_track = way && way->get_waytype() != waytype_t::ROAD && way->get_waytype() != waytype_t::WATER;
    return is_track ? static_cast<schiene_t*>(way) : nullptr;
}
