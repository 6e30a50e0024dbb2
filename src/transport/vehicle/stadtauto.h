#pragma once

#include "transport/overtaker.h"
#include "transport/vehicle/verkehrsteilnehmer.h"

class stadtauto_besch_t;
class weg_t;

/// A private car. It drives about at random, obeys lights and signs, queues and overtakes, and carries nothing.
/// The class also keeps the registry of car descriptions.
class stadtauto_t final : public verkehrsteilnehmer_t, public overtaker_t {
public:
    /// Collects the descriptions that may be used this month.
    static void build_timeline_list(karte_t* welt);
    /// True when no car can be made this month.
    static bool list_empty();

    /// Puts a new car on the ground and registers it for sync steps; null when there is no description or no room.
    static stadtauto_t* create_on(karte_t* welt, grund_t& ground);

    /// The creator adds the car to its ground and registers it for sync steps.
    stadtauto_t(karte_t* welt, koord3d pos);
    stadtauto_t(karte_t* welt, loadsave_t& file);
    ~stadtauto_t() override;

    const char* get_name() const override { return "Verkehrsteilnehmer"; }
    typ get_typ() const override { return typ::CITY_CAR; }
    /// Null for a loaded car when the pak set has no cars at all.
    const stadtauto_besch_t* get_besch() const { return besch; }
    uint16_t get_current_speed() const { return current_speed; }

    bool sync_step(uint32_t delta_ms) override;
    bool is_held_up() const override { return current_speed == 0; }
    overtaker_t* overtaker_part() override { return this; }
    bool can_overtake(overtaker_t& other, int32_t other_speed, int other_steps, int diagonal_length) override;

    void pixel_offset(int& x, int& y) const override;
    void betrete_feld() override;
    void calc_bild() override;
    void rotate90() override;
    void info_text(text_buffer_t& buffer) const override;
    void rdwr(loadsave_t& file) override;

private:
    static constexpr uint16_t START_SPEED = 48;

    bool hop_allowed() override;
    void hop_tile() override;

    void wait_for_free_road(uint32_t delta_ms);
    bool choose_exit(const grund_t& next, const weg_t& road, ribi_t travel_direction);
    bool check_next_tile(const grund_t& next, const weg_t& road);
    bool is_next_tile_free(const grund_t& next, const weg_t& road);
    bool may_follow_or_overtake(vehikel_basis_t& blocker);
    bool may_enter_crossing(const grund_t& next);
    void speed_up();
    void rdwr_description(loadsave_t& file);
    void load_old_lifetime(loadsave_t& file);

    const stadtauto_besch_t* besch = nullptr;
    /// The tile after `next_pos`: invalid until chosen, the car's own tile for a U-turn.
    koord3d pos_after_next = koord3d::invalid;
    uint16_t current_speed = START_SPEED;
    uint32_t standing_time = 0;
};
