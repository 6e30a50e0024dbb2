#pragma once

// Small pieces that several information windows share.

#include "display/colors.h"
#include "foundation/dataobj/koord.h"
#include "foundation/types.h"

#include <functional>
#include <string>

class button_t;
class gui_frame_t;
class gui_komponente_t;
class haltestelle_t;
class stadt_t;

/// What a vertical scrollbar takes from the right edge of a list.
inline constexpr int SCROLLBAR_WIDTH = 11;

/// Sets up a rounded button of the usual size and adds it to the window. `tooltip` may be null.
void add_push_button(gui_frame_t& window, button_t& button, const char* text, koord pos, const char* tooltip,
                     std::function<void()> action);
/// The same for a button whose pressed state the window keeps.
void add_state_button(gui_frame_t& window, button_t& button, const char* text, koord pos, const char* tooltip,
                      std::function<void()> action);
/// Stretches a component from its position to the window's bottom right corner.
void fill_rest_of_window(const gui_frame_t& window, gui_komponente_t& component);

/// Draws an amount of money, in red unless it is a gain. Gives its width.
int draw_money(koord at, money_t amount);
/// Draws the translation of `key` and gives the x at which a value follows it.
int draw_caption(koord at, const char* key);
/// "no convois", "1 convoi" or their number.
std::string convoi_count_text(size_t count);

/// The small arrow that jumps to a place.
void draw_position_arrow(koord at, bool pressed);

/// The symbols for passengers, mail and freight, as far as the halt serves them. Gives the x after the last.
int draw_served_kinds(const haltestelle_t& halt, koord at);
/// One symbol for each kind of station that the halt has. Like map images, they show well below and right of `at`.
void draw_station_types(const haltestelle_t& halt, koord at);

/// A mean of the last three months that favours the newest, in tenths of a citizen.
int32_t city_growth_tenths(const stadt_t& city);
/// "1,234 (5.6)"
std::string citizens_and_growth_text(int64_t citizens, int64_t growth_tenths);
