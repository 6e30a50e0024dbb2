/*
 * Damages saved games and the settings file and plays on with whatever still loads, then checks
 * limits, a fatal owner number and saves that break off halfway. In the damage tests, `prepare`
 * makes the intact bytes and, where the format allows, sorts them into kinds. A round then spoils
 * a copy, writes it under the usual name and loads it. The intact bytes live in variables of the
 * test that the rounds only read, so `prepare` has to run before them.
 */
#include <sys/resource.h>

#include <csignal>
#include <map>

#include "broken/busy_world.h"
#include "broken/game_copy.h"
#include "gui/setup/welt_gui.h"
#include "gui/windows.h"
#include "running_game.h"
#include "support/fatal_error.h"
#include "support/game_test.h"
#include "support/traffic.h"
#include "world/umgebung.h"

namespace {

constexpr const char* GAME = "save/game.sve";

// The mode is a global setting and stays set, and the file stays in place. InterruptedSave relies
// on both for its later saves and loads.
std::string saved_bytes(loadsave_t::mode_t mode) {
    umgebung_t::save_mode = mode;
    the_world().speichern(GAME, true);
    return user_folder().read(GAME);
}

/// Most of a saved game is empty squares and empty statistics, which would soak up nearly all damage. This sorts the
/// places of a file into kinds, so that a rare field is hit as often as a common one.
class targets_t {
public:
    /// A byte is known by the bytes around it.
    static targets_t in_binary(std::string_view bytes) {
        constexpr size_t REACH = 4;
        targets_t targets;
        for (size_t place = REACH; place < bytes.size(); ++place) {
            // The key is the four bytes before the place and the four from it on, and a hit covers
            // the latter: place 4 is known by bytes 0 to 7 and covers 4 to 7. Near the end the key
            // is merely shorter.
            targets.add(std::string(bytes.substr(place - REACH, 2 * REACH)), {place, REACH});
        }
        return targets;
    }

    /// A line is known by its distance from the last tag, where a table of statistics counts as one line.
    static targets_t in_xml(std::string_view text) {
        targets_t targets;
        std::string kind;
        for (size_t start = 0, end = 0; (end = text.find('\n', start)) != text.npos; start = end + 1) {
            start = text.find('<', start);
            const std::string_view line = text.substr(start, end - start);
            // Opening and closing tags of a record both end this way. Each starts a fresh kind and
            // is itself no target.
            if (line.ends_with("_t>")) {
                kind = line;
                continue;
            }
            const std::string_view element = line.substr(0, std::string_view("<i64").size());
            // The kind grows by the first four characters of each line, so the third field of a
            // record differs from the second even if both have the same type. A run of i64 lines
            // adds its four characters once and so stays one kind.
            if (element != "<i64" || !kind.ends_with(element)) {
                kind += element;
            }
            targets.add(kind, {start, line.size()});
        }
        return targets;
    }

    /// Hands a few places to `spoil`, which gives what is to stand there instead.
    std::string hit(std::string bytes, damage_t& damage, const auto& spoil) const {
        constexpr size_t MOST_HITS = 10;
        // From the back, since a hit may move what follows it.
        std::map<size_t, size_t, std::greater<>> chosen;
        // A kind is drawn first and a place within it second, so a kind with one place is hit as
        // often as one with thousands. A place drawn twice counts once, so fewer hits than drawn
        // may land. There must be at least one kind.
        for (size_t hits = 1 + damage.below(MOST_HITS); hits > 0; --hits) {
            const std::vector<place_t>& places = std::next(kinds.begin(), damage.below(kinds.size()))->second;
            chosen.insert(places[damage.below(places.size())]);
        }
        for (const auto& [start, length] : chosen) {
            bytes.replace(start, length, spoil(bytes.substr(start, length)));
        }
        return bytes;
    }

private:
    /// Start and length.
    using place_t = std::pair<size_t, size_t>;

    void add(const std::string& kind, place_t place) { kinds[kind].push_back(place); }

    std::map<std::string, std::vector<place_t>> kinds;
};

/// Keeps the line well-formed, so that the reader takes its new value.
std::string with_other_value(std::string line, damage_t& damage) {
    constexpr int64_t EXTREMES[] = {0,         -1,        INT8_MAX,  INT8_MIN,  INT16_MAX,
                                    INT16_MIN, INT32_MAX, INT32_MIN, INT64_MAX, -INT64_MAX};
    constexpr size_t SMALL = 20;

    // Texts get one of nine fixed values. The one with percent signs would do harm if it were ever
    // used as a format for printf.
    if (line.starts_with("<![CDATA[")) {
        const char* const NAMES[] = {"", "%s%n", "Coal", "Canal", "Runway", "Tender", "Signal", "Hangar", "Oil Rig"};
        return std::string("<![CDATA[") + NAMES[damage.below(std::size(NAMES))] + "]]>";
    }
    // The value lies between the end of the first tag and the start of the last. In an i32 line
    // with the value 42, it starts at 5 and has length 2.
    const size_t start = line.find('>') + 1;
    const size_t length = line.rfind('<') - start;
    if (line.starts_with("<bool>")) {
        return line.replace(start, length, line[start] == 't' ? "false" : "true");
    }
    const int64_t nearby = std::atoll(line.c_str() + start) + (damage.below(2) == 0 ? 1 : -1);
    // From 42 this makes 41 or 43, a number from 0 to 19, or an extreme. Extremes fill two of the
    // four places, so they come up half the time.
    const int64_t values[] = {nearby, static_cast<int64_t>(damage.below(SMALL)),
                              EXTREMES[damage.below(std::size(EXTREMES))], EXTREMES[damage.below(std::size(EXTREMES))]};
    return line.replace(start, length, std::to_string(values[damage.below(std::size(values))]));
}

std::string spoilt_xml(const std::string& text, const targets_t& targets, damage_t& damage) {
    // One round in eight ignores the targets and damages the text as a whole, which may also break
    // the tags.
    if (damage.below(8) == 0) {
        return damage.text(text);
    }
    return targets.hit(text, damage, [&](const std::string& line) { return with_other_value(line, damage); });
}

/// Whatever loads must also bear being played, saved and given up.
void load_and_play(const std::string& bytes) {
    user_folder().write(GAME, bytes);
    // A refused file is a good result too, and then the round ends here.
    if (the_world().laden(GAME)) {
        the_game().attach_world();
        run_for(40s);
        play_a_little();
        saved_bytes(loadsave_t::BINARY);
        the_world().destroy();
    }
}

TEST(Broken, BinarySavedGames) {
    std::string game;
    targets_t targets;
    const auto prepare = [&] {
        new_busy_world();
        game = saved_bytes(loadsave_t::BINARY);
        targets = targets_t::in_binary(game);
    };
    EXPECT_TRUE(survives_round(round_size(12), prepare, [&](damage_t& damage) {
        const auto overwrite = [&](const std::string& bytes) { return damage.in_place(bytes); };
        // A quarter of the rounds damage the file without regard to kinds. The others overwrite
        // chosen places.
        load_and_play(damage.below(4) == 0 ? damage.binary(game) : targets.hit(game, damage, overwrite));
    }));
}

TEST(Broken, XmlSavedGames) {
    std::string game;
    targets_t targets;
    const auto prepare = [&] {
        new_busy_world();
        game = saved_bytes(loadsave_t::XML);
        targets = targets_t::in_xml(game);
    };
    EXPECT_TRUE(survives_round(round_size(8), prepare,
                               [&](damage_t& damage) { load_and_play(spoilt_xml(game, targets, damage)); }));
}

TEST(Broken, ZippedSavedGames) {
    std::string games[2];
    const auto prepare = [&] {
        new_busy_world();
        games[0] = saved_bytes(loadsave_t::ZIPPED);
        games[1] = saved_bytes(loadsave_t::XML_ZIPPED);
    };
    // The damage goes into the packed bytes, where fields cannot be told apart, so there are no
    // targets here.
    EXPECT_TRUE(survives_round(round_size(4, 200), prepare,
                               [&](damage_t& damage) { load_and_play(damage.binary(games[damage.below(2)])); }));
}

TEST(Broken, SettingsFile) {
    constexpr const char* FILE_NAME = "settings.xml";
    std::string settings;
    targets_t targets;
    const auto prepare = [&] {
        new_flat_world(16, 16);
        umgebung_t::save_settings_file();
        settings = user_folder().read(FILE_NAME);
        targets = targets_t::in_xml(settings);
    };
    EXPECT_TRUE(survives_round(round_size(4), prepare, [&](damage_t& damage) {
        user_folder().write(FILE_NAME, spoilt_xml(settings, targets, damage));
        // The damaged file has to be read before the dialog is made, since the dialog takes the
        // default settings.
        umgebung_t::load_settings_file();
        new_world(small_world_settings());
        play_a_little();
        // The dialog works out a preview of the map that the settings describe.
        const welt_gui_t new_world_dialog(&the_world(), umgebung_t::default_settings);
    }));
}

TEST_F(FlatWorld, SavedNumbersComeBackWithinLimits) {
    welt->get_settings().station_coverage = UINT16_MAX;
    // Each payment is about 92 * 10^12, below the limit of 2^47, which is about 141 * 10^12. Only
    // the sum of both exceeds it.
    player()->add_to_account(INT64_MAX / 100000, COST_REVENUE);
    player()->add_to_account(INT64_MAX / 100000, COST_REVENUE);
    ASSERT_TRUE(save_and_reload());
    EXPECT_EQ(welt->get_settings().station_coverage, 32);
    EXPECT_EQ(cash(), money_t{1} << 47);
}

TEST_F(FlatWorld, SavedConvoyOfAMissingPlayerIsFatal) {
    build_service(waytype_t::ROAD, 5).start();
    std::string game = saved_bytes(loadsave_t::XML);
    // The owner follows the first flag of the record.
    const size_t owner = game.find("<i32>", game.find("<bool>", game.find("<convoi_t>")));
    // Old and new text are equally long, so the rest of the file keeps its place.
    game.replace(owner, std::string_view("<i32>0").size(), "<i32>9");
    EXPECT_FATAL(welt->laden(user_folder().write(GAME, game)), "a convoy of player 9");
}

/// Beyond this size a write fails as it would on a full disk, and the process gets SIGXFSZ.
void limit_file_size(size_t size) {
    const rlimit limit{size, size};
    // The hard limit drops too, and an ordinary process cannot raise it again. Hence this is
    // called only inside EXPECT_EXIT, which runs its statement in a child process.
    setrlimit(RLIMIT_FSIZE, &limit);
}

class InterruptedSave : public GameTest, public testing::WithParamInterface<loadsave_t::mode_t> {
protected:
    InterruptedSave() {
        new_flat_world(32, 32);
        previous = saved_bytes(GetParam());
        // The world in memory differs in size from the saved one, so the size shows later which of
        // them was loaded.
        new_flat_world(48, 48);
    }

    std::string previous;
};

TEST_P(InterruptedSave, LeavesThePreviousGame) {
    const auto save_on_full_disk = [&] {
        // With the signal ignored, the write returns an error instead of ending the process, so
        // the game can report it.
        std::signal(SIGXFSZ, SIG_IGN);
        limit_file_size(previous.size() / 2);
        const bool reported = !welt->speichern(GAME, false) && window_count() == 1;
        _exit(reported ? EXIT_SUCCESS : EXIT_FAILURE);
    };
    EXPECT_EXIT(save_on_full_disk(), testing::ExitedWithCode(EXIT_SUCCESS), "");

    const auto die_while_saving = [&] {
        // Death comes in the middle of writing, and SIGKILL leaves no chance to tidy up.
        std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
        limit_file_size(previous.size() / 2);
        welt->speichern(GAME, false);
    };
    EXPECT_EXIT(die_while_saving(), testing::KilledBySignal(SIGKILL), "");

    // The children shared the folder with this process but not its memory or limits. The file must
    // still hold the 32 by 32 world.
    ASSERT_TRUE(welt->laden(GAME));
    EXPECT_EQ(welt->get_size(), koord(32, 32));
    EXPECT_TRUE(welt->speichern(GAME, true)) << "what the killed process left is in the way";
}

INSTANTIATE_TEST_SUITE_P(Formats, InterruptedSave, testing::Values(loadsave_t::BINARY, loadsave_t::XML_ZIPPED));

} // namespace
