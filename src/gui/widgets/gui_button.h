#pragma once

#include <string>

#include "gui/widgets/action_listener.h"
#include "gui/widgets/gui_komponente.h"

inline constexpr int BUTTON_WIDTH = 92;
inline constexpr int BUTTON_HEIGHT = 14;
inline constexpr int ARROW_SIZE = 10;

/// Every clickable widget: text buttons, check boxes, arrows, the scrollbar's knob and the jump-to-place button.
/// It reports 0 when released; repeating arrows also report 1 while held, position buttons their position.
class button_t : public gui_action_creator_t, public gui_komponente_t {
public:
    /// A type is one shape, or-ed with at most one of STATE and TOGGLE.
    enum type_t : int {
        SQUARE = 1,
        BOX = 2,
        ROUND_BOX = 3,
        ARROW_LEFT = 4,
        ARROW_RIGHT = 5,
        ARROW_UP = 6,
        ARROW_DOWN = 7,
        SCROLLBAR_KNOB = 8,
        REPEAT_ARROW_LEFT = 9,
        REPEAT_ARROW_RIGHT = 10,
        POSITION = 11,
        STATE = 0x80,   // only the owner changes the pressed state
        TOGGLE = 0x100, // every press flips it
    };

    /// Looks up the parts of buttons in the window skin; call it whenever the skins have been loaded.
    static void init_button_images();

    /// `text` is a translation key. Without a size the type's default holds.
    void init(int new_type, const std::string& text, koord pos, koord size = koord::invalid);
    void set_typ(int new_type);

    /// Keys are copied, and translated now and whenever the window opens.
    void set_text(const std::string& key);
    /// Shown as it is, such as the name of a file.
    void set_plain_text(const std::string& new_text) {
        text = translated_text = new_text;
        text_is_key = false;
    }
    const std::string& get_text() const { return text; }
    /// Null for none.
    void set_tooltip(const char* key);
    void set_target_pos(koord pos) { target_pos = pos; }

    void enable(bool on = true) { enabled = on; }
    void disable() { enabled = false; }
    bool is_enabled() const { return enabled; }
    void set_pressed(bool new_pressed) { pressed = new_pressed; }
    bool is_pressed() const { return pressed; }
    void set_background_color(color_t color) { background_color = color; }
    void set_text_color(color_t color) { text_color = color; }

    bool is_hit(int x, int y) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    int get_shape() const { return type & (STATE - 1); }
    bool follows_mouse() const { return type < STATE; }
    void translate_texts();
    void draw_box(koord at, color_t color) const;

    std::string text;
    std::string translated_text;
    std::string tooltip;
    std::string translated_tooltip;
    koord target_pos = koord::invalid;
    int type = BOX;
    color_t background_color = COLOR_FACE;
    color_t text_color = COLOR_TEXT;
    bool text_is_key = true;
    bool enabled = true;
    bool pressed = false;
};
