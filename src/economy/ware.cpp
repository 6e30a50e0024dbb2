/*
 * Carries a goods packet to and from a save stream, and refreshes its halt handles and target
 * square when the map changes. Halts are stored as squares and the goods as a name, and loading
 * looks both up again, so the map and the goods registry must already answer when a packet loads.
 * `update_halts` belongs after that, once the final halts stand on their squares.
 */
#include "economy/ware.h"

#include <string>

#include "besch/ware_besch.h"
#include "besch/warenbauer.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/version.h"
#include "world/krvworld.h"

namespace {

constexpr size_t GOODS_NAME_SIZE = 256;

/// Handles mean nothing in a file, so a halt is stored as the square of its first tile.
void rdwr_halt(karte_t* welt, loadsave_t& file, halthandle_t& halt) {
    // Matters for saving only, since loading overwrites it; an unbound halt or one without tiles
    // goes out as the invalid position.
    koord pos = halt.is_bound() && halt->has_tiles() ? halt->get_init_pos() : koord::invalid;
    pos.rdwr(file);
    if (file.is_loading()) {
        halt = welt->get_halt_at(pos);
    }
}

void update_halt(const karte_t* welt, halthandle_t& halt) {
    if (halt.is_bound()) {
        // The old halt must still know its square here; a square off the map leaves the handle
        // unbound.
        const planquadrat_t* square = welt->tile_at(halt->get_init_pos());
        halt = square != nullptr ? square->get_halt() : halthandle_t();
    }
}

} // namespace

ware_t::ware_t(const ware_besch_t* besch) : goods_index(besch->get_index()) {}

ware_t::ware_t(const ware_besch_t* besch, uint32_t amount, koord target)
    : goods_index(besch->get_index()), menge(amount), target_pos(target) {}

ware_t::ware_t(karte_t* welt, loadsave_t& file) {
    rdwr(welt, file);
}

const ware_besch_t* ware_t::get_besch() const {
    return warenbauer_t::get_goods()[goods_index];
}

uint8_t ware_t::get_catg_index() const {
    return get_besch()->get_catg_index();
}

void ware_t::update_halts(karte_t* welt) {
    update_halt(welt, final_halt);
    update_halt(welt, next_halt);
}

void ware_t::rotate90(karte_t* welt, int16_t ymax) {
    fabrik_t::rotate_address(welt, target_pos, ymax);
}

void ware_t::rdwr(karte_t* welt, loadsave_t& file) {
    // A bit-field cannot bind to the reference that `rdwr_i32` takes, hence the detour through a
    // full variable.
    uint32_t amount = menge;
    file.rdwr_i32(amount);
    menge = amount;

    if (file.get_version() < save_version(0, 99, 8)) {
        file.skip_i32();
    }
    if (file.get_version() >= save_version(0, 88, 5)) {
        uint8_t unused = 0;
        file.rdwr_i8(unused);
    }

    // `goods_index` is not known yet while loading, so the goods may be asked for their name only
    // when saving.
    std::string name = file.is_saving() ? get_besch()->get_name() : "";
    file.rdwr_str(name, GOODS_NAME_SIZE);
    if (file.is_loading()) {
        goods_index = warenbauer_t::get_info(name.c_str())->get_index();
    }

    rdwr_halt(welt, file, final_halt);
    rdwr_halt(welt, file, next_halt);
    target_pos.rdwr(file);
}
