#pragma once

#include "construction/tools/tool_ids.h"
#include "display/sound.h"
#include "foundation/dataobj/koord3d.h"
#include "foundation/tpl/vector_tpl.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class gui_fenster_t;
class karte_t;
class spieler_t;
class tab_record_t;
class toolbar_t;

/// Everything a player does to the map, and every menu command, is a tool. One instance serves all players.
/// The registry (the static part of this class) owns the listed tools for the whole run.
class werkzeug_t {
public:
    static constexpr uint16_t NO_KEY = 0;
    static constexpr int8_t DEFAULT_CURSOR_LIFT = 4;

    /// Tools that windows keep for themselves pass their class's general index, under which their work is sent.
    explicit werkzeug_t(general_tool_t index) : tool_id(index | GENERAL_TOOL_BIT) {}
    werkzeug_t() = default;
    werkzeug_t(const werkzeug_t&) = delete;
    werkzeug_t& operator=(const werkzeug_t&) = delete;
    virtual ~werkzeug_t() = default;

    /// NO_IMAGE hides the tool from that player's palettes.
    virtual image_id_t icon_for_player(const spieler_t* player) const;
    virtual bool is_current_tool(karte_t* welt) const;

    /// Whether the operation may run without asking the server. A tool that is in no list has no counterpart on the
    /// other machines, so it is always selected locally.
    virtual bool init_runs_local() const { return !listed; }
    virtual bool work_runs_local() const { return false; }

    /// Draws the selection highlight over the palette icon at that screen position.
    virtual void paint_over_icon(karte_t* welt, koord pos) const;

    /// The translated tooltip, empty when the tool has none.
    virtual std::string tooltip_text(const spieler_t* player) const;

    /// True: the tool becomes the player's current tool. False: it has done its job, or refuses.
    virtual bool init(karte_t* welt, spieler_t* player);
    virtual bool exit(karte_t* welt, spieler_t* player);

    /// Null on success, an empty text for a silent failure, else the translation key of a message.
    virtual const char* work(karte_t* welt, spieler_t* player, koord3d pos);

    /// The map cursor reached `pos`; `buttons` is 1 while the left button is dragged, else 0.
    virtual const char* move(karte_t* welt, spieler_t* player, uint16_t buttons, koord3d pos);

    image_id_t get_icon() const { return icon; }
    void set_icon(image_id_t image) { icon = image; }
    image_id_t get_cursor() const { return cursor; }
    void set_cursor(image_id_t image) { cursor = image; }
    sound_id_t get_success_sound() const { return success_sound; }
    void set_success_sound(sound_id_t sound) { success_sound = sound; }
    int8_t get_cursor_lift() const { return cursor_lift; }
    uint16_t get_shortcut_key() const { return shortcut_key; }
    void set_shortcut_key(uint16_t key) { shortcut_key = key; }
    uint16_t get_tool_id() const { return tool_id; }

    /// What the text means is up to the tool; an empty text is no parameter.
    const std::string& get_parameter() const { return parameter; }
    void set_parameter(std::string text) { parameter = std::move(text); }

    /// Takes over the other tool's icon, cursor, sound, key and parameter.
    void copy_settings_from(const werkzeug_t& other);

    /// The fixed tools come first, then the tools of descriptions in pak order, then the menu's copies.
    static vector_tpl<werkzeug_t*> general_tools;
    static vector_tpl<werkzeug_t*> simple_tools;
    static vector_tpl<werkzeug_t*> dialog_tools;
    /// Every tool with a key, sorted by that key.
    static vector_tpl<werkzeug_t*> shortcut_list;
    /// Entry 0 is the main menu.
    static vector_tpl<toolbar_t*> toolbar_list;

    /// Creates the fixed tools; runs once, before the pak files are read.
    static void create_tools();

    /// Reads "config/menuconf.tab" below `pak_dir` (which ends in "/"); runs once, after the pak files are read.
    static void init_menu(const std::string& pak_dir);

    /// Refills every palette for the active player and the current view mode.
    static void update_toolbars(karte_t* welt);

    /// The general, simple or dialog tool with that id; null when there is none.
    static werkzeug_t* find_by_id(uint16_t id);

    /// The first tool with that shortcut key; null when there is none.
    static werkzeug_t* find_by_key(uint16_t key);

    /// Appends a tool of the class of general tool `kind` that builds the named description.
    static werkzeug_t* add_description_tool(general_tool_t kind, std::string_view name, image_id_t icon,
                                            image_id_t cursor);

    /// Destroys the tool of an overlaid description (null is fine). An inert tool keeps its slot, so ids do not shift.
    static void retire_description_tool(const werkzeug_t* tool);

    /// Hands a tool to the registry, which appends it to the list named by `list_bit` and gives it its id.
    static werkzeug_t* add_to_list(uint16_t list_bit, std::unique_ptr<werkzeug_t> tool);

    /// The empty palette cell between groups of tools.
    static werkzeug_t* separator();

protected:
    /// The decimal number with which the parameter begins, 0 when there is none.
    int32_t parameter_number() const;

    image_id_t icon = NO_IMAGE;
    image_id_t cursor = NO_IMAGE;
    sound_id_t success_sound = NO_SOUND;
    int8_t cursor_lift = DEFAULT_CURSOR_LIFT;
    std::string parameter;

private:
    static void read_menu(const tab_record_t& config);

    uint16_t shortcut_key = NO_KEY;
    uint16_t tool_id = NO_TOOL_ID;
    bool listed = false;
};

using tool_factory_t = std::unique_ptr<werkzeug_t> (*)();

template <class tool_type>
std::unique_ptr<werkzeug_t> make_tool() {
    return std::make_unique<tool_type>();
}

/// New tools of the class with that index; any other index is fatal.
std::unique_ptr<werkzeug_t> create_general_tool(int index);
std::unique_ptr<werkzeug_t> create_simple_tool(int index);
std::unique_ptr<werkzeug_t> create_dialog_tool(int index);

/// The key code of a key text of the menu configuration, such as "a", "^a", "#13", "F10" or "COMMA".
/// The text may run on into the next field.
uint16_t parse_shortcut_key(std::string_view text);
inline constexpr uint16_t UNKNOWN_KEY = 0xFFFF;

/// Gives a shared tool another parameter for the length of a scope: a network echo, or a computer player's click.
class parameter_loan_t {
public:
    parameter_loan_t(werkzeug_t& tool, std::string text) : tool(tool), saved(tool.get_parameter()) {
        tool.set_parameter(std::move(text));
    }
    parameter_loan_t(const parameter_loan_t&) = delete;
    parameter_loan_t& operator=(const parameter_loan_t&) = delete;
    ~parameter_loan_t() { tool.set_parameter(std::move(saved)); }

private:
    werkzeug_t& tool;
    std::string saved;
};

/// A grid of tool icons, as the toolbars and the description registries see it.
/// The window werkzeug_waehler_t implements it; each toolbar owns one.
class tool_palette_t {
public:
    virtual ~tool_palette_t() = default;

    /// Empties the palette, which from now on selects its tools in `welt`.
    virtual void reset(karte_t* welt) = 0;

    /// Appends a tool, unless its icon is hidden from the active player.
    virtual void add_tool(werkzeug_t* tool) = 0;

    virtual bool is_open() const = 0;
    /// Opens the window, or raises it when it is open.
    virtual void show() = 0;
    virtual void close() = 0;
    virtual gui_fenster_t& get_window() = 0;
};

/// A tool that opens a palette of other tools. Its parameter is its title. Toolbar 0 is the main menu, whose palette
/// the window layer draws along the top of the screen.
class toolbar_t : public werkzeug_t {
public:
    toolbar_t(std::string title, std::string help_file, koord icon_size);

    image_id_t icon_for_player(const spieler_t* player) const override;
    bool is_current_tool(karte_t* welt) const override;
    bool init_runs_local() const override { return true; }
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;

    /// Refills the palette with the tools that the player can use now.
    void update(karte_t* welt, const spieler_t* player);

    void append_tool(werkzeug_t* tool);
    /// Appends a separator ("-") or a group of descriptions such as "ways(1,0)", expanded at every update.
    void append_text(std::string text);

    koord get_icon_size() const { return icon_size; }

    /// The palette's window, refilled when it was last filled for another world or player.
    gui_fenster_t& get_window(karte_t* welt);

    static toolbar_t& main_menu();

private:
    struct entry_t {
        werkzeug_t* tool;
        std::string text;
    };

    bool is_hidden_from(const spieler_t* player) const;
    bool is_main_menu() const;

    std::string help_file;
    koord icon_size;
    std::vector<entry_t> entries;
    std::unique_ptr<tool_palette_t> palette;
    const karte_t* filled_world = nullptr;
    const spieler_t* filled_player = nullptr;
};
