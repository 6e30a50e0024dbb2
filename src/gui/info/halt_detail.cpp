/*
 * Builds one running text about a halt and lays buttons and line names over it, all inside a
 * scrolled container. rebuild() runs the write methods in a fixed order, and each appends its
 * section to the shared text. Buttons and labels take their height from the line breaks written so
 * far, so each must be added before its own line is ended. draw() rebuilds when the stamp differs
 * from that of the last build; a rotated map rebuilds without looking at the stamp.
 */
#include "gui/info/halt_detail.h"

#include "besch/warenbauer.h"
#include "display/krvgraph16.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/info/info_helpers.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

constexpr int WIDTH = 300;
constexpr int MAX_HEIGHT = 400;
constexpr int MARGIN = 10;
constexpr int FIRST_LINE_Y = 20;

// The middle dot is two bytes in UTF-8 but one byte in Latin-1, so the string has to follow the
// display's encoding.
const char* bullet() {
    return display_is_unicode() ? " \xC2\xB7" : " \xB7";
}

} // namespace

halt_detail_t::halt_detail_t(karte_t* welt, halthandle_t halt)
    : gui_frame_t("Details", halt->get_owner()), welt(welt), halt(halt) {
    textarea.set_pos({MARGIN, MARGIN});
    // The text must exist before the window is sized, because the window's height comes from it.
    rebuild();
    const int text_height = textarea.get_size().y;
    // A text 250 high gets a window of 250 plus two title bars. From 400 on the window stays at
    // 400 and the pane scrolls.
    set_windowsize({WIDTH, text_height < MAX_HEIGHT ? text_height + 2 * TITLE_BAR_HEIGHT : MAX_HEIGHT});
    pane.set_pos({1, 1});
    fill_rest_of_window(*this, pane);
    add_komponente(&pane);
}

halt_detail_t::stamp_t halt_detail_t::current_stamp() const {
    return {halt->get_connections_stamp(), halt->get_serving_lines().size(), welt->get_active_player()};
}

void halt_detail_t::draw(koord pos, koord size) {
    // Once the halt is gone the stamp can't be taken, as it reads the halt, so the last text
    // stays.
    if (halt.is_bound() && stamp != current_stamp()) {
        rebuild();
    }
    gui_frame_t::draw(pos, size);
}

// The coordinates in the text and in the button actions are fixed when they are written, and the
// stamp doesn't cover them.
void halt_detail_t::map_rotated(int32_t) {
    if (halt.is_bound()) {
        rebuild();
    }
}

void halt_detail_t::rebuild() {
    // The container was given the addresses of the buttons and labels, so it is emptied before
    // they are destroyed.
    content.remove_all();
    buttons.clear();
    line_labels.clear();
    text.clear();

    write_factories();
    write_accepted_goods();
    write_lines();
    write_connections();

    textarea.set_text(text);
    textarea.recalc_size();
    content.add_komponente(&textarea);
    content.set_size(textarea.get_size());
    // Taken last, so that the next draw finds an equal stamp and does not build again.
    stamp = current_stamp();
}

void halt_detail_t::write_factories() {
    write_heading("Fabrikanschluss", ":\n");
    for (const fabrik_t* factory : halt->get_fab_list()) {
        const koord place = factory->get_pos().get_2d();
        add_place_button(place);
        text += format_text("   %s (%d, %d)\n", factory->get_name(), place.x, place.y);
    }
    if (halt->get_fab_list().empty()) {
        write_none();
    }
    text += '\n';
}

void halt_detail_t::write_accepted_goods() {
    write_heading("Angenommene Waren", ":\n");
    // If the text is no longer than this after the loop, no good was listed and "keine" is
    // written.
    const size_t heading_end = text.size();
    for (const ware_besch_t* good : warenbauer_t::get_goods()) {
        const auto needs_good = [&](const fabrik_t* factory) { return factory->find_input(good) != nullptr; };
        if (halt->serves_freight() &&
            std::any_of(halt->get_fab_list().begin(), halt->get_fab_list().end(), needs_good)) {
            text += format_text(" %s\n", translator::translate(good->get_name()));
        }
    }
    if (text.size() == heading_end) {
        write_none();
    }
    text += '\n';
}

void halt_detail_t::write_lines() {
    if (halt->get_serving_lines().empty()) {
        return;
    }
    write_heading("Lines serving this stop", ":\n");
    for (const linehandle_t line : halt->get_serving_lines()) {
        if (!line.is_bound()) {
            continue;
        }
        if (line->get_owner() == welt->get_active_player()) {
            // The line may be deleted or the active player may change between building and
            // clicking, so the action tests both again.
            add_button([this, line] {
                if (line.is_bound() && line->get_owner() == welt->get_active_player()) {
                    line->get_owner()->get_lines().show_lineinfo(line);
                    welt->set_dirty();
                }
            });
        }
        // The name is a label so that it can have its owner's colour; the text adds only a line
        // break, which keeps the row free for it.
        gui_label_t& label = line_labels.emplace_back("", line->get_owner()->get_color_1());
        label.set_plain_text(line->get_name());
        label.set_pos({26, line_y()});
        content.add_komponente(&label);
        text += '\n';
    }
    text += '\n';
}

void halt_detail_t::write_connections() {
    write_heading("Direkt erreichbare Haltestellen", "\n");
    // Counts listed halts and not headings: a category whose handles are all unbound still gets
    // its heading, but "keine" follows at the end.
    bool has_listed_a_halt = false;
    for (uint8_t catg = 0; catg < warenbauer_t::get_catg_count(); ++catg) {
        if (halt->get_connections(catg).empty()) {
            continue;
        }
        text += std::string("\n") + bullet();
        write_heading(warenbauer_t::get_info_by_catg_index(catg)->get_cargo_name(), ":\n");
        for (const halthandle_t other : halt->get_connections(catg)) {
            if (other.is_bound()) {
                add_place_button(other->get_init_pos());
                text += format_text("   %s\n", other->get_name());
                has_listed_a_halt = true;
            }
        }
    }
    if (!has_listed_a_halt) {
        write_none();
    }
    text += "\n\n";
}

void halt_detail_t::write_heading(const char* key, const char* ending) {
    text += translator::translate(key);
    text += ending;
}

void halt_detail_t::write_none() {
    text += format_text(" %s\n", translator::translate("keine"));
}

// With three line breaks in the text, the current line starts at 20 + 3 * LINE_HEIGHT.
int halt_detail_t::line_y() const {
    return FIRST_LINE_Y + LINE_HEIGHT * static_cast<int>(std::ranges::count(text, '\n'));
}

void halt_detail_t::add_button(std::function<void()> action) {
    // A deque leaves its elements where they are when it grows at the end, so the addresses given
    // to the container stay valid.
    button_t& button = buttons.emplace_back();
    button.init(button_t::POSITION, "", {MARGIN, line_y()});
    button.on_action(std::move(action));
    content.add_komponente(&button);
}

void halt_detail_t::add_place_button(koord place) {
    // The ground height is looked up at the click, not when the button is made.
    add_button([this, place] { welt->set_view_position(place, welt->max_corner_height(place)); });
}
