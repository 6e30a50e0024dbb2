/*
 * Feeds damaged configuration files to the game and checks that it survives reading and using
 * them. Most tests go through `expect_survival`, which strips the intact file to its settings,
 * damages these afresh for each round, puts them in place of the file and calls `use`. The
 * scenario test builds its own text, as it has to name a city and a factory of the current world.
 */
#include <regex>

#include "besch/sound_besch.h"
#include "besch/vehikelbauer.h"
#include "broken/game_copy.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "foundation/utils/format.h"
#include "foundation/utils/paths.h"
#include "map/dings/baum.h"
#include "platform/krvsys.h"
#include "world/scenario.h"
#include "world/umgebung.h"

namespace {

/// Comments would soak up most of the damage. Keys that are merely switched off are switched on.
std::string settings_in(std::string_view name) {
    // The key must follow the line start or the # directly: "#speed = 3" becomes "speed = 3",
    // while "# speed = 3" is dropped as a comment. The match takes the newline before a line but
    // not the one after it, which the next line needs for its own match.
    const std::regex setting(R"((?:^|\n)#?([a-z][^ =\n]* *=.*))");
    const std::string file = original_file(name);
    std::string settings;
    for (std::sregex_iterator match(file.begin(), file.end(), setting), end; match != end; ++match) {
        settings += match->str(1) + '\n';
    }
    return settings;
}

/// `use` reads the damaged file and plays with what it says.
void expect_survival(std::string_view name, int short_round, void (*prepare)(), void (*use)()) {
    // Plain function pointers admit only lambdas without captures, so `use` can share nothing with
    // the test but global state.
    const std::string settings = settings_in(name);
    // Without this, a file in which no setting is found would pass with nothing tested.
    ASSERT_FALSE(settings.empty());
    EXPECT_TRUE(survives_round(round_size(short_round), prepare, [&](damage_t& damage) {
        replace_file(name, damage.text(settings));
        use();
    }));
}

void play_in_new_world() {
    new_world(small_world_settings());
    play_a_little();
}

TEST(Broken, Configuration) {
    expect_survival("config/kervconf.tab", 3, copy_and_boot_game, [] {
        reset_game();
        play_in_new_world();
    });
}

TEST(Broken, Menus) {
    expect_survival("starter/config/menuconf.tab", 2, copy_game, [] {
        new_flat_world(16, 16);
        show_toolbars();
    });
}

TEST(Broken, CityRules) {
    expect_survival("config/cityrules.tab", 3, copy_and_boot_game, [] {
        // The rules are read again here, since the game booted with the intact file. This has to
        // come before the world that is to use them.
        stadt_t::cityrules_init();
        play_in_new_world();
    });
}

TEST(Broken, ForestRules) {
    expect_survival("config/forestrules.tab", 3, copy_and_boot_game, [] {
        baum_t::forestrules_init();
        umgebung_t::no_tree = false;
        new_world(empty_map_settings(48, 48));
        play_a_little();
    });
}

TEST(Broken, SpeedBonus) {
    expect_survival("starter/config/speedbonus.tab", 20, copy_and_boot_game, [] {
        vehikelbauer_t::speedbonus_init(paths::pak_dir());
        for (uint8_t waytype = 0; waytype <= to_underlying(waytype_t::AIR); ++waytype) {
            // The years run from 1 to 2997 in steps of 7. The results are dropped, as only
            // surviving the lookup counts.
            for (int32_t year = 1; year < 3000; year += 7) {
                vehikelbauer_t::get_speedbonus(year * MONTHS_PER_YEAR, waytype_t{waytype});
            }
        }
    });
}

TEST(Broken, SoundTable) {
    expect_survival("starter/sound/sound.tab", 5, copy_and_boot_game, [] {
        dr_init_sound();
        sound_besch_t::init();
        set_effects_mute(false);
        for (int slot = 0; slot <= SOUND_SLOT_CASH; ++slot) {
            play_sound_effect(sound_besch_t::get_compatible_sound_id(slot));
        }
    });
}

TEST(Broken, Scenarios) {
    const auto prepare = [] {
        copy_and_boot_game();
        new_world(small_world_settings());
    };
    EXPECT_TRUE(survives_round(round_size(20), prepare, [](damage_t& damage) {
        karte_t& welt = the_world();
        // The type is one of four in a row, beginning with SUPPLY_FACTORY. The world must have a
        // city and a factory, whose name and position make the intact goal valid before it is
        // damaged.
        const std::string goal = format_text("savegame=start.sve\ntype=%d\nfactor=1000\ncityname=%s\nfactorypos=%s\n",
                                             to_underlying(scenario_type_t::SUPPLY_FACTORY) + damage.below(4),
                                             welt.get_cities()[0]->get_name(),
                                             (*welt.get_factories().begin())->get_pos().get_2d().to_text());
        scenario_t& scenario = *welt.get_scenario();
        scenario.init(replace_file("starter/scenario/goal.tab", damage.text(goal)), &welt);
        scenario.get_goal_text();
        scenario.completion_percent(PLAYER_HUMAN);
        welt.advance_months(1);
        run_for(1s);
    }));
}

} // namespace
