/*
 * Turns a set of freight packets into a readable list. The packets are copied without the empty
 * ones, summed up in one of the modes, sorted, and then cut into runs that share a heading. A
 * convoy's capacities are walked alongside by an iterator that only moves forward, so they must be
 * in the same order as the sorted goods.
 */
#include "economy/freight_list_sorter.h"

#include "besch/warenbauer.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/text_buffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

const ware_besch_t& good_of(const ware_t& packet) {
    return *warenbauer_t::or_nothing(warenbauer_t::get_by_index(packet.goods_index));
}

// Different goods can share a heading. Groups are runs of neighbours in the sorted list, so such
// goods must also be neighbours by index.
bool share_heading(const ware_t& a, const ware_t& b) {
    return good_of(a).is_interchangeable(&good_of(b));
}

bool has_lost_a_halt(const ware_t& packet) {
    return !packet.final_halt.is_bound() || !packet.next_halt.is_bound();
}

const char* name_of(halthandle_t halt) {
    return halt.is_bound() ? halt->get_name() : "Error in Routing";
}

std::vector<ware_t> collect_records(std::span<const ware_t> packets, uint8_t mode) {
    std::vector<ware_t> records;
    records.reserve(packets.size());
    for (const ware_t& packet : packets) {
        if (packet.goods_index == ware_t::INDEX_NONE || packet.menge == 0) {
            continue;
        }
        // Only a record with a change ahead takes in further packets; one that ends at its next
        // halt keeps its own line. The sum keeps the final halt of its first packet.
        const auto changes_with_packet = [&](const ware_t& record) {
            return record.goods_index == packet.goods_index && record.next_halt == packet.next_halt &&
                   record.final_halt != record.next_halt;
        };
        const auto sum =
            mode == FREIGHT_BY_NEXT_HALT_AMOUNT ? std::ranges::find_if(records, changes_with_packet) : records.end();
        if (sum != records.end()) {
            // Added in 32 bits and capped, so that a large sum stops at MAX_AMOUNT instead of
            // wrapping.
            sum->menge = std::min<uint32_t>(sum->menge + packet.menge, ware_t::MAX_AMOUNT);
        } else {
            records.push_back(packet);
        }
    }
    return records;
}

void append_packet_line(text_buffer_t& buffer, const ware_t& record, uint8_t mode) {
    const ware_besch_t& good = good_of(record);
    const bool is_direct = record.next_halt == record.final_halt;
    buffer.printf("   %u %s %s > ", uint32_t{record.menge}, translator::translate(good.get_unit()),
                  translator::translate(good.get_name()));
    // A summed record may stand for several destinations, so in that mode only the next halt is
    // named, unless the packet goes there directly.
    if (is_direct || mode != FREIGHT_BY_NEXT_HALT_AMOUNT) {
        buffer.append(name_of(record.final_halt));
    }
    buffer.append(is_direct ? "\n" : translator::format("via %s\n", name_of(record.next_halt)));
}

} // namespace

const char* freight_list_sorter::get_mode_name(uint8_t mode) {
    static constexpr std::array<const char*, FREIGHT_SORT_MODE_COUNT> NAMES = {"Zielort", "via", "via Menge", "Menge"};
    // The names follow the order of freight_sort_mode_t; a mode beyond the last gets the last
    // name.
    return NAMES[std::min<size_t>(mode, FREIGHT_BY_AMOUNT)];
}

// The tests rely on the numeric order of the modes. Goods always come first, because the headings
// need them together. Both amount modes then put larger amounts first, and ties fall back to the
// next halt and then the final halt.
int freight_list_sorter::compare_ware(const ware_t& a, const ware_t& b, uint8_t mode) {
    // Lost packets lead their own good, so that they stay under its heading.
    if (a.goods_index != b.goods_index) {
        return a.goods_index - b.goods_index;
    }
    if (has_lost_a_halt(a) != has_lost_a_halt(b)) {
        return has_lost_a_halt(a) ? -1 : 1;
    }
    if (mode >= FREIGHT_BY_NEXT_HALT_AMOUNT && a.menge != b.menge) {
        // The operands are swapped so that the larger amount gives a negative result and is listed
        // first.
        return b.menge - a.menge;
    }
    const int by_next_halt = mode >= FREIGHT_BY_NEXT_HALT ? std::strcmp(name_of(a.next_halt), name_of(b.next_halt)) : 0;
    return by_next_halt != 0 ? by_next_halt : std::strcmp(name_of(a.final_halt), name_of(b.final_halt));
}

// A capacity of 0 leaves out the "/room" part. Every heading but the first starts with a line
// break, which leaves a blank line between groups.
void freight_list_sorter::append_amount_line(text_buffer_t& buffer, uint32_t capacity, uint64_t amount,
                                             const ware_t& packet, const char* label) {
    buffer.append(buffer.empty() ? " " : "\n ");
    buffer.append(amount);
    if (capacity != 0) {
        buffer.printf("/%u", capacity);
    }
    const ware_besch_t& good = good_of(packet);
    buffer.printf(" %s %s %s\n", translator::translate(good.get_unit()), translator::translate(good.get_cargo_name()),
                  translator::translate(label));
}

void freight_list_sorter::build_freight_text(std::span<const ware_t> packets, text_buffer_t& buffer, uint8_t mode,
                                             std::span<const ware_t> capacities, const char* label) {
    if (mode >= FREIGHT_SORT_MODE_COUNT) {
        dbg->error("freight_list_sorter::compare_ware()", "illegal sort mode!");
    }
    std::vector<ware_t> records = collect_records(packets, mode);
    // Packets that compare equal stay in the order in which they were passed.
    std::ranges::stable_sort(records, [&](const ware_t& a, const ware_t& b) { return compare_ware(a, b, mode) < 0; });

    auto next_capacity = capacities.begin();
    // Room for goods that are not loaded still gets a heading, with amount 0.
    const auto append_unused_capacities_before = [&](auto end) {
        for (; next_capacity != end; ++next_capacity) {
            append_amount_line(buffer, next_capacity->menge, 0, *next_capacity, label);
        }
    };

    for (auto first = records.begin(); first != records.end() && !buffer.is_full();) {
        const auto is_in_group = [&](const ware_t& other) { return share_heading(*first, other); };
        const std::span<const ware_t> group(first, std::find_if_not(first, records.end(), is_in_group));
        uint64_t total = 0;
        for (const ware_t& record : group) {
            total += record.menge;
        }

        // With room for mail and then coal but only coal loaded, this writes mail with 0 and stops
        // at coal. If no capacity fits the group, the rest are all written as unused, and the
        // group's lines follow without a heading of their own.
        append_unused_capacities_before(std::find_if(next_capacity, capacities.end(), is_in_group));
        if (capacities.empty()) {
            append_amount_line(buffer, 0, total, *first, label);
        } else if (next_capacity != capacities.end()) {
            // Unit and name come from the capacity entry here, not from the first packet of the
            // group.
            append_amount_line(buffer, next_capacity->menge, total, *next_capacity, label);
            ++next_capacity;
        }
        for (const ware_t& record : group) {
            append_packet_line(buffer, record, mode);
        }
        first += std::ssize(group);
    }
    // Writes the room for goods that sort after the last loaded one, or all of it when nothing is
    // loaded.
    append_unused_capacities_before(capacities.end());
}
