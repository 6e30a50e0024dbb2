/*
 * Damages fonts, translations, city names and help pages, then has the game show text with them.
 * Each test starts from a booted game with a small world, and each round replaces files, loads
 * them where needed and opens windows or draws text. The intact contents are read once, before the
 * rounds, or fetched anew from the originals, so damage does not pile up from round to round.
 */
#include "broken/game_copy.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/format.h"
#include "foundation/utils/paths.h"
#include "gui/krvwin.h"
#include "gui/setup/sprachengui.h"
#include "gui/windows.h"

namespace {

constexpr int CHARACTER_CODES = 256;
constexpr const char* UTF8_MARK = "\xC2\xA7";

void boot_into_world() {
    copy_and_boot_game();
    new_world(small_world_settings());
}

std::string hex_font() {
    std::string font;
    for (int code = ' '; code < CHARACTER_CODES; ++code) {
        // This gives 224 lines, one for each code from 32 to 255, such as "0041:609090F0909000".
        font += format_text("%04X:609090F0909000\n", code);
    }
    return font;
}

/// A width and an advance for each character, then ten rows for each.
std::string binary_font() {
    // The parts are 256, 256 and 2560 bytes long, 3072 in all. Every character is 5 wide and
    // advances by 6.
    return std::string(CHARACTER_CODES, '\5') + std::string(CHARACTER_CODES, '\6') +
           std::string(CHARACTER_CODES * 10, '\x50');
}

TEST(Broken, Fonts) {
    const std::string fonts[] = {original_file("font/prop.fnt"), hex_font(), binary_font()};
    std::string every_byte;
    // Code 0 is left out, as it would end the text.
    for (int code = 1; code < CHARACTER_CODES; ++code) {
        every_byte += static_cast<char>(code);
    }
    EXPECT_TRUE(survives_round(round_size(20), boot_into_world, [&](damage_t& damage) {
        // The sizes of the whole font stand in its first lines, which deserve more than their share.
        constexpr size_t FIRST_LINES = 200;
        const std::string& font = fonts[damage.below(std::size(fonts))];
        // Half of the rounds damage only the first 200 bytes and append the rest unharmed. No font
        // may be shorter than that, or `substr` would throw.
        const size_t reach = damage.below(2) == 0 ? FIRST_LINES : font.size();
        display_load_font(replace_file("font/prop.fnt", damage.text(font.substr(0, reach)) + font.substr(reach)));

        for (const int flags : {TEXT_LEFT | TEXT_DIRTY, TEXT_RIGHT | TEXT_CLIP}) {
            // One text starts three pixels outside the upper left corner and the other three
            // pixels inside the lower right one, so characters have to be cut at the edges.
            for (const koord corner : {koord(-3, -3), koord(display_get_width() - 3, display_get_height() - 3)}) {
                display_text(corner.x, corner.y, every_byte, flags, COLOR_BLACK);
            }
        }
        open_help_window("general.txt");
        draw_all_windows();
    }));
}

void open_wordy_windows() {
    karte_t& welt = the_world();
    open_finance_window(welt.get_active_player());
    // The world must have at least one city.
    open_city_info(welt.get_cities()[0]);
    open_city_list(&welt);
    open_goods_list(&welt);
    open_factory_list(&welt);
    open_display_options(&welt);
    open_language_window();
    open_help_window("keys.txt");
}

TEST(Broken, Languages) {
    const std::string texts = original_file("text/en.tab");
    const std::string city_names = original_file("text/citylist_en.txt");
    EXPECT_TRUE(survives_round(round_size(5), boot_into_world, [&](damage_t& damage) {
        // Few of the many texts are on the screen at a time, so it takes many blows to hit one.
        constexpr int BLOWS = 10;
        std::string spoilt = (damage.below(2) == 0 ? UTF8_MARK : "") + texts;
        for (size_t blows = 1 + damage.below(BLOWS); blows > 0; --blows) {
            // Each blow lands on the result of the one before, so up to ten add up.
            spoilt = damage.text(std::move(spoilt));
        }
        replace_file("text/en.tab", spoilt);
        replace_file("text/citylist_en.txt", damage.text(city_names));

        translator::load(paths::pak_dir());
        translator::set_language_by_iso();
        // The font depends on the language, so it comes after the texts are loaded and the
        // language is set.
        sprachengui_t::init_font_from_lang();
        open_wordy_windows();
        show_toolbars();
    }));
}

TEST(Broken, HelpPages) {
    const std::vector<std::string> pages = original_files("text/en/", "txt");
    EXPECT_TRUE(survives_round(round_size(20), boot_into_world, [&](damage_t& damage) {
        const std::string page = original_file(pages[damage.below(pages.size())]);
        // The damaged page gets a name of its own, so the help pages themselves stay as they are.
        replace_file("text/en/spoilt.txt", damage.text(page));
        open_help_window("spoilt.txt");
        draw_all_windows();
    }));
}

} // namespace
