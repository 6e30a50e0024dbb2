/*
 * Shows a grid of checkboxes with a row for each kind of news and a column for each of four masks
 * kept by the message_t. The masks stay there: a click fetches a copy, flips one bit and hands the
 * copy back, so closing the window has nothing left to save.
 */
#include <deque>

#include "besch/skinverwaltung.h"
#include "foundation/dataobj/translator.h"
#include "gui/krvwin.h"
#include "gui/setup/setup_frame.h"
#include "gui/widgets/gui_image.h"
#include "gui/widgets/gui_textarea.h"
#include "world/krvworld.h"

namespace {

/// Decides for each kind of news whether it is kept at all, runs on the ticker or opens a window.
class message_option_t : public setup_frame_t {
public:
    explicit message_option_t(message_t& news)
        : setup_frame_t("Mailbox Options", "mailbox.txt", {200, 248}), news(news),
          kinds(translator::translate("MessageOptionsText")), headings(skin_image(skinverwaltung_t::message_options)) {
        kinds.set_pos({30, -2});
        add_komponente(&kinds);
        headings.set_pos({130, 0});
        add_komponente(&headings);
        add_column(MARGIN, &masks_t::ignore);
        add_column(140, &masks_t::ticker);
        add_column(160, &masks_t::auto_window);
        add_column(180, &masks_t::window);
    }

private:
    using masks_t = message_t::type_masks_t;

    // The pointer to member lets one function serve all four columns. Type 3, for example, has the
    // bit 1 << 3 = 8 and its box at y = 18 + 22 * 3 = 84.
    void add_column(int x, uint32_t masks_t::*mask) {
        for (int type = 0; type < message_t::NEWS_TYPE_COUNT; ++type) {
            const uint32_t bit = 1U << type;
            button_t& box = boxes.emplace_back();
            add_checkbox(box, "", {x, 18 + 22 * type}, [this, &box, mask, bit] {
                masks_t masks = news.get_type_masks();
                masks.*mask ^= bit;
                news.set_type_masks(masks);
                // Flipping the box, rather than copying the bit, also suits the first column,
                // which shows its mask inverted.
                box.set_pressed(!box.is_pressed());
            });
            // The first column says which kinds are wanted, the opposite of its mask.
            box.set_pressed(((news.get_type_masks().*mask & bit) != 0) != (mask == &masks_t::ignore));
        }
    }

    message_t& news;
    gui_textarea_t kinds;
    gui_image_t headings;
    // The handlers keep references to their boxes. A deque leaves its elements in place when it
    // grows at the end, which a vector would not.
    std::deque<button_t> boxes;
};

} // namespace

void open_message_options(karte_t* welt) {
    create_window(std::make_unique<message_option_t>(welt->get_news()), 320, 200, WINDOW_PLAIN, MAGIC_NONE);
}
