#pragma once

#include <cstdint>

#include "besch/warenbauer.h"
#include "foundation/dataobj/koord.h"
#include "foundation/handles.h"

class karte_t;
class loadsave_t;

/// One packet of passengers, mail or freight on its way through the network.
/// A plain value: halts keep packets in their waiting lists, vehicles as their cargo.
struct ware_t {
    static constexpr uint32_t MAX_AMOUNT = (1U << 24) - 1;

    /// The fixed places of the special goods in the goods registry; freight follows them.
    static constexpr uint8_t INDEX_PASSENGERS = warenbauer_t::INDEX_PASSENGERS;
    static constexpr uint8_t INDEX_MAIL = warenbauer_t::INDEX_MAIL;
    static constexpr uint8_t INDEX_NONE = warenbauer_t::INDEX_NONE;
    static constexpr uint8_t INDEX_FIRST_FREIGHT = warenbauer_t::FIRST_FREIGHT_INDEX;

    uint32_t goods_index : 8 = INDEX_PASSENGERS;
    /// Units in the packet; 0 marks a free slot of a waiting list.
    uint32_t menge : 24 = 0;
    /// Where the packet leaves the network.
    halthandle_t final_halt;
    /// Where it leaves the next vehicle; null when it is not routed or already at its final halt.
    halthandle_t next_halt;
    /// The square it wants to reach.
    koord target_pos{-1, -1};

    ware_t() = default;
    explicit ware_t(const ware_besch_t* besch);
    ware_t(const ware_besch_t* besch, uint32_t amount, koord target);
    ware_t(karte_t* welt, loadsave_t& file);

    const ware_besch_t* get_besch() const;
    /// The halts' goods category of this packet.
    uint8_t get_catg_index() const;

    bool is_passenger() const { return goods_index == INDEX_PASSENGERS; }
    bool is_mail() const { return goods_index == INDEX_MAIL; }
    bool is_freight() const { return goods_index >= INDEX_FIRST_FREIGHT; }

    /// Passengers and mail for one halt are interchangeable; freight only when it heads for the same square.
    bool same_destination(const ware_t& other) const {
        return goods_index == other.goods_index && final_halt == other.final_halt &&
               (goods_index <= INDEX_MAIL || target_pos == other.target_pos);
    }

    /// The same destination, and the summed amount still fits one packet.
    bool can_merge(const ware_t& other) const {
        return same_destination(other) && uint32_t{menge} + uint32_t{other.menge} <= MAX_AMOUNT;
    }

    bool operator==(const ware_t& other) const {
        return goods_index == other.goods_index && menge == other.menge && final_halt == other.final_halt &&
               next_halt == other.next_halt && target_pos == other.target_pos;
    }

    /// Swaps the placeholder halts made while loading for the halts that stand on their squares now.
    void update_halts(karte_t* welt);

    /// Turns the target square; call it after the factories have turned, since freight follows its factory.
    void rotate90(karte_t* welt, int16_t ymax);

    void rdwr(karte_t* welt, loadsave_t& file);
};
