/*
 * Writes the text of the factory window and opens it. info_text() appends the throughput, the
 * linked factories, the workers, the stores and the stops in this order, with a heading only where
 * a section has entries. It changes nothing in the factory, so it can be called again to refresh
 * the text. zeige_info() does nothing for a factory that covers no square of the map.
 */
#include "besch/fabrik_besch.h"
#include "besch/ware_besch.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/text_buffer.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "world/krvworld.h"

namespace {

/// Leaves room for the buttons that the factory window puts in front of the lines.
constexpr const char* INDENT = "     ";
/// Scales the production rate of a month of 2^26 ticks.
constexpr int THROUGHPUT_BITS = 26;
constexpr int THROUGHPUT_SCALE = 16;
constexpr int PASSENGERS_PER_MAIL = 3;
// A factor of 256 shows as 100 percent, one of 128 as 50.
constexpr double PERCENT_PER_FACTOR = 100.0 / 256;

void append_heading(text_buffer_t& buffer, const char* key, const char* suffix = "") {
    buffer.printf("\n%s%s\n", translator::translate(key), suffix);
}

void append_links(text_buffer_t& buffer, const karte_t* welt, const char* heading, const vector_tpl<koord>& links) {
    if (links.empty()) {
        return;
    }
    append_heading(buffer, heading, ":");
    for (const koord pos : links) {
        // Links are bare squares, so one that no longer leads to a factory is passed over.
        if (const fabrik_t* factory = fabrik_t::get_fab(welt, pos)) {
            buffer.printf("%s%s %d,%d\n", INDENT, factory->get_name(), pos.x, pos.y);
        }
    }
}

void append_workers(text_buffer_t& buffer, const slist_tpl<stadt_t*>& cities, int passenger_level) {
    if (cities.empty()) {
        return;
    }
    append_heading(buffer, "Arbeiter aus:");
    for (const stadt_t* city : cities) {
        buffer.printf("%s%s\n", INDENT, city->get_name());
    }
    buffer.printf("\n%s: %d\n", translator::translate("Passagierrate"), passenger_level);
    // Whole numbers only: a level of 20 gives 6.
    buffer.printf("%s: %d\n", translator::translate("Postrate"), passenger_level / PASSENGERS_PER_MAIL);
}

/// `category` is null for an input.
void append_store(text_buffer_t& buffer, const factory_stock_t& store, const char* category, uint16_t factor) {
    buffer.printf(" -%s ", translator::translate(store.type->get_name()));
    buffer.append(static_cast<double>(store.amount) / factory_stock_t::UNIT, 0);
    buffer.append('/');
    buffer.append(static_cast<double>(store.max) / factory_stock_t::UNIT, 0);
    buffer.append(", ");
    if (category != nullptr) {
        buffer.printf("%s, ", translator::translate(category));
    }
    buffer.append(factor * PERCENT_PER_FACTOR, 0);
    buffer.append("%\n");
}

} // namespace

void fabrik_t::info_text(text_buffer_t& buffer) const {
    const uint64_t rate = uint64_t{production_factor} * base_production * THROUGHPUT_SCALE;
    // Longer months show more: base production 100 at factor 16 gives a rate of 25600, which shows
    // as 100 at 18 bits per month and as 400 at 20. Above 26 bits the shift turns negative, and
    // shifting by that is undefined, hence the two directions.
    const int shift = THROUGHPUT_BITS - welt->get_bits_per_month();
    buffer.append(translator::translate("Durchsatz"));
    buffer.append(static_cast<double>(shift >= 0 ? rate >> shift : rate << -shift), 0);
    buffer.printf("%s\n", translator::translate("units/day"));

    append_links(buffer, welt, "Abnehmer", consumers);
    append_links(buffer, welt, "Suppliers", suppliers);
    append_workers(buffer, target_cities, besch->get_pax_level());

    if (!outputs.empty()) {
        append_heading(buffer, "Produktion", ":");
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        // Store and product record share the index, as create_stores() laid them out.
        append_store(buffer, outputs[i], outputs[i].type->goods_category_name(), besch->get_product(i)->get_factor());
    }
    if (!inputs.empty()) {
        append_heading(buffer, "Verbrauch", ":");
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        append_store(buffer, inputs[i], nullptr, besch->get_supplier(i)->get_consumption());
    }

    // The square is used without a test, so the factory must stand on the map.
    const auto halts = welt->tile_at(pos.get_2d())->get_haltlist();
    if (!halts.empty()) {
        append_heading(buffer, "Connected stops");
    }
    for (const halthandle_t halt : halts) {
        buffer.printf("%s\n", halt->get_name());
    }
}

void fabrik_t::zeige_info() {
    std::vector<koord> tiles;
    get_tile_list(tiles);
    if (!tiles.empty()) {
        // get_tile_list() keeps only squares where a building leads to this factory, so there is a
        // building to find.
        open_factory_info(this, welt->top_ground_at(tiles.front())->find<gebaeude_t>());
    }
}
