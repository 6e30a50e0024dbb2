/*
 * Shows a page of hypertext and fits the window to it. The page is read from the help folders or,
 * for the key page, put together from the tools' shortcuts; an empty result is replaced by an
 * error text. All pages go through set_text(), which finds a width, sizes the window and takes the
 * title from the page. A click on a link passes its text to open_help_window() as the next file
 * name.
 */
#include "gui/info/help_frame.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "construction/tools/krvmenu.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/paths.h"
#include "foundation/utils/text_buffer.h"
#include "foundation/utils/utf8.h"
#include "gui/krvwin.h"
#include "world/krvworld.h"

namespace {

constexpr std::string_view KEY_PAGE_NAME = "keys.txt";
constexpr int KEY_PAGE_CAPACITY = 16000;

/// The page in the current language, else in that language without its region, else in English; empty without one.
std::string read_help_file(const std::string& file_name) {
    // Links in pages also supply file names; one that fails this test is treated like a missing
    // page.
    if (!paths::stays_inside(file_name)) {
        return "";
    }
    std::vector<std::string> folders = {"en"};
    if (const language_t* const language = translator::get_current_language()) {
        // Both go before "en": a language with iso "pt_BR" and iso_base "pt" searches pt_BR, pt
        // and en, and the first file that opens is used.
        folders.insert(folders.begin(), {language->iso, language->iso_base});
    }
    for (const std::string& folder : folders) {
        if (std::ifstream file{paths::program_dir + "text/" + folder + "/" + file_name, std::ios::binary}) {
            std::ostringstream page;
            page << file.rdbuf();
            return page.str();
        }
    }
    return "";
}

std::string key_name(uint16_t code) {
    switch (code) {
    case KEY_ESCAPE:
        return "ESC";
    case '<':
        // The key page is markup, where a bare angle bracket would start a tag.
        return "&lt;";
    case '>':
        return "&gt;";
    case KEY_HOME:
        return translator::translate("[HOME]");
    case KEY_END:
        return translator::translate("[END]");
    default:
        break;
    }
    if (code < ' ') {
        // Control codes count from 1 for A, so code 3 gives 'A' + 3 - 1, which is C.
        return format_text("%s + %c", translator::translate("[CTRL]"), 'A' + code - 1);
    }
    if (code >= KEY_F1 && code <= KEY_F15) {
        return format_text("F%i", code - KEY_F1 + 1);
    }
    std::string character;
    // Without Unicode the character must stay a single byte to suit the display; codes beyond the
    // function keys are encoded as UTF-8 in either case.
    if (code > KEY_F15 || display_is_unicode()) {
        utf8_encode(code, character);
    } else {
        character += static_cast<char>(code);
    }
    return character;
}

std::string key_page() {
    const karte_t* const welt = get_window_world();
    // Help can be opened without a world; the tools are then asked for their tooltips with a null
    // player.
    const spieler_t* const player = welt != nullptr ? welt->get_active_player() : nullptr;

    text_buffer_t page(KEY_PAGE_CAPACITY);
    page.append(translator::translate("<title>Keyboard Help</title>\n<h1><strong>Keyboard Help</strong></h1><p>\n"));
    for (const werkzeug_t* const tool : werkzeug_t::shortcut_list) {
        page.append(translator::format("<em>%s</em> - %s<br>\n", key_name(tool->get_shortcut_key()),
                                       tool->tooltip_text(player)));
    }
    return page.str();
}

/// One key for each file name, which no other window can have.
magic_t magic_of_page(const std::string& file_name) {
    // A set never moves its elements and nothing is removed from this one, so a name keeps one
    // address, and with it one key, for as long as the program runs.
    static std::set<std::string> names;
    return magic_of(&*names.insert(file_name).first);
}

} // namespace

help_frame_t::help_frame_t() : gui_frame_t("Help") {
    flow.set_pos({10, 6});
    flow.on_action([](action_value_t link) { open_help_window(link.text); });
    add_komponente(&scrolly);
    set_text("<title>Unnamed</title><p>No text set</p>");
}

help_frame_t::help_frame_t(const std::string& file_name) : help_frame_t() {
    // The default constructor has already run in full, so the text flow and its pane are connected
    // when the real page replaces the placeholder.
    const std::string page = file_name == KEY_PAGE_NAME ? key_page() : read_help_file(file_name);
    set_text(page.empty() ? "<title>Error</title>Help text not found" : std::string_view(page));
    set_min_windowsize({100, 60});
    set_resizemode(resize_mode_t::BOTH);
}

void help_frame_t::set_text(std::string_view text) {
    constexpr int NARROWEST = 220;
    constexpr int WIDEST = 620;
    constexpr int WIDTH_STEP = 40;
    constexpr int COMFORTABLE_HEIGHT = 400;

    flow.set_text(text);
    // A long page is widened for as long as that makes it shorter.
    int previous_height = 0;
    // Tries 220, 260 and so on up to 620. Heights of 900, 760 and 760 stop it at 300, where
    // widening no longer helped; a height of 400 or less stops it at once.
    for (int width = NARROWEST; width <= WIDEST; width += WIDTH_STEP) {
        flow.set_size({width, 0});
        const int height = flow.get_preferred_size().y;
        if (height <= COMFORTABLE_HEIGHT || height == previous_height) {
            break;
        }
        previous_height = height;
    }
    // Twice, because a word that is too wide changes the width and so the layout.
    flow.set_size(flow.get_preferred_size());
    flow.set_size(flow.get_preferred_size());

    set_name(flow.get_title());
    // Beyond the automatic maximum the window grows no further and the pane scrolls the rest.
    set_windowsize({flow.get_size().x + 20, std::min(flow.get_size().y + 36, max_automatic_height())});
    resize({0, 0});
}

void help_frame_t::resize(koord delta) {
    gui_frame_t::resize(delta);
    scrolly.set_size(get_client_size());
}

void open_help_window(const char* file_name, magic_t magic) {
    // Without a key from the caller, the file name supplies it, so the same page gets the same key
    // each time.
    open_window<help_frame_t>(magic != MAGIC_NONE ? magic : magic_of_page(file_name), std::string(file_name));
}
