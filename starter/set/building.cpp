/*
 * Renders a building whole, for each layout, animation phase and season, and then deals the pixels
 * out to the squares it stands on. Each square's share is shifted into that square's own raster,
 * and the back part is sliced into storeys. building_node() writes the general data first, then
 * the TILE nodes layout by layout, and last the tool's icon if there is a sample model.
 */
#include "set/building.h"

#include "render/renderer.h"
#include "set/buttons.h"
#include "set/pictograms.h"

namespace {

// These three are separate bits, combined into one byte by building_node().
constexpr int NO_INFO_WINDOW = 1;
constexpr int NO_PIT = 2;
constexpr int NEEDS_GROUND = 4;
constexpr int PHASE_MS = 180;
constexpr int SEASONS = 2;

struct footprint_t {
    int width;
    int depth;

    // Measured from the centre of the footprint: with a width of 2 the columns lie at -HALF_TILE
    // and HALF_TILE, with a width of 1 at 0.
    vec3_t middle_of(int x, int y) const {
        return {float(2 * x + 1 - width) * HALF_TILE, float(2 * y + 1 - depth) * HALF_TILE};
    }
    // Clamping gives eaves and other overhanging points to the nearest square at the edge. Thus
    // every point belongs to exactly one square and is neither lost nor drawn twice.
    bool holds(int x, int y, vec3_t at) const {
        return std::clamp(cell(at.x / TILE + float(width) / 2), 0, width - 1) == x &&
               std::clamp(cell(at.y / TILE + float(depth) / 2), 0, depth - 1) == y;
    }
};

/// What one square shows of a rendered building, placed for that square.
picture_t share_of(const rendering_t& rendering, const footprint_t& footprint, int x, int y,
                   const std::function<bool(vec3_t)>& keep) {
    // Brings the middle of the square to where the origin is projected.
    const vec3_t shift = project({}) - project(footprint.middle_of(x, y));
    return rendering.part([&](vec3_t at) { return footprint.holds(x, y, at) && keep(at); })
        .moved(int(shift.x), int(shift.y));
}

/// Cuts the phases' pictures into storeys one raster high, which the game stacks.
std::vector<pictures_t> storeys(const pictures_t& phases) {
    // The highest pixel of all phases decides, so that every phase has the same number of storeys.
    // If it lies one and a half rasters above 0, the loop makes three rows; if nothing rises above
    // 0, it makes one.
    int top = 0;
    for (const picture_t& picture : phases) {
        top = std::min(top, picture.visible_area().top);
    }
    std::vector<pictures_t> rows;
    for (int floor = 0; floor + RASTER > top; floor -= RASTER) {
        pictures_t& row = rows.emplace_back();
        for (const picture_t& picture : phases) {
            // The lowest row also takes what hangs below the raster.
            const int height = floor == 0 ? 2 * RASTER : RASTER;
            picture_t storey = picture.cropped({-RASTER, floor, 3 * RASTER, height}).moved(0, -floor);
            if (storey.is_empty()) {
                // The game builds no square without a picture. This one is hidden, or it would have pixels.
                storey.at(RASTER / 2, RASTER * 3 / 4) = {0x606060, 1};
            }
            row.push_back(storey);
        }
    }
    return rows;
}

// The first match wins: a stop for passengers and mail shows the person, and a building that
// serves nothing shows the crate.
std::string badge_of(const building_t& building) {
    if (building.kind == building_kind_t::DEPOT) {
        return pictogram::WRENCH;
    }
    return building.serves & PASSENGERS ? pictogram::PERSON
           : building.serves & MAIL     ? pictogram::ENVELOPE
                                        : pictogram::CRATE;
}

void add_layout(node_t& node, const building_t& building, int layout) {
    // Odd layouts are turned by a quarter, which swaps width and depth; the number of squares
    // stays the same.
    const footprint_t footprint =
        layout % 2 ? footprint_t{building.depth, building.width} : footprint_t{building.width, building.depth};
    std::vector<rendering_t> seasons[SEASONS];
    for (int phase = 0; phase < building.phases; ++phase) {
        const model_t model = building.model(layout, phase);
        seasons[0].push_back(render(model));
        seasons[1].push_back(render(model, {.snow = true}));
    }
    const int squares = building.width * building.depth;
    for (int square = 0; square < squares; ++square) {
        node_t tile("TILE");
        // The index runs on through all layouts: with four squares, square 1 of layout 3 is number
        // 13.
        tile.versioned(2).u16(building.phases).u16(layout * squares + square).u8(SEASONS);
        const int x = square % footprint.width;
        const int y = square / footprint.width;
        for (const std::vector<rendering_t>& renderings : seasons) {
            pictures_t back;
            pictures_t front;
            for (const rendering_t& rendering : renderings) {
                back.push_back(share_of(rendering, footprint, x, y, [](vec3_t) { return true; }));
                front.push_back(share_of(rendering, footprint, x, y, [&](vec3_t at) {
                    return building.is_in_front && building.is_in_front(at, layout);
                }));
            }
            // The front is a single row, not cut into storeys. Each season adds its back and then
            // its front, the snowless one first.
            tile.add(image_table(storeys(back))).add(image_table({front}));
        }
        node.add(std::move(tile));
    }
}

} // namespace

std::function<model_t(int, int)> in_turns(model_t model) {
    return [model = std::move(model)](int layout, int) { return model.facing(layout); };
}

node_t building_node(const building_t& building) {
    // Compares the numbers of the enum: HARBOUR, DEPOT, STOP and EXTENSION qualify, so a new
    // kind's value matters here.
    const bool appears_at_once = building.kind >= building_kind_t::HARBOUR || building.climates == SEA;
    // A window of the building's own would take the click that is meant for the stop.
    const bool is_part_of_stop = building.kind == building_kind_t::HARBOUR || building.kind == building_kind_t::STOP ||
                                 building.kind == building_kind_t::EXTENSION;
    node_t node = named_node("BUIL", building.name);
    node.versioned(5).u8(int(building.type)).u8(int(building.kind)).u16(building.level).u32(building.extra);
    node.data.u16(building.width).u16(building.depth).u8(building.layouts).u16(building.climates).u8(building.serves);
    node.data.u8(NEEDS_GROUND | (appears_at_once ? NO_PIT : 0) | (is_part_of_stop ? NO_INFO_WINDOW : 0));
    node.data.u8(building.chance);
    node.data.u16(building.era.first_month()).u16(building.era.end_month()).u16(PHASE_MS);
    for (int layout = 0; layout < building.layouts; ++layout) {
        add_layout(node, building, layout);
    }
    if (!building.sample.get_triangles().empty()) {
        node.add(badged_tool_skin(building.name, building.sample, badge_of(building)));
    }
    return node;
}
