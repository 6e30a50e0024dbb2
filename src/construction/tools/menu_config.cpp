// Reads "menuconf.tab": the icons, cursors, sounds and keys of the tools, and the toolbars.

#include "construction/tools/krvmenu.h"

#include "besch/skin_besch.h"
#include "besch/skinverwaltung.h"
#include "besch/sound_besch.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/utils/format.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "foundation/utils/utf8.h"
#include "platform/krvsys.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

constexpr const char* INIT_MENU = "werkzeug_t::init_menu()";
constexpr const char* READ_MENU = "werkzeug_t::read_menu()";
constexpr int DEFAULT_ICON_SIZE = 32;
constexpr int MAX_ICON_SIZE = 1024;
constexpr int SOUND_SLOTS = 16;
// The bit in which ASCII letters differ between cases: 'A' is 0x41, 'a' is 0x61.
constexpr uint16_t LOWER_CASE_BIT = 0x20;

/// One of the three lists of tools, as the file speaks of it.
struct tool_kind_t {
    // Ends with the bracket, so it serves both to build a key such as "simple_tool[3]" and to find
    // the tool's number in a toolbar entry.
    const char* key;
    const char* name_in_icon_error;
    const char* name_in_index_error;
    uint16_t list_bit;
    // The file may name the indices from 0 to fixed_count - 1.
    int fixed_count;
    vector_tpl<werkzeug_t*>& list;
    // A reference to the pointer and not a copy of it, so a skin that is loaded after this table
    // has been set up is still seen.
    const skin_besch_t*& icons;
    std::unique_ptr<werkzeug_t> (*create)(int);
};

const tool_kind_t TOOL_KINDS[] = {
    {"general_tool[", "general_tool", "general", GENERAL_TOOL_BIT, FIXED_GENERAL_TOOLS, werkzeug_t::general_tools,
     skinverwaltung_t::general_tools, create_general_tool},
    {"simple_tool[", "simple_tool", "simple", SIMPLE_TOOL_BIT, FIXED_SIMPLE_TOOLS, werkzeug_t::simple_tools,
     skinverwaltung_t::simple_tools, create_simple_tool},
    {"dialog_tool[", "dialoge_tool", "dialog", DIALOG_TOOL_BIT, FIXED_DIALOG_TOOLS, werkzeug_t::dialog_tools,
     skinverwaltung_t::dialog_tools, create_dialog_tool},
};

// Reads 0 past the end, so callers can look ahead without a length check. The cast keeps bytes
// above 127 from turning negative in comparisons.
uint8_t byte_at(std::string_view text, size_t index) {
    return index < text.size() ? static_cast<uint8_t>(text[index]) : 0;
}

std::string_view without_leading(std::string_view text, std::string_view characters) {
    // When the text holds nothing but those characters, the search gives npos; the limit turns
    // that into an empty view, where substr() would throw.
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

/// Walks the comma-separated fields of a value.
class field_reader_t {
public:
    explicit field_reader_t(std::string_view text) : text(text) {}

    /// The value from the next field on, without leading blanks; none when that field is empty or missing.
    std::optional<std::string_view> next() {
        // The view returned runs to the end of the value and not just to the next comma. For "3,
        // 5,x" the calls give "3, 5,x", then "5,x", then "x", so a reader that wants one field
        // must stop at the comma itself.
        const std::string_view field = without_leading(text, " ");
        const size_t comma = text.find(',');
        text = comma != std::string_view::npos ? text.substr(comma + 1) : std::string_view();
        // An empty field still uses up its place: after ",5" gives none, the next call gives "5".
        // A control character at the start counts as empty as well.
        return byte_at(field, 0) >= ' ' && field[0] != ',' ? std::optional(field) : std::nullopt;
    }

    std::string_view rest() const { return text; }

private:
    std::string_view text;
};

image_id_t numbered_image(const skin_besch_t* skin, int number, const char* who, const char* what,
                          const std::string& tool_name) {
    if (skin == nullptr || number < 0 || number >= skin->get_image_count()) {
        dbg->fatal(who, "wrong %s (%i) given for %s", what, number, tool_name.c_str());
    }
    return skin->get_image_nr(number);
}

/// The field is a number in the menu skin, or the name of a skin of its own.
image_id_t read_icon(std::string_view field, const skin_besch_t* skin, const char* who, const std::string& tool_name) {
    // A result of 0 may mean the number 0 or no number at all, so the first character decides: "0"
    // is image 0, while a word is the name of a skin. The field must not be empty, which next()
    // ensures.
    const int number = leading_int(field);
    if (number != 0 || field[0] == '0') {
        return numbered_image(skin, number, who, "icon", tool_name);
    }
    const std::string name(field.substr(0, field.find(',')));
    return skin_image(skinverwaltung_t::get_extra(name.c_str(), name.size() - 1));
}

// Without a key field the tool keeps the key that it has and is not entered in the shortcut list.
void assign_key(werkzeug_t* tool, std::optional<std::string_view> field) {
    if (field) {
        tool->set_shortcut_key(parse_shortcut_key(*field));
        werkzeug_t::shortcut_list.append(tool);
    }
}

void read_tool_line(const tool_kind_t& kind, int index, std::string_view line) {
    werkzeug_t* const tool = kind.list[index];
    const std::string tool_name = format_text("%s[%i]", kind.name_in_icon_error, index);
    field_reader_t fields(line);
    if (const auto icon = fields.next()) {
        tool->set_icon(read_icon(*icon, kind.icons, INIT_MENU, tool_name));
    }
    // Only general tools have a cursor and a sound, so their key is the fourth field, while for
    // the other kinds it is the second. "5,3,7,b" gives a general tool icon 5, cursor 3, sound 7
    // and key b.
    if (kind.list_bit == GENERAL_TOOL_BIT) {
        if (const auto cursor = fields.next()) {
            tool->set_cursor(numbered_image(skinverwaltung_t::general_cursors, leading_int(*cursor), INIT_MENU,
                                            "cursor", tool_name));
        }
        // An empty field or 0 leaves the sound alone. Larger numbers wrap around: 17 picks sound
        // 1, and 16 picks sound 0.
        if (const int slot = leading_int(fields.next().value_or("")); slot > 0) {
            tool->set_success_sound(sound_besch_t::get_compatible_sound_id(slot % SOUND_SLOTS));
        }
    }
    assign_key(tool, fields.next());
}

/// What a toolbar entry gives after the name of its tool.
struct entry_options_t {
    std::optional<image_id_t> icon;
    // Like `parameter`, a view into the entry's text, so the options must not outlive it. What a
    // tool keeps is copied to a string first.
    std::optional<std::string_view> key;
    std::string_view parameter;

    entry_options_t(std::string_view entry, const std::string& entry_name) {
        // Cuts off everything up to the closing bracket. "general_tool[4],12,k,abc" leaves
        // ",12,k,abc", hence icon 12, key k and parameter "abc".
        const std::string_view tail = without_leading(entry.substr(std::min(entry.find(']'), entry.size())), "] ");
        if (!tail.starts_with(',')) {
            return;
        }
        field_reader_t fields(tail.substr(1));
        if (const auto field = fields.next()) {
            icon = read_icon(*field, skinverwaltung_t::bar_tools, READ_MENU, entry_name);
        }
        key = fields.next();
        // The parameter is all that is left, later commas included, and its leading blanks are
        // kept.
        if (const uint8_t first = byte_at(fields.rest(), 0); first >= ' ' && utf8_is_ascii(static_cast<char>(first))) {
            parameter = fields.rest();
        }
    }

    bool empty() const { return !icon && !key && parameter.empty(); }

    void apply_to(werkzeug_t* tool) const {
        if (icon) {
            tool->set_icon(*icon);
        }
        assign_key(tool, key);
    }
};

/// The number that follows `keyword` in the entry; none when the entry does not hold the keyword.
std::optional<int> index_after(std::string_view entry, std::string_view keyword) {
    const size_t start = entry.find(keyword);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    // The cast limits the number to 0 to 255: 256 becomes 0 and -1 becomes 255. Callers therefore
    // need to check only the upper end.
    return static_cast<uint8_t>(leading_int(entry.substr(start + keyword.size())));
}

werkzeug_t* tool_for_entry(const tool_kind_t& kind, int index, const entry_options_t& options) {
    if (index >= kind.fixed_count) {
        dbg->error(READ_MENU, "When parsing menuconf.tab: No %s tool %i defined (max %i)!", kind.name_in_index_error,
                   index, kind.fixed_count);
        return nullptr;
    }
    // A plain entry puts the shared tool itself into the toolbar. One with options gets a tool of
    // its own, so that its icon, key or parameter does not change the tool for other entries.
    if (options.empty()) {
        return kind.list[index];
    }
    werkzeug_t* const copy = werkzeug_t::add_to_list(kind.list_bit, kind.create(index));
    // Comes before the options, so that whatever the entry leaves out keeps the values of the
    // fixed tool.
    copy->copy_settings_from(*kind.list[index]);
    options.apply_to(copy);
    if (!options.parameter.empty()) {
        copy->set_parameter(std::string(options.parameter));
    }
    return copy;
}

/// A toolbar is defined where it is first mentioned, and toolbars are numbered in that order.
werkzeug_t* toolbar_for_entry(int index, const entry_options_t& options) {
    if (index == 0) {
        dbg->error(READ_MENU, "When parsing menuconf.tab: The main menu cannot be part of a toolbar!");
    }
    // Only the next free number makes a toolbar: with the main menu alone in the list, that is 1.
    // Other numbers, a second mention among them, add nothing. The main menu is already in the
    // list, so 0 ends here too.
    if (static_cast<uint32_t>(index) != werkzeug_t::toolbar_list.get_count()) {
        return nullptr;
    }
    if (options.parameter.empty()) {
        dbg->fatal(READ_MENU, "Missing parameter for toolbar");
    }
    // The parameter is the toolbar's title, then the help file after the first comma. Without a
    // comma, all of it is the title and the help file stays empty.
    const size_t comma = options.parameter.find(',');
    const std::string_view help_file = comma != std::string_view::npos ? options.parameter.substr(comma + 1) : "";
    werkzeug_t* const toolbar = werkzeug_t::add_to_list(
        TOOLBAR_BIT, std::make_unique<toolbar_t>(std::string(options.parameter.substr(0, comma)),
                                                 std::string(help_file), toolbar_t::main_menu().get_icon_size()));
    options.apply_to(toolbar);
    return toolbar;
}

void read_entry(toolbar_t& toolbar, std::string_view entry, const std::string& entry_name) {
    const entry_options_t options(entry, entry_name);
    const auto append = [&toolbar](werkzeug_t* tool) {
        if (tool != nullptr) {
            toolbar.append_tool(tool);
        }
    };
    // The keyword may stand anywhere in the entry, and the first kind that matches wins. An entry
    // without a known keyword is added to the toolbar as text.
    for (const tool_kind_t& kind : TOOL_KINDS) {
        if (const auto index = index_after(entry, kind.key)) {
            append(tool_for_entry(kind, *index, options));
            return;
        }
    }
    if (const auto index = index_after(entry, "toolbar[")) {
        append(toolbar_for_entry(*index, options));
    } else {
        toolbar.append_text(std::string(entry));
    }
}

int read_icon_size(const tab_record_t& config, const char* key) {
    const int size = config.get_int(key, DEFAULT_ICON_SIZE);
    // Sizes outside 1 to 1024 fall back to 32 and are not cut to the nearest limit: 2000 gives 32.
    return size >= 1 && size <= MAX_ICON_SIZE ? size : DEFAULT_ICON_SIZE;
}

} // namespace

uint16_t parse_shortcut_key(std::string_view text) {
    const uint8_t first = byte_at(text, 0);
    const uint8_t second = byte_at(text, 1);
    // A lone character stands for itself, and an empty text gives 0. The first byte of a longer
    // UTF-8 character does not end here, as the byte after it is above 127.
    if (second == ',' || second <= ' ') {
        return first;
    }
    if (!utf8_is_ascii(text[0])) {
        size_t end = 0;
        const uint16_t character = utf8_decode(text, end);
        // The character has to fill the whole field; with more text behind it the key is unknown.
        return end == text.size() || text[end] == ',' ? character : UNKNOWN_KEY;
    }
    const int number = leading_int(text.substr(1));
    if (first == '^' && std::isalpha(second) != 0) {
        // Clearing the case bit makes "^c" and "^C" the same: 'C' - 'A' + 1 is 3, the control
        // code.
        return (second & ~LOWER_CASE_BIT) - 'A' + 1;
    }
    if (first == '#') {
        return static_cast<uint16_t>(number);
    }
    // "F5" gives KEY_F1 + 4. "F0", or an F followed by letters that do not start with a number,
    // falls through to UNKNOWN_KEY.
    if (first == 'F' && static_cast<uint8_t>(number) > 0) {
        return KEY_F1 + static_cast<uint8_t>(number) - 1;
    }
    // Needs a name, because a bare comma would be read as an empty field.
    if (text.starts_with("COMMA")) {
        return ',';
    }
    if (text.starts_with("HOME")) {
        return KEY_HOME;
    }
    return text.starts_with("END") ? uint16_t{KEY_END} : UNKNOWN_KEY;
}

void werkzeug_t::init_menu(const std::string& pak_dir) {
    tab_reader_t file;
    if (!file.open(pak_dir + "config/menuconf.tab")) {
        dbg->fatal(INIT_MENU, "Can't read %sconfig/menuconf.tab", pak_dir.c_str());
    }
    tab_record_t config;
    file.read(config);

    // The fixed tools must have their icons, cursors, sounds and keys before read_menu() runs, as
    // toolbar entries copy these settings.
    for (const tool_kind_t& kind : TOOL_KINDS) {
        for (int i = 0; i < kind.fixed_count; ++i) {
            read_tool_line(kind, i, config.get_string(format_text("%s%i]", kind.key, i)));
        }
    }
    read_menu(config);

    // The key help lists a letter next to its other case.
    std::ranges::stable_sort(shortcut_list, {}, [](const werkzeug_t* tool) {
        // Sorts by the letter without its case bit, then by the key itself: 'A' gives (65, 65) and
        // 'a' gives (65, 97), so both stand before 'B' with (66, 66).
        return std::pair(tool->shortcut_key & ~LOWER_CASE_BIT, tool->shortcut_key);
    });
}

void werkzeug_t::read_menu(const tab_record_t& config) {
    const koord icon_size(read_icon_size(config, "icon_width"), read_icon_size(config, "icon_height"));
    // The main menu has to be the first in the list. It is toolbar 0, and the later toolbars take
    // their icon size from it.
    add_to_list(TOOLBAR_BIT, std::make_unique<toolbar_t>("", "", icon_size));

    // The list grows while it is read.
    for (uint32_t bar = 0; bar < toolbar_list.get_count(); ++bar) {
        for (int position = 0;; ++position) {
            // A missing position reads as empty and ends the toolbar, so entries after a gap in
            // the numbering are not read.
            const std::string_view entry = config.get_string(format_text("toolbar[%i][%i]", bar, position));
            if (entry.empty()) {
                break;
            }
            // Hands over the toolbar object and not its place in the list, so the list may grow
            // during the call.
            read_entry(*toolbar_list[bar], entry, format_text("toolbar_tool[%i][%i]", bar, position));
        }
    }
}
