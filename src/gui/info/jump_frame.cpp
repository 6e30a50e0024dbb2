#include <string>

#include "foundation/utils/format.h"
#include "foundation/utils/krvstring.h"
#include "gui/gui_frame.h"
#include "gui/info/info_helpers.h"
#include "gui/krvwin.h"
#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_divider.h"
#include "gui/widgets/gui_textinput.h"
#include "world/krvworld.h"

namespace {

/// Moves the main view to a position typed as "x,y". It stays open, so that several places can be visited in turn.
class jump_frame_t : public gui_frame_t {
public:
    explicit jump_frame_t(karte_t* welt)
        : gui_frame_t("Jump to"), welt(welt),
          text(format_text("%i,%i", welt->get_view_position().x, welt->get_view_position().y)) {
        input.set_text(&text, TEXT_SIZE);
        input.set_pos({10, 4});
        input.set_size({BUTTON_WIDTH, BUTTON_HEIGHT});
        input.on_action([this] { jump(); });
        add_komponente(&input);

        divider.set_pos({10, 24});
        divider.set_size({BUTTON_WIDTH, 0});
        add_komponente(&divider);

        add_push_button(*this, button, "Jump to", {10, 28}, nullptr, [this] { jump(); });
        set_windowsize({112, 62});
    }

    const char* get_help_file() const override { return "jump_frame.txt"; }

private:
    static constexpr size_t TEXT_SIZE = 63;

    /// A number that cannot be read counts as 0, and so does whatever follows it.
    void jump() const {
        const size_t end_of_x = text.find_first_not_of(" +-0123456789");
        const bool has_y = end_of_x != std::string::npos && end_of_x > 0 && text[end_of_x] == ',';
        const int x = leading_int(text);
        const int y = has_y ? leading_int(text.substr(end_of_x + 1)) : 0;
        if (welt->ist_in_kartengrenzen(x, y)) {
            welt->show_square({x, y});
        }
    }

    karte_t* welt;
    std::string text;
    gui_textinput_t input;
    gui_divider_t divider;
    button_t button;
};

} // namespace

void open_jump_window(karte_t* welt) {
    open_window<jump_frame_t>(MAGIC_JUMP, welt);
}
