/*
 * Keeps each toolbar's configured entries and turns them into the contents of a tool palette. An
 * entry is either a tool or a text, and a text is expanded through a table of keywords into the
 * tools of a registry, or into a separator. update() creates the palette on first use and refills
 * it from the entries. It also remembers the world and player it filled for, so that get_window()
 * can notice a change of either and refill.
 */
#include "construction/tools/krvmenu.h"

#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/hausbauer.h"
#include "construction/bauer/tunnelbauer.h"
#include "construction/bauer/wegbauer.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/windows.h"
#include "map/dings/roadsign.h"
#include "map/dings/wayobj.h"
#include "world/krvworld.h"

namespace {

/// The title of the toolbar that only the public player gets.
constexpr std::string_view EDITOR_TITLE = "EDITTOOLS";

/// An entry such as "ways(1,0)", which stands for the tools of a registry's descriptions.
struct group_t {
    // Includes the opening bracket, so the numbers start right behind it.
    std::string_view keyword;
    // Groups that need one number ignore `second`.
    void (*fill)(const karte_t* welt, tool_palette_t& palette, int first, int second);
};

// The first keyword in this order that occurs anywhere in a text wins, so a new one must not
// contain an earlier one: "railways(" would be taken for "ways(".
constexpr group_t GROUPS[] = {
    {"ways(",
     [](const karte_t* welt, tool_palette_t& palette, int waytype, int system_type) {
         wegbauer_t::fill_menu(welt, palette, static_cast<waytype_t>(waytype), static_cast<system_type_t>(system_type));
     }},
    {"bridges(", [](const karte_t* welt, tool_palette_t& palette, int waytype,
                    int) { brueckenbauer_t::fill_menu(welt, palette, static_cast<waytype_t>(waytype)); }},
    {"tunnels(", [](const karte_t* welt, tool_palette_t& palette, int waytype,
                    int) { tunnelbauer_t::fill_menu(welt, palette, static_cast<waytype_t>(waytype)); }},
    {"signs(", [](const karte_t* welt, tool_palette_t& palette, int waytype,
                  int) { roadsign_t::fill_menu(welt, palette, static_cast<waytype_t>(waytype)); }},
    {"wayobjs(", [](const karte_t* welt, tool_palette_t& palette, int waytype,
                    int) { wayobj_t::fill_menu(welt, palette, static_cast<waytype_t>(waytype)); }},
    {"buildings(",
     [](const karte_t* welt, tool_palette_t& palette, int kind, int waytype) {
         // Here the waytype is the second number, while the groups above take it first.
         hausbauer_t::fill_menu(welt, palette, static_cast<building_subtype_t>(kind), static_cast<waytype_t>(waytype));
     }},
};

void expand_text(const karte_t* welt, tool_palette_t& palette, std::string_view text) {
    for (const group_t& group : GROUPS) {
        if (const size_t start = text.find(group.keyword); start != std::string_view::npos) {
            const std::string_view numbers = text.substr(start + group.keyword.size());
            const size_t gap = numbers.find_first_of(",)");
            // For "ways(1,0)", `numbers` is "1,0)" and the gap is at 1, which gives 1 and 0. A
            // text that has neither comma nor bracket after the keyword gets 0 as its second
            // number.
            group.fill(welt, palette, leading_int(numbers),
                       gap != std::string_view::npos ? leading_int(numbers.substr(gap + 1)) : 0);
            return;
        }
    }
    if (text.starts_with('-')) {
        palette.add_tool(werkzeug_t::separator());
    }
}

} // namespace

toolbar_t::toolbar_t(std::string title, std::string help_file, koord icon_size)
    : help_file(std::move(help_file)), icon_size(icon_size) {
    // The inherited parameter holds the title, which is_hidden_from() compares and tooltip_text()
    // translates.
    parameter = std::move(title);
}

toolbar_t& toolbar_t::main_menu() {
    return *toolbar_list[0];
}

bool toolbar_t::is_main_menu() const {
    // The main menu has index 0 in toolbar_list, so its id is the bare bit, 0x8000.
    return get_tool_id() == TOOLBAR_BIT;
}

bool toolbar_t::is_hidden_from(const spieler_t* player) const {
    return parameter == EDITOR_TITLE && player != nullptr && !player->is_public();
}

void toolbar_t::append_tool(werkzeug_t* tool) {
    entries.push_back({tool, {}});
}

void toolbar_t::append_text(std::string text) {
    // The null tool is what tells update() to expand the text.
    entries.push_back({nullptr, std::move(text)});
}

image_id_t toolbar_t::icon_for_player(const spieler_t* player) const {
    return is_hidden_from(player) ? NO_IMAGE : icon;
}

bool toolbar_t::is_current_tool(karte_t*) const {
    return palette != nullptr && palette->is_open();
}

std::string toolbar_t::tooltip_text(const spieler_t*) const {
    return translator::translate(parameter.c_str());
}

bool toolbar_t::init(karte_t* welt, spieler_t* player) {
    // Has to come first: it creates the palette, even for a player from whom the toolbar is
    // hidden.
    update(welt, player);
    if (!is_hidden_from(player) && !is_main_menu()) {
        palette->show();
    }
    return false;
}

void toolbar_t::update(karte_t* welt, const spieler_t* player) {
    if (palette == nullptr) {
        palette = create_tool_palette(welt, parameter, help_file, icon_size, !is_main_menu(), magic_of(this));
    }
    if (is_hidden_from(player)) {
        // The old contents are not refilled, and the record of whom they were filled for stays as
        // well, which keeps the two in step.
        palette->close();
        return;
    }
    filled_world = welt;
    filled_player = player;
    palette->reset(welt);
    for (const entry_t& entry : entries) {
        if (entry.tool != nullptr) {
            palette->add_tool(entry.tool);
        } else {
            expand_text(welt, *palette, entry.text);
        }
    }
}

gui_fenster_t& toolbar_t::get_window(karte_t* welt) {
    if (filled_world != welt || filled_player != welt->get_active_player()) {
        update(welt, welt->get_active_player());
    }
    return palette->get_window();
}

void werkzeug_t::update_toolbars(karte_t* welt) {
    for (toolbar_t* toolbar : toolbar_list) {
        toolbar->update(welt, welt->get_active_player());
    }
}
