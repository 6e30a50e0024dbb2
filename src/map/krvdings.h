#pragma once

#include <cstdint>

#include "foundation/dataobj/koord3d.h"
#include "foundation/types.h"

class grund_t;
class karte_t;
class loadsave_t;
class spieler_t;
class text_buffer_t;

/// The base of everything that stands on a ground: position, pixel offsets, owner and four state bits.
/// An object belongs to the object list of its ground, and deleting it takes it out of that list.
class ding_t {
public:
    /// The type id orders the object lists and tags the object in saved games.
    enum class typ : int8_t {
        UNDEFINED = -1,
        TREE = 1,
        CURSOR = 2,
        OLD_CLOUD = 3,
        SMOKE = 4,
        ASYNC_SMOKE = 5,
        OLD_BUILDING = 6,
        BUILDING = 7,
        SIGNAL = 8,
        BRIDGE = 9,
        TUNNEL = 10,
        OLD_RECORD = 11,
        RAIL_DEPOT = 12,
        ROAD_DEPOT = 13,
        SHIP_DEPOT = 14,
        SMOKE_EMITTER = 15,
        POWER_LINE = 16,
        POWER_FEEDER = 17,
        POWER_CONSUMER = 18,
        SIGN = 19,
        PILLAR = 20,
        AIR_DEPOT = 21,
        MONORAIL_DEPOT = 22,
        TRAM_DEPOT = 23,
        MAGLEV_DEPOT = 24,
        WAY_OBJECT = 25,
        WAY = 26,
        LABEL = 27,
        FIELD = 28,
        CROSSING = 29,
        GROUND_OBJECT = 30,
        NARROWGAUGE_DEPOT = 31,
        PEDESTRIAN = 64,
        CITY_CAR = 65,
        ROAD_VEHICLE = 66,
        RAIL_VEHICLE = 67,
        MONORAIL_VEHICLE = 68,
        MAGLEV_VEHICLE = 69,
        NARROWGAUGE_VEHICLE = 70,
        SHIP = 80,
        AIRCRAFT = 81,
        MOVING_OBJECT = 82,
    };

    enum flag_t : uint8_t {
        DIRTY = 0x10,      ///< must be redrawn
        NOT_ON_MAP = 0x20, ///< on no ground, so the destructor does not look for it
        IS_VEHICLE = 0x40, ///< moves between tiles; only ever set on a vehikel_basis_t
        NOT_SAVED = 0x80,  ///< saved by someone else than the object list
    };

    /// Offsets count in 1/64 of the tile raster width; one height level is this many of them.
    static constexpr int HEIGHT_STEP_OFFSET = 16;
    /// Longer description names in a saved game are a sign of damage.
    static constexpr size_t SAVED_NAME_SIZE = 128;

    explicit ding_t(karte_t* welt, koord3d pos = koord3d::invalid);
    ding_t(const ding_t&) = delete;
    ding_t& operator=(const ding_t&) = delete;
    virtual ~ding_t();

    /// The bookkeeping of a removal by `player` (costs, neighbours); runs before the object is deleted.
    virtual void cleanup(spieler_t* /*player*/) {}
    /// A translation key.
    virtual const char* get_name() const { return "Ding"; }
    virtual typ get_typ() const = 0;
    /// False asks the caller to delete the object.
    virtual bool check_season(int32_t /*month*/) { return true; }
    virtual void rotate90();
    /// The images stacked above the main image, from level 1 on.
    virtual image_id_t get_image_at_level(int /*level*/) const { return NO_IMAGE; }
    virtual image_id_t get_image() const = 0;
    /// Drawn after the vehicles.
    virtual image_id_t get_front_image() const { return NO_IMAGE; }
    virtual uint16_t get_outline_colour() const { return 0; }
    virtual image_id_t get_outline_image() const { return NO_IMAGE; }
    virtual void rdwr(loadsave_t& file);
    /// Repairs links once the whole world is loaded.
    virtual void laden_abschliessen() {}
    virtual void info_text(text_buffer_t& buf) const;
    virtual void zeige_info();
    /// Null when `player` may remove the object, otherwise the refusal.
    virtual const char* is_removable(const spieler_t* player) const;
    virtual void draw_after(int xpos, int ypos, bool is_global) const;
    virtual void calc_bild() {}

    static karte_t* get_welt() { return welt; }

    koord3d get_pos() const { return pos; }
    void set_pos(koord3d new_pos) {
        if (new_pos != pos) {
            pos = new_pos;
            set_flag(DIRTY);
        }
    }
    /// The ground at the object's position, if there is one.
    grund_t* get_ground() const;

    int8_t get_xoff() const { return xoff; }
    int16_t get_yoff() const { return yoff; }
    void set_xoff(int offset) { xoff = static_cast<int8_t>(offset); }
    void set_yoff(int offset) { yoff = static_cast<int16_t>(offset); }

    spieler_t* get_owner() const;
    void set_owner(const spieler_t* player);
    uint8_t get_owner_nr() const { return flags & OWNER_MASK; }
    void set_owner_nr(int number) { flags = static_cast<uint8_t>((flags & ~OWNER_MASK) | (number & OWNER_MASK)); }

    bool has_flag(flag_t flag) const { return (flags & flag) != 0; }
    void set_flag(flag_t flag) { flags |= flag; }
    void clear_flag(flag_t flag) { flags &= static_cast<uint8_t>(~flag); }
    bool is_moving() const { return has_flag(IS_VEHICLE); }
    bool is_way() const { return get_typ() == typ::WAY; }

    void display(int xpos, int ypos) const;
    /// Marks the screen area that `image` covers at this object for redrawing; `extra_yoff` adds to its own offset.
    void mark_image_dirty(image_id_t image, int extra_yoff = 0) const;

protected:
    /// Like is_removable, but what the public player owns may be removed by anyone.
    const char* is_removable_or_public(const spieler_t* player) const;
    /// Books `amount` (negative: spent) to the player's construction costs at this object's square.
    void charge(spieler_t* player, money_t amount) const;
    void change_owner_maintenance(money_t amount) const;
    bool is_above_snowline() const;
    /// Draws one image of the object in its owner's colours.
    void draw_image(image_id_t image, int x, int y) const;
    /// Recalculates the main image, and has it redrawn if it is another one now.
    void refresh_image();
    void rdwr_owner(loadsave_t& file);
    /// For destructors that need the ground to be rid of the object before they tell the neighbours.
    void leave_ground();

    static karte_t* welt;

private:
    static constexpr uint8_t OWNER_MASK = 0x0F;

    void remove_from_wrong_ground();

    koord3d pos;
    int16_t yoff = 0; ///< saved in 8 bits; only smoke, which is not saved, rises further
    int8_t xoff = 0;
    uint8_t flags = PLAYER_NOBODY | DIRTY;
};

/// Deletes a loaded object that is not to go on the map. It has booked nothing yet, so its owner gets nothing back, and
/// whatever stands at its position is left alone.
void discard_loaded(ding_t* object);

/// Reads and drops the base record of an object kind that no longer exists.
class dummy_ding_t final : public ding_t {
public:
    dummy_ding_t(karte_t* welt, loadsave_t& file);

    typ get_typ() const override { return typ::UNDEFINED; }
    image_id_t get_image() const override { return NO_IMAGE; }
};
