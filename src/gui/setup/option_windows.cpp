// The options menu and the small windows for sound and player colours. None keeps any state: every control writes its
// setting at once.

#include <array>
#include <deque>

#include "besch/skinverwaltung.h"
#include "display/music.h"
#include "display/sound.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/krvwin.h"
#include "gui/setup/setup_frame.h"
#include "gui/widgets/gui_divider.h"
#include "gui/widgets/gui_image.h"
#include "gui/widgets/gui_label.h"
#include "gui/widgets/gui_scrollbar.h"
#include "gui/widgets/gui_textarea.h"
#include "world/krvworld.h"

namespace {

/// The menu from which the player reaches every other option, and loading, saving and quitting.
class optionen_gui_t : public setup_frame_t {
public:
    explicit optionen_gui_t(karte_t* welt) : setup_frame_t("Einstellungen", "options.txt", {213, 135}) {
        heading.init("Einstellungen aendern", {MARGIN, 10});
        add_komponente(&heading);

        add_command("Sprache", LEFT_X, 0, open_language_window);
        // The active player is asked for at the click and not when the menu is built, so the
        // colour window fits a player who became active in the meantime.
        add_command("Farbe", LEFT_X, 1, [welt] { open_player_color_window(welt->get_active_player()); });
        add_command("Helligk.", LEFT_X, 2, [welt] { open_display_options(welt); });
        add_command("Sound", LEFT_X, 3, open_sound_window);
        add_command("Spieler(mz)", LEFT_X, 4, [welt] { open_player_list(welt); });

        add_command("Laden", RIGHT_X, 0, [this, welt] {
            destroy_window(this);
            open_load_window(welt);
        });
        add_command("Speichern", RIGHT_X, 1, [this, welt] {
            destroy_window(this);
            open_save_window(welt);
        });
        // This and "Beenden" both stop the loop of the world and differ in the argument, false
        // here and true there. Here all windows, this menu among them, are closed first.
        add_command("Neue Karte", RIGHT_X, 2, [welt] {
            destroy_all_windows();
            welt->stop_loop(false);
        });
        // Row 3 of the right column stays empty for this line: a button there would begin at y =
        // 30 + 17 * 3 = 81, and the line at 87 sets "Beenden" in row 4 apart from the commands
        // above.
        divider.set_pos({RIGHT_X, 87});
        divider.set_size({COMMAND_SIZE.x, 1});
        add_komponente(&divider);
        add_command("Beenden", RIGHT_X, 4, [welt] { welt->stop_loop(true); });
    }

private:
    static constexpr int LEFT_X = 11;
    static constexpr int RIGHT_X = 112;
    static constexpr koord COMMAND_SIZE{90, BUTTON_HEIGHT};

    void add_command(const char* key, int x, int row, action_t action) {
        add_button(commands.emplace_back(), button_t::ROUND_BOX, key, {x, 30 + 17 * row}, COMMAND_SIZE,
                   std::move(action));
    }

    gui_label_t heading;
    gui_divider_t divider;
    // The window is given each button while the deque still grows, so the container must not move
    // its elements.
    std::deque<button_t> commands;
};

/// The volumes of sounds and music, and the choice of the track.
class sound_frame_t : public setup_frame_t {
public:
    // The volumes are read once, here, to place the knobs. The checkboxes get no state yet,
    // because draw() sets it. Their handlers only flip the setting, and the box follows at the
    // next drawing.
    sound_frame_t() : setup_frame_t("Sound settings", "sound.txt", {276, 164}) {
        add_volume(sound_volume, 22, get_effects_volume(), set_effects_volume);
        add_checkbox(mute_sound, "mute sound", {MARGIN, 36}, [] { set_effects_mute(!sound_effects_off()); });
        add_volume(music_volume, 70, midi_get_volume(), midi_set_volume);
        add_checkbox(mute_music, "disable midi", {MARGIN, 84}, [] { midi_set_mute(!midi_is_off()); });
        add_button(previous_track, button_t::ARROW_LEFT, "", {MARGIN, TRACK_Y}, koord::invalid,
                   [] { skip(midi_last_track); });
        add_button(next_track, button_t::ARROW_RIGHT, "", {24, TRACK_Y}, koord::invalid, [] { skip(midi_next_track); });
        track.set_pos({42, TRACK_Y});
        add_komponente(&track);
        add_checkbox(shuffle, "shuffle midis", {MARGIN, 130}, [] { midi_set_shuffle(!midi_get_shuffle()); });
    }

    // Fetches the mute and shuffle states and the current track anew at each drawing, so the
    // window also follows changes made elsewhere, such as the music moving on to another track.
    void draw(koord pos, koord size) override {
        mute_sound.set_pressed(sound_effects_off());
        mute_music.set_pressed(midi_is_off());
        shuffle.set_pressed(midi_get_shuffle());
        // Tracks are counted from 0 but shown from 1, so index 0 appears as "1 - " and its title.
        // A negative index means that there is no current track.
        if (const int index = midi_current_track(); index >= 0) {
            track.set_plain_text(format_text("%d - %s", index + 1, midi_title(index)));
        } else {
            track.set_text("Music playing disabled/not available");
        }
        gui_frame_t::draw(pos, size);
        draw_captions(pos, {{10, "Sound volume:"}, {58, "Music volume:"}, {106, "Currently playing:"}});
    }

private:
    static constexpr int TRACK_Y = 118;

    // Both arrows share these steps and differ only in the request. The music is stopped and the
    // request made before midi_check_next_track() runs, so the order must stay.
    static void skip(void (*ask_for_track)()) {
        midi_stop();
        ask_for_track();
        midi_check_next_track();
    }

    void add_volume(scrollbar_t& bar, int y, int volume, void (*set_volume)(int)) {
        constexpr int KNOB_SIZE = 32;
        bar.set_pos({MARGIN, y});
        bar.set_size({FULL_VOLUME, ARROW_SIZE});
        // The scrolled length exceeds FULL_VOLUME by the size of the knob, so the greatest offset
        // is (FULL_VOLUME + 32) - 32 = FULL_VOLUME. The offset can therefore serve as the volume
        // without any conversion, both here and in the handler.
        bar.set_knob(KNOB_SIZE, FULL_VOLUME + KNOB_SIZE);
        bar.set_knob_offset(volume);
        bar.on_action([set_volume](action_value_t position) { set_volume(position.number); });
        add_komponente(&bar);
    }

    scrollbar_t sound_volume{scrollbar_t::orientation_t::HORIZONTAL};
    scrollbar_t music_volume{scrollbar_t::orientation_t::HORIZONTAL};
    button_t mute_sound;
    button_t mute_music;
    button_t shuffle;
    button_t previous_track;
    button_t next_track;
    gui_label_t track;
};

/// Chooses a player's two colours from two columns of colour ranges.
class farbengui_t : public setup_frame_t {
public:
    explicit farbengui_t(spieler_t* player)
        : setup_frame_t("Meldung", "color.txt", {180, 185}, player), player(player),
          prompt(translator::translate("COLOR_CHOOSE\n")),
          sample(skin_image(skinverwaltung_t::color_options), player->get_player_number()) {
        prompt.set_pos({MARGIN, 10});
        add_komponente(&prompt);
        sample.set_pos({25, 70});
        add_komponente(&sample);
        // Each column sets one colour and passes the other on as it is at the moment of the click.
        // A value remembered from the opening of the window would undo a choice made in the other
        // column.
        add_column(first_colors, 130, [player](color_t color) { player->set_colors(color, player->get_color_2()); });
        add_column(second_colors, 155, [player](color_t color) { player->set_colors(player->get_color_1(), color); });
        show_colors();
    }

private:
    static constexpr int RANGES = 28;
    static constexpr int SHADES = 8;

    using column_t = std::array<button_t, RANGES>;

    void add_column(column_t& column, int x, const std::function<void(color_t)>& choose) {
        constexpr koord SWATCH_SIZE{24, 6};
        for (int range = 0; range < RANGES; ++range) {
            // A range is stored as its first shade, while its button is painted with the fifth:
            // range 3 stores 24 and shows 28.
            const auto darkest = static_cast<color_t>(range * SHADES);
            // The handler copies `choose`, because the parameter refers to a temporary that is
            // gone once add_column() has returned.
            add_button(column[range], button_t::BOX | button_t::STATE, "", {x, range * SWATCH_SIZE.y}, SWATCH_SIZE,
                       [choose, darkest] { choose(darkest); });
            column[range].set_background_color(darkest + SHADES / 2);
        }
    }

    // A click only sets the player's colours. The marks are then worked out again for both
    // columns, which also releases the button chosen before.
    void after_action() override { show_colors(); }

    // The integer division finds the range from any of its shades: colours 24 to 31 all give 3.
    // With 28 ranges of 8 shades, a colour from 224 upwards would leave its column without a
    // pressed button.
    void show_colors() {
        for (int range = 0; range < RANGES; ++range) {
            first_colors[range].set_pressed(range == player->get_color_1() / SHADES);
            second_colors[range].set_pressed(range == player->get_color_2() / SHADES);
        }
    }

    // Not owned. It is read whenever the marks are worked out and used by the click handlers, so
    // the player must exist as long as the window.
    spieler_t* player;
    gui_textarea_t prompt;
    gui_image_t sample;
    column_t first_colors;
    column_t second_colors;
};

} // namespace

void open_options_window(karte_t* welt) {
    open_window<optionen_gui_t>(MAGIC_OPTIONS, welt);
}

void open_sound_window() {
    open_window<sound_frame_t>(MAGIC_SOUND);
}

void open_player_color_window(spieler_t* player) {
    open_window<farbengui_t>(MAGIC_PLAYER_COLORS, player);
}
