#pragma once

#include <string>
#include <string_view>

#include "gui/widgets/gui_komponente.h"

/// Several lines of text, split at line feeds. It keeps a copy of the text and grows with it when drawn.
class gui_textarea_t : public gui_komponente_t {
public:
    explicit gui_textarea_t(std::string_view text = "");

    /// Keeps the size until `recalc_size` or the next drawing.
    void set_text(std::string_view new_text) { text = new_text; }
    const std::string& get_text() const { return text; }
    void recalc_size();

    void draw(koord offset) override;

private:
    std::string text;
};
