#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "foundation/dataobj/koord3d.h"
#include "foundation/dataobj/ribi.h"
#include "foundation/handles.h"
#include "foundation/types.h"
#include "foundation/utils/freelist.h"
#include "map/boden/wege/weg.h"
#include "map/dingliste.h"

/// One level of a map square: its surface, a tunnel below it or a deck above it. A ground owns the objects on it,
/// its ways first, and is owned by its square. What route searches ask is inline and needs no virtual call.
class grund_t : public pooled_t {
public:
    /// The kind is also the ground's tag in saved games.
    enum class typ : uint8_t { NONE = 0, PLAIN = 1, WATER = 2, FOUNDATION = 3, TUNNEL = 4, BRIDGE = 5, MONORAIL = 6 };

    enum flag_t : uint8_t {
        DIRTY = 0x01,
        IS_KARTENBODEN = 0x02, ///< the surface ground of its square
        HAS_TEXT = 0x04,
        MARKED = 0x08,
        DRAW_AS_DING = 0x10, ///< drawn together with the objects, because it would cover some drawn before it
        IS_HALT = 0x20,
        HAS_WAY1 = 0x40,
        HAS_WAY2 = 0x80,
    };

    enum class underground_mode_t : uint8_t { NORMAL = 0, ALL = 1, SLICED = 2 };

    /// The underground view, shared by every ground. Change it through set_underground_mode.
    static inline underground_mode_t underground_mode = underground_mode_t::NORMAL;
    static inline int8_t underground_level = INT8_MAX;
    /// Whether the outline of every square is drawn.
    static inline bool show_grid = false;

    static void set_underground_mode(underground_mode_t mode, int height);

    grund_t(const grund_t&) = delete;
    grund_t& operator=(const grund_t&) = delete;
    virtual ~grund_t();

    /// A translation key, or the name of the ground's halt.
    virtual const char* get_name() const = 0;
    virtual void rdwr(loadsave_t& file);
    /// Computes the ground's own image and back walls, leaving its objects alone. Not abstract, because a halt
    /// recalculates a ground that it loses, also from within the ground's destructor.
    virtual void calc_bild_internal() {}
    /// Opens the halt's or the ground's window; false when there is nothing to show.
    virtual bool zeige_info();

    // Kind, position and shape

    typ get_typ() const { return kind; }
    bool is_water() const { return kind == typ::WATER; }
    bool is_bridge() const { return kind == typ::BRIDGE; }
    bool is_tunnel() const { return kind == typ::TUNNEL; }
    bool is_tunnel_mouth() const { return is_tunnel() && ist_karten_boden(); }
    /// Plain or tunnel ground without a way.
    bool is_natural() const { return (kind == typ::PLAIN || kind == typ::TUNNEL) && !has_ways(); }
    bool ist_karten_boden() const { return has_flag(IS_KARTENBODEN); }

    bool has_flag(flag_t flag) const { return (flags & flag) != 0; }
    void set_flag(flag_t flag, bool on = true) { flags = static_cast<uint8_t>(on ? flags | flag : flags & ~flag); }
    void clear_flag(flag_t flag) { set_flag(flag, false); }

    koord3d get_pos() const { return pos; }
    /// Moves the ground alone: its objects keep their positions.
    void set_pos(koord3d new_pos) { pos = new_pos; }
    int8_t get_height() const { return pos.z; }
    /// The height of the highest corner.
    int get_top_height() const { return pos.z + (slope != SLOPE_FLAT ? 1 : 0); }
    void set_height(int height) { pos.z = static_cast<int8_t>(height); }
    slope_t get_slope() const { return slope; }
    void set_slope(slope_t new_slope) { slope = new_slope & SLOPE_ALL_RAISED; }

    /// The slope under the ways: flat in a tunnel mouth, the ramp's on a bridge.
    slope_t get_way_slope() const {
        if (is_bridge()) {
            return way_slope;
        }
        return is_tunnel_mouth() ? SLOPE_FLAT : slope;
    }
    /// How far the ways are lifted above the ground, in 1/64 of the raster width: a level bridge start lifts them.
    int get_way_yoff() const {
        return is_bridge() && ist_karten_boden() && way_slope == SLOPE_FLAT ? ding_t::HEIGHT_STEP_OFFSET : 0;
    }

    // Objects

    dingliste_t& get_objlist() { return objlist; }
    const dingliste_t& get_objlist() const { return objlist; }
    /// Valid until the next object is added or removed.
    std::span<ding_t* const> get_objects() const { return objlist.get_objects(); }
    /// Ways included.
    uint8_t get_object_count() const { return objlist.get_top(); }
    /// True when there is no room for another object.
    bool is_full() const { return get_object_count() >= dingliste_t::MAX_OBJECTS; }
    ding_t* object_at(unsigned index) const { return objlist.object_at(index); }
    ding_t* first_non_way_object() const { return object_at(get_way_count()); }
    /// False when the list is full; the caller then keeps the object.
    bool add_object(ding_t* object) { return objlist.add(object); }
    /// Takes the object off the ground without deleting it.
    bool remove_object(const ding_t* object) { return objlist.remove(object); }

    /// The first object of exactly class T: a depot is not found as a building, nor a signal as a sign.
    template <class T>
    T* find(unsigned start = 0) const {
        for (unsigned i = start; i < get_object_count(); ++i) {
            if (ding_t* object = object_at(i); is_type_of<T>(object->get_typ())) {
                return static_cast<T*>(object);
            }
        }
        return nullptr;
    }
    depot_t* get_depot() const;
    /// The first power line, feeder or consumer.
    leitung_t* find_power_line() const { return objlist.find_power_line(); }

    const char* check_all_removable(const spieler_t* player) const {
        return objlist.check_removable(get_way_count(), player);
    }
    /// Deletes everything above the ways; false when there was nothing.
    bool delete_all_objects(spieler_t* player) { return objlist.delete_all(player, get_way_count()); }
    /// Ways move too, with their flags.
    void take_objects_from(grund_t* other);

    // Ways

    bool has_ways() const { return (flags & (HAS_WAY1 | HAS_WAY2)) != 0; }
    bool has_two_ways() const { return has_flag(HAS_WAY2); }
    unsigned get_way_count() const { return has_two_ways() ? 2 : has_flag(HAS_WAY1) ? 1 : 0; }
    weg_t* get_way_nr(unsigned index) const {
        return flags & (HAS_WAY1 << index) ? static_cast<weg_t*>(object_at(index)) : nullptr;
    }
    weg_t* get_way(waytype_t waytype) const {
        for (unsigned index = 0; index < 2; ++index) {
            if (weg_t* way = get_way_nr(index); way && way->get_waytype() == waytype) {
                return way;
            }
        }
        return nullptr;
    }
    bool has_way(waytype_t waytype) const { return get_way(waytype) != nullptr; }

    /// Open water leads ships everywhere.
    ribi_t get_way_ribi(waytype_t waytype) const {
        if (is_water()) {
            return waytype == waytype_t::WATER ? RIBI_ALL : RIBI_NONE;
        }
        const weg_t* way = get_way(waytype);
        return way ? way->get_ribi() : RIBI_NONE;
    }
    ribi_t get_way_ribi_unmasked(waytype_t waytype) const {
        if (is_water()) {
            return get_way_ribi(waytype);
        }
        const weg_t* way = get_way(waytype);
        return way ? way->get_ribi_unmasked() : RIBI_NONE;
    }

    /// Two ways, unless the second is a tram track sharing the road.
    bool is_crossing() const { return has_two_ways() && !get_way_nr(1)->is_tram(); }
    uint16_t get_max_speed() const;
    wayobj_t* get_wayobj(waytype_t waytype) const;

    /// The price of removing the trees and ground objects, which a first way does.
    money_t get_clearing_cost() const;
    /// Lays `way` and answers the clearing cost, for the caller to charge. The ground takes the way over, unless it has
    /// one of that waytype already: then nothing happens.
    money_t neuen_weg_bauen(weg_t* way, ribi_t ribi, spieler_t* player);
    /// Answers the price of the removed way's description, 0 without such a way.
    money_t remove_way(waytype_t waytype);
    /// Removes the way with its fittings, or all but the directions to keep, and books the cost. False when a halt
    /// refuses. A tunnel mouth that loses its last way is replaced, so look the ground up again afterwards.
    bool remove_way_and_objects(waytype_t waytype, ribi_t keep, spieler_t* player);
    /// False without a way of that waytype.
    bool extend_way_ribi(waytype_t waytype, ribi_t ribi);

    // Neighbours

    /// The height at which the ways meet the edge that lies in a unit direction.
    int get_edge_height(koord direction) const {
        const int height = is_bridge() ? get_top_height() : pos.z;
        if (!is_unit_step(direction)) {
            return height;
        }
        const slope_t corner = direction.x > 0 || direction.y < 0 ? SLOPE_CORNER_NE : SLOPE_CORNER_SW;
        return height + (get_way_slope() & corner ? 1 : 0);
    }
    /// Whether the ways of both grounds lead towards each other; waytype INVALID asks for no way at all.
    static bool is_connected(waytype_t waytype, const grund_t* from, const grund_t* to, koord direction);
    /// The ground one unit step away that joins this one in height and by a way; null when there is none.
    grund_t* get_neighbour(waytype_t waytype, koord direction) const;
    /// The same; `to` is changed only when there is such a ground.
    bool get_neighbour(grund_t*& to, waytype_t waytype, koord direction) const {
        grund_t* found = get_neighbour(waytype, direction);
        to = found ? found : to;
        return found != nullptr;
    }

    // Halt and text

    bool is_halt() const { return has_flag(IS_HALT); }
    /// Only records whether the ground belongs to a halt; the handle itself is kept by the square.
    void set_halt(halthandle_t halt);
    halthandle_t get_halt() const;

    /// The name of a label or a halt; null for none.
    const char* get_text() const;
    void set_text(const char* text);
    void take_text_from(grund_t* other);
    uint16_t get_text_colour() const;

    void info(text_buffer_t& buf) const;

    // Images and drawing

    int8_t get_disp_height() const { return is_sliced() ? std::min(pos.z, underground_level) : pos.z; }
    slope_t get_disp_slope() const;
    bool is_visible() const;

    image_id_t get_image() const { return image; }
    void set_image(image_id_t new_image) {
        image = new_image;
        set_flag(DIRTY);
    }
    image_id_t get_back_image(bool leftback) const;
    int8_t get_back_image_code() const { return back_image; }
    void clear_back_image() { back_image = 0; }
    /// Works out the walls and fences along the west and north edges, and whether to draw with the objects.
    void calc_back_bild(int height, slope_t shown_slope);
    /// Recalculates the images of the objects, then the ground's own.
    void calc_bild();

    void display_ground(int xpos, int ypos) const;
    /// `is_global` is set for the main view, which alone shows marks and counts as having redrawn the objects.
    void display_objects(int xpos, int ypos, bool is_global) const;
    void display_overlay(int xpos, int ypos);

    /// Turns the ground and its objects with the map, whose size must still be the old one.
    void rotate90();
    /// Finishes every object once the whole world is loaded, and computes all images.
    void laden_abschliessen();

protected:
    grund_t(karte_t* welt, typ kind, koord3d pos, slope_t slope);

    static bool is_sliced() { return underground_mode == underground_mode_t::SLICED; }
    /// The sloped end of a tunnel or a bridge must not be overdrawn by the higher ground that it leads into.
    void draw_uphill_neighbour_late() const;
    bool open_halt_window() const;
    void open_own_window();
    static void rdwr_slope(loadsave_t& file, slope_t& value);

    static karte_t* welt;

private:
    friend class brueckenboden_t;
    struct back_edge_t;

    static bool is_unit_step(koord d) { return d.x * d.x + d.y * d.y == 1; }

    money_t clear_for_way();
    void insert_way(weg_t* way);
    void update_way_flags();
    crossing_t* add_crossing(waytype_t first, waytype_t second);
    money_t remove_way_fittings(const weg_t& way, ribi_t& keep, spieler_t* player);
    void extend_catenary(waytype_t waytype, ribi_t ribi);

    back_edge_t calc_back_edge(bool is_west, int height, slope_t shown_slope, bool is_corner_busy) const;
    void display_back_walls(int xpos, int ypos, bool visible) const;
    void display_ways(int xpos, int ypos) const;
    void display_marks_to_surface(int xpos, int ypos) const;

    void rdwr_text(loadsave_t& file);
    void save_ways(loadsave_t& file) const;
    void load_ways(loadsave_t& file, int8_t old_owner);

    // The small fields fill the tail padding of the list, which keeps a ground at four words.
    [[no_unique_address]] dingliste_t objlist;
    koord3d pos;
    image_id_t image = NO_IMAGE;
    uint8_t flags = DIRTY;
    int8_t back_image = 0;
    slope_t slope;
    slope_t way_slope = SLOPE_FLAT; ///< bridge grounds only
    typ kind;
};

static_assert(sizeof(grund_t) <= 32, "there is a ground for every square of the map");
