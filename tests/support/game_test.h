#pragma once

#include <gmock/gmock.h>

#include <ostream>

#include "economy/player/spieler.h"
#include "support/play.h"

inline void PrintTo(koord pos, std::ostream* out) {
    *out << '(' << pos.to_text() << ')';
}

inline void PrintTo(koord3d pos, std::ostream* out) {
    *out << '(' << pos.to_text() << ')';
}

/// The booted game with the options of a first start, for tests that make their own world.
class GameTest : public ::testing::Test {
protected:
    GameTest() { reset_game(); }

    spieler_t* player() const { return welt->get_active_player(); }
    money_t cash() const { return player()->get_cash(); }

    karte_t* const welt = &the_world();
};

/// A bare plain at FLAT_HEIGHT, from square (2, 2) to (61, 61), in a game without timeline.
class FlatWorld : public GameTest {
protected:
    static constexpr int SIZE = 64;

    FlatWorld() { new_flat_world(SIZE, SIZE); }
};
