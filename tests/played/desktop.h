#pragma once

#include <optional>
#include <string>

#include "played/pattern.h"
#include "played/process.h"
#include "support/scratch_folder.h"

/// A virtual screen with a pointer, a keyboard and an empty home folder, on which the real program runs.
/// Whatever is waited for in vain throws, which fails the test.
class desktop_t {
public:
    static constexpr koord SIZE{1280, 800};

    desktop_t();

    void start_game(const process_t::words_t& options = {});
    /// The exit status; nothing when the game runs on.
    std::optional<int> wait_for_exit() { return game->wait(); }
    /// As the system asks a program to end.
    void signal_game(int signal_number) { game->send_signal(signal_number); }
    std::string read_saved_game(const std::string& name) const { return read_user_file("save/" + name + ".sve"); }
    /// The game's own folder, which holds its settings and saved games.
    std::string user_folder() const { return home.path(USER_FOLDER); }
    std::string read_user_file(const std::string& name) const { return home.read(USER_FOLDER + name); }
    void write_user_file(const std::string& name, const std::string& bytes) const {
        home.write(USER_FOLDER + name, bytes);
    }

    // Eyes

    /// Waits until the screen shows it, and tells where.
    koord find(const pattern_t& pattern);
    koord find(const std::string& text) { return find(pattern_t::of_text(text)); }
    void wait_until_gone(const std::string& text);

    // Hands

    void move_to(koord pos) const;
    void click(koord pos) const;
    void click(const std::string& text) { click(find(text)); }
    /// Takes the names that X gives to keys.
    void press(const std::string& key, int times = 1) const;
    void type(const std::string& text) const;

private:
    static inline const std::string USER_FOLDER = "Documents/Kervaline/";

    picture_t take_picture() const;
    void wait_for_picture(const std::string& what, const std::function<bool(const picture_t&)>& is_awaited);
    void xdotool(process_t::words_t words) const;

    scratch_folder_t server_files;
    scratch_folder_t home;
    process_t server;
    std::string display_variable;
    std::optional<process_t> game;
};
