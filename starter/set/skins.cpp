// The window skin, the logos, and the symbols shown in windows and on the map.
#include "render/renderer.h"
#include "render/sketch.h"
#include "set/architecture.h"
#include "set/buttons.h"
#include "set/catalogue.h"
#include "set/pictograms.h"
#include "set/vehicle_models.h"
#include "set/way_models.h"

namespace {

using namespace pictogram;

/// Dark enough for the white and light grey texts of charts, tabs and help pages.
constexpr rgb_t WINDOW_GREY = 0xA8ACB0;
constexpr rgb_t INK = 0x262E3A;
constexpr int BUTTON_HEIGHT = 14;

/// A piece of a push button, columns `from` to `to` of one that is `width` wide.
picture_t button_part(int from, int to, int width, int height, bool pressed) {
    // The columns are those of the whole button, so side borders appear only in a piece that holds
    // an end. A middle piece gets just its top and bottom line and can be repeated without seams.
    picture_t part({from, 0, to - from, height}, [&](int x, int y) -> rgb_t {
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
            return 0x606870;
        }
        const float down = float(y) / float(height);
        return pressed ? mix(0x90A8C8, 0xB8CCE0, down) : mix(0xF8F8F8, 0xD0D0D0, down);
    });
    // Clears the four corner pixels of the whole button to round it off.
    part.for_each([&](int x, int y, pixel_t& pixel) {
        pixel.cover = (x == 0 || x == width - 1) && (y == 0 || y == height - 1) ? 0 : 1;
    });
    // Brings the piece back to column 0, wherever it was cut from.
    return part.moved(-from, 0);
}

picture_t small_button(const char* shapes, bool pressed) {
    constexpr int SIZE = 10;
    return button_part(0, SIZE, SIZE, SIZE, pressed).draw(sketch(shapes).cropped({0, 0, SIZE, SIZE}));
}

// Returns 22 pictures that are told apart by position alone: the background, five gadgets, the two
// states of a tick box, two arrows, six button pieces and two more arrows. Inserting one anywhere
// but at the end shifts those behind it.
pictures_t window_skin() {
    constexpr int CAP = 4;
    // Leaves a middle piece of exactly RASTER columns between the two caps, as wide as the
    // background tile.
    constexpr int WIDTH = RASTER + 2 * CAP;
    pictures_t pictures{picture_t({0, 0, RASTER, RASTER}, [](int, int) { return WINDOW_GREY; })};
    for (const char* gadget : {"white line 2 5 5 11 11; white line 2 11 5 5 11",
                               "white arc 8 6 2.5 1.8 170 450; white rect 7 8 9 10; white rect 7 11 9 13",
                               "white rect 4 4 12 6; white rect 4 4 5 12; white rect 11 4 12 12; white rect 4 11 12 12",
                               "white poly 11 3.5 11 12.5 4 8", "white poly 5 3.5 5 12.5 12 8"}) {
        // The dark rim lets the white shapes stand out on any title colour.
        pictures.push_back(sketch(gadget).rimmed(INK));
    }
    pictures.push_back(small_button("white rect 1 1 9 9", false));
    pictures.push_back(small_button("white rect 1 1 9 9; navy line 1.9 2.6 5.2 4.3 7 7.6 2.6", false));
    // Each arrow takes two places, the released state before the pressed one.
    const auto add_arrow = [&](const char* arrow) {
        pictures.insert(pictures.end(), {small_button(arrow, false), small_button(arrow, true)});
    };
    add_arrow("ink poly 7 2 7 8 2.5 5");
    add_arrow("ink poly 3 2 3 8 7.5 5");
    for (const bool pressed : {false, true}) {
        // Left cap, right cap, then the middle, first released and then pressed.
        for (const auto& [from, to] : {std::pair{0, CAP}, {WIDTH - CAP, WIDTH}, {CAP, WIDTH - CAP}}) {
            pictures.push_back(button_part(from, to, WIDTH, BUTTON_HEIGHT, pressed));
        }
    }
    add_arrow("ink poly 2 7 8 7 5 2.5");
    add_arrow("ink poly 2 3 8 3 5 7.5");
    return pictures;
}

/// The game's name, 80 by 12 pixels at scale 1.
picture_t wordmark(const std::string& colour, float scale) {
    // Each entry is one unbroken stroke, and a letter may need several. Only points are kept here,
    // as the loop below puts the colour and the width in front and a semicolon behind.
    constexpr const char* STROKES[] = {
        "2 2 2 12",
        "8 2 2.5 7.5",
        "4.5 6 8.5 12", // K
        "17 2 12 2 12 12 17 12",
        "12 7 16 7", // E
        "21 12 21 2 25 2 26.5 3.5 26.5 5.5 25 7 21 7",
        "24 7 27 12", // R
        "30 2 33.5 12 37 2",
        "38.5 12 42 2 45.5 12",
        "40 9 44 9", // V A
        "49 2 49 12 54 12",
        "57.5 2 57.5 12",
        "62 12 62 2 68 12 68 2", // L I N
        "77.5 2 72.5 2 72.5 12 77.5 12",
        "72.5 7 76.5 7", // E
    };
    std::string shapes;
    for (const char* stroke : STROKES) {
        shapes += colour + " line 1.9 " + stroke + ';';
    }
    return sketch(shapes, scale);
}

/// A train passing a house, on one square of land.
model_t emblem() {
    model_t model;
    // The top lies at -0.1 so that the track and the house, which start at 0, are not in the same
    // plane as the lawn.
    model.box({-20, -20, -4}, {20, 20, -0.1F}, speckled(0x987048), material::lawn());
    model.add(main_line_track(straight_shape()).stretched({1, 1.25F, 1}).moved({10, 0, 0}));
    // Engine and carriage share x = 10 with the track, 16 apart along it.
    model.add(tank_engine({}).moved({10, 18, 0})).add(carriage({}).moved({10, 2, 0}));
    model.add(gable_fronted({-16, -12, 0}, {-2, 4, 12}, 6, facade(material::plaster()), material::tiles()));
    return model.add(garden_tree({-12, 13, 0}, 13)).add(chimney({-12, -6, 20}));
}

pictures_t big_logo() {
    constexpr int QUARTER = 112;
    // Opaque, since the game takes the size of a quarter from the first one.
    picture_t logo({0, 0, 2 * QUARTER, 2 * QUARTER}, [](int, int) { return rgb_t(0x000000); });
    // At a scale of 2.7 the 80 pixels of the name become 216, the same width as the area for the
    // emblem. Its 12 rows become about 32, so it ends near 212 of 224.
    logo.draw(fitted(emblem(), {4, 10, 2 * QUARTER - 8, 160}, 3)).draw(wordmark("gold", 2.7F).moved(4, 180));
    pictures_t quarters;
    for (int i = 0; i < 4; ++i) {
        // Goes row by row: top left, top right, bottom left, bottom right. Each quarter is then
        // moved back to the origin.
        const area_t quarter{i % 2 * QUARTER, i / 2 * QUARTER, QUARTER, QUARTER};
        quarters.push_back(logo.cropped(quarter).moved(-quarter.left, -quarter.top));
    }
    return quarters;
}

/// On the window's own grey, so that soft edges stay soft.
picture_t on_window(const picture_t& picture) {
    picture_t result = picture;
    result.for_each([](int, int, pixel_t& pixel) {
        // Blends by cover and then makes the pixel either solid or empty. A cover of 0.5 becomes
        // an opaque half-and-half mix with the grey, while 0.1 or less vanishes. The special
        // colour is kept as it is.
        pixel = {mix(WINDOW_GREY, pixel.colour, pixel.cover), pixel.cover > 0.1F ? 1.0F : 0.0F, pixel.special};
    });
    return result;
}

// The rim goes on before the blending so that its soft edge is mixed with the grey too. It may
// reach past the field, hence the crop to the exact size at the end.
picture_t miniature(const std::string& shapes, int size) {
    return on_window(sketch(shapes, float(size) / ICON_SIZE).rimmed(INK, 0.45F)).cropped({0, 0, size, size});
}

node_t symbol(std::string_view name, const pictures_t& pictures) {
    return skin_node("SYMB", name, pictures, zoom_t::FIXED);
}

// Adds the symbols of the windows. The motifs spelled out here are used nowhere else; the shared
// ones come from the pictogram namespace.
void add_window_symbols(nodes_t& nodes) {
    const std::string leaf = "orange poly 5 27 4 15 12 6 28 4 26 19 17 27; brown line 1.6 3 29 21 11";
    const std::string flower = "F078A8 disc 16 8 6; F078A8 disc 24 14 6; F078A8 disc 21 23 6; F078A8 disc 11 23 6; "
                               "F078A8 disc 8 14 6; gold disc 16 16 5";
    const std::string ticker =
        "ink rect 1 10 31 23; white rect 3 12 29 21; red poly 5 16.5 12 12 12 21; ink rect 14 15 27 18";
    const std::string pin = "steel line 2.5 16 16 6 28; red disc 20 11 8";
    const std::string fireworks = "navy disc 16 16 15; gold line 1 12 5 12 21; gold line 1 4 13 20 13; gold line 1 6.5 "
                                  "7.5 17.5 18.5; gold line 1 17.5 7.5 6.5 18.5;"
                                  "white disc 12 13 2; F078A8 line 1 22 17 22 27; F078A8 line 1 17 22 27 22; white "
                                  "disc 22 22 1.3; white disc 24 9 1";
    // The seasons run summer, autumn, winter, spring, the same order as in season_t. The three
    // message options are 16 pixels wide, set 20 apart in a single picture.
    nodes.insert(
        nodes.end(),
        {
            symbol("Seasons",
                   {miniature(SUN, 15), miniature(leaf, 15), miniature(SNOWFLAKE, 15), miniature(flower, 15)}),
            symbol("MessageOptions", {miniature(ticker, 16)
                                          .moved(7, 1)
                                          .draw(miniature(CLOCK, 16).moved(27, 1))
                                          .draw(miniature(pin, 16).moved(47, 1))}),
            symbol("ColorOptions", {on_window(fitted(bus({1}), {0, 0, 56, 48}, 2.4F))}),
            symbol("Logo", {on_window(fitted(emblem(), {0, 0, 82, 62}).draw(wordmark("navy", 1).moved(1, 64)))}),
            symbol("NewYear", {miniature(fireworks, 48)}),
            symbol("NewWorld", {miniature(GLOBE, 48)}),
            symbol("Flags", {miniature(GLOBE, 32).moved(10, 5)}),
            symbol("Message", {miniature("blue disc 16 16 14; white disc 16 8.5 2.3; white rect 14 13 18 25", 32)}),
            symbol("Electricity", {miniature(BOLT, 11)}),
            symbol("InTown", {miniature(HOUSE, 11)}),
            symbol("Passagiere", {miniature(PERSON, 10)}),
            symbol("Post", {miniature(ENVELOPE, 10)}),
            symbol("Waren", {miniature(CRATE, 10)}),
        });
}

void add_stop_symbols(nodes_t& nodes) {
    // The windows draw these well above and left of their place, and rely on the picture to bring them back.
    constexpr int INDENT = 22;
    constexpr int DROP = 39;
    const std::pair<const char*, std::string> stops[] = {{"TrainStop", ENGINE},      {"CarStop", LORRY},
                                                         {"BusStop", BUS},           {"ShipStop", SHIP},
                                                         {"AirStop", AIRCRAFT},      {"MonorailStop", MONORAIL_CAR},
                                                         {"MaglevStop", MAGLEV_CAR}, {"NarrowgaugeStop", SMALL_ENGINE},
                                                         {"TramStop", TRAMCAR}};
    // All stops get the same size and the same offset, so their symbols line up whatever the
    // vehicle.
    for (const auto& [name, shapes] : stops) {
        nodes.push_back(symbol(name, {miniature(shapes, 18).moved(INDENT, DROP)}));
    }
}

model_t building_site() {
    model_t model = plot(material::yard(0xA88C60)).box({-10, -10, 0}, {8, 6, 1}, material::concrete());
    // Two unfinished walls of different height stand on the slab, whose top is at 1. The fence
    // below closes the two opposite sides.
    model.box({-10, -10, 1}, {8, -9, 7}, material::brick()).box({-10, -10, 1}, {-9, 6, 5}, material::brick());
    model.wall({-11, 7, 0}, {9, 7, 0}, 8, railing(0xC8A868, 5)).wall({9, -11, 0}, {9, 7, 0}, 8, railing(0xC8A868, 6));
    return model.add(heap({-9, 12, 0}, 3.5F, 3, 0xD8C080)).add(crates({8, 12, 0}));
}

/// The pit, then the plots that stand in for hidden attractions, monuments, factories and town halls.
pictures_t construction_pictures() {
    // The pit must stay first, and each colour adds one plot in the order listed, which makes six
    // pictures.
    pictures_t pictures{picture_of(building_site())};
    for (const rgb_t colour : {0xB888C0, 0x80B878, 0xD8D0B8, 0xC89060, 0xD87868}) {
        pictures.push_back(picture_of(plot(material::paving()).box({-13, -13, 0}, {13, 13, 1.5F}, paved(colour))));
    }
    return pictures;
}

node_t transformer_node(std::string_view name, rgb_t casing) {
    model_t model = plot(material::yard(0x989490)).add(power_pylon().moved({-6, -6, 0}));
    model.box({0, 0, 0}, {11, 9, 7}, ribbed(casing), casing);
    // Three insulators on the casing, each with a wire from its tip to the same point on the pylon
    // at (-6, -6, 19).
    for (const float x : {2.0F, 5.5F, 9.0F}) {
        model.rod({x, 4, 7}, {x, 4, 11}, 0xE8E4D8, 1.3F).rod({x, 4, 11}, {-6, -6, 19}, 0x50585C, 0.7F);
    }
    // One side of the fence, which the next line adds four times, turned a step further each time,
    // to enclose the square.
    const model_t fence = model_t().wall({-14, 14, 0}, {14, 14, 0}, 4, railing(0x687074));
    model.add(fence).add(fence.facing(1)).add(fence.facing(2)).add(fence.facing(3));
    // Works on a copy of the model, since ball changes the model it is called on and the second
    // picture would otherwise contain both lamps.
    const auto showing = [&](special_colour_t light) {
        return picture_of(model_t(model).ball({10, 8, 8.5F}, 1.5F, lamp(light)), {.edge = edge_t::FINE});
    };
    // The picture with the red lamp comes before the green one.
    return skin_node("MISC", name, {showing(LAMP_RED), showing(LAMP_GREEN)}, zoom_t::WITH_MAP);
}

// These lie on the map and so are made with zoom_t::WITH_MAP, unlike the window symbols, which are
// FIXED.
void add_map_symbols(nodes_t& nodes) {
    const model_t pole =
        model_t().rod({}, {0, 0, 22}, 0xE8E8E8, 1.4F).face({{0, 0, 22}, {6, -6, 18}, {0, 0, 14}}, owner_first(1));
    const model_t peg = model_t()
                            .cone({}, {0, 0, 9}, 3.2F, 0.6F, banded(0xF08020, 0xF8F8F8, 3))
                            .box({-4, -4, 0}, {4, 4, 0.7F}, 0xF08020);
    nodes.insert(nodes.end(),
                 {
                     skin_node("CURS", "Marked", {picture_of(pole)}, zoom_t::WITH_MAP),
                     skin_node("CURS", "Builder", {picture_of(peg, {.edge = edge_t::DARKENED})}, zoom_t::WITH_MAP),
                     skin_node("MISC", "Construction", construction_pictures(), zoom_t::WITH_MAP),
                     transformer_node("PowerSource", 0xB86048),
                     transformer_node("PowerDest", 0x608870),
                 });
}

} // namespace

nodes_t make_window_skin() {
    return {skin_node("MENU", "WindowSkin", window_skin(), zoom_t::FIXED)};
}

nodes_t make_big_logo() {
    return {symbol("BigLogo", big_logo())};
}

nodes_t make_symbols() {
    nodes_t nodes;
    add_window_symbols(nodes);
    add_stop_symbols(nodes);
    add_map_symbols(nodes);
    // The tip of the arrow is at (1, 1), which leaves room for the black rim inside the picture.
    const picture_t pointer = sketch("white poly 1 1 1 16 5 12.5 7.5 18 10 17 7.5 11.5 12 11.5").rimmed(0x000000);
    // Two pictures in one skin: the arrow first, then a clock of 20 pixels.
    nodes.push_back(skin_node("CURS", "Mouse", {pointer, miniature(CLOCK, 20)}, zoom_t::FIXED));
    return nodes;
}
