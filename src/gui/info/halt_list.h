#pragma once

#include "foundation/handles.h"
#include "gui/info/filtered_list.h"

/// One row of a halt list: status, name, kinds of station and what is waiting.
/// A left click opens the halt's window, a right click centres the map on it.
class halt_list_stats_t : public gui_komponente_t {
public:
    static constexpr int WIDTH = 500;
    static constexpr int HEIGHT = 28;

    explicit halt_list_stats_t(halthandle_t halt) : halt(halt) { set_size({WIDTH, HEIGHT}); }

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    halthandle_t halt;
};

/// Which halts the halt list shows.
struct halt_filter_t : list_filter_t {
    enum : uint32_t {
        BY_TYPE = 0x4,
        BY_CONDITION = 0x8,
        BY_SUPPLIED_GOODS = 0x10,
        BY_ACCEPTED_GOODS = 0x20,
        LOADING_BAYS = 0x40,
        RAILWAY_STATIONS = 0x80,
        BUS_STOPS = 0x100,
        DOCKS = 0x200,
        AIRPORTS = 0x400,
        OVERCROWDED = 0x800,
        UNCONNECTED = 0x1000,
        MONORAIL_STOPS = 0x2000,
        MAGLEV_STOPS = 0x4000,
        NARROWGAUGE_STOPS = 0x8000,
        TRAM_STOPS = 0x10000,
    };

    halt_filter_t() {
        filter_flags = uint32_t{ENABLED} | BY_TYPE | LOADING_BAYS | RAILWAY_STATIONS | BUS_STOPS | TRAM_STOPS;
    }

    bool passes(const haltestelle_t& halt) const;

    goods_set_t supplied_goods;
    goods_set_t accepted_goods;
};

/// The list of one player's halts.
class halt_list_frame_t : public filtered_list_frame_t {
public:
    explicit halt_list_frame_t(const spieler_t* player);

    const char* get_help_file() const override { return "haltlist.txt"; }

private:
    rows_t make_rows() const override;
    void open_filter_window(magic_t magic) const override;

    static const design_t DESIGN;
};

/// The settings of the halt list's filter.
class halt_list_filter_frame_t : public list_filter_frame_t {
public:
    explicit halt_list_filter_frame_t(const spieler_t* player);

    const char* get_help_file() const override { return "haltlist_filter.txt"; }

private:
    static const std::array<switch_def_t, 16> SWITCHES;
};
