// The tools that open a window.

#include "construction/tools/krvmenu.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/windows.h"
#include "transport/krvlinemgmt.h"
#include "world/krvworld.h"

namespace {

/// Opens its window in place of becoming the current tool, and shows as selected while that is open.
class window_tool_t : public werkzeug_t {
public:
    /// Windows that can replace or reshape the world open on every machine of a network game.
    enum scope_t : uint8_t { THIS_MACHINE, ALL_MACHINES };

    // The tooltip is kept as a bare pointer, so it must outlive the tool; the constructors below
    // pass string literals. Tools that leave out the scope open their window only on the machine
    // where they were chosen.
    window_tool_t(const char* tooltip, magic_t magic, scope_t scope = THIS_MACHINE)
        : tooltip(tooltip), magic(magic), scope(scope) {}

    // The base class compares the tool with the player's selected tool, which could not work here
    // because init() refuses selection. The open window stands in for it, looked up under the
    // number that applies to the active player.
    bool is_current_tool(karte_t* welt) const final { return is_window_open(magic_for(welt->get_active_player())); }
    // Replaces the base rule, which looks at whether the tool is listed. With ALL_MACHINES both
    // this and work_runs_local() are false, so the call has to go through the server first.
    bool init_runs_local() const final { return scope == THIS_MACHINE; }
    bool work_runs_local() const final { return scope == THIS_MACHINE; }
    std::string tooltip_text(const spieler_t*) const final { return translator::translate(tooltip); }

    // False keeps the player's current tool in place, for instance a half-used building tool,
    // while the window opens beside it. The result is the same when open() decides to do nothing.
    bool init(karte_t* welt, spieler_t* player) final {
        open(welt, player);
        return false;
    }

private:
    // Override this where each player has a window of their own. The result must be the number
    // under which open() registers its window, or the icon's highlight will not follow the window.
    virtual magic_t magic_for(const spieler_t*) const { return magic; }
    virtual void open(karte_t* welt, spieler_t* player) = 0;

    // A translation key, looked up again at each tooltip_text() call instead of being stored
    // translated.
    const char* tooltip;
    magic_t magic;
    scope_t scope;
};

/// The public player runs no lines.
struct wkz_lines_t final : window_tool_t {
    // MAGIC_NONE is only a filler here: magic_for() is overridden below, so the stored number is
    // not consulted.
    wkz_lines_t() : window_tool_t("Line Management", MAGIC_NONE) {}

    // The null test has to come first because is_public() is called through the pointer. Without a
    // player the normal icon is returned.
    image_id_t icon_for_player(const spieler_t* player) const override {
        return player != nullptr && player->is_public() ? NO_IMAGE : icon;
    }

    // Derived from the address of the player's own line management, so the highlight follows the
    // active player's window and not that of another player. The player must not be null.
    magic_t magic_for(const spieler_t* player) const override { return magic_of(&player->get_lines()); }

    // The test for the public player is repeated because a hidden icon only keeps the tool out of
    // palettes; init() can still be reached in other ways, such as by a shortcut key.
    void open(karte_t*, spieler_t* player) override {
        if (!player->is_public()) {
            player->get_lines().open_line_window();
        }
    }
};

// The number comes from the player object, as the window shows one player's finances. The
// MAGIC_NONE given to the constructor is again unused.
struct wkz_finances_t final : window_tool_t {
    wkz_finances_t() : window_tool_t("Finanzen", MAGIC_NONE) {}
    magic_t magic_for(const spieler_t* player) const override { return magic_of(player); }
    void open(karte_t*, spieler_t* player) override { open_finance_window(player); }
};

struct wkz_help_t final : window_tool_t {
    wkz_help_t() : window_tool_t("Help", MAGIC_GENERAL_HELP) {}
    // The number passed here must equal the one given to the constructor, since is_current_tool()
    // looks for the window under the latter.
    void open(karte_t*, spieler_t*) override { open_help_window("general.txt", MAGIC_GENERAL_HELP); }
};

struct wkz_optionen_t final : window_tool_t {
    wkz_optionen_t() : window_tool_t("Einstellungsfenster", MAGIC_OPTIONS) {}
    void open(karte_t* welt, spieler_t*) override { open_options_window(welt); }
};

struct wkz_minimap_t final : window_tool_t {
    wkz_minimap_t() : window_tool_t("Reliefkarte", MAGIC_MINIMAP) {}
    void open(karte_t* welt, spieler_t*) override { open_minimap_window(welt); }
};

struct wkz_messages_t final : window_tool_t {
    wkz_messages_t() : window_tool_t("Mailbox", MAGIC_MAILBOX) {}
    void open(karte_t* welt, spieler_t*) override { open_mailbox_window(welt); }
};

struct wkz_players_t final : window_tool_t {
    wkz_players_t() : window_tool_t("Spielerliste", MAGIC_PLAYER_LIST) {}
    void open(karte_t* welt, spieler_t*) override { open_player_list(welt); }
};

struct wkz_displayoptions_t final : window_tool_t {
    wkz_displayoptions_t() : window_tool_t("Helligk.", MAGIC_DISPLAY_OPTIONS) {}
    void open(karte_t* welt, spieler_t*) override { open_display_options(welt); }
};

struct wkz_sound_t final : window_tool_t {
    wkz_sound_t() : window_tool_t("Sound", MAGIC_SOUND) {}
    void open(karte_t*, spieler_t*) override { open_sound_window(); }
};

struct wkz_language_t final : window_tool_t {
    wkz_language_t() : window_tool_t("Sprache", MAGIC_LANGUAGE) {}
    void open(karte_t*, spieler_t*) override { open_language_window(); }
};

struct wkz_playercolor_t final : window_tool_t {
    wkz_playercolor_t() : window_tool_t("Farbe", MAGIC_PLAYER_COLORS) {}
    // The window is opened for one player, but the highlight check uses one fixed number whichever
    // player is active. The same holds for the halt and convoi lists below.
    void open(karte_t*, spieler_t* player) override { open_player_color_window(player); }
};

struct wkz_jump_t final : window_tool_t {
    wkz_jump_t() : window_tool_t("Jump to", MAGIC_JUMP) {}
    void open(karte_t* welt, spieler_t*) override { open_jump_window(welt); }
};

struct wkz_load_t final : window_tool_t {
    wkz_load_t() : window_tool_t("Laden", MAGIC_LOAD, ALL_MACHINES) {}
    void open(karte_t* welt, spieler_t*) override {
        // The order matters: closing the windows after opening the new one would close the load
        // window as well. Because of ALL_MACHINES, this clears the windows of every machine in a
        // network game.
        destroy_all_windows();
        open_load_window(welt);
    }
};

struct wkz_save_t final : window_tool_t {
    // Shares the scope of the load tool but leaves the other windows open.
    wkz_save_t() : window_tool_t("Speichern", MAGIC_SAVE, ALL_MACHINES) {}
    void open(karte_t* welt, spieler_t*) override { open_save_window(welt); }
};

struct wkz_list_halt_t final : window_tool_t {
    wkz_list_halt_t() : window_tool_t("hl_title", MAGIC_HALT_LIST) {}
    void open(karte_t*, spieler_t* player) override { open_halt_list(player); }
};

struct wkz_list_convoi_t final : window_tool_t {
    wkz_list_convoi_t() : window_tool_t("cl_title", MAGIC_CONVOI_LIST) {}
    void open(karte_t*, spieler_t* player) override { open_convoi_list(player); }
};

struct wkz_list_town_t final : window_tool_t {
    wkz_list_town_t() : window_tool_t("tl_title", MAGIC_CITY_LIST) {}
    void open(karte_t* welt, spieler_t*) override { open_city_list(welt); }
};

struct wkz_list_goods_t final : window_tool_t {
    wkz_list_goods_t() : window_tool_t("gl_title", MAGIC_GOODS_LIST) {}
    void open(karte_t* welt, spieler_t*) override { open_goods_list(welt); }
};

struct wkz_list_factory_t final : window_tool_t {
    wkz_list_factory_t() : window_tool_t("fl_title", MAGIC_FACTORY_LIST) {}
    void open(karte_t* welt, spieler_t*) override { open_factory_list(welt); }
};

struct wkz_list_curiosity_t final : window_tool_t {
    wkz_list_curiosity_t() : window_tool_t("curlist_title", MAGIC_ATTRACTION_LIST) {}
    void open(karte_t* welt, spieler_t*) override { open_attraction_list(welt); }
};

struct wkz_factorybuilder_t final : window_tool_t {
    wkz_factorybuilder_t() : window_tool_t("factorybuilder", MAGIC_FACTORY_EDITOR) {}
    void open(karte_t* welt, spieler_t* player) override { open_factory_editor(welt, player); }
};

struct wkz_attractionbuilder_t final : window_tool_t {
    wkz_attractionbuilder_t() : window_tool_t("curiosity builder", MAGIC_ATTRACTION_EDITOR) {}
    void open(karte_t* welt, spieler_t* player) override { open_attraction_editor(welt, player); }
};

struct wkz_housebuilder_t final : window_tool_t {
    wkz_housebuilder_t() : window_tool_t("citybuilding builder", MAGIC_CITY_BUILDING_EDITOR) {}
    void open(karte_t* welt, spieler_t* player) override { open_city_building_editor(welt, player); }
};

struct wkz_treebuilder_t final : window_tool_t {
    wkz_treebuilder_t() : window_tool_t("baum builder", MAGIC_TREE_EDITOR) {}
    void open(karte_t* welt, spieler_t* player) override { open_tree_editor(welt, player); }
};

struct wkz_enlarge_map_t final : window_tool_t {
    wkz_enlarge_map_t() : window_tool_t("enlarge map", MAGIC_ENLARGE_MAP, ALL_MACHINES) {}
    void open(karte_t* welt, spieler_t*) override {
        // As with loading, the old windows go first so that the new one survives.
        destroy_all_windows();
        open_enlarge_map_window(welt);
    }
};

struct wkz_list_label_t final : window_tool_t {
    wkz_list_label_t() : window_tool_t("labellist_title", MAGIC_LABEL_LIST) {}
    void open(karte_t* welt, spieler_t*) override { open_label_list(welt); }
};

struct wkz_climates_t final : window_tool_t {
    wkz_climates_t() : window_tool_t("Climate Control", MAGIC_CLIMATE, ALL_MACHINES) {}
    // Passes the address of the settings object that the world hands out, not a copy made here, so
    // that object must stay alive while the window uses it.
    void open(karte_t* welt, spieler_t*) override { open_climate_window(&welt->get_settings()); }
};

// The position in this table is the index of the tool and, through werkzeug_t::create_tools(), the
// low part of its id: wkz_help_t is 0, wkz_lines_t is 3 and wkz_load_t is 12. Inserting an entry
// in the middle shifts the ids of all later ones. Too many entries fail to compile, but too few
// leave null pointers at the end, so the table and FIXED_DIALOG_TOOLS must change together.
constexpr tool_factory_t FACTORIES[FIXED_DIALOG_TOOLS] = {
    make_tool<wkz_help_t>,           make_tool<wkz_optionen_t>,
    make_tool<wkz_minimap_t>,        make_tool<wkz_lines_t>,
    make_tool<wkz_messages_t>,       make_tool<wkz_finances_t>,
    make_tool<wkz_players_t>,        make_tool<wkz_displayoptions_t>,
    make_tool<wkz_sound_t>,          make_tool<wkz_language_t>,
    make_tool<wkz_playercolor_t>,    make_tool<wkz_jump_t>,
    make_tool<wkz_load_t>,           make_tool<wkz_save_t>,
    make_tool<wkz_list_halt_t>,      make_tool<wkz_list_convoi_t>,
    make_tool<wkz_list_town_t>,      make_tool<wkz_list_goods_t>,
    make_tool<wkz_list_factory_t>,   make_tool<wkz_list_curiosity_t>,
    make_tool<wkz_factorybuilder_t>, make_tool<wkz_attractionbuilder_t>,
    make_tool<wkz_housebuilder_t>,   make_tool<wkz_treebuilder_t>,
    make_tool<wkz_enlarge_map_t>,    make_tool<wkz_list_label_t>,
    make_tool<wkz_climates_t>,
};

} // namespace

// Each call makes a new tool that belongs to the caller; registering it is left to
// werkzeug_t::add_to_list(). The table lookup does no checking of its own, so the range test must
// stay ahead of it.
std::unique_ptr<werkzeug_t> create_dialog_tool(int index) {
    if (index < 0 || index >= FIXED_DIALOG_TOOLS) {
        dbg->fatal("create_dialog_tool()", "cannot satisfy request for dialog_tool[%i]!", index);
    }
    return FACTORIES[index]();
}
