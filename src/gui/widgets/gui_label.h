#pragma once

#include <string>

#include "gui/widgets/gui_komponente.h"

/// One line of text, aligned on the label's position; its size plays no part.
class gui_label_t : public gui_komponente_t {
public:
    /// MONEY puts the decimal separator at the position, so that amounts line up.
    enum class align_t : uint8_t { LEFT = 0, CENTERED = 1, RIGHT = 2, MONEY = 3 };

    /// `key` is translated.
    explicit gui_label_t(const char* key = "", color_t color = COLOR_TEXT, align_t align = align_t::LEFT);

    void init(const char* key, koord pos, color_t new_color = COLOR_TEXT, align_t new_align = align_t::LEFT);
    void set_text(const char* key);
    /// Shown as it is.
    void set_plain_text(std::string new_text) { text = std::move(new_text); }
    const std::string& get_text() const { return text; }
    void set_color(color_t new_color) { color = new_color; }
    void set_align(align_t new_align) { align = new_align; }

    void draw(koord offset) override;

private:
    std::string text;
    color_t color;
    align_t align;
};
