// The figures of the depot window: those of the selected convoy, and those of the vehicle under the pointer.

#include "gui/info/depot_frame.h"

#include "besch/vehikel_besch.h"
#include "besch/warenbauer.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "gui/info/info_helpers.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "transport/vehicle/vehikel.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The numeric value of a vehicle's engine type is the index, so the order here has to follow that
// enumeration. The names are keys that performance_text passes to the translator.
constexpr std::array<const char*, 8> ENGINE_NAMES = {"steam", "diesel",    "electric",  "bio",
                                                     "sail",  "fuel_cell", "hydrogene", "battery"};

constexpr int64_t KG_PER_TONNE = 1000;
/// At 50 km/h the air resists a convoy as much as the way does.
constexpr double DRAG_SPEED_SQUARED = 2500;

/// A convoy's power, and its weight in tonnes when filled with the lightest and with the heaviest goods it can take.
struct haulage_t {
    int64_t power = 0;
    int64_t light_weight = 0;
    int64_t heavy_weight = 0;
};

// Power is summed as it stands, but weight twice, because goods that one vehicle can carry may
// differ in weight. A convoy has one load range per vehicle, so each vehicle looks for its own
// lightest and heaviest goods.
haulage_t sum_haulage(const convoi_t& cnv) {
    haulage_t sum;
    for (const auto& vehicle : cnv.get_vehicles()) {
        const vehikel_besch_t& besch = *vehicle->get_besch();
        // The seeds are replaced by the first goods that match. For a vehicle without capacity
        // they do not matter, since the load is multiplied by zero and only the empty weight
        // remains.
        uint16_t lightest = UINT16_MAX;
        uint16_t heaviest = 0;
        for (const ware_besch_t* good : warenbauer_t::get_goods()) {
            if (good->is_interchangeable(besch.get_good())) {
                lightest = std::min(lightest, good->get_weight_per_unit());
                heaviest = std::max(heaviest, good->get_weight_per_unit());
            }
        }
        // Rounds the load to whole tonnes, with an exact half going down: 20 units of 75 kg are
        // 1500 kg, and (1500 + 499) / 1000 gives 1, while 1501 kg gives 2. The empty weight is
        // already in tonnes and is added afterwards.
        const auto loaded_weight = [&](int64_t kg) {
            return besch.get_weight() + (besch.get_capacity() * kg + KG_PER_TONNE / 2 - 1) / KG_PER_TONNE;
        };
        sum.power += besch.get_geared_power();
        sum.light_weight += loaded_weight(lightest);
        sum.heavy_weight += loaded_weight(heaviest);
    }
    return sum;
}

// Solves for the speed at which air and way together use up the power. Power 500 at weight 100
// leaves 5 - 1 = 4, and the root of 4 * 2500 is 100 km/h, unless top_kmh is lower. Where power
// does not exceed weight the result is 0, as the root must not get a negative number. A weight
// below 1 counts as 1, which avoids a division by zero.
int32_t reachable_kmh(int64_t power, int64_t weight, int32_t top_kmh) {
    const double spare_power = static_cast<double>(power) / static_cast<double>(std::max<int64_t>(weight, 1)) - 1;
    return static_cast<int32_t>(std::min<double>(top_kmh, std::sqrt(std::max(spare_power, 0.0) * DRAG_SPEED_SQUARED)));
}

/// A convoy stays on its line only while it has the line's stops.
void check_line(karte_t* welt, convoi_t& cnv) {
    const linehandle_t line = cnv.get_line();
    // While the line's schedule is unfinished its stops may still change, so the convoy is not
    // judged by it yet.
    if (!line.is_bound() || !line->get_schedule()->is_finished()) {
        return;
    }
    // A pending update is applied before the stops are compared. In the reverse order a convoy
    // that was merely waiting for the update could lose its line. A convoy without a schedule of
    // its own keeps the line.
    if (cnv.has_pending_line()) {
        cnv.apply_line_update();
    }
    if (cnv.get_schedule() != nullptr && !cnv.get_schedule()->matches(welt, line->get_schedule())) {
        cnv.unset_line();
    }
}

std::string stock_text(size_t count) {
    if (count > 1) {
        return translator::format("%d Einzelfahrzeuge im Depot", count);
    }
    return translator::translate(count == 1 ? "1 Einzelfahrzeug im Depot" : "Keine Einzelfahrzeuge im Depot");
}

// A vehicle without power gets the wagon text with its capacity in it. One with power gets the
// engine text, and a capacity line only if it also carries something. The arguments have to keep
// the order of the placeholders in the translated texts. The price is cut to whole units, while
// the running cost keeps its fraction.
std::string performance_text(const vehikel_besch_t& besch) {
    const char* const name = translator::translate(besch.get_name());
    const char* const unit = translator::translate(besch.get_good()->get_unit());
    const char* const cargo = translator::translate(besch.get_good()->get_cargo_name());
    const int32_t price = besch.get_price() / CENTS_PER_UNIT;
    const double running_cost = in_currency_units(besch.get_running_cost());
    if (besch.get_power() == 0) {
        return translator::format("WAGGON_INFO", name, price, running_cost, besch.get_capacity(), unit, cargo,
                                  besch.get_weight(), besch.get_speed());
    }

    // An engine type beyond the end of the table leaves the bare name as the title instead of
    // reading past the array.
    const size_t engine = to_underlying(besch.get_engine_type());
    const std::string title =
        engine < ENGINE_NAMES.size() ? format_text("%s (%s)", name, translator::translate(ENGINE_NAMES[engine])) : name;
    std::string text = translator::format("LOCO_INFO", title, price, running_cost, besch.get_power(), besch.get_speed(),
                                          besch.get_weight());
    if (besch.get_capacity() > 0) {
        text += translator::format("LOCO_CAP", besch.get_capacity(), unit, cargo);
    }
    return text;
}

// Dates are month counts from year 0. With twelve months to the year, 23223 is month index 3 of
// 1935, as 1935 * 12 is 23220.
std::string date_line(const char* caption, uint16_t date) {
    return format_text("%s %s %04d\n", translator::translate(caption), translator::month_name(date % MONTHS_PER_YEAR),
                       date / MONTHS_PER_YEAR);
}

std::string origin_text(const vehikel_besch_t& besch, std::optional<money_t> value) {
    std::string text = date_line("Intro. date:", besch.get_intro_date());
    // The default retirement date means that none was set, so no line is shown for it.
    if (besch.get_retire_date() != lifetime_t::DEFAULT_RETIRE_DATE) {
        text += date_line("Retire. date:", besch.get_retire_date());
    }
    // The gear is a fixed-point number in which GEAR_ONE is 1 : 1. That ratio is left out as it
    // says nothing; dividing by a double keeps the decimals of the others.
    if (besch.get_power() > 0 && besch.get_gear() != vehikel_besch_t::GEAR_ONE) {
        text += format_text("%s %0.2f : 1\n", translator::translate("Gear:"),
                            besch.get_gear() / double{vehikel_besch_t::GEAR_ONE});
    }
    if (const char* const maker = besch.get_author(); maker != nullptr && *maker != '\0') {
        text += translator::format("Constructed by %s", maker);
    }
    if (value) {
        // The date and gear lines end with a line feed, but the translated maker text may not. The
        // check puts the value on a line of its own without leaving a blank one.
        text += text.ends_with('\n') ? "" : "\n";
        text += format_text("%s %d Cr", translator::translate("Restwert:"), *value / CENTS_PER_UNIT);
    }
    return text;
}

// Adds up the value of all stored vehicles of this type. The result is empty if there are none,
// which origin_text can tell apart from vehicles that are worth 0.
std::optional<money_t> value_in_stock(const depot_t& depot, const vehikel_besch_t& besch) {
    std::optional<money_t> value;
    for (const auto& vehicle : depot.get_vehicles()) {
        if (vehicle->get_besch() == &besch) {
            value = value.value_or(0) + vehicle->calc_restwert();
        }
    }
    return value;
}

} // namespace

std::string depot_frame_t::convoi_selector_text() const {
    const size_t count = depot->get_convois().size();
    // A negative index means that no convoy is selected, and the text then gives only their
    // number. Otherwise the index counts from 0 and the text from 1, so index 0 of three reads as
    // 1 of 3.
    return convoi_index < 0 ? convoi_count_text(count) : translator::format("convoi %d of %d", convoi_index + 1, count);
}

// Works on shown_convoi, which refresh_convoy_view sets, not on the current selection. It does
// more than fill labels: through check_line it can also take the convoy off its line.
void depot_frame_t::update_convoi_figures() {
    if (!shown_convoi.is_bound() || shown_convoi->get_vehicle_count() == 0) {
        length_label.set_plain_text(shown_convoi.is_bound() ? "keine Fahrzeuge" : "");
        for (gui_label_t* label : {&value_label, &speed_label, &line_label}) {
            label->set_plain_text("");
        }
        return;
    }
    convoi_t& cnv = *shown_convoi;
    length_label.set_plain_text(format_text("%s %d (%s %i)", translator::translate("Fahrzeuge:"),
                                            cnv.get_vehicle_count(), translator::translate("Station tiles:"),
                                            cnv.get_tile_length()));
    value_label.set_plain_text(
        format_text("%s %ld$", translator::translate("Restwert:"), cnv.calc_restwert() / CENTS_PER_UNIT));

    const haulage_t haulage = sum_haulage(cnv);
    const int32_t top_kmh = speed_to_kmh(cnv.get_min_top_speed());
    // The first figure is for the heaviest goods and the one in brackets for the lightest, so the
    // first is never the higher. Both are capped by the lowest top speed in the convoy.
    speed_label.set_plain_text(format_text("%s %d(%d)km/h", translator::translate("Max. speed:"),
                                           reachable_kmh(haulage.power, haulage.heavy_weight, top_kmh),
                                           reachable_kmh(haulage.power, haulage.light_weight, top_kmh)));

    // This has to come before the line is read for the label, as it may detach the convoy from it.
    check_line(welt, cnv);
    const linehandle_t line = cnv.get_line();
    line_label.set_plain_text(format_text("%s %s", translator::translate("Serves Line:"),
                                          line.is_bound() ? line->get_name() : translator::translate("<no line>")));
}

void depot_frame_t::draw_vehicle_details(koord pos) const {
    const koord body = pos + koord(0, TITLE_BAR_HEIGHT);
    const koord page = body + tabs.get_pos() + koord(0, gui_tab_panel_t::HEADER_HEIGHT);
    const int bottom = body.y + tabs.get_pos().y + tabs.get_size().y;
    display_text_clip(pos.x + 4, bottom + 4, stock_text(depot->get_vehicles().size()), COLOR_TEXT);

    const auto describe = [&](const vehikel_besch_t& besch, std::optional<money_t> value) {
        display_multiline_text(pos.x + 4, bottom + 30, performance_text(besch), COLOR_TEXT);
        display_multiline_text(pos.x + 200, bottom + 30 + LINE_HEIGHT, origin_text(besch, value), COLOR_TEXT);
    };
    const koord pointer(display_get_pointer_x(), display_get_pointer_y());
    for (const category_t& category : categories) {
        // The pointer must be inside the visible part of the page. Pictures scrolled out of it
        // still have positions above or below, and would otherwise react under the tab header or
        // the text.
        if (tabs.get_active_tab() == &category.pane && page.y <= pointer.y && pointer.y < bottom) {
            // Scrolling down moves the pictures up, so their origin lies above the page by the
            // scrolled distance.
            const koord origin = page - koord(0, category.pane.get_scroll_y());
            if (const int index = category.images.index_at(origin, pointer.x, pointer.y); index >= 0) {
                const vehikel_besch_t& besch = besch_of(category.cells[index]);
                // A picture in the tabs stands for a type, so its value is that of all such
                // vehicles in stock. A picture of the convoy below stands for one vehicle and
                // shows that vehicle's value alone.
                describe(besch, value_in_stock(*depot, besch));
            }
        }
    }
    if (const int index = convoi_images.index_at(body, pointer.x, pointer.y); index >= 0 && shown_convoi.is_bound()) {
        // The index comes from the pictures, which may be older than the convoy, so the vehicle is
        // checked before use.
        if (const vehikel_t* const vehicle = shown_convoi->get_vehicle(index)) {
            describe(*vehicle->get_besch(), vehicle->calc_restwert());
        }
    }
}
