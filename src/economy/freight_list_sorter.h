#pragma once

#include "economy/ware.h"

#include <cstdint>
#include <span>

class text_buffer_t;

/// The orders of a freight list, as convoys, halts and "settings.xml" store them.
enum freight_sort_mode_t : uint8_t {
    FREIGHT_BY_DESTINATION = 0,
    FREIGHT_BY_NEXT_HALT = 1,
    FREIGHT_BY_NEXT_HALT_AMOUNT = 2, ///< packets that change at the same halt are added up
    FREIGHT_BY_AMOUNT = 3,
    FREIGHT_SORT_MODE_COUNT = 4,
};

/// Writes the lists of what a convoy has loaded and what waits at a halt: a heading for each good or category, and a
/// line for each packet.
class freight_list_sorter {
public:
    /// Appends to `buffer`. The amounts of `capacities` are the room for each good, in the order of the headings; a
    /// halt passes none. `label` is the translation key that ends each heading.
    static void build_freight_text(std::span<const ware_t> packets, text_buffer_t& buffer, uint8_t mode,
                                   std::span<const ware_t> capacities, const char* label);

    /// The translation key under which the sort buttons show a mode.
    static const char* get_mode_name(uint8_t mode);

private:
    /// Negative when `a` is listed first.
    static int compare_ware(const ware_t& a, const ware_t& b, uint8_t mode);
    static void append_amount_line(text_buffer_t& buffer, uint32_t capacity, uint64_t amount, const ware_t& packet,
                                   const char* label);
};
