#pragma once

#include "besch/obj_besch.h"
#include "foundation/dataobj/koord.h"

class haus_besch_t;

enum class building_type_t : uint8_t { RESIDENTIAL = 0, COMMERCIAL = 1, INDUSTRIAL = 2, SPECIAL = 3 };

/// What a special building is. Everything from FIRST_STATION on belongs to a station or is a depot.
enum class building_subtype_t : uint32_t {
    NONE = 0,
    CITY_ATTRACTION = 1,
    LAND_ATTRACTION = 2,
    MONUMENT = 3,
    FACTORY = 4,
    TOWNHALL = 5,
    OTHER = 6,
    HEADQUARTERS = 7,
    FIRST_STATION = 8,
    HARBOUR = 11,
    OLD_HARBOUR_BUILDING = 19,
    DEPOT = 33,
    STOP = 34,
    STATION_BUILDING = 35,
};

/// One square of a building in one layout: its images by season, animation phase and height level.
class haus_tile_besch_t final : public obj_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::TILE;

    haus_tile_besch_t() : obj_besch_t(KIND) {}

    const haus_besch_t* get_building() const { return building; }
    uint8_t get_season_count() const { return season_count; }
    uint8_t get_phases() const { return phases; }
    uint16_t get_index() const { return index; }
    uint8_t get_layout() const;
    /// Where the tile lies inside its building.
    koord get_offset() const;

    image_id_t get_background(int season, int phase, int height) const;
    image_id_t get_foreground(int season, int phase) const;
    bool has_image() const;
    bool is_animated(int season) const;

private:
    friend class haus_besch_t;
    friend class tile_reader_t;

    size_t background_child(int season) const;
    image_id_t get_phase_image(size_t child, int phase, int height) const;

    const haus_besch_t* building = nullptr;
    uint8_t season_count = 1;
    uint8_t phases = 0;
    uint16_t index = 0;
};

/// A house, attraction, factory building, town hall, headquarters, depot or station building.
/// It has one tile for each square of each layout; odd layouts are turned by a quarter.
class haus_besch_t final : public buildable_besch_t, public climate_bound_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::BUILDING;

    enum flag_t : uint32_t { NO_INFO_WINDOW = 1, NO_CONSTRUCTION_PIT = 2, NEEDS_GROUND = 4, HAS_CURSOR = 8 };
    enum enables_t : uint8_t { ENABLES_PASSENGERS = 1, ENABLES_MAIL = 2, ENABLES_GOODS = 4, ENABLES_UNKNOWN = 0x80 };

    haus_besch_t() : buildable_besch_t(KIND) {}

    building_type_t get_type() const { return type; }
    building_subtype_t get_subtype() const { return subtype; }
    uint16_t get_animation_time() const { return animation_time; }
    /// The population that brings a city attraction or town hall, the level of a headquarters, or a waytype.
    uint16_t get_extra_data() const { return extra_data; }
    /// The waytype that a stop, station building or depot serves.
    waytype_t get_waytype() const { return static_cast<waytype_t>(extra_data); }
    uint32_t get_flags() const { return flags; }
    uint16_t get_level() const { return level; }
    uint8_t get_layouts() const { return layouts; }
    uint8_t get_enables() const { return enables; }
    uint8_t get_chance() const { return chance; }

    bool has_info_window() const { return (flags & NO_INFO_WINDOW) == 0; }
    bool has_construction_pit() const { return (flags & NO_CONSTRUCTION_PIT) == 0; }
    bool needs_ground() const { return (flags & NEEDS_GROUND) != 0; }
    bool is_station_or_depot() const { return subtype >= building_subtype_t::FIRST_STATION; }
    bool is_attraction() const {
        return subtype == building_subtype_t::CITY_ATTRACTION || subtype == building_subtype_t::LAND_ATTRACTION;
    }
    /// The building belongs to a city: a house, monument, town hall or headquarters.
    bool is_city_type() const;
    /// The level, doubled for commerce and halved for industry.
    uint32_t get_weighted_level() const;
    /// The level times the number of squares: what the price and the upkeep are multiples of.
    int64_t get_total_level() const { return int64_t{level} * groesse.x * groesse.y; }

    koord get_groesse() const { return groesse; }
    koord get_size_swapped() const { return koord(groesse.y, groesse.x); }
    koord get_size(int layout) const { return (layout & 1) != 0 ? get_size_swapped() : groesse; }
    int16_t get_x(int layout) const { return get_size(layout).x; }
    int16_t get_y(int layout) const { return get_size(layout).y; }
    bool can_rotate() const;

    int get_tile_count() const { return layouts * groesse.x * groesse.y; }
    const haus_tile_besch_t* get_tile(int index) const;
    /// Points every tile back at this building.
    void link_tiles();

    const skin_besch_t* get_cursor_skin() const override;

private:
    friend class building_reader_t;

    static constexpr int FIRST_TILE_CHILD = 2;

    building_type_t type = building_type_t::RESIDENTIAL;
    building_subtype_t subtype = building_subtype_t::NONE;
    uint16_t animation_time = 300;
    uint16_t extra_data = 0;
    koord groesse{1, 1};
    uint32_t flags = 0;
    uint16_t level = 0;
    uint8_t layouts = 1;
    uint8_t enables = ENABLES_UNKNOWN;
    uint8_t chance = 100;
};
