// The base of all tools, and the lists that hold them.

#include "construction/tools/krvmenu.h"

#include "construction/refusals.h"
#include "construction/tools/krvwerkz.h"
#include "display/krvgraph16.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "world/krvworld.h"

#include <algorithm>

// Creates the fixed tools, keeps them in lists by kind and supplies the default behaviour that
// tools inherit. create_tools() passes each new tool to add_to_list(), which builds its id from
// the list's bit and its position; find_by_id() takes the id apart again. The public lists hold
// bare pointers while listed_tools owns the objects, so both must change together. Tools of
// descriptions are appended later, and a retired one is replaced in its slot so that other ids
// stay valid.
vector_tpl<werkzeug_t*> werkzeug_t::general_tools(FIXED_GENERAL_TOOLS);
vector_tpl<werkzeug_t*> werkzeug_t::simple_tools(FIXED_SIMPLE_TOOLS);
vector_tpl<werkzeug_t*> werkzeug_t::dialog_tools(FIXED_DIALOG_TOOLS);
vector_tpl<werkzeug_t*> werkzeug_t::shortcut_list;
vector_tpl<toolbar_t*> werkzeug_t::toolbar_list;

namespace {

/// Cannot be selected and does nothing: the separator of palettes, and what is left of an overlaid description's tool.
class wkz_dummy_t final : public werkzeug_t {
public:
    // The base returns true, which would make this the current tool.
    bool init(karte_t*, spieler_t*) override { return false; }
    // The base returns null, which would count as a success.
    const char* work(karte_t*, spieler_t*, koord3d) override { return refusal::SILENT; }
};

// Growth of this vector moves only the owning pointers, not the tools, so the bare pointers in the
// lists stay valid.
std::vector<std::unique_ptr<werkzeug_t>> listed_tools;

// Null covers toolbar ids too, as their list has another element type. add_to_list() takes null to
// mean a toolbar, find_by_id() to mean no such tool.
vector_tpl<werkzeug_t*>* list_of(uint16_t id) {
    switch (id & ~TOOL_INDEX_MASK) {
    case GENERAL_TOOL_BIT:
        return &werkzeug_t::general_tools;
    case SIMPLE_TOOL_BIT:
        return &werkzeug_t::simple_tools;
    case DIALOG_TOOL_BIT:
        return &werkzeug_t::dialog_tools;
    default:
        return nullptr;
    }
}

} // namespace

image_id_t werkzeug_t::icon_for_player(const spieler_t*) const {
    return icon;
}

bool werkzeug_t::is_current_tool(karte_t* welt) const {
    return welt->get_selected_tool(welt->get_active_player_slot()) == this;
}

void werkzeug_t::paint_over_icon(karte_t* welt, koord pos) const {
    const image_id_t image = icon_for_player(welt->get_active_player());
    // A hidden icon has no shape to blend, so it is ruled out before the tool is asked whether it
    // is current.
    if (image != NO_IMAGE && is_current_tool(welt)) {
        display_image_blended(image, pos.x, pos.y, BLEND_50 | BLEND_OUTLINE | COLOR_BLACK, true);
    }
}

std::string werkzeug_t::tooltip_text(const spieler_t*) const {
    return {};
}

bool werkzeug_t::init(karte_t*, spieler_t*) {
    return true;
}

bool werkzeug_t::exit(karte_t*, spieler_t*) {
    return true;
}

const char* werkzeug_t::work(karte_t*, spieler_t*, koord3d) {
    return nullptr;
}

const char* werkzeug_t::move(karte_t*, spieler_t*, uint16_t, koord3d) {
    return refusal::SILENT;
}

// The id and the listed flag are left alone, since they describe the receiving tool's own place in
// the registry.
void werkzeug_t::copy_settings_from(const werkzeug_t& other) {
    icon = other.icon;
    cursor = other.cursor;
    success_sound = other.success_sound;
    shortcut_key = other.shortcut_key;
    parameter = other.parameter;
}

int32_t werkzeug_t::parameter_number() const {
    return leading_int(parameter);
}

std::unique_ptr<werkzeug_t> create_general_tool(int index) {
    // The order must match general_tool_t, because add_description_tool() uses its kind as an
    // index here.
    static constexpr tool_factory_t FACTORIES[FIXED_GENERAL_TOOLS] = {
        make_tool<wkz_abfrage_t>,
        make_tool<wkz_remover_t>,
        make_tool<wkz_raise_t>,
        make_tool<wkz_lower_t>,
        make_tool<wkz_setslope_t>,
        make_tool<wkz_restoreslope_t>,
        make_tool<wkz_marker_t>,
        make_tool<wkz_clear_reservation_t>,
        make_tool<wkz_transformer_t>,
        make_tool<wkz_add_city_t>,
        make_tool<wkz_change_city_size_t>,
        make_tool<wkz_plant_tree_t>,
        make_tool<wkz_fahrplan_add_t>,
        make_tool<wkz_fahrplan_ins_t>,
        make_tool<wkz_wegebau_t>,
        make_tool<wkz_brueckenbau_t>,
        make_tool<wkz_tunnelbau_t>,
        make_tool<wkz_wayremover_t>,
        make_tool<wkz_wayobj_t>,
        make_tool<wkz_station_t>,
        make_tool<wkz_roadsign_t>,
        make_tool<wkz_depot_t>,
        make_tool<wkz_build_haus_t>,
        make_tool<wkz_build_industries_land_t>,
        make_tool<wkz_build_industries_city_t>,
        make_tool<wkz_build_factory_t>,
        make_tool<wkz_link_factory_t>,
        make_tool<wkz_headquarter_t>,
        make_tool<wkz_lock_game_t>,
        make_tool<wkz_add_citycar_t>,
        make_tool<wkz_forest_t>,
        make_tool<wkz_stop_moving_t>,
        make_tool<wkz_make_stop_public_t>,
        make_tool<wkz_wayobj_remover_t>,
        make_tool<wkz_show_underground_t>,
        make_tool<wkz_buy_house_t>,
    };
    if (index < 0 || index >= FIXED_GENERAL_TOOLS) {
        dbg->fatal("create_general_tool()", "cannot satisfy request for general_tool[%i]!", index);
    }
    return FACTORIES[index]();
}

// The lists must still be empty, so that factory index i also becomes list position i.
void werkzeug_t::create_tools() {
    for (int i = 0; i < FIXED_GENERAL_TOOLS; ++i) {
        add_to_list(GENERAL_TOOL_BIT, create_general_tool(i));
    }
    for (int i = 0; i < FIXED_SIMPLE_TOOLS; ++i) {
        add_to_list(SIMPLE_TOOL_BIT, create_simple_tool(i));
    }
    for (int i = 0; i < FIXED_DIALOG_TOOLS; ++i) {
        add_to_list(DIALOG_TOOL_BIT, create_dialog_tool(i));
    }
}

werkzeug_t* werkzeug_t::add_to_list(uint16_t list_bit, std::unique_ptr<werkzeug_t> tool) {
    tool->listed = true;
    if (vector_tpl<werkzeug_t*>* const list = list_of(list_bit)) {
        // The count is read before the append, so it equals the new tool's position: with 40 tools
        // listed, the next gets index 40.
        tool->tool_id = list_bit | list->get_count();
        list->append(tool.get());
    } else {
        KRV_ASSERT(list_bit == TOOLBAR_BIT);
        tool->tool_id = list_bit | toolbar_list.get_count();
        // The cast is unchecked, so only a real toolbar_t may be passed with TOOLBAR_BIT.
        toolbar_list.append(static_cast<toolbar_t*>(tool.get()));
    }
    return listed_tools.emplace_back(std::move(tool)).get();
}

werkzeug_t* werkzeug_t::add_description_tool(general_tool_t kind, std::string_view name, image_id_t icon,
                                             image_id_t cursor) {
    // Every description gets its own object, so tools of one class can differ in icon, cursor and
    // name. The name is copied into the parameter.
    werkzeug_t* const tool = add_to_list(GENERAL_TOOL_BIT, create_general_tool(kind));
    tool->icon = icon;
    tool->cursor = cursor;
    tool->parameter = name;
    return tool;
}

void werkzeug_t::retire_description_tool(const werkzeug_t* tool) {
    const auto owner = std::ranges::find(listed_tools, tool, &std::unique_ptr<werkzeug_t>::get);
    // Null ends here as well, since no owner in the registry is empty.
    if (owner == listed_tools.end()) {
        return;
    }
    std::unique_ptr<werkzeug_t> inert = std::make_unique<wkz_dummy_t>();
    // The id and the list slot must be taken over before the owner is reassigned, because that
    // assignment destroys the old tool. The tool must be in general_tools.
    inert->tool_id = tool->tool_id;
    general_tools[general_tools.index_of(owner->get())] = inert.get();
    *owner = std::move(inert);
}

werkzeug_t* werkzeug_t::find_by_id(uint16_t id) {
    const vector_tpl<werkzeug_t*>* const list = list_of(id);
    const uint32_t index = id & TOOL_INDEX_MASK;
    return list != nullptr && index < list->get_count() ? (*list)[index] : nullptr;
}

werkzeug_t* werkzeug_t::find_by_key(uint16_t key) {
    const auto found = std::ranges::find(shortcut_list, key, &werkzeug_t::shortcut_key);
    return found != shortcut_list.end() ? *found : nullptr;
}

werkzeug_t* werkzeug_t::separator() {
    // One shared instance outside the registry: it keeps NO_TOOL_ID and can stand in many palettes
    // at once.
    static wkz_dummy_t instance;
    return &instance;
}
