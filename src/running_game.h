#pragma once

#include <string>

#include "gui/krvview.h"
#include "world/krvworld.h"

/// The one world of a run with its view, and their ties to the frame timer and the windows.
/// It can be made once the game data is loaded. The world posts no news until its masks are set.
class running_game_t {
public:
    running_game_t();
    running_game_t(const running_game_t&) = delete;
    running_game_t& operator=(const running_game_t&) = delete;
    ~running_game_t();

    karte_t& get_world() { return welt; }

    /// Loads the requested game or, when none is requested, the pak set's demonstration game. Failing that, it builds
    /// the default world. True when the user has got the game that they asked for.
    bool open_first_world(const std::string& requested_game);
    /// Lets the frame timer and the windows work with a world that has just got its first map.
    void attach_world();

private:
    bool load_game(const std::string& name);
    /// The small world, a few months old, that runs behind the banner and the new-world dialogs.
    void build_default_world();

    karte_t welt;
    map_view_t view;
};
