#pragma once

// What several tools need: the ground under a click, prices and their tooltips, and building parameters.

#include "foundation/dataobj/koord3d.h"
#include "foundation/handles.h"
#include "foundation/types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class grund_t;
class haus_besch_t;
class karte_t;
class spieler_t;

/// The `buttons` of werkzeug_t::move() during a drag.
inline constexpr uint16_t LEFT_BUTTON_HELD = 1;

/// Whether the player acts through this machine's view and cursor.
bool is_at_screen(const karte_t* welt, const spieler_t* player);

/// Whether the underground view limits what the player's tools reach. It never does for a computer player, nor in a
/// network game, where every machine must come to the same result whatever its user looks at.
bool is_bound_by_view(const karte_t* welt, const spieler_t* player);

/// Whether the ground lies more than `margin` levels above what the player's view shows.
bool is_cut_away(const karte_t* welt, const spieler_t* player, const grund_t* ground, int margin = 0);

// These answer null when there is no such ground, or when the view mode hides it from the player.
grund_t* visible_surface(const karte_t* welt, const spieler_t* player, koord3d pos);
grund_t* visible_ground(const karte_t* welt, const spieler_t* player, koord3d pos);
grund_t* visible_ground_or_surface(const karte_t* welt, const spieler_t* player, koord3d pos);

/// The visible ground at `pos`, when it carries such a way (or power line) and the player, if any, may remove that.
grund_t* get_removable_way_ground(waytype_t waytype, const spieler_t* player, const karte_t* welt, koord3d pos);

/// The halt that owns the square, at whatever height; none off the map.
halthandle_t halt_of_square(const karte_t* welt, koord square);

bool is_view_all_underground();

/// Whether Ctrl, and not Shift, was held for the player's command. Other machines cannot see the key, so it counts for
/// nothing in a network game.
bool is_ctrl_command(const karte_t* welt, const spieler_t* player);

/// Puts a one-off tool away again, if the player is the one at the screen.
void return_to_query_tool(karte_t* welt, spieler_t* player);

/// Like spieler_t::charge_construction(), but the public player pays too.
void book_construction(spieler_t* player, money_t amount, koord pos);
/// The price, as a positive amount, of leaving that monthly upkeep to the public player.
money_t hand_over_price(const karte_t* welt, money_t upkeep);

/// "Name, 500.00$" for a cost of -50000. `name` is a translation key.
std::string price_tooltip(const char* name, money_t cost);
/// The same with the monthly upkeep in brackets.
std::string price_and_upkeep_tooltip(const karte_t* welt, const char* name, money_t cost, money_t upkeep);
/// "Name, 500$ (20$)" in whole currency units, for a positive price.
std::string whole_price_tooltip(const karte_t* welt, const char* name, money_t price, money_t upkeep);
/// ", 80km/h", or nothing for a power line.
std::string speed_suffix(waytype_t waytype, int32_t speed);

/// The parameter of the tools that place a building or a factory: two option characters and the rest.
struct placement_parameter_t {
    bool ignore_climates = false;
    std::optional<int> rotation; ///< none: random, or whichever fits
    std::string rest;

    /// None for a malformed text.
    static std::optional<placement_parameter_t> parse(std::string_view text);

    /// Marks the building's footprint at the map cursor, if that is the player's.
    void mark_footprint(karte_t* welt, const spieler_t* player, const haus_besch_t* building) const;

    /// The layout in which the building fits at `square`: the parameter's, else `free_choice` or the next one.
    std::optional<int> find_layout(const karte_t* welt, koord square, const haus_besch_t* building, int free_choice,
                                   bool on_water = false) const;
};
