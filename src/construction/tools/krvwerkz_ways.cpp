// The tools that build ways, bridges and tunnels.

#include "construction/tools/krvwerkz.h"

#include "besch/bruecke_besch.h"
#include "besch/sound_besch.h"
#include "besch/tunnel_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/ground_work.h"
#include "construction/bauer/tunnelbauer.h"
#include "construction/bauer/wegbauer.h"
#include "construction/refusals.h"
#include "construction/tools/tool_support.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/windows.h"
#include "map/boden/monorailboden.h"
#include "map/boden/tunnelboden.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <array>

namespace {

/// The way chosen last for each waytype, so that one key can stand for "the road I am using".
std::array<const weg_besch_t*, 64> last_way_choice{};

// The cast to unsigned keeps the index in range for negative numbers too: -1 lands in slot 63.
// Waytypes that differ by 64 share a slot. The result is a reference into the array, so get_desc()
// stores a new choice by assigning to it.
const weg_besch_t*& last_choice_for(int waytype) {
    return last_way_choice[static_cast<unsigned>(waytype) % last_way_choice.size()];
}

// Either mark is enough. A way of another waytype whose system type is TRAM counts too, which is
// why callers file it under waytype_t::TRAM and not under its own waytype.
bool is_tram(const weg_besch_t* desc) {
    return desc->get_waytype() == waytype_t::TRAM || desc->get_system_type() == system_type_t::TRAM;
}

// For AIR the system type value ELEVATED does not mean a raised way, so such ways get neither the
// ELEVATED route flag nor the lifted preview.
bool is_elevated(const weg_besch_t* desc) {
    return desc->get_system_type() == system_type_t::ELEVATED && desc->get_waytype() != waytype_t::AIR;
}

// Tries the remembered choice first, then the powerline default, then a lookup for the current
// timeline month. The result may be null, and get_desc() passes that on.
const weg_besch_t* way_for_waytype(const karte_t* welt, int waytype) {
    // The machines of a network game do not all remember the same choice.
    if (const weg_besch_t* const last = last_choice_for(waytype); last != nullptr && !umgebung_t::network_mode) {
        return last;
    }
    // Numbers above AIR are not looked up by waytype; they stand for the default powerline.
    if (waytype > to_underlying(waytype_t::AIR)) {
        return wegbauer_t::get_default_desc(waytype_t::POWERLINE);
    }
    return wegbauer_t::find_way_desc(static_cast<waytype_t>(waytype), UINT32_MAX, welt->get_timeline_month(),
                                     system_type_t::NORMAL);
}

/// What the way will look like on that ground.
image_id_t preview_image(const weg_besch_t* desc, const grund_t* ground, ribi_t directions) {
    // On a slope the directions play no part. A slope that is not a single one has no way image,
    // so its marker stays without a picture.
    if (const slope_t slope = ground->get_way_slope(); slope != SLOPE_FLAT) {
        return slope_is_single(slope) ? desc->get_slope_image_nr(slope, false) : NO_IMAGE;
    }
    // Joins the directions of a way that is already there, so the marker shows the junction that
    // will result. This has to come before the curve test: a curve that meets a third direction is
    // no longer a curve and must take the ordinary image.
    if (const weg_t* const way = ground->get_way(desc->get_waytype())) {
        directions |= way->get_ribi_unmasked();
    }
    if (ribi_is_curve(directions) && desc->has_diagonal_images() && desc->get_waytype() != waytype_t::POWERLINE) {
        return desc->get_diagonal_image_nr(directions, false);
    }
    return desc->get_image_nr(directions, false);
}

/// Shows the builder's route, `lift` levels higher, and its price. Where there is no ground yet, `make_carrier` gives
/// one that lasts as long as the markers.
template <class factory_type>
void preview_route(karte_t* welt, marker_set_t& markers, const wegbauer_t& builder, const weg_besch_t* desc, int lift,
                   factory_type make_carrier) {
    if (!builder.has_route()) {
        return;
    }
    set_static_tooltip(price_tooltip("Building costs estimates", -builder.calc_costs()));
    const position_list_t& route = builder.get_route();
    for (uint32_t i = 0; i < route.get_count(); ++i) {
        const koord3d pos = route[i] + koord3d(0, 0, lift);
        grund_t* ground = welt->ground_at(pos);
        // The tile takes the new ground over. marker_set_t::clear() deletes it later, but only if
        // it is bare and is a tunnel or of type MONORAIL, so make_carrier has to return one of
        // these kinds or the ground would stay on the map.
        if (ground == nullptr) {
            ground = make_carrier(pos);
            welt->tile_at(pos.get_2d())->add_ground(ground);
        }
        markers.place(welt, ground, preview_image(desc, ground, route.get_ribi(i)));
    }
}

/// Without a cash register's ring for every tile.
void build_quietly(karte_t* welt, wegbauer_t& builder) {
    // The old setting is put back afterwards, so a player who has switched the sounds off does not
    // find them on after building.
    const bool had_sounds = welt->is_positional_sounds_on();
    welt->set_positional_sounds_on(false);
    builder.build();
    welt->set_positional_sounds_on(had_sounds);
}

// Callers use this before they drop the height from a position. Without it, a click on a tunnel or
// a raised way would count as a click on the surface of the same tile.
bool is_on_surface(const karte_t* welt, koord3d pos) {
    const grund_t* const surface = welt->top_ground_at(pos.get_2d());
    return surface != nullptr && surface->get_height() == pos.z;
}

/// In an underground view the cursor marks the surface above the place that it points at.
void unmark_surface(karte_t* welt, koord3d pos) {
    if (grund_t* const surface = welt->top_ground_at(pos.get_2d())) {
        surface->clear_flag(grund_t::MARKED);
    }
}

} // namespace

// The parameter is taken as the name of a way first and as a waytype number only when no way has
// that name. `remember` is true for init() alone; icons, tooltips and clicks pass false, so
// drawing a toolbar does not change the player's last choice.
const weg_besch_t* wkz_wegebau_t::get_desc(const karte_t* welt, bool remember) const {
    const weg_besch_t* way = wegbauer_t::get_desc(parameter.c_str());
    if (way == nullptr && parameter_number() > 0) {
        way = way_for_waytype(welt, parameter_number());
    }
    if (way != nullptr && remember) {
        // Trams are filed under TRAM even when their own waytype differs, so that a key for the
        // tram waytype finds them again.
        last_choice_for(to_underlying(is_tram(way) ? waytype_t::TRAM : way->get_waytype())) = way;
    }
    return way;
}

// When everything is seen from underground, only trams keep their icon, as classify_click() lets
// them alone be laid inside a tunnel. Without a player there is no world to look the way up in, so
// the plain icon is returned.
image_id_t wkz_wegebau_t::icon_for_player(const spieler_t* player) const {
    if (!is_view_all_underground() || player == nullptr) {
        return icon;
    }
    const weg_besch_t* const way = get_desc(player->get_welt(), false);
    return way != nullptr && is_tram(way) ? icon : NO_IMAGE;
}

// Compares the ways and not the tool objects. A button that names a road and one that gives the
// road's waytype number both look pressed when they lead to the same way.
bool wkz_wegebau_t::is_current_tool(karte_t* welt) const {
    const auto* const current = dynamic_cast<wkz_wegebau_t*>(welt->get_selected_tool(welt->get_active_player_slot()));
    return current != nullptr && current->get_desc(welt, false) == get_desc(welt, false);
}

std::string wkz_wegebau_t::tooltip_text(const spieler_t* player) const {
    const karte_t* const welt = player->get_welt();
    const weg_besch_t* const way = get_desc(welt, false);
    if (way == nullptr) {
        return {};
    }
    // The price is divided as an integer and loses its cents, while the monthly maintenance keeps
    // two decimals.
    return format_text("%s, %ld$ (%.2lf$), %dkm/h", translator::translate(way->get_name()),
                       way->get_price() / CENTS_PER_UNIT,
                       in_currency_units(welt->scale_to_month(way->get_maintenance())), way->get_topspeed());
}

bool wkz_wegebau_t::init(karte_t* welt, spieler_t* player) {
    two_click_werkzeug_t::init(welt, player);
    // The way is kept in `desc` for the clicks that follow. When none is found, init() returns
    // false and the tool is not taken up.
    desc = get_desc(welt, true);
    // A way without a cursor image of its own leaves the tool's present cursor in place.
    if (desc != nullptr && desc->get_cursor_image() != NO_IMAGE) {
        cursor = desc->get_cursor_image();
    }
    return desc != nullptr;
}

two_click_werkzeug_t::click_use_t wkz_wegebau_t::classify_click(karte_t* welt, spieler_t* player, koord3d pos,
                                                                const char*& error) {
    // In a network game all players share this tool, and a machine that has joined late has not seen it being selected.
    if (desc == nullptr || umgebung_t::network_mode) {
        desc = get_desc(welt, false);
    }
    const grund_t* const ground = visible_ground(welt, player, pos);
    if (desc == nullptr || ground == nullptr || !slope_is_buildable(ground->get_slope())) {
        return click_use_t::UNUSABLE;
    }
    // Tunnel ground that is also the map's own ground does not count as inside, so ordinary ways
    // can still be joined to it.
    const bool is_in_tunnel = ground->is_tunnel() && !ground->ist_karten_boden();
    // Inside a tunnel only a tram can be laid, and only where a road already runs. Water accepts
    // nothing but ways of waytype WATER.
    if ((is_in_tunnel && !(is_tram(desc) && ground->has_way(waytype_t::ROAD))) ||
        (ground->is_water() && desc->get_waytype() != waytype_t::WATER)) {
        return click_use_t::UNUSABLE;
    }
    // Where a way of the same waytype exists, the tile may hold things of other owners, since the
    // route can join that way. Without a player the check is left out.
    if (player != nullptr && !ground->has_way(desc->get_waytype()) && ground->check_all_removable(player) != nullptr) {
        error = refusal::FOREIGN_PROPERTY;
        return click_use_t::UNUSABLE;
    }
    return click_use_t::START_OR_END;
}

// Preview and construction both set up their builder here, so that the player gets the route that
// was shown. Any new route option belongs here and not in one of the callers.
void wkz_wegebau_t::prepare_builder(wegbauer_t& builder, karte_t* welt, const spieler_t* player, koord3d start,
                                    koord3d end) const {
    const uint32_t code = to_underlying(is_tram(desc) ? waytype_t::TRAM : desc->get_waytype());
    builder.route_fuer(is_elevated(desc) ? code | wegbauer_t::ELEVATED : code, desc);
    // With ctrl the way runs straight from start to end. Without it the builder searches for a
    // route and is told not to replace faster ways by slower ones.
    if (is_ctrl_command(welt, player)) {
        builder.calc_straight_route(start, end);
    } else {
        builder.set_no_speed_downgrade(true);
        builder.calc_route(start, end);
    }
}

void wkz_wegebau_t::mark_preview(karte_t* welt, spieler_t* player, koord3d start, koord3d end) {
    wegbauer_t builder(welt, player);
    prepare_builder(builder, welt, player, start, end);
    // The route of an elevated way lies on the ground below it. For ground at height 3 the marker
    // goes to height 4, and a carrier made there copies the slope of the ground at height 3.
    preview_route(welt, preview_of(player), builder, desc, is_elevated(desc) ? 1 : 0, [welt](koord3d pos) {
        return new monorailboden_t(welt, pos, welt->ground_at(pos - ONE_LEVEL)->get_slope());
    });
}

// The route is worked out anew and not taken from the preview, so it fits the map as it is at the
// moment of building.
const char* wkz_wegebau_t::carry_out(karte_t* welt, spieler_t* player, koord3d start, koord3d end) {
    wegbauer_t builder(welt, player);
    prepare_builder(builder, welt, player, start, end);
    if (!builder.has_route()) {
        return refusal::SILENT;
    }
    build_quietly(welt, builder);
    // One ring for the whole way, since build_quietly() has silenced those of the single tiles.
    play_sound_effect(sound_besch_t::get_compatible_sound_id(SOUND_SLOT_CASH));
    return nullptr;
}

// Hidden when everything is seen from underground, as work() accepts only clicks on the surface.
image_id_t wkz_brueckenbau_t::icon_for_player(const spieler_t*) const {
    return is_view_all_underground() ? NO_IMAGE : icon;
}

std::string wkz_brueckenbau_t::tooltip_text(const spieler_t* player) const {
    const bruecke_besch_t* const desc = brueckenbauer_t::get_besch(parameter.c_str());
    if (desc == nullptr) {
        return {};
    }
    // A maximum length of 0 is left out of the text.
    return whole_price_tooltip(player->get_welt(), desc->get_name(), desc->get_price(), desc->get_maintenance()) +
           speed_suffix(desc->get_waytype(), desc->get_topspeed()) +
           (desc->get_max_length() != 0 ? format_text(", %dkm", desc->get_max_length()) : "");
}

const char* wkz_brueckenbau_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    // The builder gets only the 2D position, so a click on another level has to be turned away
    // here.
    if (!is_on_surface(welt, pos)) {
        return refusal::SILENT;
    }
    return brueckenbauer_t::build(welt, player, pos.get_2d(), brueckenbauer_t::get_besch(parameter.c_str()));
}

std::string wkz_tunnelbau_t::tooltip_text(const spieler_t* player) const {
    const tunnel_besch_t* const desc = tunnelbauer_t::get_desc(parameter.c_str());
    if (desc == nullptr) {
        return {};
    }
    return whole_price_tooltip(player->get_welt(), desc->get_name(), desc->get_price(), desc->get_maintenance()) +
           speed_suffix(desc->get_waytype(), desc->get_topspeed());
}

two_click_werkzeug_t::click_use_t wkz_tunnelbau_t::classify_click(karte_t* welt, spieler_t* player, koord3d pos,
                                                                  const char*& error) {
    const tunnel_besch_t* const desc = tunnelbauer_t::get_desc(parameter.c_str());
    if (desc == nullptr || !welt->ist_in_kartengrenzen(pos.get_2d())) {
        return click_use_t::UNUSABLE;
    }
    // The second click needs only to lie on the map. The tunnel may end inside the hill, where no
    // ground exists yet, so the tests for a way and its owner apply to the first click alone.
    if (has_start(player)) {
        return click_use_t::START_OR_END;
    }
    const grund_t* const ground = visible_ground(welt, player, pos);
    const weg_t* const way = ground != nullptr ? ground->get_way_nr(0) : nullptr;
    // A tunnel has to start from a way of its own waytype, and only the first way on the tile is
    // looked at.
    if (way == nullptr || way->get_waytype() != desc->get_waytype()) {
        error = refusal::UNSUITABLE_GROUND;
        return click_use_t::UNUSABLE;
    }
    if (!wegbauer_t::owner_compatible(way->get_owner(), player)) {
        error = refusal::FOREIGN_PROPERTY;
        return click_use_t::UNUSABLE;
    }
    // Outside a tunnel one click is enough, and carry_out() then gets an invalid end. Inside a
    // tunnel the click starts a drag to a second point.
    if (!ground->is_tunnel()) {
        return click_use_t::SINGLE_CLICK;
    }
    // In the normal view tunnel tiles are out of sight, so a player who is bound by the view
    // cannot start a drag from one.
    const bool looks_from_above = grund_t::underground_mode == grund_t::underground_mode_t::NORMAL;
    return looks_from_above && is_bound_by_view(welt, player) ? click_use_t::UNUSABLE : click_use_t::START_OR_END;
}

// Needs a parameter that names a tunnel, which classify_click() tests. Unlike the way tool, the
// route is straight with or without ctrl; here ctrl allows faster ways to be replaced by slower
// ones.
void wkz_tunnelbau_t::prepare_builder(wegbauer_t& builder, karte_t* welt, const spieler_t* player, koord3d start,
                                      koord3d end) const {
    const tunnel_besch_t* const desc = tunnelbauer_t::get_desc(parameter.c_str());
    const uint32_t code = to_underlying(desc->get_waytype());
    builder.route_fuer(code | wegbauer_t::UNDERGROUND, tunnelbauer_t::way_desc_for(welt, desc), desc);
    builder.set_no_speed_downgrade(!is_ctrl_command(welt, player));
    builder.calc_straight_route(start, end);
}

void wkz_tunnelbau_t::mark_preview(karte_t* welt, spieler_t* player, koord3d start, koord3d end) {
    wegbauer_t builder(welt, player);
    prepare_builder(builder, welt, player, start, end);
    const weg_besch_t* const way = tunnelbauer_t::way_desc_for(welt, tunnelbauer_t::get_desc(parameter.c_str()));
    // No lift is needed, as the route already lies at the depth of the tunnel. Carriers are flat
    // and stand only where the rock has no ground yet.
    preview_route(welt, preview_of(player), builder, way, 0,
                  [welt](koord3d pos) { return new tunnelboden_t(welt, pos, SLOPE_FLAT); });
    unmark_surface(welt, end);
}

const char* wkz_tunnelbau_t::carry_out(karte_t* welt, spieler_t* player, koord3d start, koord3d end) {
    // An invalid end marks the single click. The tunnel builder then finds the far end itself from
    // the 2D position, which is why the start must be on the surface. Ctrl asks for a STUB in
    // place of a tunnel THROUGH_HILL.
    if (!end.is_valid()) {
        if (!is_on_surface(welt, start)) {
            return refusal::SILENT;
        }
        using enum tunnelbauer_t::reach_t;
        return tunnelbauer_t::build(welt, player, start.get_2d(), tunnelbauer_t::get_desc(parameter.c_str()),
                                    is_ctrl_command(welt, player) ? STUB : THROUGH_HILL);
    }
    wegbauer_t builder(welt, player);
    prepare_builder(builder, welt, player, start, end);
    build_quietly(welt, builder);
    unmark_surface(welt, end);
    return builder.has_route() ? nullptr : refusal::SILENT;
}
