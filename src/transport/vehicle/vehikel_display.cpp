// What the player sees and hears of a vehicle.

#include "transport/vehicle/vehikel.h"

#include "besch/vehikel_besch.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "map/boden/grund.h"
#include "map/dings/wolke.h"
#include "map/dings/zeiger.h"
#include "transport/krvconvoi.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>
#include <string>

namespace {

/// Labels keep clear of the menu bar.
constexpr int MIN_LABEL_Y = 44;
constexpr int LABEL_PADDING = 7;

// An empty `text` means that there is nothing to show, which is how `draw_after` reads it. The
// default colour serves labels built from a text alone, such as the loading one.
struct state_label_t {
    std::string text;
    color_t color = COLOR_YELLOW;
};

state_label_t label(const char* key, color_t color) {
    return {translator::translate(key), color};
}

// Looks only at the last tile of the route. An empty route, or an end without ground, counts as
// not going to a depot.
bool is_heading_for_depot(const karte_t& welt, const route_t& route) {
    const grund_t* end = route.empty() ? nullptr : welt.ground_at(route.back());
    return end && end->get_depot();
}

/// Trouble is always shown; everything else only when the player asks for `details`.
state_label_t state_label_of(const karte_t& welt, const convoi_t& cnv, bool details) {
    // The first match wins, so a convoy that has no route and is also stuck shows only the missing
    // route.
    if (cnv.has_no_route()) {
        return label("clf_chk_noroute", COLOR_RED);
    }
    if (cnv.is_stuck()) {
        return label("clf_chk_stucked", COLOR_ORANGE);
    }
    if (!details) {
        return {};
    }
    switch (cnv.get_state()) {
    case convoi_state_t::FAHRPLANEINGABE:
        return label("Schedule changing!", COLOR_YELLOW);
    case convoi_state_t::DRIVING:
        if (is_heading_for_depot(welt, cnv.get_route())) {
            return label("go home", COLOR_GREEN);
        }
        return cnv.is_no_load() ? label("no load", COLOR_GREEN) : state_label_t{};
    case convoi_state_t::LOADING:
        return {translator::format("Loading (%i->%i%%)!", cnv.get_loading_level(), cnv.get_loading_limit())};
    case convoi_state_t::LEAVING_DEPOT:
        return label("Leaving depot!", COLOR_GREEN);
    default:
        return cnv.is_waiting() ? label("Waiting for clearance!", COLOR_YELLOW) : state_label_t{};
    }
}

} // namespace

// The image depends on the direction and on the good of the first packet alone, whatever else is
// on board. The object is marked dirty only when the image really changes. `besch` must be set,
// which is why `finish_loading` calls this only once it has a description.
void vehikel_t::calc_bild() {
    const image_id_t new_image =
        besch->get_image_nr(ribi_to_dir[direction], freight.empty() ? nullptr : freight.front().get_besch());
    if (new_image != image) {
        image = new_image;
        set_flag(DIRTY);
    }
}

// Only the first vehicle draws, so a convoy has one label however long it is. A vehicle without a
// convoy has none.
void vehikel_t::draw_after(int xpos, int ypos, bool) const {
    if (!first || !cnv) {
        return;
    }
    const bool is_pointed_at = welt->get_cursor() && welt->get_cursor()->get_pos() == get_pos();
    // In the pointer mode, details need the cursor to be on this very tile. In the other modes
    // they are shown for every convoy, except in the errors mode, where only trouble gets a label.
    const bool details = umgebung_t::convoy_tooltip_mode == umgebung_t::CONVOY_TOOLTIP_UNDER_POINTER
                             ? is_pointed_at
                             : umgebung_t::convoy_tooltip_mode != umgebung_t::CONVOY_TOOLTIP_ERRORS;
    const state_label_t state = state_label_of(*welt, *cnv, details);
    if (state.text.empty()) {
        return;
    }

    // The position must be complete before the test below, because that test decides on the final
    // screen height whether the label is drawn at all.
    pixel_offset(xpos, ypos);
    xpos += scale_to_raster(get_xoff(), display_get_raster_width());
    ypos += scale_to_raster(get_yoff(), display_get_raster_width());
    if (ypos >= MIN_LABEL_Y && ypos + LINE_HEIGHT < display_clip_rect_get().yy) {
        display_bevel_text_box_clip(xpos, ypos, display_text_width(state.text) + LABEL_PADDING, state.color, COLOR_TEXT,
                                    state.text);
    }
}

// Steam engines smoke at any speed, others only below 7/8 of the lower of their own top speed and
// the current limit. With that lower value at 800, a diesel would smoke at 699 but not at 700.
void vehikel_t::make_smoke() const {
    if (!emits_smoke || !besch->get_smoke()) {
        return;
    }
    // Only steam engines smoke when they are not working hard.
    const int32_t cruising_speed = std::min(kmh_to_speed(besch->get_speed()), speed_limit) * 7 / 8;
    if (besch->get_engine_type() != engine_type_t::STEAM && cnv->get_akt_speed() >= cruising_speed) {
        return;
    }
    grund_t* ground = get_ground();
    if (!ground || ground->is_full()) {
        return;
    }
    // `dx` and `dy` are pixels per 1/16 tile, so the steps are first turned into such units: with
    // `dx` at 2, half a straight tile adds 16 pixels. Without this the puff would appear where the
    // tile begins and not at the vehicle.
    const int xoff = get_xoff() + dx * steps / STEPS_PER_LENGTH_UNIT;
    const int yoff = get_yoff() + height_offset + dy * steps / STEPS_PER_LENGTH_UNIT;
    auto* puff = new wolke_t(welt, besch->get_smoke(), get_pos(), xoff, yoff);
    ground->add_object(puff);
    welt->register_sync_object(puff);
}

// A negative sound number means that the vehicle has no sound.
void vehikel_t::play_sound() const {
    if (besch->get_sound() >= 0 && !welt->is_fast_forward()) {
        welt->play_positional_sound(get_pos().get_2d(), besch->get_sound());
    }
}

void vehikel_t::info_text(text_buffer_t& buffer) const {
    if (cnv) {
        cnv->info(buffer);
    }
}

void vehikel_t::zeige_info() {
    if (cnv) {
        cnv->open_info_window();
    } else {
        dbg->warning("vehikel_t::zeige_info()", "cnv is null, can't open convoi window!");
    }
}

// The answer is the same text for every player, so who asks makes no difference.
const char* vehikel_t::is_removable(const spieler_t*) const {
    return "Fahrzeuge koennen so nicht entfernt werden";
}
