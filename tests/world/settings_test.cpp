/*
 * Tests how settings come together from configuration files, the saved settings file and the
 * command line, and how the settings record is laid out in old and current versions. The fixture
 * points the global paths at scratch folders; a test writes files there, calls start() to run the
 * reading stages, and looks at the global defaults. Since start() resets those defaults first, a
 * test can call it repeatedly to act out a restart. Records are tested apart from that, by
 * building their bytes by hand and passing them through rdwr.
 */
#include <filesystem>

#include "display/colors.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "startup.h"
#include "support/scratch_folder.h"
#include "world/umgebung.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::FieldsAre;

namespace {

/// Folders of its own for the program and the user, and the start-up stages that need no display.
class Settings : public ::testing::Test {
protected:
    // The former paths are member initialisers, which run before this body, so they hold the
    // values from before the scratch folders take over.
    Settings() {
        paths::program_dir = program.path();
        paths::user_dir = user.path();
    }

    // Puts back the paths, including the pak folder, which the constructor leaves alone but a
    // start may choose anew. Other globals that a test changes are not restored here.
    ~Settings() override {
        paths::program_dir = former_program_dir;
        paths::user_dir = former_user_dir;
        paths::pak_folder = former_pak_folder;
    }

    // Resets the defaults so that nothing from an earlier start shows through. The other members
    // of umgebung_t are not reset here, so a test that needs a known value there must set it
    // itself. The program's configuration is read before the pak set's, because it can name the
    // pak set through pak_file_path.
    startup_t start(std::vector<std::string> arguments = {}) {
        defaults = einstellungen_t();
        startup_t startup{command_line_t(std::move(arguments))};
        startup.read_configuration();
        startup.read_pak_configuration();
        startup.read_game_options();
        return startup;
    }

    // Puts the header of a binary file before the bytes and reads them as that version. The
    // end-of-file check makes a record fail that has even one byte more than the version's reader
    // takes.
    einstellungen_t read_record(const std::string& version, const std::string& bytes) {
        loadsave_t file;
        EXPECT_TRUE(file.rd_open(user.write("record", "Kervaline " + version + "bin\n" + bytes)));
        einstellungen_t record;
        record.rdwr(file);
        EXPECT_TRUE(file.is_eof());
        return record;
    }

    scratch_folder_t program;
    scratch_folder_t user;
    // Refers to the global object itself, so changes made through it are what save_settings_file
    // and the next start work with.
    einstellungen_t& defaults = umgebung_t::default_settings;

private:
    std::string former_program_dir = paths::program_dir;
    std::string former_user_dir = paths::user_dir;
    std::string former_pak_folder = paths::pak_folder;
};

/// Numbers as this little-endian machine and the file format both hold them.
std::string bytes_of(auto... values) {
    // Each value adds as many bytes as its type has, with no padding between them: a plain 7 gives
    // four, i16{7} two, '0' one and 0.5 eight. The type written at a call is therefore part of the
    // file layout.
    return (std::string(reinterpret_cast<const char*>(&values), sizeof values) + ...);
}

// The file mixes values that are converted, limited or left empty. A cost of 100 is kept as
// -10000, month 3 as 2 because months count from zero, and 5e10 needs more than 32 bits. The
// blanks before "brook" and "xml" are dropped, and an empty max_hops leaves 2000 in place. The
// ship depot is not mentioned in the file and keeps its default.
TEST_F(Settings, KeysWithRulesOfTheirOwn) {
    user.write("kervconf.tab", "cost_depot_rail=100\ncost_depot_road=-3\ncost_depot_air=0.4\nstarting_month=3\n"
                               "starting_money=5e10\nriver_type[1]= brook\nriver_type[5]=rill\nsaveformat= xml\n"
                               "stop_pedestrians=7\nmax_hops=\nautosave=abc\ntree_info=0\ndrive_left=0\n"
                               "bits_per_month=40\nframes_per_second=0\n");
    start();
    EXPECT_EQ(defaults.cost_depot_rail, -10000);
    EXPECT_EQ(defaults.cost_depot_road, 200);
    EXPECT_EQ(defaults.cost_depot_air, 0);
    EXPECT_EQ(defaults.cost_depot_ship, -250000);
    EXPECT_EQ(defaults.starting_month, 2);
    EXPECT_EQ(defaults.starting_money, 50000000000);
    EXPECT_EQ(defaults.stop_pedestrians, 1);
    EXPECT_EQ(defaults.max_hops, 2000);
    EXPECT_EQ(defaults.bits_per_month, 20);
    EXPECT_EQ(umgebung_t::frames_per_second, 25);
    EXPECT_EQ(umgebung_t::save_mode, loadsave_t::XML);
    EXPECT_FALSE(umgebung_t::tree_info);
    EXPECT_THAT(umgebung_t::river_type, ::testing::Contains("brook"));
    EXPECT_EQ(umgebung_t::river_type.back(), "rill");
}

// The three limits show the order of precedence: max_hops stands in all three files and the user's
// 3 wins, max_transfers gets the pak set's 2 over the program's 1, and way_curve has just the
// program's 1. The display width stays at the program's 900 although the pak set says 100. The
// user's diagonal of 999 is passed over and the default 724 remains.
TEST_F(Settings, UserBeatsPakSetBeatsProgramExceptForTheDiagonal) {
    program.write("config/kervconf.tab", "max_hops=1\nmax_transfers=1\nway_curve=1\ndisplay_width=900\n");
    program.write("set/config/kervconf.tab", "max_hops=2\nmax_transfers=2\ndisplay_width=100\n");
    user.write("kervconf.tab", "max_hops=3\ndiagonal_multiplier=999\npak_file_path=set/\n");
    EXPECT_EQ(start().get_display_request().width, 900);
    EXPECT_THAT((std::array{defaults.max_hops, defaults.max_transfers, defaults.way_curve}), ElementsAre(3, 2, 1));
    EXPECT_EQ(defaults.diagonal_multiplier, 724);

    program.write("other/config/kervconf.tab", "diagonal_multiplier=1024\n");
    // The user's file still names set/, so the new diagonal shows that -objects overrides
    // pak_file_path. Of the two contradicting addon options, the later one holds.
    start({"-objects", "other", "-addons", "-noaddons"});
    EXPECT_EQ(defaults.diagonal_multiplier, 1024);
    EXPECT_FALSE(defaults.with_private_paks);
}

TEST_F(Settings, SurviveARestartExceptForFreePlay) {
    start({"-freeplay"});
    EXPECT_TRUE(defaults.freeplay);
    defaults.map_number = 4711;
    umgebung_t::tooltip_text_color = 250;
    // The highest bit is set on purpose: the mask has to come back as an unsigned 32-bit number.
    umgebung_t::news_masks.ignore = 0x80000001;
    umgebung_t::save_settings_file();

    // The defaults are reset here, so 4711 can come back only through the settings file, while
    // free play was asked for on the command line of the first start and is gone.
    start();
    EXPECT_EQ(defaults.map_number, 4711);
    EXPECT_EQ(umgebung_t::tooltip_text_color, 250);
    EXPECT_THAT(umgebung_t::news_masks, FieldsAre(383U, 264U, 128U, 0x80000001));
    EXPECT_FALSE(defaults.freeplay);

    std::string newer = user.read("settings.xml");
    // Raises the version in the saved file above the current one; both texts have seven
    // characters, so nothing else moves. Such a file is refused: the map number falls back to 33
    // and the file is removed.
    user.write("settings.xml", newer.replace(newer.find("0.102.2"), 7, "0.103.0"));
    start();
    EXPECT_EQ(defaults.map_number, 33);
    EXPECT_FALSE(std::filesystem::exists(user.path("settings.xml")));
}

TEST_F(Settings, DamagedFileGivesTheDefaultsAndIsWrittenAnew) {
    // The language is global to the process, so it is kept here and set again at the end for the
    // tests that follow.
    const std::string language = translator::get_language_code();
    start();
    defaults.map_number = 4711;
    // The saved values differ from those expected later, so anything taken from a damaged file
    // would show: -5 against 1 for the scroll speed, 250 against black for the tooltip text, 4711
    // against 33 for the map number.
    umgebung_t::scroll_speed = -5;
    umgebung_t::tooltip_text_color = 250;
    translator::set_language_code("de");
    umgebung_t::save_settings_file();
    const std::string whole = user.read("settings.xml");
    const auto replaced = [&](std::string_view from, std::string_view to) {
        // Works on a copy, so each damaged text differs from the whole file in one place and the
        // damages do not add up.
        std::string bytes = whole;
        return bytes.replace(bytes.find(from), from.size(), to);
    };

    // The last two break the file after the language and the map number have been read.
    for (const std::string& damaged : {whole.substr(0, 700), replaced("<Kervaline", "<Kxrvaline"),
                                       replaced("</umgebung_t>", "</umgebung_x>"), replaced("<d1000>", "<d1000>#")}) {
        user.write("settings.xml", damaged);
        // start() does not reset these two itself, so they get known values before each round.
        // Finding them unchanged afterwards shows that a half-read file leaves nothing behind.
        umgebung_t::scroll_speed = 1;
        translator::set_language_code("");
        ::testing::internal::CaptureStderr();
        start();
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr(user.path("settings.xml")));
        EXPECT_EQ(defaults.map_number, 33);
        EXPECT_EQ(umgebung_t::scroll_speed, 1);
        EXPECT_EQ(umgebung_t::tooltip_text_color, COLOR_BLACK);
        EXPECT_EQ(translator::get_language_code(), "");

        // Saving after the failed start must replace the damaged file with one that loads again.
        umgebung_t::save_settings_file();
        EXPECT_TRUE(umgebung_t::load_settings_file());
    }
    translator::set_language_code(language);
}

// Numbers out of range are moved to the nearest limit: year 5000 to 2999, 2 frames to 5. -debug
// has no number after it and gives level 4, without swallowing the -load that follows. A game's
// name gets the folder, and the ending if it has none, but a net: address is passed on as it is.
TEST_F(Settings, Options) {
    EXPECT_EQ(start({"-startyear", "5000", "-fps", "2", "-debug", "-load", "mygame"}).get_requested_game(),
              "save/mygame.sve");
    EXPECT_EQ(defaults.starting_year, 2999);
    EXPECT_EQ(umgebung_t::frames_per_second, 5);
    EXPECT_EQ(log_t::log_level, 4);

    EXPECT_EQ(start({"-load", "old.sav"}).get_requested_game(), "save/old.sav");
    EXPECT_EQ(start({"-load", "net:10.0.0.1"}).get_requested_game(), "net:10.0.0.1");
    EXPECT_EQ(start({"-load"}).get_requested_game(), "");
}

TEST_F(Settings, DisplayOptions) {
    startup_t startup = start({"-screensize", "900x700", "-res", "3"});
    ASSERT_TRUE(startup.read_display_options());
    EXPECT_THAT(startup.get_display_request(), FieldsAre(900, 700, true));

    // Covers a size without a height, numbers on both sides of the accepted range, and options
    // whose value is absent.
    const std::vector<std::string> invalid[] = {
        {"-screensize", "800"}, {"-screensize"}, {"-res", "6"}, {"-res", "0"}, {"-res"}};
    for (const auto& arguments : invalid) {
        EXPECT_FALSE(start(arguments).read_display_options()) << arguments.back();
    }
}

// This record has one number for the map's size, and 128 serves as size_y too. Of 0x185 only low
// bits count as towns, which leaves 5. The water level is stored in finer units: -20 here and -32
// in the next record both become -2, as a division by 16 rounded down gives.
TEST_F(Settings, EarliestRecord) {
    const einstellungen_t record = read_record("0.85.0", bytes_of(128, 7, 0, 0x185, 0, 3, 1, -20, 80.0, 0.5));
    EXPECT_EQ(record.size_y, 128);
    EXPECT_EQ(record.map_number, 7);
    EXPECT_EQ(record.city_count, 5);
    EXPECT_EQ(record.water_level, -2);
    EXPECT_EQ(record.roughness, 0.5);
    EXPECT_EQ(record.station_coverage, 3);
}

TEST_F(Settings, RecordFromBeforeTheFreePlayerSlots) {
    using i16 = int16_t;
    // The sizes are two numbers here, 128 and 64. The short integers must be spelled as i16, since
    // a plain 19 would take four bytes and shift everything after it.
    const einstellungen_t record =
        read_record("0.99.4", bytes_of(128, 7, 2, 0, 9, 800, 5, 0, 3, 1, -32, 80.0, 0.5, 4, 64, '\1', '\0', i16{1950},
                                       i16{19}, '1', '0', std::array<i16, 8>{0, 1, 2, 3, 4, 5, 6, 7}, i16{5}));
    EXPECT_EQ(record.size_y, 64);
    EXPECT_EQ(record.city_count, 5);
    EXPECT_EQ(record.water_level, -2);
    EXPECT_EQ(record.starting_year, 1950);
    EXPECT_EQ(record.bits_per_month, 19);
    EXPECT_EQ(record.winter_snowline, 5);
    EXPECT_EQ(record.player_type[2], player_type_t::GOODS_AI);
    EXPECT_EQ(record.player_type[3], player_type_t::PASSENGER_AI);
    EXPECT_EQ(record.player_type[8], player_type_t::NONE);
}

TEST_F(Settings, CurrentRecordByteForByte) {
    using i16 = int16_t;
    using i64 = int64_t;
    // The order of the values is the order in the file. A text is stored as a two-byte length and
    // its characters without a closing zero: 9 before "city_road", 2 before "en".
    std::string expected =
        bytes_of(256, 33, 4, 330, 16, 1600, 16, 5, 1, -2, 160.0, 0.6, 2, 256, '\1', '\2', i16{1930}, i16{20}, '0', '1',
                 '\0', std::array<i16, 12>{0, 0, 0, 3, 6, 8, 10, 10, 7, 724, 0, 0}, 16, 40, 20, 20, 0, 400, 200, 100,
                 i16{33}, i16{16}, i16{77}, 330, i16{6}, '0', i16{33}, '1', 36, '0', i16{9}) +
        "city_road" + bytes_of(1000000, 9, 2000, 1500, i16{2}) + "en";
    // The array has 15 slots but seven initialisers, so the remaining eight are zero. Each slot
    // adds four bytes: a flag, the type and a short.
    for (const char type : std::array<char, 15>{1, 1, 0, 3, 0, 0, 2}) {
        expected += bytes_of(type != 0 ? '1' : '0', type, i16{0});
    }
    expected += bytes_of('0', i64{20000000}, 5000);
    // Costs are stored negative and a hundredfold, so 2500 becomes -250000. The loop variable is
    // 64 bits wide, which makes each product take eight bytes.
    for (const i64 cost : {500, 600,  400,  3000,    300,   1000, 1000, 1300, 2500, 5000,
                           100, 1000, 2500, 5000000, 20000, 100,  1000, 5000, 2500, 20}) {
        expected += bytes_of(cost * -100);
    }
    expected += bytes_of(1, 2, 6, 15, 10, 8, 15, 25, '0', '\0', i16{0}, i16{16}, i16{16}, i16{256}, '0', '0', '1');

    loadsave_t file;
    ASSERT_TRUE(file.wr_open(user.path("record"), loadsave_t::BINARY, "set/"));
    einstellungen_t().rdwr(file);
    // Closed before reading, so that nothing written is still held back in the file object.
    file.close();
    EXPECT_EQ(user.read("record"), "Kervaline 0.102.2binset\n" + expected);

    // A server's record has two fields more.
    EXPECT_EQ(read_record("0.102.3", expected + bytes_of(77, 12)).random_seed, 77);
}

} // namespace
