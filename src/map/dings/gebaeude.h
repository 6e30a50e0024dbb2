#pragma once

#include "map/krvdings.h"
#include "world/sync_steppable.h"

class fabrik_t;
class haus_besch_t;
class haus_tile_besch_t;
class stadt_t;

/// One tile of a building, be it a house, a factory, a monument or a stop; depots derive from it. It may be bound to a
/// city or to a factory, and takes part in the sync step while it is under construction or animated.
class gebaeude_t : public ding_t, public sync_steppable {
public:
    /// Books the building's maintenance to its owner.
    gebaeude_t(karte_t* welt, koord3d pos, spieler_t* owner, const haus_tile_besch_t* tile);
    /// The tile stays null when the pak set has no replacement for the saved building.
    gebaeude_t(karte_t* welt, loadsave_t& file);
    ~gebaeude_t() override;

    const haus_tile_besch_t* get_tile() const { return tile; }
    /// The description of the whole building.
    const haus_besch_t* get_besch() const;
    /// The north-west corner of the whole building, and its extent in the layout in which it stands.
    koord3d get_origin() const;
    koord get_extent() const;
    /// Starts the construction time anew.
    void set_tile(const haus_tile_besch_t* new_tile);

    fabrik_t* get_fab() const { return is_factory ? bound_to.factory : nullptr; }
    stadt_t* get_stadt() const { return is_factory ? nullptr : bound_to.city; }
    void set_fab(fabrik_t* factory);
    void set_stadt(stadt_t* city);

    bool is_town_hall() const;
    bool is_headquarters() const;
    bool is_monument() const;

    void set_build_time(uint32_t ticks) { build_time = ticks; }
    /// Backdates the start of construction; by default far enough for the pit to go at once.
    void age_by(uint32_t ticks = 10000) { build_time -= build_time < ticks ? build_time : ticks; }

    /// Makes a new building stand in for a loaded one, as if it had read that one's record itself.
    void take_over_record(const gebaeude_t& loaded);

    int32_t get_passenger_level() const;
    int32_t get_mail_level() const;

    void cleanup(spieler_t* player) override;
    const char* get_name() const override;
    typ get_typ() const override { return typ::BUILDING; }
    bool check_season(int32_t month) override;
    void rotate90() override;
    image_id_t get_image_at_level(int level) const override;
    image_id_t get_image() const override;
    image_id_t get_front_image() const override;
    uint16_t get_outline_colour() const override;
    image_id_t get_outline_image() const override;
    void rdwr(loadsave_t& file) override;
    void laden_abschliessen() override;
    void info_text(text_buffer_t& buf) const override;
    void zeige_info() override;
    void calc_bild() override;

    bool sync_step(uint32_t delta_ms) override;

protected:
    /// An empty building for a derived class that reads the record itself.
    explicit gebaeude_t(karte_t* welt) : ding_t(welt) {}

private:
    void update_sync_registration();
    void set_maintenance_booked(bool booked);
    bool is_animated() const;
    bool is_attraction() const;
    int32_t scale_level(int32_t level, int32_t city_rounding) const;

    void animate(uint32_t delta_ms);
    void mark_levels_dirty() const;
    image_id_t get_placeholder_image() const;

    void close_station_ends() const;
    void turn_tile();
    void check_turned_tile(koord offset) const;
    void append_description(text_buffer_t& buf) const;
    void load_tile(const char* name, int index);
    void rdwr_city(loadsave_t& file);

    const haus_tile_besch_t* tile = nullptr;
    union {
        stadt_t* city;
        fabrik_t* factory;
    } bound_to{nullptr};
    uint32_t build_time = 0;
    uint16_t anim_time = 0;
    uint8_t anim_frame = 0;
    bool is_factory : 1 = false;
    bool show_pit : 1 = false;
    bool maintenance_booked : 1 = false;
};
