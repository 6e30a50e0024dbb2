/*
 * Moves a halt to and from a saved game and puts it in order afterwards. rdwr serves both
 * directions, so the sequence of its calls is the file format and must not change without a
 * version check. Tiles and blocks of waiting goods are stored without a total: an invalid position
 * ends the first, an empty text the second. After loading, laden_abschliessen brings packets, name
 * and status up to date.
 */
#include <algorithm>
#include <limits>

#include "besch/ware_besch.h"
#include "besch/warenbauer.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "foundation/version.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "world/krvworld.h"

namespace {

constexpr size_t TEXT_SIZE = 256;
/// A block counts its packets in 16 bits; a longer list takes several blocks.
constexpr size_t MAX_PACKETS_PER_BLOCK = std::numeric_limits<int16_t>::max();
constexpr int OLD_FLAG_COUNT = 3;

/// Old games stored the halts that could be reached; they are worked out from the schedules now.
void skip_goods_destinations(loadsave_t& file) {
    // The entries are read and dropped, because the data behind them can be reached only by
    // reading past them. When saving in such an old format, the count of 0 writes an empty list.
    uint16_t count = 0;
    file.rdwr_i16(count);
    for (uint16_t i = 0; i < count; ++i) {
        koord pos;
        pos.rdwr(file);
        std::string good;
        file.rdwr_str(good, TEXT_SIZE);
        // An unknown good ends the program, here as anywhere in a saved game.
        warenbauer_t::get_info(good.c_str());
    }
}

// Merged packets stay in the list with an amount of 0 until drop_arrived_packets or rotate90
// removes them. Amounts of 5, 3 and 2, where the first and last match, become 7, 3 and 0.
void merge_equal_destinations(std::vector<ware_t>& packets) {
    for (auto packet = packets.begin(); packet != packets.end(); ++packet) {
        for (auto later = packet + 1; packet->menge > 0 && later != packets.end(); ++later) {
            if (packet->can_merge(*later)) {
                packet->menge += later->menge;
                later->menge = 0;
            }
        }
    }
}

} // namespace

void haltestelle_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "haltestelle_t");

    if (file.get_version() < save_version(0, 99, 8)) {
        init_pos.rdwr(file);
    }
    uint32_t owner_number = file.is_saving() ? welt->sp2num(owner) : 0;
    file.rdwr_i32(owner_number);
    // The modulo keeps any number from the file within the player slots.
    owner = welt->get_player(static_cast<int>(owner_number % PLAYER_SLOTS));

    if (file.get_version() <= save_version(0, 88, 5)) {
        for (int i = 0; i < OLD_FLAG_COUNT; ++i) {
            bool unused = false;
            file.rdwr_bool(unused);
        }
    }

    rdwr_tiles(file);
    // The first tile decides, whatever an old file gave above, so the tiles must be read before
    // this.
    init_pos = first_tile_pos3d().get_2d();

    if (file.is_saving()) {
        save_waiting(file);
    } else {
        load_waiting(file);
    }
    if (file.get_version() < save_version(0, 99, 13)) {
        skip_goods_destinations(file);
    }

    history.rdwr_columns(file);
    // The running counters are not stored themselves but taken from the history, which must be
    // read first.
    happy_count = static_cast<int32_t>(history[HALT_HAPPY]);
    unhappy_count = static_cast<int32_t>(history[HALT_UNHAPPY]);
    no_route_count = static_cast<int32_t>(history[HALT_NO_ROUTE]);
}

void haltestelle_t::rdwr_tiles(loadsave_t& file) {
    if (file.is_saving()) {
        for (const tile_t& tile : tiles) {
            tile.grund->get_pos().rdwr(file);
        }
        koord3d(koord3d::invalid).rdwr(file);
        return;
    }
    koord3d pos;
    for (pos.rdwr(file); pos.get_2d().is_valid(); pos.rdwr(file)) {
        load_tile(pos);
    }
}

void haltestelle_t::load_tile(koord3d pos) {
    grund_t* gr = welt->ground_at(pos);
    if (gr == nullptr) {
        dbg->error("haltestelle_t::rdwr()", "invalid position %s", pos.to_text());
        // A tile whose height does not fit moves to the surface of the same square. Without ground
        // there it is left out, and loading goes on.
        gr = welt->top_ground_at(pos.get_2d());
        if (gr == nullptr) {
            return;
        }
        dbg->error("haltestelle_t::rdwr()", "setting to %s", gr->get_pos().to_text());
    }
    if (gr->get_halt().is_bound()) {
        dbg->warning("haltestelle_t::rdwr()", "bound to ground twice at (%i,%i)!", pos.x, pos.y);
    }
    const gebaeude_t* building = gr->find<gebaeude_t>();
    if (building != nullptr && building->get_tile() != nullptr) {
        add_grund(gr);
    } else {
        dbg->warning("haltestelle_t::rdwr()", "will no longer add ground without building at %s!", pos.to_text());
    }
}

void haltestelle_t::save_waiting(loadsave_t& file) {
    for (category_t& category : categories) {
        if (!category.waiting) {
            continue;
        }
        std::span<ware_t> rest = *category.waiting;
        // Runs at least once, so a list that is present but empty still writes a block with a
        // count of 0. A list of 70000 packets gives blocks of 32767, 32767 and 4466.
        do {
            std::string block_marker = "y";
            file.rdwr_str(block_marker, TEXT_SIZE);
            size_t count = std::min(rest.size(), MAX_PACKETS_PER_BLOCK);
            file.rdwr_i16(count);
            for (ware_t& packet : rest.first(count)) {
                packet.rdwr(welt, file);
            }
            rest = rest.subspan(count);
        } while (!rest.empty());
    }
    std::string end_marker;
    file.rdwr_str(end_marker, TEXT_SIZE);
}

void haltestelle_t::load_waiting(loadsave_t& file) {
    std::string marker;
    for (file.rdwr_str(marker, TEXT_SIZE); !marker.empty(); file.rdwr_str(marker, TEXT_SIZE)) {
        uint16_t count = 0;
        file.rdwr_i16(count);
        for (uint16_t i = 0; i < count; ++i) {
            // The packet is read whole before it is judged, so leaving out an empty one or one
            // bound for a square off the map keeps the file at the next packet.
            const ware_t packet(welt, file);
            if (packet.menge == 0) {
                continue;
            }
            if (welt->ist_in_kartengrenzen(packet.target_pos)) {
                add_waiting_packet(packet);
            } else {
                dbg->error("haltestelle_t::rdwr()", "%i of %s to %s ignored!", packet.menge,
                           packet.get_besch()->get_name(), packet.target_pos.to_text());
            }
        }
    }
}

void haltestelle_t::laden_abschliessen() {
    for (category_t& category : categories) {
        if (category.waiting) {
            // The halts are updated before the merging, so that packets are compared in their
            // final state.
            for (ware_t& packet : *category.waiting) {
                packet.update_halts(welt);
            }
            merge_equal_destinations(*category.waiting);
        }
    }
    get_station_type();
    adopt_saved_name();
    update_status();
}

void haltestelle_t::rotate90(int16_t ymax) {
    if (init_pos.is_valid()) {
        init_pos.rotate90(ymax);
    }
    for (category_t& category : categories) {
        if (category.waiting) {
            std::erase_if(*category.waiting, [](const ware_t& packet) { return packet.menge == 0; });
            for (ware_t& packet : *category.waiting) {
                packet.rotate90(welt, ymax);
            }
        }
    }
    recalc_factory_list();
}
