// Icons and cursors of the fixed tools. config/menuconf.tab refers to them by their places in these lists.
#include "render/sketch.h"
#include "set/buttons.h"
#include "set/catalogue.h"
#include "set/pictograms.h"
#include "set/way_models.h"

namespace {

using namespace pictogram;

// Badges for the lower right corner.
const std::string PLUS = "white disc 24 24 7; green disc 24 24 6; white rect 20 23 28 25; white rect 23 20 25 28;";
// Shapes are painted in the order written, so the red disc of radius 6 leaves a white rim of 1
// from the disc of radius 7 below it. The closing semicolon lets a badge be followed by more
// shapes.
const std::string MINUS = "white disc 24 24 7; red disc 24 24 6; white rect 20 23 28 25;";
// Covers 15 to 31 in both directions, so it hides most of the lower right quarter of the picture
// it is added to.
const std::string LIST = "ink rect 17 15 31 31; white rect 18 16 30 30; blue rect 20 18 28 20; blue rect 20 22 28 24; "
                         "blue rect 20 26 28 28;";
// The first number of a line is its width, followed by its points. The wider ink line below the
// gold one forms the outline.
const std::string PENCIL = "ink line 5.5 29 16 20 25; gold line 3.6 29 16 20 25; ink poly 16 29 17.5 23.5 21.5 27.5;";
const std::string EYE = "ink poly 15 24 20 19 26 19 31 24 26 29 20 29; white poly 17 24 21 20.5 25 20.5 29 24 25 27.5 "
                        "21 27.5; blue disc 23 24 3;";
const std::string COIN = "brown disc 24 24 7; gold disc 24 24 6; brown rect 23 20 25 28;";
// Both white strokes come before the red ones. Drawn in pairs, the second white stroke would cut
// through the first red one.
const std::string CROSS =
    "white line 6 18 18 28 28; white line 6 28 18 18 28; red line 3.6 18 18 28 28; red line 3.6 28 18 18 28;";

// In these sketches y grows downwards, so the tip at y = 2 points up. Both arrows keep to the
// upper part of the picture and leave the ground below visible.
const std::string UP = "green poly 16 2 25 11 19.5 11 19.5 18 12.5 18 12.5 11 7 11;";
const std::string DOWN = "red poly 16 19 25 10 19.5 10 19.5 3 12.5 3 12.5 10 7 10;";
// The brown sides are painted first and the grass top over them. The square starts at y = 16,
// which leaves the space above for UP or DOWN.
const std::string SQUARE = "brown poly 3 22 16 28 29 22 29 25 16 31 3 25; grass poly 3 22 16 16 29 22 16 28;";
const std::string HILL = "brown rect 2 26 30 29; grass poly 2 26 12 18 20 18 30 26;";
const std::string EARTH = "brown rect 3 9 29 29; grass rect 3 6 29 10;";
// A colour can be a name or six hexadecimal digits. The gold band is painted last because it
// covers the seam at y = 17 between the two layers.
const std::string SLICE = "C8B090 rect 3 6 29 17; brown rect 3 17 29 29; gold rect 2 16 30 18;";
const std::string DISK =
    "navy poly 4 4 25 4 28 7 28 28 4 28; grey rect 10 4 23 12; navy rect 18 5 21 11; paper rect 8 16 24 27;";
// The line is painted before the discs, so they cover its ends.
const std::string ROUTE =
    "blue line 3 7 25 7 16 25 16 25 7; ink disc 7 25 4.5; white disc 7 25 2.6; ink disc 25 7 4.5; white disc 25 7 2.6;";
const std::string MAP = "paper rect 3 5 29 27; grass rect 5 7 27 25; blue poly 5 18 12 16 17 20 19 25 5 25; red line "
                        "1.5 8 9 17 13 25 21; ink rect 15 11 19 15;";

// The constructors are deliberately not explicit, so the lists below can mix sketches, models and
// models with a badge.
struct icon_t {
    icon_t(std::string shapes) : motif(sketch(shapes)) {}
    // Needed besides the string constructor: a literal in a list would otherwise take two
    // conversions, to std::string and then to icon_t, and the language allows one.
    icon_t(const char* shapes) : motif(sketch(shapes)) {}
    // Draws the badge's shapes over the picture of the model.
    icon_t(const model_t& model, const std::string& badge = "") : motif(icon_motif(model).draw(sketch(badge))) {}

    picture_t motif;
};

// With no turns the south edge is raised by HEIGHT_STEP and the north edge lies at 0; two turns
// raise the north edge instead. The body reaches down to -5 so that its earth sides can be seen.
model_t sloped_square(int quarter_turns) {
    // Upright faces get the colour of earth, all others that of grass.
    const paint_t turf = [](const spot_t& spot) { return surface_t{spot.is_upright() ? 0xA87C50 : 0x84BC50}; };
    const outline_t wedge{{-HALF_TILE, -5}, {HALF_TILE, -5}, {HALF_TILE, HEIGHT_STEP}, {-HALF_TILE, 0}};
    return model_t().prism_x(wedge, -HALF_TILE, HALF_TILE, turf).facing(quarter_turns);
}

// Places in the list of general_icons, counted from 0. cursor_node compares against them, so they
// have to change if entries are put in before these two.
enum general_tool_t { RAISE_LAND = 2, LOWER_LAND = 3 };

/// By tool number. The tools that a description supplies (14 to 16, 18 to 21, 27) show its icon instead.
std::vector<icon_t> general_icons() {
    // Places count from 0, so an entry added or removed in the middle shifts all that follow.
    // Adjacent literals without a comma are joined into one sketch, so a lost comma shifts them
    // too. A sketch needs its closing semicolon when a badge is added to it.
    return {
        MAGNIFIER,
        "gold rect 12 14 28 22; gold rect 18 6 27 15; sky rect 20 8 25 13; ink line 7 14 24 26 24; grey line 3 14 24 "
        "26 24; ink line 2 12 19 6 22; steel poly 7 13 8 27 2 28 5 21",
        HILL + UP,
        "brown rect 2 26 30 29; grass poly 2 19 12 26 2 26; grass poly 30 19 20 26 30 26;" + DOWN,
        sloped_square(2),
        HILL + "blue arc 16 12 7 3 180 360; blue poly 4 11 14 11 9 18",
        FLAG,
        "ink line 10 12 8 12 19; red disc 12 8 3; green disc 12 18 3; steel rect 11 23 13 29;" + CROSS,
        "steel rect 5 12 27 28; white rect 8 6 11 12; white rect 21 6 24 12; gold poly 18 12 11 21 15 21 13 28 21 19 "
        "17 19",
        TOWN + PLUS,
        HOUSE + PLUS,
        TREE,
        STOP + PLUS,
        STOP + "blue poly 18 18 30 24 18 30",
        way_sample(asphalt_road),
        "B8A88C poly 2 10 30 10 30 27 25 27 23 19 16 16 9 19 7 27 2 27",
        "grass disc 16 20 13; ink disc 16 22 6; ink rect 10 22 22 32",
        {way_sample(main_line_track), CROSS},
        BOLT,
        STOP,
        "steel rect 15 18 17 29; red disc 16 11 9; white rect 10 9.5 22 12.5",
        HOUSE + WRENCH,
        CASTLE + PLUS,
        FACTORY + "forest poly 2 12 6 2 10 12;" + PLUS,
        FACTORY + "red poly 1 10 7 3 13 10;" + PLUS,
        FACTORY,
        FACTORY + "white line 6 14 26 28 26; blue ring 17 26 3.4 2; blue ring 25 26 3.4 2; blue line 2 19 26 23 26",
        HOUSE + FLAG,
        "steel arc 16 13 6.5 3 180 360; steel rect 8 12 11 16; steel rect 21 12 24 16; gold rect 6 15 26 29; ink disc "
        "16 20 2.4; ink rect 15 20 17 26",
        "red poly 2 22 3 16 8 15 11 9 21 9 25 15 30 17 30 22; sky poly 10 15 12 11 20 11 23 15; ink disc 9 22 3.2; ink "
        "disc 23 22 3.2;" +
            PLUS,
        "forest poly 9 4 16 22 2 22; forest poly 23 3 30 21 16 21; brown rect 15 24 18 30; green poly 16.5 8 25 26 8 "
        "26",
        STOP + "white line 6 8 25 24 25; blue line 3 6 25 23 25; blue poly 22 19 30 25 22 31",
        STOP + "orange disc 24 19 3.2; orange poly 18 30 20 23 28 23 30 30",
        BOLT + CROSS,
        EARTH + "ink disc 16 20 6; ink rect 10 20 22 27; gold disc 16 22 2",
        HOUSE + COIN,
    };
}

std::vector<icon_t> simple_icons() {
    // These become buttons only; unlike the general icons they get no cursors. Here too the order
    // is what counts.
    return {
        "navy rect 8 6 14 26; navy rect 18 6 24 26",
        "navy poly 4 7 16 16 4 25; navy poly 16 7 28 16 16 25",
        "steel rect 3 10 29 26; steel rect 10 6 20 10; ink disc 16 18 6.5; sky disc 16 18 4; red rect 23 12 27 14",
        FACTORY + "white disc 24 24 7; green poly 24 17 30 24 26 24 26 30 22 30 22 24 18 24",
        "orange arc 17 18 8 4 200 450; orange poly 3 9 15 15 5 22",
        PERSON + "white disc 24 24 7; green poly 19 22 24 22 24 18 31 24 24 30 24 26 19 26",
        "white rect 4 7 26 27; red rect 4 5 26 12; grey rect 7 15 23 17; grey rect 7 20 23 22;" + PLUS,
        CLOCK + PLUS,
        MAGNIFIER + "ink rect 8 12 18 14; ink rect 12 8 14 18",
        MAGNIFIER + "ink rect 8 12 18 14",
        "sky poly 1 19 16 10 31 19 16 28; blue line 1.2 1 19 16 10 31 19 16 28 1 19; steel rect 15 8 17 20; green disc "
        "16 7 4.5; gold disc 16 7 3",
        "ink rect 2 8 30 21; gold rect 3 9 29 20; ink rect 6 12 26 14; ink rect 6 16 18 18; ink poly 12 21 20 21 16 27",
        "grass poly 1 16 16 6 31 16 16 26; ink line 1 1 16 16 6 31 16 16 26 1 16; ink line 1 8.5 11 23.5 21; ink line "
        "1 23.5 11 8.5 21",
        TREE + EYE,
        HOUSE + EYE,
        EARTH + "ink disc 16 20 6; ink rect 10 20 22 27; gold disc 16 22 2",
        "grass poly 8 16 16 11 24 16 16 21; blue arc 16 16 11.5 3 20 300; blue poly 21 1 29 10 18 11",
        "red arc 16 17 9.5 3.6 305 595; red line 3.6 16 4 16 16",
        "grass rect 2 22 30 29; forest poly 8 6 14 24 2 24; forest poly 17 3 24 24 10 24; forest poly 25 8 30 24 20 "
        "24;" +
            PLUS,
        "navy disc 16 16 13; gold arc 16 16 6.5 13 90 270; white disc 22 11 1.2; white disc 24 19 1.2",
        BUS + "ink rect 11 1 31 11; white rect 12 2 30 10; ink rect 14 5 28 7",
    };
}

std::vector<icon_t> dialog_icons() {
    // The badge tells related entries apart: LIST is put on a subject to list it and PENCIL to
    // edit it, so one pictogram serves several places.
    return {
        "blue disc 16 16 13; white arc 16 12 4.5 3 180 450; white line 3 16 16.5 16 19; white disc 16 24 2",
        "steel line 5 16 4 16 28; steel line 5 4 16 28 16; steel line 5 7.5 7.5 24.5 24.5; steel line 5 24.5 7.5 7.5 "
        "24.5; steel disc 16 16 10; white disc 16 16 4.5",
        MAP,
        ROUTE,
        ENVELOPE,
        "brown rect 3 14 17 28; gold rect 4 15 16 18; gold rect 4 19 16 22; gold rect 4 23 16 27; brown disc 20 15 10; "
        "gold disc 20 15 8.6;"
        "brown arc 20 12.6 2.5 1.6 90 340; brown arc 20 17.5 2.5 1.6 270 520; brown line 1.2 20 8 20 22",
        "red poly 15 26 16 16 22 13 28 16 30 26; skin disc 22 9 4.5; blue poly 2 29 4 19 11 16 18 19 20 29; skin disc "
        "11 11 5",
        "ink rect 3 5 29 23; sky rect 5 7 27 21; grass poly 5 21 13 13 19 18 22 16 27 21; steel rect 14 23 18 26; "
        "steel rect 9 26 23 28",
        "steel poly 4 12 9 12 16 5 16 27 9 20 4 20; blue arc 16 16 6 2 315 405; blue arc 16 16 11 2 315 405",
        "blue line 15 10 13 22 13; blue poly 8 19 16 19 7 28; white line 1.6 12 17 16 8 20 17; white line 1.4 13.5 "
        "14.5 18.5 14.5",
        "DCB068 disc 16 16 13; red disc 10 11 3; gold disc 18 8 3; green disc 24 14 3; blue disc 9 19 3; white disc 19 "
        "22 3.4",
        "red ring 16 16 9 2.5; ink line 2 16 3 16 11; ink line 2 16 21 16 29; ink line 2 3 16 11 16; ink line 2 21 16 "
        "29 16; red disc 16 16 2",
        "C89420 poly 3 6 12 6 15 9 26 9 26 26 3 26; gold poly 7 13 30 13 26 26 3 26",
        DISK,
        STOP + LIST,
        BUS + LIST,
        TOWN + LIST,
        CRATE + LIST,
        FACTORY + LIST,
        CASTLE + LIST,
        FACTORY + PENCIL,
        CASTLE + PENCIL,
        HOUSE + PENCIL,
        TREE + PENCIL,
        MAP + PLUS,
        FLAG + LIST,
        SUN + "white disc 15 23 5; white disc 22 20 6; white line 7 13 25 26 25",
    };
}

/// Toolbars, then the tools that toolbars list with a parameter.
std::vector<icon_t> bar_icons() {
    // Places 0 to 25 are written out here. The loop below continues from 26, so an entry added to
    // this list moves the icons of the ways as well.
    std::vector<icon_t> icons = {
        "brown rect 2 25 30 29; grass poly 2 25 11 11 16 17 21 6 30 25; white poly 18.5 12 21 6 24 12",
        BUS,
        ENGINE,
        TRAMCAR,
        SMALL_ENGINE,
        MONORAIL_CAR,
        MAGLEV_CAR,
        SHIP,
        AIRCRAFT,
        WRENCH,
        "ink rect 6 3 26 29; white rect 7 4 25 28; blue rect 10 8 22 10; blue rect 10 13 22 15; blue rect 10 18 22 20; "
        "blue rect 10 23 18 25",
        "ink poly 1 16 10 8 22 8 31 16 22 24 10 24; white poly 4 16 11 10 21 10 28 16 21 22 11 22; blue disc 16 16 "
        "5.5; ink disc 16 16 2.5",
        MAP + PENCIL,
        sloped_square(0),
        sloped_square(1),
        sloped_square(3),
        sloped_square(2),
        SQUARE + UP,
        SQUARE + DOWN,
        HOUSE + MINUS,
        CLOCK + MINUS,
        SLICE,
        SLICE + UP,
        SLICE + DOWN,
        SUN + PLUS,
        SUN + MINUS,
    };
    // The order of the ways sets their places: asphalt_road gets 26 and power_line 33. A new way
    // at the end of this list would still move the icon that is added after the loop.
    for (const way_model_t way : {asphalt_road, main_line_track, narrow_gauge_track, monorail_beam, maglev_guideway,
                                  canal, taxiway, power_line}) {
        // The two arguments go to the constructor that takes a model and a badge, so each way is
        // shown crossed out.
        icons.emplace_back(way_sample(way), CROSS);
    }
    // Has to stay behind the loop to keep its place, 34.
    icons.emplace_back(SLICE + EYE);
    return icons;
}

// Makes one button for each icon and keeps their order, so a place in the list is also the place
// in the skin.
node_t menu_node(std::string_view name, const std::vector<icon_t>& icons) {
    pictures_t pictures;
    for (const icon_t& icon : icons) {
        pictures.push_back(button(icon.motif));
    }
    // Buttons have a fixed size, while the cursors below are made to zoom with the map.
    return skin_node("MENU", name, pictures, zoom_t::FIXED);
}

node_t cursor_node(const std::vector<icon_t>& icons) {
    // These two work on the square's north-west corner, and their cursors are not lowered.
    constexpr vec3_t CORNER{-HALF_TILE, -HALF_TILE, -4};
    pictures_t pictures;
    for (const icon_t& icon : icons) {
        // Before the push the number of finished pictures equals the place of the current icon, so
        // this test has to come first. Place 2 and place 3 get the corner, the others a zero
        // offset.
        const bool at_corner = pictures.size() == RAISE_LAND || pictures.size() == LOWER_LAND;
        pictures.push_back(cursor(icon.motif, at_corner ? CORNER : vec3_t{}));
    }
    return skin_node("CURS", "GeneralTools", pictures, zoom_t::WITH_MAP);
}

} // namespace

nodes_t make_tool_icons() {
    // Built once and used for both the buttons and the cursors, so a tool has the same motif and
    // the same place in each.
    const std::vector<icon_t> general = general_icons();
    return {menu_node("GeneralTools", general), menu_node("SimpleTools", simple_icons()),
            menu_node("DialogeTools", dialog_icons()), menu_node("BarTools", bar_icons()), cursor_node(general)};
}
