#pragma once

#include <cstdint>

#include "display/colors.h"
#include "display/events.h"
#include "foundation/dataobj/koord.h"

inline constexpr int TITLE_BAR_HEIGHT = 16;

enum class resize_mode_t : uint8_t { FIXED = 0, VERTICAL = 1, BOTH = 3 };

/// A window as the window manager sees it. The manager draws the title bar; the window draws what lies below.
class gui_fenster_t {
public:
    gui_fenster_t() = default;
    gui_fenster_t(const gui_fenster_t&) = delete;
    gui_fenster_t& operator=(const gui_fenster_t&) = delete;
    virtual ~gui_fenster_t() = default;

    virtual resize_mode_t get_resizemode() const { return resize_mode_t::FIXED; }
    /// Null: no help gadget.
    virtual const char* get_help_file() const { return nullptr; }
    virtual bool has_min_size_gadget() const { return false; }
    virtual bool has_next_gadget() const { return false; }
    virtual bool has_prev_gadget() const { return has_next_gadget(); }

    /// A translation key.
    virtual const char* get_title() const = 0;
    virtual flagged_color_t get_title_color() const = 0;
    /// Includes the title bar.
    virtual koord get_windowsize() const = 0;

    /// The position is relative to the window's top-left corner, as are those of events.
    virtual bool is_hit(int x, int y) {
        const koord size = get_windowsize();
        return x >= 0 && x <= size.x && y >= 0 && y <= size.y;
    }

    virtual void infowin_event(const ui_event_t* ev) = 0;
    virtual void draw(koord pos, koord size) = 0;
    /// The map has turned by a quarter: a square (x, y) now lies at (new_max_x - y, x).
    virtual void map_rotated([[maybe_unused]] int32_t new_max_x) {}
};
