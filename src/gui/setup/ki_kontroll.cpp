/*
 * Shows one row for each player slot and lets the user switch players, open their finances, start
 * new ones and toggle the computer's control. The settings record which kind of player a slot is
 * meant to have, while the world holds the players that exist; a slot can have a kind and still be
 * empty. Choosing a kind writes to the settings and reveals the AI box, and ticking that box
 * creates the player. Clicks change the world or the settings, and draw reads the button states
 * and the cash back from them each time.
 */
#include <array>

#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/krvwin.h"
#include "gui/setup/setup_frame.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_label.h"
#include "world/krvworld.h"

namespace {

/// The list of the player slots: who plays each, with how much cash, and whether the computer runs it.
/// An empty slot offers the kinds of player that can be put there.
class ki_kontroll_t : public setup_frame_t {
public:
    explicit ki_kontroll_t(karte_t* welt);

    void draw(koord pos, koord size) override;

private:
    static constexpr int ROW_HEIGHT = 22;
    // When the rows are built, slots below this one get no AI box, whatever their kind.
    static constexpr int FIRST_COMPUTER_SLOT = 2;
    static constexpr koord NAME_SIZE{120, BUTTON_HEIGHT};
    static constexpr koord SWITCH_SIZE{10, BUTTON_HEIGHT};

    struct row_t {
        button_t ai_box;
        button_t change_button;
        button_t name_button;
        gui_combobox_t kind_chooser;
        gui_label_t cash_label;
    };

    void add_row(int slot);
    void set_shown(gui_komponente_t& component, bool shown);
    /// Shows either the slot's player or the chooser of its kind.
    void show_occupant(int slot);
    void choose_kind(int slot, int item);
    void toggle_ai(int slot);
    void show_cash(int slot);

    karte_t* welt;
    // Refers to the world's own settings, so changes made here take effect there without being
    // copied back.
    einstellungen_t& settings;
    // The frame and the button actions hold on to parts of these rows, so they must not move; an
    // array of fixed size guarantees that.
    std::array<row_t, PLAYER_NOBODY> rows;
    button_t freeplay;
};

ki_kontroll_t::ki_kontroll_t(karte_t* welt)
    : setup_frame_t("Spielerliste", "players.txt", {260, 364}), welt(welt), settings(welt->get_settings()) {
    for (int slot = 0; slot < PLAYER_NOBODY; ++slot) {
        add_row(slot);
    }
    add_checkbox(freeplay, "freeplay mode", {4, 332}, [this] { settings.freeplay = !settings.freeplay; });
    // The box stays visible but cannot be used where changing players is not allowed.
    freeplay.enable(settings.player_change_allowed);
}

void ki_kontroll_t::add_row(int slot) {
    row_t& row = rows[slot];
    // Rows are 22 apart, so slot 3 starts at 66.
    const int y = slot * ROW_HEIGHT;
    add_button(row.ai_box, button_t::SQUARE | button_t::STATE, "", {4, y + 6}, SWITCH_SIZE,
               [this, slot] { toggle_ai(slot); });
    set_shown(row.ai_box, slot >= FIRST_COMPUTER_SLOT && settings.player_type[slot] != player_type_t::NONE);
    add_button(row.change_button, button_t::ARROW_RIGHT | button_t::STATE, " ", {20, y + 6}, SWITCH_SIZE,
               [this, slot] { welt->change_active_player(slot); });
    add_button(row.name_button, button_t::BOX, "", {34, y + 4}, NAME_SIZE,
               [this, slot] { open_finance_window(welt->get_player(slot)); });

    // In the order of player_type_t.
    for (const char* kind : {"slot empty", "Manual (Human)", "Goods AI", "Passenger AI"}) {
        row.kind_chooser.append_text(translator::translate(kind));
    }
    row.kind_chooser.set_pos(row.name_button.get_pos());
    row.kind_chooser.set_size(NAME_SIZE);
    // Works because the entries stand in the order of the enum: the value of the kind is also its
    // index in the list.
    row.kind_chooser.set_selection(to_underlying(settings.player_type[slot]));
    row.kind_chooser.on_action([this, slot](action_value_t item) { choose_kind(slot, item.number); });

    // Added without a position, since show_cash places it at each draw.
    add_komponente(&row.cash_label);
    show_occupant(slot);
}

// Removing first keeps a component from being in the frame twice when it is shown again. It also
// means that remove_komponente is called for components not yet added, such as the chooser when
// its row is built.
void ki_kontroll_t::set_shown(gui_komponente_t& component, bool shown) {
    remove_komponente(&component);
    if (shown) {
        add_komponente(&component);
    }
}

void ki_kontroll_t::show_occupant(int slot) {
    row_t& row = rows[slot];
    const spieler_t* player = welt->get_player(slot);
    // The name button and the chooser occupy the same place, so exactly one of them is shown. The
    // arrow additionally needs the permission to change players.
    set_shown(row.change_button, player != nullptr && settings.player_change_allowed);
    set_shown(row.name_button, player != nullptr);
    set_shown(row.kind_chooser, player == nullptr);
    if (player != nullptr) {
        row.name_button.set_text(player->get_name());
        row.name_button.set_background_color(player->get_middle_color());
    }
}

void ki_kontroll_t::choose_kind(int slot, int item) {
    // Item 0 and anything outside the enum, such as -1, count as an empty slot. The chooser is
    // then set back to its first entry and the AI box disappears.
    const bool is_player = item > 0 && item <= to_underlying(player_type_t::PASSENGER_AI);
    settings.player_type[slot] = is_player ? static_cast<player_type_t>(item) : player_type_t::NONE;
    set_shown(rows[slot].ai_box, is_player);
    if (!is_player) {
        rows[slot].kind_chooser.set_selection(0);
    }
}

/// In an empty slot this brings the chosen kind of player to life.
void ki_kontroll_t::toggle_ai(int slot) {
    spieler_t* player = welt->get_player(slot);
    // Decided before a player is created, so a new one is always told to switch on, whatever state
    // it starts in.
    const bool switch_on = player == nullptr || !player->is_ai_active();
    if (player == nullptr) {
        welt->new_spieler(slot, settings.player_type[slot]);
        // The pointer was null until now and has to be fetched again before it is used below.
        player = welt->get_player(slot);
        show_occupant(slot);
        // A human player has no use for the AI box, so it goes once the player exists.
        set_shown(rows[slot].ai_box, player->get_player_kind() != player_type_t::HUMAN);
    }
    player->enable_ai(switch_on);
    // Stores what the player reports and not what was asked for, so the setting matches the
    // player's real state.
    settings.player_active[slot] = player->is_ai_active();
}

void ki_kontroll_t::show_cash(int slot) {
    gui_label_t& label = rows[slot].cash_label;
    const int y = slot * ROW_HEIGHT + 8;
    const spieler_t* player = welt->get_player(slot);
    if (player == nullptr) {
        // The order of the cases matters: public players and those in freeplay show their cash
        // even if their net wealth is negative. Others count as bankrupt then. Cash of -500 with a
        // net wealth of 1000 is shown as an amount, in red.
        label.set_plain_text("");
    } else if (player->is_public() || settings.freeplay || player->get_account_year()[COST_NET_WEALTH] >= 0) {
        label.init("", {225, y}, player->get_cash() >= 0 ? COLOR_TEXT : COLOR_RED, gui_label_t::align_t::MONEY);
        label.set_plain_text(cents_to_text(player->get_cash()));
    } else {
        label.init("Company bankrupt", {get_windowsize().x - 4, y}, COLOR_RED, gui_label_t::align_t::RIGHT);
    }
}

void ki_kontroll_t::draw(koord pos, koord size) {
    for (int slot = 0; slot < PLAYER_NOBODY; ++slot) {
        const spieler_t* player = welt->get_player(slot);
        // The active player and the AI state can change outside this window, so the buttons follow
        // the world and not the last click.
        rows[slot].change_button.set_pressed(slot == welt->get_active_player_slot());
        rows[slot].ai_box.set_pressed(player != nullptr && player->is_ai_active());
        show_cash(slot);
    }
    freeplay.set_pressed(settings.freeplay);
    gui_frame_t::draw(pos, size);
}

} // namespace

void open_player_list(karte_t* welt) {
    open_window<ki_kontroll_t>(MAGIC_PLAYER_LIST, welt);
}
