/*
 * Runs the game on an Xvfb server and acts as its user, with the server's frame buffer file for
 * eyes and the xdotool program for hands. The constructor has to learn the display number first,
 * because both the game and xdotool are told of it through their environment. Searches for texts
 * and images go through wait_for_picture(), which takes new pictures until one fits or the game
 * ends.
 */
#include "played/desktop.h"

#include <stdexcept>
#include <utility>

#include "foundation/utils/format.h"

namespace {

constexpr const char* DISPLAY_NUMBER_FILE = "display";
/// Xvfb keeps the screen in this file: a header, then four bytes for each pixel, blue first.
constexpr const char* FRAME_BUFFER_FILE = "Xvfb_screen0";
constexpr size_t BYTES_PER_PIXEL = 4;

std::string screen_size() {
    return format_text("%dx%d", desktop_t::SIZE.x, desktop_t::SIZE.y);
}

} // namespace

// The server writes the number of the display it picked to its standard output. Its files' folder
// must be declared before it in the class, as its arguments use that path.
desktop_t::desktop_t()
    : server({"Xvfb", "-displayfd", "1", "-screen", "0", screen_size() + "x24", "-fbdir", server_files.path(),
              "-nocursor", "-noreset", "-nolisten", "tcp"},
             {"PATH=/usr/bin:/bin"}, server_files.path(DISPLAY_NUMBER_FILE)) {
    // The line break shows that the number is complete; without it, a 12 might be read as 1.
    if (!eventually([this] { return server_files.read(DISPLAY_NUMBER_FILE).ends_with('\n'); })) {
        throw std::runtime_error("Xvfb does not come up");
    }
    display_variable = format_text("DISPLAY=:%d", std::stoi(server_files.read(DISPLAY_NUMBER_FILE)));
}

void desktop_t::start_game(const process_t::words_t& options) {
    process_t::words_t command{KERVALINE_GAME_DIR "kervaline", "-screensize", screen_size()};
    command.insert(command.end(), options.begin(), options.end());
    // The desktop libraries that SDL loads keep memory to the end, and are unloaded before a leak check could name
    // them.
    game.emplace(command, process_t::words_t{display_variable, "HOME=" + home.path(), "SDL_AUDIODRIVER=dummy",
                                             "ASAN_OPTIONS=detect_leaks=0"});
}

picture_t desktop_t::take_picture() const {
    const std::string file = server_files.read(FRAME_BUFFER_FILE);
    picture_t picture{SIZE, std::vector<PIXVAL>(static_cast<size_t>(SIZE.x) * SIZE.y)};
    // Counts back from the end, so the header's length does not matter. A file that is too short
    // makes the offset wrap round, and at() throws.
    const auto* bytes =
        reinterpret_cast<const uint8_t*>(&file.at(file.size() - picture.pixels.size() * BYTES_PER_PIXEL));
    for (PIXVAL& pixel : picture.pixels) {
        // Packs red, green and blue into 5, 6 and 5 bits: red 200, green 100 and blue 50 become
        // 25, 25 and 6, together 52006.
        pixel = static_cast<PIXVAL>(bytes[2] >> 3 << 11 | bytes[1] >> 2 << 5 | bytes[0] >> 3);
        bytes += BYTES_PER_PIXEL;
    }
    return picture;
}

void desktop_t::wait_for_picture(const std::string& what, const std::function<bool(const picture_t&)>& is_awaited) {
    // A game that has ended stops the wait early, and the check further down then reports its exit
    // status instead of a timeout.
    if (!eventually([&] { return !game->is_running() || is_awaited(take_picture()); })) {
        throw std::runtime_error("waited in vain for " + what);
    }
    if (!game->is_running()) {
        throw std::runtime_error(
            format_text("the game ended with status %d while waiting for %s", *game->wait(), what));
    }
}

koord desktop_t::find(const pattern_t& pattern) {
    // Holds the place from the previous picture. The first sighting has nothing to match, so it
    // takes two in a row at the same place to end the wait.
    std::optional<koord> place;
    wait_for_picture('"' + pattern.get_name() + '"', [&](const picture_t& picture) {
        // A single picture may be one of a frame that is half shown.
        const std::optional<koord> before = std::exchange(place, pattern.find_in(picture));
        return place && place == before;
    });
    return *place;
}

void desktop_t::wait_until_gone(const std::string& text) {
    const pattern_t pattern = pattern_t::of_text(text);
    wait_for_picture('"' + text + "\" to go", [&](const picture_t& picture) { return !pattern.find_in(picture); });
}

void desktop_t::xdotool(process_t::words_t words) const {
    words.insert(words.begin(), "xdotool");
    // Waits for each xdotool run to end, so that actions reach the game in the order of the calls.
    if (process_t(words, {display_variable}).wait() != EXIT_SUCCESS) {
        throw std::runtime_error("xdotool " + words[1] + " has failed");
    }
}

void desktop_t::move_to(koord pos) const {
    xdotool({"mousemove", std::to_string(pos.x), std::to_string(pos.y)});
}

void desktop_t::click(koord pos) const {
    // The click carries no position and lands wherever the pointer is.
    move_to(pos);
    xdotool({"click", "1"});
}

void desktop_t::press(const std::string& key, int times) const {
    xdotool({"key", "--repeat", std::to_string(times), key});
}

void desktop_t::type(const std::string& text) const {
    xdotool({"type", text});
}
