#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/dataobj/ribi.h"
#include "map/krvdings.h"

class weg_besch_t;

/// Tram tracks lie on the map as ordinary track: the waytype to ask a ground for.
constexpr waytype_t waytype_on_map(waytype_t waytype) {
    return waytype == waytype_t::TRAM ? waytype_t::TRACK : waytype;
}

/// What vehicles drive on: a description, the directions it leads in, a speed limit and two months of traffic counts.
/// A ground owns at most two ways, keeps them first in its object list and saves them itself.
class weg_t : public ding_t {
public:
    enum way_flag_t : uint8_t {
        HAS_SIDEWALK = 0x01,
        IS_ELECTRIFIED = 0x02,
        HAS_SIGN = 0x04,
        HAS_SIGNAL = 0x08,
        IS_CROSSING = 0x20,
        IS_SNOW = 0x80,
    };

    enum statistic_t { STAT_GOODS, STAT_CONVOYS, STAT_COUNT };
    enum statistic_month_t { THIS_MONTH, LAST_MONTH, STAT_MONTHS };

    /// km/h on a road with a sidewalk.
    static constexpr uint16_t TOWN_SPEED_LIMIT = 50;

    ~weg_t() override;

    /// A way with the default description of its kind and no directions, on no ground yet.
    static weg_t* create_for_waytype(waytype_t waytype);
    static const char* waytype_to_string(waytype_t waytype);
    /// Every way there is, in no particular order.
    static const std::vector<weg_t*>& get_alle_wege() { return all_ways; }

    /// The waytype of the class: a tram track reports TRACK.
    waytype_t get_waytype() const { return waytype; }
    const weg_besch_t* get_besch() const { return besch; }
    /// Also resets the speed limit to the description's.
    void set_besch(const weg_besch_t* new_besch);
    bool is_tram() const;

    uint16_t get_max_speed() const { return max_speed; }
    void set_max_speed(uint32_t kmh) { max_speed = static_cast<uint16_t>(kmh); }
    void limit_max_speed(uint32_t kmh);
    /// Works the limit out afresh from the description and from the bridge, tunnel, wire and crossing on the ground.
    void reset_max_speed();

    ribi_t get_ribi_unmasked() const { return ribi; }
    /// The directions in which traffic may leave.
    ribi_t get_ribi() const { return static_cast<ribi_t>(ribi & ~ribi_maske); }
    ribi_t get_ribi_maske() const { return ribi_maske; }
    void set_ribi(ribi_t directions) { ribi = directions & RIBI_ALL; }
    void add_ribi(ribi_t directions) { set_ribi(ribi | directions); }
    void remove_ribi(ribi_t directions) { set_ribi(static_cast<ribi_t>(ribi & ~directions)); }
    void set_ribi_maske(ribi_t closed) { ribi_maske = closed & RIBI_ALL; }

    bool has_sidewalk() const { return way_flags & HAS_SIDEWALK; }
    bool is_electrified() const { return way_flags & IS_ELECTRIFIED; }
    bool has_sign() const { return way_flags & HAS_SIGN; }
    bool has_signal() const { return way_flags & HAS_SIGNAL; }
    bool is_crossing() const { return way_flags & IS_CROSSING; }
    bool is_snow() const { return way_flags & IS_SNOW; }
    void set_electrified(bool on) { set_way_flag(IS_ELECTRIFIED, on); }
    /// Recomputes the sign, signal and crossing flags from the ground, and applies a crossing's speed limit.
    void update_sign_flags();

    /// Adds to this month's count, which wraps at 16 bits.
    void book(int amount, statistic_t kind) {
        statistics[THIS_MONTH][kind] = static_cast<int16_t>(statistics[THIS_MONTH][kind] + amount);
    }
    int16_t get_statistics(statistic_t kind, statistic_month_t month = LAST_MONTH) const {
        return statistics[month][kind];
    }
    void new_month();

    void set_image(image_id_t image) { bild = image; }

    const char* get_name() const override;
    typ get_typ() const final { return typ::WAY; }
    bool check_season(int32_t month) override;
    void rotate90() override;
    image_id_t get_image() const final { return bild; }
    void rdwr(loadsave_t& file) override;
    void laden_abschliessen() override;
    void info_text(text_buffer_t& buf) const override;
    const char* is_removable(const spieler_t* player) const override { return is_removable_or_public(player); }
    void calc_bild() override;

protected:
    /// Starts with the default description of the waytype.
    weg_t(karte_t* welt, waytype_t waytype);

    void set_way_flag(way_flag_t flag, bool on) {
        way_flags = static_cast<uint8_t>(on ? way_flags | flag : way_flags & ~flag);
    }
    /// The description by name; an unknown one is replaced through the compatibility table or by the default.
    void rdwr_besch(loadsave_t& file, waytype_t default_waytype, const char* who, const char* kind);
    std::string rdwr_besch_name(loadsave_t& file) const;
    void report_replacement(const char* who, const char* kind, const std::string& name, const weg_besch_t* by) const;
    /// Sets the description of a loaded way and keeps the speed limit that was saved with it.
    void restore_besch(const weg_besch_t* loaded);

private:
    static constexpr uint16_t UNLIMITED_SPEED = 450;

    bool is_drawn_by_bridge(const grund_t& ground) const;
    void calc_neighbour_images(const grund_t& ground) const;
    image_id_t image_for_new_season(const grund_t& ground) const;

    static std::vector<weg_t*> all_ways;

    waytype_t waytype;
    uint8_t ribi : 4 = 0;
    uint8_t ribi_maske : 4 = 0;
    uint8_t way_flags = 0;
    uint16_t max_speed = UNLIMITED_SPEED;
    const weg_besch_t* besch = nullptr;
    int16_t statistics[STAT_MONTHS][STAT_COUNT] = {};
    uint32_t list_index; ///< where all_ways holds this way
    image_id_t bild = NO_IMAGE;
};
