#pragma once

#include <cstdint>
#include <string>
#include <vector>

class fabrik_t;
class karte_t;
class loadsave_t;
class stadt_t;

/// The values are those of the scenario files and saved games; 1 and 2 are scenarios without a goal.
enum class scenario_type_t : int16_t {
    NONE = 0,
    SUPPLY_FACTORY = 3,
    REACH_ACCOUNT = 4,
    HEADQUARTER_AND_TRAINS = 5,
    TRANSPORT_PASSENGERS = 6,
};

/// A goal attached to a world, read from a file of the pak set's "scenario/" folder. The world owns the running one.
class scenario_t {
public:
    /// `welt` may be null for a scenario that is only read to be listed.
    explicit scenario_t(karte_t* welt) : welt(welt) {}

    /// Reads the scenario file at `file_name`. An empty or unreadable name leaves no goal.
    void init(const std::string& file_name, karte_t* world);

    scenario_type_t get_type() const { return type; }
    bool is_active() const { return type != scenario_type_t::NONE; }
    /// The saved game that the scenario starts from.
    const std::string& get_savegame_name() const { return savegame_name; }

    std::string get_goal_text() const;
    int32_t completion_percent(int player_number) const;

    /// The world tells of targets that cease to exist.
    void forget_city(const stadt_t* city);
    void forget_factory(const fabrik_t* factory);

    void rdwr(loadsave_t& file);

private:
    struct store_count_t;

    /// `consumers` holds the factories through which the walk has come.
    void count_supply_chain(const fabrik_t& factory, store_count_t& count,
                            std::vector<const fabrik_t*>& consumers) const;
    int32_t supply_percent() const;

    karte_t* welt;
    std::string savegame_name;
    scenario_type_t type = scenario_type_t::NONE;
    int64_t factor = 0; ///< the size of the goal: currency units, trains or passengers
    const stadt_t* target_city = nullptr;
    const fabrik_t* target_factory = nullptr;
};
