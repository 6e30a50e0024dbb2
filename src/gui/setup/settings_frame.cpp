/*
 * Edits a settings record in place through four pages of inputs. build_pages() fills the inputs
 * from the record, and read() carries the values back when the window closes, after which an open
 * dialog for a new world is refreshed. The two buttons change the record at once and build the
 * pages again, which drops numbers typed but not yet stored.
 */
#include "gui/setup/settings_frame.h"

#include "economy/krvcity.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "gui/setup/welt_gui.h"
#include "world/kervconf.h"
#include "world/umgebung.h"

namespace {

/// That dialog shows some of the same values.
void update_new_world_dialog() {
    if (welt_gui_t* const dialog = welt_gui_t::find_open()) {
        dialog->show_settings();
    }
}

} // namespace

settings_frame_t::settings_frame_t(einstellungen_t& settings)
    : setup_frame_t("Setting", "settings.txt", {320, 240}), settings(settings) {
    constexpr koord BUTTON_SIZE{BUTTON_WIDTH, BUTTON_HEIGHT};
    add_button(configuration_button, button_t::ROUND_BOX, "Kervconf.tab", {0, 0}, BUTTON_SIZE,
               [this] { revert_to_configuration(); });
    add_button(last_world_button, button_t::ROUND_BOX, "Default.sve", {BUTTON_WIDTH, 0}, BUTTON_SIZE,
               [this] { revert_to_last_new_world(); });
    build_pages();

    tabs.set_pos({0, BUTTON_HEIGHT});
    tabs.add_tab(&general_pane, translator::translate("General"));
    tabs.add_tab(&economy_pane, translator::translate("Economy"));
    tabs.add_tab(&routing_pane, translator::translate("Routing"));
    tabs.add_tab(&costs_pane, translator::translate("Costs"));
    add_komponente(&tabs);

    set_min_windowsize({320, 80});
    set_resizemode(resize_mode_t::BOTH);
    // Changes the size by nothing, but gives the tabs their first size.
    settings_frame_t::resize({0, 0});
}

void settings_frame_t::resize(koord delta) {
    gui_frame_t::resize(delta);
    tabs.set_size(get_client_size() - tabs.get_pos());
}

void settings_frame_t::infowin_event(const ui_event_t* ev) {
    // All pages must be read before the other dialog is refreshed, or it would show old values.
    if (ev->is_window_closing()) {
        general.read();
        routing.read();
        economy.read();
        costs.read();
        update_new_world_dialog();
    }
    gui_frame_t::infowin_event(ev);
}

void settings_frame_t::after_action() {
    update_new_world_dialog();
}

void settings_frame_t::build_pages() {
    general.init(settings);
    economy.init(settings);
    routing.init(settings);
    costs.init(settings);
}

void settings_frame_t::revert_to_configuration() {
    const auto read_configuration = [this](const std::string& path) {
        if (tab_reader_t file; file.open(path)) {
            parse_kervconf(settings, file);
        }
    };
    // The pages also show values of the environment, so these return to their defaults together
    // with the record.
    umgebung_t::init_defaults();
    settings = einstellungen_t();
    // The files are parsed into the same record one after the other, so a later one prevails: the
    // user's over the pak set's, and that over the program's. A file that cannot be opened is
    // skipped.
    read_configuration(paths::program_dir + "config/kervconf.tab");
    stadt_t::cityrules_init();
    read_configuration(paths::pak_dir() + "config/kervconf.tab");
    read_configuration(paths::user_dir + "kervconf.tab");
    build_pages();
}

void settings_frame_t::revert_to_last_new_world() {
    // A damaged file changes nothing, as a missing one does.
    const std::string path = paths::user_dir + "default.sve";
    try {
        if (loadsave_t file; file.rd_open(path, loadsave_t::on_damage_t::THROW)) {
            // rdwr() may throw halfway, so it fills a copy, and the record is assigned only after
            // a complete read.
            einstellungen_t last_new_world = settings;
            last_new_world.rdwr(file);
            settings = last_new_world;
        }
    } catch (const loadsave_t::damaged_file_t& damage) {
        dbg->warning("settings_frame_t::revert_to_last_new_world()", "%s is damaged (%s)", path.c_str(), damage.what());
    }
    // Runs even when nothing was loaded, so the inputs then return to the values of the record.
    build_pages();
}
