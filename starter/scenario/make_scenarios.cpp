// Makes the scenarios of the starter set. The game itself builds each world and saves it; beside the saved game goes
// the file that names its goal. The build runs this once the pak set is written, with the folder to fill.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "besch/fabrik_besch.h"
#include "besch/haus_besch.h"
#include "construction/bauer/fabrikbauer.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "support/headless_game.h"
#include "world/scenario.h"
#include "world/umgebung.h"

namespace {

constexpr int MAP_SIDE = 96;
constexpr int16_t STARTING_YEAR = 1930;

/// The goal of a scenario, in the keys of its file.
struct goal_t {
    scenario_type_t type = scenario_type_t::NONE;
    int64_t factor = 1;
    koord factory_pos = koord::invalid;
};

/// A small map of the first year of the timeline, without industry. `map_number` chooses the landscape.
einstellungen_t country_settings(int map_number, int towns) {
    einstellungen_t settings = umgebung_t::default_settings;
    settings.size_x = MAP_SIDE;
    settings.size_y = MAP_SIDE;
    settings.map_number = map_number;
    settings.city_count = towns;
    settings.use_timeline = 1;
    settings.starting_year = STARTING_YEAR;
    settings.factory_chain_count = 0;
    settings.attraction_count = 1;
    return settings;
}

/// A factory on a free site near `centre`, delivering to the factory at `supplied`; null when there is no site.
const fabrik_t* build_factory(const char* name, koord centre, koord supplied = koord::invalid) {
    constexpr int SEARCH_RADIUS = 8;
    karte_t& welt = the_world();
    const fabrik_besch_t* desc = fabrikbauer_t::get_fabesch(name);
    const haus_besch_t* building = desc->get_building();
    const koord3d site =
        fabrikbauer_t::find_random_site(&welt, centre, SEARCH_RADIUS, building->get_size(0), false, building, false);
    if (!site.is_valid()) {
        return nullptr;
    }
    return fabrikbauer_t::build_factory(&welt, supplied, desc, 0, site, welt.get_public_player());
}

/// A power plant in the lowland, and a coal mine a short railway away across the road between two villages.
bool make_power_plant_world(goal_t& goal) {
    constexpr koord PLANT_CENTRE{52, 44};
    constexpr koord MINE_CENTRE{26, 52};
    constexpr int LOWLAND_MAP_NUMBER = 3;
    constexpr int VILLAGES = 2;
    constexpr int32_t VILLAGE_CITIZENS = 1000;
    einstellungen_t settings = country_settings(LOWLAND_MAP_NUMBER, VILLAGES);
    settings.mean_citizen_count = VILLAGE_CITIZENS;
    new_world(settings);
    const fabrik_t* plant = build_factory("Coal Power Plant", PLANT_CENTRE);
    if (plant == nullptr || build_factory("Coal Mine", MINE_CENTRE, plant->get_pos().get_2d()) == nullptr) {
        return false;
    }
    goal = {scenario_type_t::SUPPLY_FACTORY, 1, plant->get_pos().get_2d()};
    return true;
}

/// Three towns along a valley road, each grown to its size. One bus line through them comes near the goal; a player
/// who serves more of their streets reaches it.
bool make_valley_world(goal_t& goal) {
    constexpr int32_t TOWN_SIZES[] = {1800, 1400, 1100};
    constexpr int64_t PASSENGERS_IN_A_MONTH = 600;
    constexpr int VALLEY_MAP_NUMBER = 40;
    new_world(country_settings(VALLEY_MAP_NUMBER, std::size(TOWN_SIZES)));
    const weighted_vector_tpl<stadt_t*>& towns = the_world().get_cities();
    if (towns.get_count() != std::size(TOWN_SIZES)) {
        return false;
    }
    for (size_t i = 0; i < std::size(TOWN_SIZES); ++i) {
        towns[i]->change_size(std::max(0, TOWN_SIZES[i] - towns[i]->get_citizens()));
    }
    goal = {scenario_type_t::TRANSPORT_PASSENGERS, PASSENGERS_IN_A_MONTH};
    return true;
}

bool write_scenario(const std::string& folder, const std::string& name, const goal_t& goal) {
    const std::string savegame = name + ".sve";
    if (!the_world().speichern(folder + savegame, true)) {
        return false;
    }
    std::ofstream file(folder + name + ".tab");
    file << "savegame=" << savegame << "\ntype=" << static_cast<int>(goal.type) << "\nfactor=" << goal.factor << '\n';
    if (goal.factory_pos.is_valid()) {
        file << "factorypos=" << goal.factory_pos.x << ',' << goal.factory_pos.y << '\n';
    }
    return file.good();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_scenarios FOLDER\n", stderr);
        return 2;
    }
    // The game takes a relative name to lie in its user folder. The folder holds nothing but what this run makes.
    const std::string folder = std::filesystem::absolute(argv[1]).string() + '/';
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The game tells of its progress, which a build need not show; errors go to the error stream.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        return 1;
    }

    struct scenario_maker_t {
        const char* name;
        bool (*make)(goal_t&);
    };
    for (const auto& [name, make] : {scenario_maker_t{"Keep the lights on", make_power_plant_world},
                                     scenario_maker_t{"Buses for the valley", make_valley_world}}) {
        goal_t goal;
        if (!make(goal) || !write_scenario(folder, name, goal)) {
            std::fprintf(stderr, "make_scenarios: cannot make \"%s\"\n", name);
            return 1;
        }
    }
    return 0;
}
