#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "gui/windows.h"
#include "transport/krvconvoi.h"
#include "world/busy_pointer.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/progress_bar.h"
#include "world/scenario.h"
#include "world/umgebung.h"

// Only the current version is ever written; krvworld_load.cpp knows how the older ones differ.
// Saving must leave the game as it is, or a network client that saves would drift away from the others.

bool karte_t::speichern(const std::string& file_name, bool silent) {
    const busy_pointer_t busy;
    loadsave_t file;
    if (!file.wr_open(paths::in_user_dir(file_name), static_cast<loadsave_t::mode_t>(umgebung_t::save_mode),
                      paths::pak_folder)) {
        show_symbol_message("Kann Spielstand\nnicht speichern.\n", WINDOW_PLAIN);
        dbg->error("karte_t::speichern()", "cannot open file for writing! check permissions!");
        return false;
    }
    speichern(file, silent);
    const std::optional<std::string> error = file.close();
    if (error) {
        show_symbol_message(translator::format("Error during saving:\n%s", *error).c_str(), WINDOW_TIMED);
    } else if (!silent) {
        show_symbol_message("Spielstand wurde\ngespeichert!\n", WINDOW_TIMED);
        settings.game_file_name = file_name;
    }
    set_now();
    return !error;
}

void karte_t::speichern(loadsave_t& file, bool silent) {
    // Whatever moved while the file is written would be in it twice, or not at all.
    const world_time_hold_t hold;
    put_away_tool_clicks_for_saving();
    // Some buildings cannot be stored in every rotation.
    int turns = 0;
    for (; cannot_save() && turns < TURNS_PER_CIRCLE; ++turns) {
        rotate90();
    }
    write_game(file, silent);
    for (; turns % TURNS_PER_CIRCLE != 0; ++turns) {
        rotate90();
    }
}

void karte_t::write_game(loadsave_t& file, bool silent) {
    // A silent save shows the world instead of a progress bar.
    const auto keep_screen_alive = [silent] {
        if (silent) {
            frame_interrupt_check();
        }
    };

    einstellungen_t saved_settings = settings;
    // The climate dialog may have changed the setting since, but the coasts lie where they are.
    saved_settings.water_level = water_level;
    for (int slot = 0; slot < PLAYER_SLOTS; ++slot) {
        if (!players[slot]) {
            saved_settings.player_type[slot] = player_type_t::NONE;
        }
    }
    saved_settings.rdwr(file);
    file.rdwr_i32(ticks);
    file.rdwr_i32(month);
    file.rdwr_i32(year);

    for (stadt_t* city : cities) {
        city->rdwr(file);
        keep_screen_alive();
    }
    write_squares(file, silent);

    uint32_t count = factories.get_count();
    file.rdwr_i32(count);
    for (fabrik_t* fab : factories) {
        fab->rdwr(file);
        keep_screen_alive();
    }
    count = haltestelle_t::get_alle_haltestellen().get_count();
    file.rdwr_i32(count);
    for (const halthandle_t halt : haltestelle_t::get_alle_haltestellen()) {
        halt->rdwr(file);
    }
    count = convoys.get_count();
    file.rdwr_i16(count);
    for (const convoihandle_t cnv : convoys) {
        cnv->rdwr(file);
    }
    keep_screen_alive();

    for (spieler_t* player : existing_players()) {
        player->rdwr(file);
    }
    file.rdwr_i32(view_position.x);
    file.rdwr_i32(view_position.y);
    rdwr_statistics(file);
    scenario->rdwr(file);
}

void karte_t::write_squares(loadsave_t& file, bool silent) {
    std::optional<progress_bar_t> progress;
    if (!silent) {
        progress.emplace("Saving map ...", height);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            tile_at(x, y)->rdwr(file, this, koord(x, y));
        }
        if (progress) {
            progress->advance();
        } else {
            frame_interrupt_check();
        }
    }
}

void karte_t::rdwr_statistics(loadsave_t& file) {
    for (world_history_t* history : {&year_history, &month_history}) {
        for (auto& row : *history) {
            for (int64_t& value : row) {
                file.rdwr_amount(value);
            }
        }
    }
}
