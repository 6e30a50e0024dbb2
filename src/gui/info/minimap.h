#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gui/widgets/gui_komponente.h"

class grund_t;
class karte_t;
class schedule_t;
class stadt_t;

/// The minimap: the whole world as a small picture, in one of several modes and with overlays.
/// There is one for the whole run. It holds only the visible part, and nothing is kept current while it is hidden.
class reliefkarte_t : public gui_komponente_t {
public:
    enum class mode_t : int8_t {
        PLAIN = -1,
        TOWNS = 0,
        PASSENGERS,
        MAIL,
        FREIGHT,
        STATUS,
        SERVICE,
        TRAFFIC,
        ORIGIN,
        DESTINATION,
        WAITING,
        TRACKS,
        SPEED_LIMIT,
        POWER_LINES,
        TOURISTS,
        FACTORIES,
        DEPOTS,
        FOREST,
        CITY_LIMITS,
        PASSENGER_DESTINATIONS,
    };
    static constexpr int MODE_COUNT = 19;

    /// From four levels below the water upwards.
    static constexpr std::array<color_t, 19> HEIGHT_COLORS = {97,  99,  19,  21,  23,  160, 161, 162, 163, 164,
                                                              165, 166, 167, 205, 206, 207, 173, 175, 214};
    /// From low to high.
    static constexpr std::array<color_t, 10> SEVERITY_COLORS = {106, 2, 85, 86, 29, 30, 171, 71, 39, 132};

    static reliefkarte_t* get_instance();

    static color_t height_colour(int height, int water_level);
    static color_t severity_colour(int64_t value, int64_t maximum);
    /// The colour of a ground when no mode paints over it.
    static color_t ground_colour(const grund_t* ground);

    void set_world(karte_t* new_welt);
    void set_mode(mode_t new_mode);
    mode_t get_mode() const { return mode; }
    /// Whose passengers PASSENGER_DESTINATIONS shows.
    void set_city(const stadt_t* new_city);
    const stadt_t* get_city() const { return city; }
    void set_schedule(const schedule_t* new_schedule, uint8_t owner_nr);
    const schedule_t* get_schedule() const { return schedule; }

    void set_isometric(bool turned);
    bool is_isometric() const { return isometric; }
    void set_show_schedule(bool show) { show_schedule = show; }
    bool is_showing_schedule() const { return show_schedule; }
    void set_show_factory_details(bool show) { show_factory_details = show; }
    bool is_showing_factory_details() const { return show_factory_details; }

    void magnify();
    /// Stops when only every `limit`-th square is shown.
    void shrink(int limit);
    int get_zoom_in() const { return zoom_in; }
    int get_zoom_out() const { return zoom_out; }

    /// The part of the picture that the window shows.
    void set_visible_part(koord offset, koord size);
    /// The window has closed: stop following the world until the next drawing.
    void hide();
    void request_redraw() { needs_redraw = true; }

    void calc_size();
    void recalc_all();
    void calc_tile_colour(koord pos);

    koord map_to_picture(koord pos) const;
    koord picture_to_map(koord point) const;

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    /// The largest values seen so far; each scales the colours of its mode.
    struct maxima_t {
        int64_t freight = 0;
        int64_t service = 0;
        int64_t traffic = 0;
        int64_t origin = 0;
        int64_t destination = 0;
        int64_t power = 0;
    };

    reliefkarte_t() = default;

    koord picture_size() const;
    void set_pixel(int x, int y, color_t color);
    void set_tile_colour(koord pos, color_t color);
    void set_area_colour(koord pos, int squares, color_t color);

    template <class visitor_t>
    void for_each_shown_square(visitor_t visit) const;
    bool shows_vehicle(const grund_t* ground) const;
    void paint_base(koord pos, const grund_t* ground);
    void update_destinations();
    void paint_landmarks();
    void paint_halt_mode(koord pos, const grund_t* ground);
    void paint_way_mode(koord pos, const grund_t* ground);
    void paint_mode(koord pos, const grund_t* ground);
    color_t scaled_colour(int64_t value, int64_t& maximum);
    void raise_maximum(int64_t value, int64_t& maximum);

    void draw_relief(koord offset) const;
    void draw_city_limits(koord offset) const;
    void draw_city_names(koord offset) const;
    void draw_view_frame(koord offset) const;
    void draw_schedule(koord offset) const;
    void draw_factory_links(koord offset) const;

    karte_t* welt = nullptr;
    mode_t mode = mode_t::TOWNS;
    maxima_t maxima;

    std::vector<color_t> relief;
    koord relief_size{0, 0};
    koord cur_off{0, 0};
    koord cur_size{0, 0};
    koord new_off{0, 0};
    koord new_size{0, 0};
    bool needs_redraw = true;
    bool following = false; // whether changed squares are repainted

    int zoom_out = 1; // pixels per square
    int zoom_in = 1;  // squares per pixel; one of the two is always 1
    bool isometric = false;

    const stadt_t* city = nullptr;
    uint32_t city_change_count = 0;
    const schedule_t* schedule = nullptr;
    uint8_t schedule_owner = 0;
    bool show_schedule = false;
    bool show_factory_details = false;
    koord last_world_pos = koord::invalid;
};
