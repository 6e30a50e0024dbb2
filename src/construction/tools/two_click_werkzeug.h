#pragma once

#include "construction/tools/krvmenu.h"
#include "construction/tools/marker_set.h"

#include <array>

/// Base of the tools that need a start and an end: click and click, or press, drag and release.
/// It keeps one start for each player and shows a preview while the pointer is dragged.
class two_click_werkzeug_t : public werkzeug_t {
public:
    using werkzeug_t::werkzeug_t;

    bool init(karte_t* welt, spieler_t* player) override;
    bool exit(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
    const char* move(karte_t* welt, spieler_t* player, uint16_t buttons, koord3d pos) override;

    /// Takes the player's preview off the map.
    void cleanup(const spieler_t* player, bool remove_start_marker);
    /// Forgets the player's first click, and takes its markers off the map.
    void reset(karte_t* welt, const spieler_t* player);

protected:
    enum class click_use_t : uint8_t { UNUSABLE = 0, SINGLE_CLICK = 1, START_OR_END = 2 };

    virtual void mark_preview(karte_t* welt, spieler_t* player, koord3d start, koord3d end) = 0;

    /// `end` is invalid for a single click. The result is that of work().
    virtual const char* carry_out(karte_t* welt, spieler_t* player, koord3d start, koord3d end) = 0;

    /// May set `error` when it answers UNUSABLE.
    virtual click_use_t classify_click(karte_t* welt, spieler_t* player, koord3d pos, const char*& error) = 0;

    virtual image_id_t start_marker_image() const;

    bool has_start(const spieler_t* player) { return !state_of(player).first_click; }
    marker_set_t& preview_of(const spieler_t* player) { return state_of(player).preview; }

private:
    struct player_state_t {
        bool first_click = true;
        /// The button that set the start is still down, and the pointer has not left that square.
        bool rests_on_start = false;
        koord3d start = koord3d::invalid;
        marker_set_t start_marker;
        marker_set_t preview;
    };

    player_state_t& state_of(const spieler_t* player);
    void set_start(karte_t* welt, const spieler_t* player, koord3d pos);
    void follow_start_marker(const spieler_t* player);

    std::array<player_state_t, PLAYER_SLOTS> states;
};
