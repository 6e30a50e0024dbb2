// The goods, and the factories that make and use them.
#include "render/renderer.h"
#include "set/building.h"
#include "set/factory_models.h"

#include <optional>

namespace {

// Turns the tables of goods and factories into nodes. Each factory wraps a building node made from
// its model and adds its smoke, the goods it takes in and puts out, and fields if it has any.
// Goods, smoke and fields are tied to factories by name alone, through reference nodes.
// make_factories() also supplies the field's pictures and the wind power plant, which is animated
// and therefore set up apart from the table.
enum category_t : uint8_t { OWN_KIND = 0, PIECE_GOODS = 1, BULK = 2, LIQUID = 3, LONG_GOODS = 4 };

struct good_t {
    // Also the key for references: flow_t::good has to repeat it letter for letter.
    const char* name;
    const char* unit;
    category_t category;
    double fare;     ///< for one unit and one square, at the customary speed
    int speed_bonus; ///< thousandths of the fare for each percent above that speed
    int kilograms;
    int map_colour;
};

// The goods of one category must stand together.
// clang-format off
constexpr good_t GOODS[] = {
    // name        unit      category     fare  bonus kg    colour
    {"Passagiere", "",       OWN_KIND,    0.55, 8,    80,   212},
    {"Post",       "bags",   OWN_KIND,    0.65, 8,    40,   171},
    {"None",       "",       OWN_KIND,    0,    0,    0,    212},
    {"Food",       "crates", PIECE_GOODS, 0.55, 6,    600,  156},
    {"Machinery",  "crates", PIECE_GOODS, 0.64, 4,    800,  100},
    {"Coal",       "t",      BULK,        0.40, 1,    1000, 209},
    {"Iron Ore",   "t",      BULK,        0.40, 1,    1000, 35},
    {"Grain",      "t",      BULK,        0.44, 2,    1000, 29},
    {"Oil",        "m3",     LIQUID,      0.45, 2,    900,  105},
    {"Fuel",       "m3",     LIQUID,      0.54, 3,    800,  61},
    {"Logs",       "t",      LONG_GOODS,  0.42, 1,    1000, 66},
    {"Planks",     "t",      LONG_GOODS,  0.50, 2,    1000, 94},
    {"Steel",      "t",      LONG_GOODS,  0.55, 2,    1000, 5},
};
// clang-format on

/// The game pays a third of a good's value for each square.
constexpr int VALUE_PER_FARE = 3;

// The number goes into the factory's node, so the values must not be rearranged. OFFSHORE also
// changes the climate and the services of the building in factory_node().
enum class site_t : uint8_t { LAND = 0, OFFSHORE = 1, TOWN = 2 };

struct flow_t {
    const char* good;
    int store;
    int percent = 100; ///< of the factory's production
};

struct factory_t {
    const char* name;
    site_t site;
    // Both width and depth in squares; factories are square.
    int size;
    int production; ///< a quarter of the units in a month of default length; up to half as much again by chance
    int workers;
    int map_colour;
    std::vector<flow_t> inputs;
    std::vector<flow_t> outputs;
    // Called for every row of FACTORIES, where it must not be null. The wind power plant leaves it
    // null because it passes its own model function.
    model_t (*model)();
    // Where smoke rises, measured from the centre of the footprint; without a value there is no
    // smoke.
    std::optional<vec3_t> chimney = {};
    era_t era = {};
    bool has_fields = false;
};

using enum site_t;

// clang-format off
const factory_t FACTORIES[] = {
    // name              site   size production, workers, colour
    {"Coal Mine",        LAND,  2, 300, 16, 209, {},                                {{"Coal", 600}},      coal_mine},
    {"Coal Power Plant", LAND,  2, 255, 14, 171, {{"Coal", 1500}},                  {},                   coal_power_plant, POWER_PLANT_STACK},
    {"Iron Ore Mine",    LAND,  2, 255, 14, 35,  {},                                {{"Iron Ore", 600}},  ore_mine},
    {"Steel Mill",       LAND,  2, 195, 28, 5,   {{"Iron Ore", 1200}, {"Coal", 900, 60}}, {{"Steel", 500}}, steel_mill, STEEL_MILL_STACK},
    {"Machine Works",    LAND,  2, 150, 26, 100, {{"Steel", 800}},                  {{"Machinery", 400}}, machine_works, WORKS_STACK},
    {"Department Store", TOWN,  1, 105, 20, 77,  {{"Machinery", 500}},              {},                   department_store},
    {"Logging Camp",     LAND,  2, 195, 6,  42,  {},                                {{"Logs", 500}},      logging_camp},
    {"Sawmill",          LAND,  2, 150, 12, 94,  {{"Logs", 800}},                   {{"Planks", 400}},    sawmill, WORKS_STACK},
    {"Builders' Yard",   TOWN,  1, 110, 8,  156, {{"Planks", 500}},                 {},                   builders_yard},
    {"Grain Farm",       LAND,  2, 75,  5,  29,  {},                                {{"Grain", 500}},     grain_farm, {}, {}, true},
    {"Food Factory",     LAND,  2, 140, 18, 158, {{"Grain", 800}},                  {{"Food", 400}},      food_factory, WORKS_STACK},
    {"Market Hall",      TOWN,  1, 105, 16, 53,  {{"Food", 500}},                   {},                   market_hall},
    {"Oil Well",         LAND,  2, 195, 6,  105, {},                                {{"Oil", 500}},       oil_well},
    {"Oil Rig",       OFFSHORE, 2, 390, 12, 106, {},                                {{"Oil", 1200}},      oil_rig, {}, {1955}},
    {"Refinery",         LAND,  2, 165, 20, 61,  {{"Oil", 1500}},                   {{"Fuel", 500}},      refinery, REFINERY_FLARE},
    {"Filling Station",  TOWN,  1, 90,  4,  133, {{"Fuel", 400}},                   {},                   filling_station},
};
// clang-format on

constexpr const char* FIELD = "Grain Field";
constexpr const char* CHIMNEY_SMOKE = "Chimney Smoke";

// The file counts in 256ths, rounded down: 100 percent gives 256, and the steel mill's 60 percent
// of coal gives 15360 / 100 = 153.
int factor_of(const flow_t& flow) {
    return flow.percent * 256 / 100;
}

/// The game turns the smoke with the layout only roughly, so chimneys stand in the middle of a square.
node_t smoke_node(vec3_t chimney) {
    constexpr int PUFF_LIFT = 8;
    node_t node("FSMO");
    // The first two values choose the square by the sign of the position, which suffices for
    // footprints up to two squares wide. The height becomes an offset from PUFF_LIFT: a chimney 40
    // high gives 8 - 40 = -32.
    node.data.u16(chimney.x > 0).u16(chimney.y > 0).u16(0).u16(PUFF_LIFT - int(chimney.z)).u16(0);
    return node.add(reference_node("SMOK", CHIMNEY_SMOKE));
}

node_t field_node() {
    constexpr int CHANCE_IN_10000 = 60;
    constexpr int PRODUCTION = 8;
    constexpr int MOST = 18;
    constexpr int FEWEST = 9;
    node_t node("FFIE");
    // Mind the order: the largest number of fields comes before the smallest.
    node.versioned(1).u8(1).u16(CHANCE_IN_10000).u16(PRODUCTION).u16(MOST).u16(FEWEST);
    return node.add(reference_node("FIEL", FIELD));
}

// The caller supplies the model function and, where they differ from the defaults, layouts and
// phases. Name, kind, level, size and era are overwritten from the factory's row.
node_t factory_node(const factory_t& factory, building_t building) {
    constexpr int CHANCE = 100;
    building.name = factory.name;
    building.kind = building_kind_t::FACTORY;
    building.level = factory.workers;
    building.width = building.depth = factory.size;
    building.era = factory.era;
    // With SEA as its only climate, building_node() also lets the rig appear at once, without a
    // building pit.
    if (factory.site == OFFSHORE) {
        building.climates = SEA;
        building.serves = PASSENGERS | MAIL | FREIGHT;
    }
    node_t node("FACT");
    // The second figure is the random extra, half of the first and rounded down: 255 gives 127.
    node.versioned(2).u16(int(factory.site)).u16(factory.production).u16(factory.production / 2).u16(CHANCE);
    node.data.u8(factory.map_colour)
        .u8(factory.has_fields)
        .u16(std::ssize(factory.inputs))
        .u16(std::ssize(factory.outputs))
        .u16(factory.workers);
    // A factory without a chimney still gets a child in this place, an empty reference, so that
    // those after it keep their positions. The inputs must follow before the outputs, as their
    // numbers were written above in that order.
    node.add(building_node(building)).add(factory.chimney ? smoke_node(*factory.chimney) : reference_node("FSMO", ""));
    for (const flow_t& input : factory.inputs) {
        node_t supplier("FSUP");
        supplier.data.u16(input.store).u16(0).u16(factor_of(input)).u16(0);
        node.add(supplier.add(reference_node("GOOD", input.good)));
    }
    for (const flow_t& output : factory.outputs) {
        node_t product("FPRO");
        product.versioned(1).u16(output.store).u16(factor_of(output));
        node.add(product.add(reference_node("GOOD", output.good)));
    }
    // The fields come last, and only if the flag written above is set.
    return factory.has_fields ? node.add(field_node()) : node;
}

// Not a row of FACTORIES, because those models are turned into four layouts with a single phase.
// This one has one layout and a model for each phase of the turning rotor.
node_t wind_power_plant_node() {
    const factory_t plant{"Wind Power Plant", LAND, 1, 12, 1, 215, {}, {}, nullptr, {}, {1990}};
    return factory_node(plant, {.name = "", .layouts = 1, .phases = TURBINE_PHASES, .model = [](int, int phase) {
                                    return wind_turbine(phase);
                                }});
}

/// From January to December, then under snow.
pictures_t field_pictures() {
    struct growth_t {
        rgb_t crop;
        rgb_t furrow;
    };
    constexpr growth_t YEAR[] = {{0x907050, 0x705438}, {0x78A048, 0x80643C}, {0x90B048, 0x709440},
                                 {0xE0C058, 0xC8A040}, {0xD0B878, 0xA88C58}, {0x907050, 0x705438}};
    const auto field = [](growth_t growth, bool snow) {
        const paint_t rows = [=](const spot_t& spot) {
            const bool is_margin = std::max(std::abs(spot.at.x), std::abs(spot.at.y)) > HALF_TILE - 0.8F;
            // Furrows run north to south and take up 1.5 of every 4 units.
            const bool is_furrow = wrap(spot.at.x, 4) < 1.5F;
            const rgb_t colour = is_margin ? 0x789048 : is_furrow ? growth.furrow : growth.crop;
            return surface_t{colour * (0.93F + 0.14F * grain(spot.at, 1))};
        };
        return picture_of(model_t().floor({-HALF_TILE, -HALF_TILE}, {HALF_TILE, HALF_TILE}, rows),
                          {snow, edge_t::GENEROUS});
    };
    pictures_t pictures;
    for (const growth_t growth : YEAR) {
        pictures.push_back(field(growth, false));
    }
    // The seventh picture is the bare field of the first entry, rendered with snow.
    pictures.push_back(field(YEAR[0], true));
    return pictures;
}

} // namespace

nodes_t make_goods() {
    nodes_t nodes;
    for (const good_t& good : GOODS) {
        node_t node = named_node("GOOD", good.name);
        // The fare is rounded to hundredths before it is multiplied: 0.40 for coal gives 40 * 3 =
        // 120.
        node.versioned(3)
            .u16(cents(good.fare) * VALUE_PER_FARE)
            .u8(good.category)
            .u16(good.speed_bonus)
            .u16(good.kilograms)
            .u8(good.map_colour);
        // The unit's text is added even when it is empty, so that every good has this child.
        nodes.push_back(node.add(text_node(good.unit)));
    }
    return nodes;
}

nodes_t make_factories() {
    nodes_t nodes{skin_node("FIEL", FIELD, field_pictures(), zoom_t::WITH_MAP), wind_power_plant_node()};
    for (const factory_t& factory : FACTORIES) {
        // The model is built once here; in_turns() keeps it and turns it for each of the four
        // default layouts.
        nodes.push_back(factory_node(factory, {.name = "", .model = in_turns(factory.model())}));
    }
    return nodes;
}
