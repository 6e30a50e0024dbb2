/*
 * Builds the factory window, in which a scrolling text has position buttons beside the places it
 * names. Each draw first fetches the text again and works out the links; the buttons are rebuilt
 * only if these have changed. Sizes follow from the line feeds in the text. The link positions are
 * computed separately from the text, so the layout of the factory's description and find_links
 * have to be changed together.
 */
#include <algorithm>
#include <deque>

#include "besch/fabrik_besch.h"
#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "foundation/dataobj/translator.h"
#include "gui/info/ding_infowin.h"
#include "gui/info/help_frame.h"
#include "gui/krvwin.h"
#include "gui/widgets/gui_scrollpane.h"
#include "gui/widgets/gui_textarea.h"
#include "map/dings/gebaeude.h"
#include "world/krvworld.h"

namespace {

/// The window of a factory: its text with a button for each consumer, supplier and town of its workers, and its
/// status. It is keyed by the factory's building, which closes it.
class fabrik_info_t : public ding_infowin_t {
public:
    fabrik_info_t(const fabrik_t* factory, const gebaeude_t* building) : ding_infowin_t(building), factory(factory) {
        set_owner(factory->get_owner());
        view.set_pos(VIEW_POS);
        view.set_size(VIEW_SIZE);
        add_about_button();

        textarea.set_pos({TEXT_X, 4});
        scrolly.set_show_scroll_x(false);
        scrolly.set_size_corner(false);
        add_komponente(&scrolly);
        // Comes last, as it fills the text area, adds the content and sizes both pane and window.
        refresh();
    }

    const char* get_title() const override { return factory->get_name(); }
    const char* get_help_file() const override { return "industry_info.txt"; }

    void draw(koord pos, koord size) override {
        refresh();
        // Skips the draw of ding_infowin_t, which would paint the text a second time; here the
        // text area inside the scroll pane shows it.
        gui_frame_t::draw(pos, size);

        const auto [x, y] = pos + koord(0, TITLE_BAR_HEIGHT) + VIEW_POS;
        const int bar_y = y + VIEW_SIZE.y + 3;
        display_bevel_box_clip(x, bar_y, VIEW_SIZE.x, 8, COLOR_SHADOW, COLOR_HIGHLIGHT);
        display_fill_rect_clip(x + 1, bar_y + 1, VIEW_SIZE.x - 2, 6, factory->get_status_colour());
        if (factory->get_production_factor() > fabrik_t::NORMAL_PRODUCTION_FACTOR) {
            display_gui_image(skin_image(skinverwaltung_t::electricity), x + 4, y + 2);
        }
    }

private:
    static constexpr int WIDTH = 290;
    static constexpr int MAX_HEIGHT = 408;
    static constexpr int TEXT_X = 16;
    static constexpr koord VIEW_POS{202, 8};
    static constexpr koord VIEW_SIZE{64, 56};
    static constexpr koord ABOUT_POS{202, 80};

    /// A position button beside a line of the text.
    struct link_t {
        int y;
        koord target;

        // Lets refresh compare whole lists, so a moved line counts as a change just as a new
        // target does.
        bool operator==(const link_t&) const = default;
    };

    void info(text_buffer_t& buf) const override { factory->info_text(buf); }

    // The button appears only if the translation table has a details text under the key built from
    // the factory's name. Without a description or such a text the window simply has no button.
    void add_about_button() {
        if (factory->get_besch() == nullptr) {
            return;
        }
        const std::string key = format_text("factory_%s_details", factory->get_besch()->get_name());
        const char* const details = translator::get_current_table().get(key.c_str());
        if (details == nullptr) {
            return;
        }
        about_button.init(button_t::ROUND_BOX, "About", ABOUT_POS, {VIEW_SIZE.x, BUTTON_HEIGHT});
        // Keyed by the description, which the page is about and which outlives the factory.
        about_button.on_action([details, magic = magic_of(factory->get_besch())] {
            // A page that is already open is brought forward instead of being opened twice.
            if (!raise_window_by_magic(magic)) {
                auto page = std::make_unique<help_frame_t>();
                page->set_text(details);
                create_window_default_pos(std::move(page), WINDOW_PLAIN, magic);
            }
        });
        add_komponente(&about_button);
        set_min_windowsize({WIDTH, TITLE_BAR_HEIGHT + ABOUT_POS.y + BUTTON_HEIGHT + 4});
    }

    /// The text lists consumers, suppliers and towns in this order; each list that it has follows two more lines.
    std::vector<link_t> find_links() const {
        std::vector<link_t> found;
        // The first entry is at y 46. With two consumers the first supplier follows at 46 plus
        // four line heights: two for the consumers and two for the gap. An empty list takes no
        // room at all.
        int y = 46;
        const auto add_list = [&](const auto& entries, auto position_of) {
            for (const auto& entry : entries) {
                found.push_back({y, position_of(entry)});
                y += LINE_HEIGHT;
            }
            y += entries.get_count() > 0 ? 2 * LINE_HEIGHT : 0;
        };
        // Consumers and suppliers are stored as positions already, while a town has to be asked
        // for its own.
        add_list(factory->get_consumers(), std::identity());
        add_list(factory->get_suppliers(), std::identity());
        add_list(factory->get_target_cities(), [](const stadt_t* city) { return city->get_pos(); });
        return found;
    }

    void rebuild_buttons() {
        // The container is emptied before the buttons are destroyed, as it was given their
        // addresses. This takes out the text area as well, so it is added again at the end.
        content.remove_all();
        link_buttons.clear();
        for (const link_t& link : links) {
            button_t& button = link_buttons.emplace_back();
            button.init(button_t::POSITION, "", {TEXT_X, link.y});
            button.set_target_pos(link.target);
            button.on_action([](action_value_t value) {
                karte_t* const welt = ding_t::get_welt();
                welt->set_view_position(value.pos, welt->max_corner_height(value.pos));
            });
            content.add_komponente(&button);
        }
        content.add_komponente(&textarea);
    }

    void refresh() {
        textarea.set_text(refresh_text());
        // The check for no buttons makes the first call build the content even if there are no
        // links; otherwise the text area would never be added.
        if (std::vector<link_t> current = find_links(); current != links || link_buttons.empty()) {
            links = std::move(current);
            rebuild_buttons();
        }

        const auto line_feeds = static_cast<int>(std::ranges::count(textarea.get_text(), '\n'));
        // A short text still gets a minimum of 64 + 30 = 94, which makes the content 84 high and
        // the window 104. From MAX_HEIGHT on the window stops growing and the rest is reached by
        // scrolling.
        const int height = std::max<int>(VIEW_SIZE.x, LINE_HEIGHT * line_feeds) + 30;
        content.set_size({WIDTH, height - 10});
        set_windowsize({WIDTH, std::min(height + 10, MAX_HEIGHT)});
        scrolly.set_size(get_client_size() - koord(1, 0));
    }

    const fabrik_t* factory;
    std::vector<link_t> links;
    // A deque, because adding to its end leaves the existing buttons where they are, and content
    // keeps working with their addresses while the list grows.
    std::deque<button_t> link_buttons;
    gui_textarea_t textarea;
    gui_container_t content;
    gui_scrollpane_t scrolly{&content};
    button_t about_button;
};

} // namespace

void open_factory_info(fabrik_t* factory, gebaeude_t* building) {
    // The key is taken from the building as a ding_t, the same type that open_object_info uses for
    // its keys.
    open_window<fabrik_info_t>(magic_of(static_cast<ding_t*>(building)), factory, building);
}
