/*
 * Offers a checkbox per language, and a click switches texts, font and number format together. The
 * translator holds the current language; the boxes merely mirror its index. A click therefore sets
 * the translator first, then takes font and separators from what is now the current table, and
 * marks the boxes last. The font and number step is static, so it also works without the window.
 */
#include "gui/setup/sprachengui.h"

#include <cstdlib>
#include <string>

#include "besch/skinverwaltung.h"
#include "display/font.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/paths.h"
#include "gui/krvwin.h"

namespace {

constexpr const char* FONT_KEY = "PROP_FONT_FILE";
constexpr int ROW_HEIGHT = 14;
constexpr int COLUMNS = 2;

/// Empty for a name that would leave the font folder.
std::string font_path(const std::string& name) {
    // The name comes from a language's texts, so it is checked before it is joined to the folder.
    // Callers take the empty result to mean that there is no font.
    return !name.empty() && paths::stays_inside(name) ? paths::program_dir + "font/" + name : "";
}

bool has_usable_font(const language_t& language) {
    constexpr const char* WHO = "sprachengui_t::sprachengui_t()";
    constexpr int SINGLE_BYTE_CHARACTERS = 256;
    font_t font;
    // The font is really loaded, into a local object that is dropped on return, so a file that
    // exists but cannot be read counts as missing too.
    const std::string path = font_path(translator::translate_in(FONT_KEY, language));
    if (path.empty() || !load_font_file(path, font)) {
        dbg->warning(WHO, "no font found for %s", language.name.c_str());
        return false;
    }
    // Too small a font is only logged. A UTF-8 language whose font has 200 characters can still be
    // chosen.
    if (language.utf8 && font.character_count < SINGLE_BYTE_CHARACTERS) {
        dbg->warning(WHO, "Unicode language %s need BDF fonts with most likely more than 256 characters!",
                     language.name.c_str());
    }
    return true;
}

char separator(const char* key, char fallback) {
    // An untranslated key begins with this letter too.
    const char first = *translator::translate(key);
    // Only the first byte counts: a translation of ". " gives '.', while an empty text gives the
    // fallback.
    return first == 'S' || first == '\0' ? fallback : first;
}

} // namespace

void open_language_window() {
    open_window<sprachengui_t>(MAGIC_LANGUAGE);
}

void sprachengui_t::init_font_from_lang() {
    const text_table_t& texts = translator::get_current_table();
    const char* font_name = texts.get(FONT_KEY);
    // A language without a font entry gets prop.fnt. A name that `font_path` rejects loads
    // nothing, and the present font stays.
    if (const std::string path = font_path(font_name != nullptr ? font_name : "prop.fnt"); !path.empty()) {
        display_load_font(path);
    }

    set_thousands_separator(separator("SEP_THOUSAND", ','));
    set_decimal_separator(separator("SEP_FRACTION", '.'));

    const char* unit = texts.get("LARGE_NUMBER_STRING");
    // `strtod` gives 0 for text that does not start with a number, such as an untranslated key, so
    // the test for a positive divisor also catches a missing value.
    const double divisor = std::strtod(translator::translate("LARGE_NUMBER_VALUE"), nullptr);
    if (unit != nullptr && divisor > 0) {
        set_large_number(unit, divisor);
    } else {
        set_large_number("", NO_LARGE_NUMBER);
    }
}

// Seven languages give a height of 74 + 14 * 3 = 116, as the division drops the odd box. The
// vector gets its full length here because the addresses of its buttons are handed out below, and
// growing it later would move them.
sprachengui_t::sprachengui_t()
    : setup_frame_t("Sprachen", "language.txt", {220, 74 + ROW_HEIGHT * (translator::get_language_count() / COLUMNS)}),
      prompt(translator::translate("LANG_CHOOSE\n")), flags(skin_image(skinverwaltung_t::flags)),
      language_boxes(translator::get_language_count()) {
    prompt.set_pos({MARGIN, 0});
    add_komponente(&prompt);
    flags.set_pos({160, -2});
    add_komponente(&flags);
    divider.set_pos({MARGIN, 37});
    divider.set_size({155, 0});
    add_komponente(&divider);

    for (int i = 0; i < translator::get_language_count(); ++i) {
        const language_t& language = translator::get_languages()[i];
        button_t& box = language_boxes[i];
        // Boxes fill row by row: index 3 is column 1 of row 1, at x 110 and y 58.
        add_checkbox(box, "", {MARGIN + 100 * (i % COLUMNS), 44 + ROW_HEIGHT * (i / COLUMNS)}, [this, i] {
            translator::set_language(i);
            init_font_from_lang();
            show_current_language();
        });
        box.set_plain_text(translator::translate(language.name.c_str()));
        box.enable(has_usable_font(language));
    }
    show_current_language();
}

void sprachengui_t::show_current_language() {
    for (int i = 0; button_t & box : language_boxes) {
        // Going through all the boxes clears the old mark while setting the new one. They stand in
        // the order of the translator's list, so position and language index agree.
        box.set_pressed(i++ == translator::get_language_index());
    }
}
