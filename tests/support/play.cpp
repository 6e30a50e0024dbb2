/*
 * Lets tests use the construction tools by calls instead of mouse clicks. Each use goes through
 * click_at, which selects the tool for the active player, clicks the positions in order and puts
 * the tool away. The use_tool functions hand its result to the caller, and the build_with
 * functions turn a refusal into an exception.
 */
#include "support/play.h"

#include <algorithm>
#include <stdexcept>

#include "construction/tools/krvmenu.h"
#include "foundation/utils/format.h"

namespace {

const char* click_at(general_tool_t index, const std::string& parameter, std::initializer_list<koord3d> positions) {
    karte_t& welt = the_world();
    spieler_t* player = welt.get_active_player();
    werkzeug_t& tool = *werkzeug_t::general_tools[index];
    const parameter_loan_t loan(tool, parameter);
    if (!tool.init(&welt, player)) {
        return "The tool cannot be selected.";
    }
    const char* result = nullptr;
    for (const koord3d pos : positions) {
        result = tool.work(&welt, player, pos);
        // Only a message stops the clicks. If the first gives an empty text and the second null,
        // the result is null, a success.
        if (result != nullptr && *result != '\0') {
            break;
        }
    }
    tool.exit(&welt, player);
    return result;
}

void require_success(const char* result, const std::string& what, koord3d pos) {
    // An empty text counts as a refusal too, so silent failures also throw.
    if (result != nullptr) {
        throw std::runtime_error(format_text("\"%s\" at %s was refused: \"%s\"", what, pos.to_text(), result));
    }
}

} // namespace

place_t::place_t(koord square) {
    const grund_t* ground = the_world().top_ground_at(square);
    // A square without ground gets height 0, and the tool decides what to do with it.
    pos = ground != nullptr ? ground->get_pos() : koord3d(square, 0);
}

const char* use_tool(general_tool_t tool, const std::string& parameter, place_t place) {
    return click_at(tool, parameter, {place.pos});
}

const char* use_tool(general_tool_t tool, const std::string& parameter, place_t from, place_t to) {
    return click_at(tool, parameter, {from.pos, to.pos});
}

void build_with(general_tool_t tool, const std::string& parameter, place_t place) {
    require_success(use_tool(tool, parameter, place), parameter, place.pos);
}

void build_with(general_tool_t tool, const std::string& parameter, place_t from, place_t to) {
    require_success(use_tool(tool, parameter, from, to), parameter, from.pos);
}

halthandle_t build_stop(place_t place, const std::string& name) {
    build_with(TOOL_STATION, name, place);
    // Looks the halt up by the square alone; the height of the place plays no part.
    return the_world().tile_at(place.pos.get_2d())->get_halt();
}

bool has_news(std::string_view text) {
    // Searches all messages, so one from before the tested action counts as well.
    return std::ranges::any_of(the_world().get_news().get_messages(),
                               [&](const message_t::node& news) { return news.text.find(text) != std::string::npos; });
}
