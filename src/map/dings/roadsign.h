#pragma once

#include "foundation/dataobj/ribi.h"
#include "map/krvdings.h"
#include "world/sync_steppable.h"

class roadsign_besch_t;
class tool_palette_t;
class weg_t;

/// A sign or a traffic light beside a way, and the base of signals. One-way signs close the way in one direction.
/// The class also keeps the sign descriptions and makes a build tool for each.
class roadsign_t : public ding_t, public sync_steppable {
public:
    static bool register_besch(roadsign_besch_t* besch);
    static bool alles_geladen() { return true; }
    static const roadsign_besch_t* find_besch(const char* name);
    /// The first description with exactly these flags and this waytype.
    static const roadsign_besch_t* find_besch(uint8_t flags, waytype_t waytype);
    /// The plain track signal; null when the pak set has none.
    static const roadsign_besch_t* get_default_signal();
    static void fill_menu(const karte_t* welt, tool_palette_t& palette, waytype_t waytype);

    /// Add the sign to its ground, then call laden_abschliessen.
    roadsign_t(karte_t* welt, spieler_t* owner, koord3d pos, ribi_t dir, const roadsign_besch_t* besch);
    roadsign_t(karte_t* welt, loadsave_t& file);
    ~roadsign_t() override;

    /// Null only after loading a name that the pak set lacks.
    const roadsign_besch_t* get_besch() const { return besch; }
    /// The directions the sign faces; for a traffic light, those of the current phase.
    ribi_t get_dir() const { return dir; }
    void set_dir(ribi_t new_dir);
    uint8_t get_state() const { return state; }
    bool is_traffic_light() const { return automatic; }
    /// True for a traffic light that is red for somebody who drives in this direction.
    bool shows_red_to(ribi_t direction) const { return automatic && (dir & direction) == 0; }

    void cleanup(spieler_t* player) override;
    const char* get_name() const override { return "Roadsign"; }
    typ get_typ() const override { return typ::SIGN; }
    void rotate90() override;
    image_id_t get_image() const override { return image; }
    image_id_t get_front_image() const override { return front_image; }
    void rdwr(loadsave_t& file) override;
    void laden_abschliessen() override;
    void info_text(text_buffer_t& buf) const override;
    void draw_after(int xpos, int ypos, bool is_global) const override;
    void calc_bild() override;

    bool sync_step(uint32_t delta_ms) override;

protected:
    weg_t* get_way() const;
    /// Puts the two images at the heights of the tile's edges; `back_is_high` tells which end of a slope is which.
    void calc_offsets(const grund_t& ground, bool back_is_high);
    /// Shows, of the four images from `first` on, those that face `directions`.
    void calc_facing_images(ribi_t directions, int first);

    const roadsign_besch_t* besch = nullptr;
    image_id_t image = NO_IMAGE;
    image_id_t front_image = NO_IMAGE;
    uint8_t state = 0;

private:
    void calc_traffic_light_images(const grund_t& ground);
    void load_besch(const char* name);

    ribi_t dir = RIBI_NONE;
    int8_t front_yoffset = 0;
    bool automatic = false;
};
