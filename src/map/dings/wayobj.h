#pragma once

#include "foundation/dataobj/ribi.h"
#include "map/krvdings.h"

class way_obj_besch_t;
class tool_palette_t;
class weg_t;

/// Something that runs along a way, above all an overhead wire, which electrifies the way and caps its speed.
/// The class also keeps the way-object descriptions and makes a build tool for each.
class wayobj_t final : public ding_t {
public:
    /// The fastest overhead wire for track.
    static inline const way_obj_besch_t* default_catenary = nullptr;

    static bool register_besch(way_obj_besch_t* besch);
    static bool alles_geladen();
    static const way_obj_besch_t* find_besch(const char* name);
    /// Some overhead wire for track that is available in that month (0: at any time).
    static const way_obj_besch_t* find_default_catenary(uint16_t month);
    static void fill_menu(const karte_t* welt, tool_palette_t& palette, waytype_t waytype);

    /// Builds the object, upgrades a slower one, or adds directions to the one that is there.
    static void extend_wayobj(karte_t* welt, koord3d pos, spieler_t* player, ribi_t dir, const way_obj_besch_t* besch);

    wayobj_t(karte_t* welt, koord3d pos, spieler_t* owner, ribi_t dir, const way_obj_besch_t* besch);
    wayobj_t(karte_t* welt, loadsave_t& file);
    ~wayobj_t() override;

    /// Null only after loading a name that the pak set lacks.
    const way_obj_besch_t* get_besch() const { return besch; }
    ribi_t get_dir() const { return dir; }
    /// Recalculates the images too. Directions in which the way does not lead are dropped.
    void set_dir(ribi_t new_dir);

    void cleanup(spieler_t* player) override;
    typ get_typ() const override { return typ::WAY_OBJECT; }
    void rotate90() override;
    image_id_t get_image() const override;
    image_id_t get_front_image() const override;
    void rdwr(loadsave_t& file) override;
    void laden_abschliessen() override;
    void zeige_info() override {}
    /// An object that finds no way under it deletes itself.
    void calc_bild() override;

private:
    waytype_t get_waytype() const;
    weg_t* get_way() const;
    wayobj_t* get_neighbour(ribi_t direction) const;
    void calc_shape();
    void mark_images_dirty();
    void join_neighbours();
    void restore_way();
    void load_besch(const char* name);

    ribi_t dir = RIBI_NONE;
    slope_t slope = SLOPE_FLAT;
    bool diagonal = false;
    bool is_installed = false; ///< the maintenance is booked and the way is wired
    const way_obj_besch_t* besch = nullptr;
};
