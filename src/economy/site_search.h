#pragma once

#include <cstdint>

#include "foundation/dataobj/koord.h"

class grund_t;
class karte_t;

/// Finds the free rectangle nearest to a wished square. A subclass says what makes a site or one of its squares fit.
/// Finders are short-lived helpers on the stack; `climates` is a mask with bit n for climate n.
class platzsucher_t {
public:
    explicit platzsucher_t(karte_t* world) : welt(world) {}
    virtual ~platzsucher_t() = default;

    /// The site's origin, or the invalid position. With `turned` given, height x width is tried as well.
    koord find_site(koord start, int16_t width, int16_t height, uint16_t climates, bool* turned = nullptr);

    virtual bool is_site_ok(koord pos, int16_t width, int16_t height, uint16_t climates) const;
    virtual bool is_tile_ok(koord pos, koord offset, uint16_t climates) const;

    /// Whether a road runs along one of the rectangle's four sides, just outside it.
    static bool road_borders(const karte_t* welt, koord pos, int16_t width, int16_t height);

protected:
    bool is_edge_tile(koord offset) const;
    /// The surface ground of a square, when it is flat and lies in one of the climates.
    const grund_t* flat_ground_in_climate(koord square, uint16_t climates) const;

    karte_t* welt;
    /// The size of the site under test.
    int16_t b = 0;
    int16_t h = 0;

private:
    bool fits(koord pos, int16_t width, int16_t height, uint16_t climates);
};

/// The base of the finders that look for building land.
class bauplatz_sucher_t : public platzsucher_t {
public:
    using platzsucher_t::platzsucher_t;
};

/// A site for a city attraction: beside a road, and not too near another attraction.
class bauplatz_mit_strasse_sucher_t : public bauplatz_sucher_t {
public:
    using bauplatz_sucher_t::bauplatz_sucher_t;
    bool is_site_ok(koord pos, int16_t width, int16_t height, uint16_t climates) const override;
};

/// A site for a monument together with the ring of road around it.
class denkmal_platz_sucher_t : public platzsucher_t {
public:
    using platzsucher_t::platzsucher_t;
    bool is_tile_ok(koord pos, koord offset, uint16_t climates) const override;
};

/// A site for a townhall; its last row is the road in front of it.
class rathausplatz_sucher_t : public platzsucher_t {
public:
    using platzsucher_t::platzsucher_t;
    bool is_tile_ok(koord pos, koord offset, uint16_t climates) const override;
};
