/*
 * Replaces the running world with a saved one, or with the game of a server that is being joined.
 * The laden() that takes a name opens and checks the file, the laden() that takes a stream reads
 * it, and start_loaded_game() sets the world going. The stream has no index, so the load methods
 * must run in the order in which the data was written, and the file version decides which parts
 * exist and in what form. Objects are first read and then, in finish_loading(), linked to each
 * other once all are there.
 */
#include <filesystem>

#include "construction/bauer/fabrikbauer.h"
#include "construction/tools/krvmenu.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "foundation/utils/random.h"
#include "gui/windows.h"
#include "map/old_blockmanager.h"
#include "transport/krvconvoi.h"
#include "transport/krvdepot.h"
#include "transport/krvlinemgmt.h"
#include "world/busy_pointer.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/network.h"
#include "world/progress_bar.h"
#include "world/scenario.h"
#include "world/umgebung.h"

namespace {

// Both limits are themselves readable versions.
constexpr uint32_t OLDEST_READABLE_VERSION = save_version(0, 84, 6);
/// One ahead of what this program writes: a network server adds its random seed and frame rate.
constexpr uint32_t NEWEST_READABLE_VERSION = save_version(0, 102, 3);
/// From here on the players are those of the settings, and the convoys are counted.
constexpr uint32_t FREE_PLAYER_SLOTS_VERSION = save_version(0, 101, 0);

/// Dates are counted in months, in 32 bits.
constexpr int32_t FURTHEST_YEAR = 1000000;

/// Null when the file is open and of a version that can be read; else the text for the user.
const char* open_saved_game(loadsave_t& file, const std::string& path) {
    if (!file.rd_open(path)) {
        // With an error code the check returns false instead of throwing, so a missing file gets
        // the second text and a file that exists but cannot be opened as a game gets the first.
        std::error_code ignored;
        return std::filesystem::is_regular_file(path, ignored) ? "WRONGSAVE" : "Kann Spielstand\nnicht laden.\n";
    }
    const bool readable =
        file.get_version() >= OLDEST_READABLE_VERSION && file.get_version() <= NEWEST_READABLE_VERSION;
    return readable ? nullptr : "WRONGSAVE";
}

// The rdwr calls fill a reference; this makes the number usable inside an expression. Each call
// moves the stream on, so the order of calls counts.
int32_t read_i32(loadsave_t& file) {
    int32_t value = 0;
    file.rdwr_i32(value);
    return value;
}

int8_t read_i8(loadsave_t& file) {
    int8_t value = 0;
    file.rdwr_i8(value);
    return value;
}

// A stop without tiles is reported but stays in the list of stops, since other objects may still
// name it; finish_halts() deletes it later, along with stops that have no owner. A count of zero
// or less loads nothing.
void load_halts(karte_t* welt, loadsave_t& file) {
    for (int32_t count = read_i32(file); count > 0; --count) {
        const halthandle_t halt = haltestelle_t::new_halt(welt, file);
        if (!halt->has_tiles()) {
            dbg->warning("karte_t::laden()", "could not restore stop near %i,%i", halt->get_init_pos().x,
                         halt->get_init_pos().y);
        } else if (halt->get_owner() != nullptr) {
            halt->get_owner()->add_halt(halt);
        }
    }
}

void finish_halts() {
    // The placeholders go last: until a halt is finished, its packets still name them.
    std::vector<halthandle_t> placeholders;
    for (const halthandle_t halt : haltestelle_t::get_alle_haltestellen()) {
        if (halt->get_owner() != nullptr && halt->has_tiles()) {
            halt->laden_abschliessen();
        } else {
            placeholders.push_back(halt);
        }
    }
    // The handles were gathered in a list of their own, so the list of all stops is not being
    // walked while stops are deleted.
    for (const halthandle_t halt : placeholders) {
        haltestelle_t::delete_halt(halt);
    }
}

} // namespace

// Every refusal returns before destroy() is reached, so the present world is still there after a
// failed load. A failed join also closes the network and sets the step mode back to normal.
bool karte_t::laden(const std::string& file_name) {
    const busy_pointer_t busy;
    const bool joining = file_name.starts_with(NETWORK_NAME_PREFIX);
    loadsave_t file;
    std::optional<std::string> error;
    if (joining) {
        error = network_join(std::string_view(file_name).substr(NETWORK_NAME_PREFIX.size()));
    }
    if (!error) {
        if (const char* refusal = open_saved_game(file, paths::in_user_dir(joining ? NETWORK_GAME_FILE : file_name))) {
            error = refusal;
        }
    }
    if (error) {
        show_symbol_message(error->c_str(), WINDOW_PLAIN);
        if (joining) {
            network_shutdown();
            set_step_mode(step_mode_t::NORMAL);
        }
        return false;
    }

    // This must be settled before the file is read, because load_settings_and_date() chooses the
    // random seed and the timeline by it.
    if (joining) {
        umgebung_t::network_mode = true;
    } else {
        network_shutdown();
    }
    laden(file);
    // Set after reading, since laden(file) fills the settings from the file.
    settings.game_file_name = file_name;
    start_loaded_game();
    return true;
}

void karte_t::start_loaded_game() {
    if (umgebung_t::network_mode) {
        set_random_allowed(false);
        network_send_to_server("ask:ready");
    }
    show_symbol_message("Spielstand wurde\ngeladen!\n", WINDOW_TIMED);
    set_dirty();
    // A joined game stays in NETWORK_WAIT until the server's "do:ready" makes start_network_game()
    // switch it to NETWORK.
    set_step_mode(umgebung_t::network_mode ? step_mode_t::NETWORK_WAIT : step_mode_t::NORMAL);
    update_vehicle_timeline();
    positional_sounds_on = true;
    set_tool(werkzeug_t::general_tools[TOOL_QUERY], get_active_player());
}

// The old world is taken down first, with the frame timer off, the step mode on pause and the
// windows closed, so that none of them works on a half-built world. After destroy() there is no
// way back: broken data ends in dbg->fatal().
void karte_t::laden(loadsave_t& file) {
    frame_timer_disable();
    step_mode = step_mode_t::PAUSE;
    select_query_tool_for_all();
    destroy_all_windows();
    const progress_bar_t empty_bar("Loading map ...", 1);
    destroy();
    spare_time = 0;
    step_rate = UNMEASURED_STEP_RATE;

    load_settings_and_date(file);
    create_loaded_players(file);
    // Every row of squares counts twice: once read, and once finished.
    progress_bar_t progress(nullptr, 2 * height);

    // The count is taken out and set to zero before the first city is added, so add_city() starts
    // from none.
    for (int32_t count = std::exchange(settings.city_count, 0); count > 0; --count) {
        add_city(new stadt_t(this, file));
    }
    old_blockmanager_t::rdwr(this, file);
    load_squares(file, progress);
    load_height_grid(file);
    load_old_slopes(file);
    set_window_world(this);

    load_factories(file);
    // Only versions after 0.82.3 and before 0.88.3 hold the human player's lines at this place in
    // the stream.
    if (file.get_version() > save_version(0, 82, 3) && file.get_version() < save_version(0, 88, 3)) {
        players[PLAYER_HUMAN]->get_lines().rdwr(file);
    }
    if (file.get_version() >= save_version(0, 99, 8)) {
        load_halts(this, file);
    }
    load_convoys(file);
    load_players(file);
    old_blockmanager_t::laden_abschliessen(this);

    // Read in a statement of its own, so that x surely comes off the stream before y.
    const int32_t view_x = read_i32(file);
    const koord view_centre(view_x, read_i32(file));
    // A centre outside the map has no corner heights to ask for, so it gets height 0.
    set_view_position(view_centre, ist_in_kartengrenzen(view_centre) ? min_corner_height(view_centre) : 0);
    update_season_and_snowline();
    finish_loading(progress);

    if (file.get_version() >= save_version(0, 99, 18)) {
        rdwr_statistics(file);
        reference_population = month_history[1][WORLD_CITIZENS];
        scenario->rdwr(file);
    } else {
        rebuild_statistics();
    }
    minimap_set_world(this);
}

void karte_t::load_settings_and_date(loadsave_t& file) {
    const einstellungen_t& defaults = umgebung_t::default_settings;
    settings.rdwr(file);
    // The size is checked before init_tiles() uses it to lay out the map.
    if (settings.size_x < 1 || settings.size_x > MAX_SIDE || settings.size_y < 1 || settings.size_y > MAX_SIDE) {
        dbg->fatal("karte_t::laden()", "Savegame file mangled (a map of %i x %i)!", settings.size_x, settings.size_y);
    }
    if (umgebung_t::network_mode) {
        // All machines in a network game must draw the same random numbers, so the seed comes from
        // the settings just read and the user's own timeline choice is not applied.
        set_random_seeds(settings.random_seed, KEEP_SEED);
    } else if (settings.player_change_allowed && defaults.use_timeline != einstellungen_t::TIMELINE_AS_SAVED) {
        settings.use_timeline = defaults.use_timeline;
    }
    apply_settings();
    init_tiles(settings.size_x, settings.size_y);
    fabrikbauer_t::build_spacing_map(this);

    // The ticks are stored as a signed number but used as unsigned: a stored -1 becomes
    // 4294967295.
    const auto saved_ticks = static_cast<uint32_t>(read_i32(file));
    const int32_t saved_month = read_i32(file);
    int32_t saved_year = 0;
    file.rdwr_i32(saved_year, -FURTHEST_YEAR, FURTHEST_YEAR);
    // Before 0.86.6 the year was counted from the start of the game: a stored 5 with a starting
    // year of 1930 becomes 1935.
    if (file.get_version() < save_version(0, 86, 6)) {
        saved_year += defaults.starting_year;
    }
    set_date(saved_year, saved_month, saved_ticks);
    update_vehicle_timeline();
}

// Runs before anything that belongs to a player is read. The human and the public player must
// exist, as laden() uses the human one without asking again.
void karte_t::create_loaded_players(const loadsave_t& file) {
    if (file.get_version() < FREE_PLAYER_SLOTS_VERSION) {
        settings.set_old_player_types();
    }
    for (int slot = 0; slot < PLAYER_NOBODY; ++slot) {
        new_spieler(slot, settings.player_type[slot]);
    }
    if (!players[PLAYER_HUMAN] || !players[PLAYER_PUBLIC]) {
        dbg->fatal("karte_t::laden()", "Savegame file mangled (no players)!");
    }
}

// Squares are stored row by row, with x running fastest. Each must come out with a ground, because
// later steps such as load_old_slopes() use it without a check.
void karte_t::load_squares(loadsave_t& file, progress_bar_t& progress) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (file.is_eof()) {
                dbg->fatal("karte_t::laden()", "Savegame file mangled (too short)!");
            }
            tile_at(x, y)->rdwr(file, this, koord(x, y));
            if (top_ground_at(x, y) == nullptr) {
                dbg->fatal("karte_t::laden()", "Savegame file mangled (no ground at %i,%i)!", x, y);
            }
        }
        progress.advance();
    }
}

// Up to 0.102.1 the corner heights are stored one after another, before 0.99.5 as 32-bit numbers
// in a finer unit. Newer files have no grid, and the heights come from the squares, so
// load_squares() must have run.
void karte_t::load_height_grid(loadsave_t& file) {

    if (file.get_version() <= save_version(0, 102, 1)) {
        const bool in_sixteenths = file.get_version() < save_version(0, 99, 5);
        for (int8_t& h : grid_heights) {
            h = in_sixteenths ? static_cast<int8_t>(read_i32(file) / OLD_HEIGHT_UNIT) : read_i8(file);
        }
        return;
    }
    // Each square has set its north-west corner. The south and east borders lie at the water level from the start.
    std::fill_n(grid_heights.begin(), width + 1, water_level);
    // This is the west border. There is one more row of corners than of squares, so y runs up to
    // height itself: 4 rows of squares have corners 0 to 4.
    for (int y = 0; y <= height; ++y) {
        set_grid_height(koord(0, y), water_level);
    }
}

void karte_t::load_old_slopes(loadsave_t& file) {
    if (file.get_version() >= save_version(0, 88, 9)) {
        return;
    }
    for (const planquadrat_t& square : all_squares()) {
        grund_t& ground = *square.get_karten_boden();
        ground.set_slope(read_i8(file));
        // Up to 0.88.0 a foundation could lie on a slope. It is raised to its highest corner and
        // made flat, and its objects follow, so set_height() must come before their new position
        // is read. The corner heights come from load_height_grid(), which therefore runs earlier.
        if (file.get_version() <= save_version(0, 88, 0) && ground.get_typ() == grund_t::typ::FOUNDATION) {
            ground.set_height(max_corner_height(ground.get_pos().get_2d()));
            ground.set_slope(SLOPE_FLAT);
            for (ding_t* object : ground.get_objects()) {
                object->set_pos(ground.get_pos());
            }
        }
    }
}

void karte_t::load_factories(loadsave_t& file) {
    for (int32_t count = read_i32(file); count > 0; --count) {
        auto fab = std::make_unique<fabrik_t>(this, file);
        if (fab->get_besch() != nullptr) {
            factories.append(fab.release());
        } else {
            // The constructor has already read this factory's data, so the stream stands at the
            // next one; the unique_ptr frees the object.
            dbg->error("karte_t::laden()", "Unknown fabrik skipped!");
        }
    }
    // Finishing waits until the whole list is loaded.
    for (fabrik_t* fab : factories) {
        fab->laden_abschliessen();
    }
    // Older games did not store where the townspeople work.
    if (file.get_version() < save_version(0, 99, 14)) {
        for (stadt_t* city : cities) {
            city->link_all_factories();
        }
    }
}

void karte_t::load_convoys(loadsave_t& file) {
    const bool counted = file.get_version() >= FREE_PLAYER_SLOTS_VERSION;
    uint16_t remaining = 0;
    if (counted) {
        file.rdwr_i16(remaining);
    }
    // Older files put a tag before each convoy and an end tag after the last, and testing the
    // condition reads that tag. In the counted form a count of 2 gives two turns; the count wraps
    // past zero when the loop ends and is not used again.
    while (counted ? remaining-- > 0 : file.rd_obj_id() != "Ende Convois") {
        const convoihandle_t cnv = convoys.append(convoi_t::load(this, file));
        if (!cnv->in_depot()) {
            register_sync_object(cnv.get());
            continue;
        }
        const grund_t* ground = ground_at(cnv->get_pos());
        // A convoy in a depot needs one at its position, which is looked up on the loaded squares;
        // without it the convoy is removed.
        if (depot_t* depot = ground != nullptr ? ground->get_depot() : nullptr) {
            cnv->enter_depot(depot);
        } else {
            dbg->error("karte_t::laden()", "no depot for convoi, blocks may now be wrongly reserved!");
            cnv->destroy();
        }
    }
}

// Only filled slots have data in the stream, so the players must be those made by
// create_loaded_players(), or all later reads would be shifted.
void karte_t::load_players(loadsave_t& file) {
    for (int slot = 0; slot < PLAYER_SLOTS; ++slot) {
        if (players[slot]) {
            players[slot]->rdwr(file);
        } else {
            settings.password[slot].clear();
        }
        settings.player_active[slot] = players[slot] && players[slot]->is_ai_active();
    }
}

// The order matters: grounds come first, then convoys, stops, players and cities. Placeholder
// stops are thus gone before the players and cities are finished.
void karte_t::finish_loading(progress_bar_t& progress) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const planquadrat_t& square = *tile_at(x, y);
            // Finishing an object may add a ground to its square.
            for (unsigned i = 0; i < square.get_ground_count(); ++i) {
                square.get_ground_at_index(i)->laden_abschliessen();
            }
        }
        progress.advance();
    }
    for_each_convoy([](convoi_t& convoy) { convoy.laden_abschliessen(); });
    finish_halts();
    for (spieler_t* player : existing_players()) {
        player->laden_abschliessen();
    }
    for (stadt_t* city : cities) {
        city->laden_abschliessen();
    }
    reweigh_cities();
    // Built anew, as the map made in load_settings_and_date() came before any factory was read.
    fabrikbauer_t::build_spacing_map(this);

    increment_schedule_change_counter();
    // Runs after finish_halts(), so no placeholder is asked for the stops it serves.
    for (const halthandle_t halt : haltestelle_t::get_alle_haltestellen()) {
        halt->collect_served_halts();
    }
}
