#pragma once

#include <vector>

#include "gui/setup/setup_frame.h"
#include "gui/widgets/gui_divider.h"
#include "gui/widgets/gui_image.h"
#include "gui/widgets/gui_textarea.h"

/// Chooses the language of the texts, and with it the font and the way numbers are written.
class sprachengui_t : public setup_frame_t {
public:
    /// Makes the font and the number format those of the current language.
    static void init_font_from_lang();

    sprachengui_t();

private:
    void show_current_language();

    gui_textarea_t prompt;
    gui_image_t flags;
    gui_divider_t divider;
    std::vector<button_t> language_boxes;
};
