#pragma once

#include "gui/gui_frame.h"
#include "gui/widgets/gui_image.h"
#include "gui/widgets/gui_textarea.h"
#include "gui/widgets/world_view.h"

/// The game's message box. `show_message` and its kin in gui/windows.h open one.
/// When the window list is full, the oldest of these makes room.
class news_window : public gui_frame_t {
public:
    flagged_color_t get_title_color() const override { return color; }

protected:
    /// `text` is a translation key.
    news_window(const char* text, flagged_color_t color);

    /// Widens the window if a picture would cover the text; returns the x of the picture's left edge.
    int reserve_picture(int width, int right_margin);

private:
    gui_textarea_t textarea;
    flagged_color_t color;
};

/// A message with an optional picture.
class news_img : public news_window {
public:
    explicit news_img(const char* text, image_id_t image_nr = NO_IMAGE, flagged_color_t color = COLOR_TITLE_BAR);

private:
    gui_image_t image;
};

/// A message with a live view of a square.
class news_loc : public news_window {
public:
    news_loc(karte_t* welt, const char* text, koord pos, flagged_color_t color);

    void map_rotated(int32_t new_max_x) override { view.map_rotated(new_max_x); }

private:
    world_view_t view;
};
