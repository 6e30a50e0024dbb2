#pragma once

#include "foundation/dataobj/koord3d.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class grund_t;
class karte_t;
class loadsave_t;

/// The kind of a schedule or line, as stored in saved games. Tram and maglev are the reverse of their waytypes.
enum class line_type_t : uint8_t {
    ALL = 0, ///< as a filter every kind; as a schedule's kind none yet
    ROAD = 1,
    RAIL = 2,
    SHIP = 3,
    AIR = 4,
    MONORAIL = 5,
    TRAM = 6,
    MAGLEV = 7,
    NARROWGAUGE = 8,
};

/// The kind of line that vehicles of a waytype serve; ALL for a waytype without vehicles.
line_type_t line_type_of(waytype_t waytype);

struct schedule_entry_t {
    /// With this exponent a convoy waits one whole month.
    static constexpr uint8_t MAX_WAITING_TIME_SHIFT = 16;

    koord3d pos = koord3d::invalid;
    /// Percent to which the convoy loads before it leaves.
    uint8_t minimum_load = 0;
    /// 0 waits without limit for the minimum load; w waits a month >> (16 - w) at most.
    uint8_t waiting_time_shift = 0;
};

/// The ring of stops that a convoy or line serves, with the stop being approached. Each convoy and each line owns
/// one; its kind decides which grounds may be stops.
class schedule_t {
public:
    static constexpr uint8_t MAX_ENTRIES = 254;

    explicit schedule_t(line_type_t type) : type(type) {}
    virtual ~schedule_t() = default;

    std::unique_ptr<schedule_t> copy() const;
    /// Copies the stops, the current index and the finished flag; `dest` keeps its kind.
    void copy_to(schedule_t& dest) const;

    line_type_t get_type() const { return type; }
    waytype_t get_waytype() const;
    /// The translation key that explains a refused stop.
    const char* get_error_msg() const;
    bool is_stop_allowed(const grund_t* ground) const;

    /// False while an editor works on the schedule.
    bool is_finished() const { return finished; }
    void set_finished(bool value) { finished = value; }

    uint8_t get_count() const { return static_cast<uint8_t>(entries.size()); }
    bool empty() const { return entries.empty(); }
    std::span<const schedule_entry_t> get_entries() const { return entries; }
    const schedule_entry_t& get_entry(unsigned index) const;
    schedule_entry_t& get_entry(unsigned index);

    uint8_t get_aktuell() const { return aktuell; }
    /// Clamps the index to the last stop.
    void set_aktuell(unsigned index);
    void advance();
    /// An entry with the invalid position when the schedule is empty.
    const schedule_entry_t& get_current_entry() const;

    /// Both refuse an unsuitable ground or a full schedule with a message window.
    bool append(const grund_t* ground, uint8_t minimum_load = 0);
    /// Inserts in front of the current stop, which stays current.
    bool insert(const grund_t* ground);
    bool remove_current();
    /// Removes invalid stops and those that repeat their predecessor in the ring.
    void cleanup();
    /// P Q R S becomes P Q R S R Q.
    void add_return_way();

    /// True when both serve the same stops in the same order, visits to depots aside.
    bool matches(karte_t* welt, const schedule_t* other) const;

    void rotate90(int16_t ymax);
    void rdwr(loadsave_t& file);

private:
    bool may_add_stop(const grund_t* ground) const;
    uint8_t rdwr_header(loadsave_t& file);

    bool finished = false;
    uint8_t aktuell = 0;
    line_type_t type;
    std::vector<schedule_entry_t> entries;
};

/// A schedule whose kind is known when the code is written.
template <line_type_t TYPE>
class typed_schedule_t final : public schedule_t {
public:
    typed_schedule_t() : schedule_t(TYPE) {}
};

using autofahrplan_t = typed_schedule_t<line_type_t::ROAD>;
using zugfahrplan_t = typed_schedule_t<line_type_t::RAIL>;
using schifffahrplan_t = typed_schedule_t<line_type_t::SHIP>;
using airfahrplan_t = typed_schedule_t<line_type_t::AIR>;
using monorailfahrplan_t = typed_schedule_t<line_type_t::MONORAIL>;
using tramfahrplan_t = typed_schedule_t<line_type_t::TRAM>;
using maglevfahrplan_t = typed_schedule_t<line_type_t::MAGLEV>;
using narrowgaugefahrplan_t = typed_schedule_t<line_type_t::NARROWGAUGE>;
