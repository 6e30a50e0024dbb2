/*
 * Saves and loads a factory through one set of routines that run in both directions, so the order
 * of the calls is the file format. The loading constructor reads the record, then puts up the
 * building if its whole area is on the map. The description is read first, because it shapes the
 * stores that the later steps fill. Links to other factories are kept as bare positions until
 * laden_abschliessen turns them into supplier links, which needs the other factories to be there.
 */
#include <algorithm>
#include <string>

#include "besch/fabrik_besch.h"
#include "besch/haus_besch.h"
#include "besch/ware_besch.h"
#include "besch/warenbauer.h"
#include "construction/bauer/fabrikbauer.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/version.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "world/krvworld.h"

namespace {

constexpr int32_t MAX_INPUT_AMOUNT = 15000 * factory_stock_t::UNIT;
constexpr int32_t OLD_PUBLIC_OWNER = -1;

enum class store_kind_t : uint8_t { INPUT, OUTPUT };

// Only output stores carry the two monthly figures, so both directions must pass the same kind or
// the rest of the file is read out of step. On loading, a negative max becomes 0, and an input
// amount is held between 0 and MAX_INPUT_AMOUNT, so -5 becomes 0. Output amounts are taken as they
// are.
void rdwr_store(loadsave_t& file, factory_stock_t& store, store_kind_t kind) {
    std::string good = file.is_saving() ? store.type->get_name() : "";
    file.rdwr_str(good);
    file.rdwr_i32(store.amount);
    file.rdwr_i32(store.max);
    if (kind == store_kind_t::OUTPUT) {
        file.rdwr_i32(store.this_month);
        file.rdwr_i32(store.last_month);
    }
    if (file.is_loading()) {
        store.type = warenbauer_t::get_info(good.c_str());
        store.max = std::max(store.max, 0);
        if (kind == store_kind_t::INPUT) {
            store.amount = std::clamp(store.amount, 0, MAX_INPUT_AMOUNT);
        }
    }
}

/// When loading, `stores` comes in as the description has them. The pak set may have changed since the game was saved;
/// then they keep that shape and only take over the amounts.
void rdwr_store_list(loadsave_t& file, std::vector<factory_stock_t>& stores, store_kind_t kind) {
    auto count = static_cast<int32_t>(stores.size());
    file.rdwr_i32(count);
    if (file.is_saving()) {
        for (factory_stock_t& store : stores) {
            rdwr_store(file, store, kind);
        }
        return;
    }

    // Each saved record is read before any comparison, since the file position must move past all
    // of them even if some are then dropped.
    std::vector<factory_stock_t> saved;
    for (int32_t i = 0; i < count; ++i) {
        rdwr_store(file, saved.emplace_back(), kind);
    }
    // Equal means the same goods in the same order and number; then limits and monthly figures
    // come over too. Otherwise amounts are matched by good: with coal 50 and iron 20 saved, and
    // iron and oil described, iron takes 20, oil keeps its amount and coal is dropped.
    if (std::ranges::equal(saved, stores, {}, &factory_stock_t::type, &factory_stock_t::type)) {
        stores = std::move(saved);
        return;
    }
    for (factory_stock_t& store : stores) {
        if (const auto found = std::ranges::find(saved, store.type, &factory_stock_t::type); found != saved.end()) {
            store.amount = found->amount;
        }
    }
}

} // namespace

fabrik_t::fabrik_t(karte_t* world, loadsave_t& file) : welt(world) {
    rdwr(file);
    if (!lies_on_map()) {
        dbg->error("fabrik_t::baue()", "%s is not a valid position! (Will not be built!)", pos.to_text());
        // A factory off the map stays behind as an object without fields or description, so
        // whoever constructs one must check for a null besch.
        fields.clear();
        besch = nullptr;
        return;
    }
    baue(rotation);
    show_as_finished();
}

// Tests the first and the far corner. A 3 by 2 factory at 10,10 has its far corner at 12,11, hence
// the 1,1 taken off.
bool fabrik_t::lies_on_map() const {
    return welt->ist_in_kartengrenzen(pos.get_2d()) &&
           welt->ist_in_kartengrenzen(pos.get_2d() + get_size() - koord(1, 1));
}

// Must run after baue, as it expects a building on every tile of the factory.
void fabrik_t::show_as_finished() {
    std::vector<koord> tiles;
    get_tile_list(tiles);
    for (const koord square : tiles) {
        welt->top_ground_at(square)->find<gebaeude_t>()->age_by();
    }
}

void fabrik_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "fabrik_t");
    rdwr_besch(file);
    pos.rdwr(file);
    file.rdwr_i8(rotation);
    rdwr_store_list(file, inputs, store_kind_t::INPUT);
    rdwr_store_list(file, outputs, store_kind_t::OUTPUT);

    int32_t owner_number = file.is_saving() ? welt->sp2num(owner) : 0;
    file.rdwr_i32(owner_number);
    // Old games store the public owner as -1. Masking that would give PLAYER_NOBODY, as -1 has all
    // bits set, so it is tested first.
    owner = welt->get_player(owner_number == OLD_PUBLIC_OWNER ? PLAYER_PUBLIC : owner_number & PLAYER_NOBODY);

    rdwr_production(file);
    rdwr_consumers(file);
    if (file.get_version() > save_version(0, 99, 9)) {
        rdwr_fields(file);
    }
    if (file.get_version() >= save_version(0, 99, 14)) {
        rdwr_target_cities(file);
    }
}

void fabrik_t::rdwr_besch(loadsave_t& file) {
    std::string name = file.is_saving() ? besch->get_name() : "";
    file.rdwr_str(name);
    if (file.is_saving()) {
        return;
    }
    besch = fabrikbauer_t::get_fabesch(name.c_str());
    // The name is tried as saved first, and only then under its compatible name. If both fail,
    // loading ends with a fatal error, as the stores cannot be created without a description.
    if (besch == nullptr && !name.empty()) {
        besch = fabrikbauer_t::get_fabesch(translator::compat_name(name.c_str()));
    }
    if (besch == nullptr) {
        dbg->fatal("fabrik_t::rdwr()", "no besch for %s", name.c_str());
    }
    create_stores();
}

void fabrik_t::rdwr_production(loadsave_t& file) {
    file.rdwr_i32(base_production);
    file.rdwr_i32(production_factor);
    if (file.get_version() > save_version(0, 99, 16)) {
        file.rdwr_i32(power);
    }
    if (file.is_saving()) {
        return;
    }
    // The oldest games count the factor in whole numbers, and the production for each square.
    if (production_factor == 1 || production_factor > NORMAL_PRODUCTION_FACTOR) {
        production_factor = NORMAL_PRODUCTION_FACTOR;
    }
    // For a 3 by 2 factory the value grows by 2 * 3 * 2 = 12, so 10 becomes 120. The size comes
    // from the factory, so its description must be read by now.
    if (file.get_version() < save_version(0, 86, 1)) {
        base_production *= 2 * get_size().x * get_size().y;
    }
}

void fabrik_t::rdwr_consumers(loadsave_t& file) {
    auto count = static_cast<int32_t>(consumers.get_count());
    file.rdwr_i32(count);
    for (int32_t i = 0; i < count; ++i) {
        koord consumer = file.is_saving() ? consumers[i] : koord::invalid;
        consumer.rdwr(file);
        // The position is read in any case to keep the file in step, but a factory that will not
        // be built takes no consumers.
        if (file.is_loading() && lies_on_map()) {
            add_consumer(consumer);
        }
    }
}

void fabrik_t::rdwr_fields(loadsave_t& file) {
    auto count = static_cast<uint16_t>(fields.get_count());
    file.rdwr_i16(count);
    for (uint16_t i = 0; i < count; ++i) {
        koord field = file.is_saving() ? fields[i] : koord::invalid;
        field.rdwr(file);
        if (file.is_saving()) {
            continue;
        }
        const grund_t* gr = welt->top_ground_at(field);
        // A field is refused if there is no ground, if a building stands there, or if it is
        // already listed. Loading then goes on without it.
        if (gr == nullptr || gr->find<gebaeude_t>() != nullptr || !fields.append_unique(field)) {
            dbg->error("fabrik_t::rdwr()", "no room for a field at %s", field.to_text());
        }
    }
}

void fabrik_t::rdwr_target_cities(loadsave_t& file) {
    auto count = static_cast<int32_t>(target_cities.get_count());
    file.rdwr_i32(count);
    for (int32_t i = 0; i < count; ++i) {
        uint32_t index = file.is_saving() ? welt->get_cities().index_of(target_cities.at(i)) : 0;
        file.rdwr_i32(index);
        if (file.is_loading()) {
            // Cities are saved as indices into the world's list, so that list must be filled in
            // its saved order before factories load. The link is made from the city's side.
            welt->get_cities().get(index)->link_factory(this);
        }
    }
}

void fabrik_t::laden_abschliessen() {
    if (welt->get_settings().crossconnect_factories) {
        link_all_suppliers();
        return;
    }
    // The predicate also does the linking: a consumer that is found gets this factory as its
    // supplier, and one that is missing is dropped from the list.
    consumers.remove_if([this](koord consumer) {
        fabrik_t* other = get_fab(welt, consumer);
        if (other != nullptr) {
            other->add_supplier(pos.get_2d());
        } else {
            dbg->warning("fabrik_t::laden_abschliessen()", "No factory at expected position %s!", consumer.to_text());
        }
        return other == nullptr;
    });
}
