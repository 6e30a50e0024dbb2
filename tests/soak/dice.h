#pragma once

#include <cstdint>
#include <iterator>
#include <random>

#include "foundation/dataobj/koord3d.h"

class werkzeug_t;

/// The choices of a player who has no plan. They are apart from the game's random numbers, and the same seed always
/// makes the same ones.
class dice_t {
public:
    explicit dice_t(uint32_t seed) : random(seed) {}

    int below(int bound) { return static_cast<int>(random() % bound); }
    bool one_in(int chances) { return below(chances) == 0; }

    /// A value-initialised element, such as null or an unbound handle, when there is none to choose from.
    template <class range_type>
    auto one_of(const range_type& range) {
        std::remove_cvref_t<decltype(*std::begin(range))> chosen{};
        int seen = 0;
        for (const auto& element : range) {
            if (one_in(++seen)) {
                chosen = element;
            }
        }
        return chosen;
    }

    /// Any of the square's grounds; the square may lie off the map.
    koord3d any_ground_of(koord square);
    /// Half of them lie on ways, where most tools have something to do; a few lie just off the map.
    koord3d any_position();
    /// Less than `reach` squares away, and as a rule in a straight line.
    koord3d position_near(koord3d start, int reach);
    /// A tool that works on the map, but never the one that ends all changes of player.
    werkzeug_t* any_tool();

private:
    std::mt19937 random;
};
