/*
 * Declares the convoy list, its filter window and the filter that they share. The filter keeps its
 * switches as bits and the chosen goods as a separate set; the list calls passes for each convoy
 * of its owner to decide whether it gets a row.
 */
#pragma once

#include "foundation/handles.h"
#include "gui/info/filtered_list.h"

/// Which convoys the convoy list shows.
struct convoi_filter_t : list_filter_t {
    // ENABLED and BY_NAME come from list_filter_t, so a new value must not overlap with the bits
    // of that base either.
    enum : uint32_t {
        BY_TYPE = 0x4,
        BY_GOODS = 0x8,
        BY_CONDITION = 0x10,
        CARS = 0x20,
        TRAINS = 0x40,
        SHIPS = 0x80,
        AIRCRAFT = 0x100,
        NO_ROUTE = 0x200,
        NO_SCHEDULE = 0x400,
        NO_INCOME = 0x800,
        IN_DEPOT = 0x1000,
        NO_LINE = 0x2000,
        STUCK = 0x4000,
        MONORAILS = 0x8000,
        MAGLEVS = 0x10000,
        NARROWGAUGE = 0x20000,
        TRAMS = 0x40000,
    };

    bool passes(const convoi_t& cnv) const;

    // Indexed by the index of a good, and consulted only while BY_GOODS is set.
    goods_set_t ware_filter;
};

/// The list of one player's convoys.
class convoi_frame_t : public filtered_list_frame_t {
public:
    explicit convoi_frame_t(const spieler_t* player);

    const char* get_help_file() const override { return "convoi.txt"; }

private:
    rows_t make_rows() const override;
    void open_filter_window(magic_t magic) const override;

    static const design_t DESIGN;
};

/// The settings of the convoy list's filter.
class convoi_filter_frame_t : public list_filter_frame_t {
public:
    explicit convoi_filter_frame_t(const spieler_t* player);

    const char* get_help_file() const override { return "convoi_filter.txt"; }

private:
    static const std::array<switch_def_t, 18> SWITCHES;
};
