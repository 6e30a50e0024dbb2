/*
 * Checks how text is formatted, cut, encoded, read from files and translated. Separators, the log
 * level, the folders and the loaded languages are global, so a test that changes the separators or
 * the log level puts them back. The translator fixture writes its language files into a scratch
 * folder, points the program at it and loads them before its tests run.
 */
#include "foundation/dataobj/tabfile.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/directory_lister.h"
#include "foundation/utils/heap_string.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/paths.h"
#include "foundation/utils/text_buffer.h"
#include "foundation/utils/utf8.h"
#include "support/fatal_error.h"
#include "support/scratch_folder.h"

using testing::ElementsAre;

namespace {

TEST(Texts, NumbersFollowTheSeparatorsOfTheLanguage) {
    EXPECT_EQ(number_to_text(1234567.891, 2), "1,234,567.89");
    EXPECT_EQ(number_to_text(-100000, 0), "-100,000");
    EXPECT_EQ(number_to_text(999, 0), "999");
    EXPECT_EQ(money_to_text(1234.5), "1,234.50$");

    set_thousands_separator('.');
    set_decimal_separator(',');
    set_large_number("M", 1e6);
    EXPECT_EQ(money_to_text(1234.5), "1.234,50$");
    // From the limit of 1e6 on, the amount is divided by it and shown with one decimal, so 2.5e9
    // reads as 2500 million.
    EXPECT_EQ(money_to_text(2.5e9), "2.500,0M$");

    set_thousands_separator(',');
    set_decimal_separator('.');
    set_large_number("M", NO_LARGE_NUMBER);
}

// Leading blanks and line breaks are skipped, an empty line or a tab ends the summary, and a long
// line is cut to 62 characters.
TEST(Texts, SummaryJoinsAtMostTwoLines) {
    EXPECT_EQ(single_line_text("\n Hello\nworld\nagain"), "Hello world");
    EXPECT_EQ(single_line_text("Hello\n\nworld"), "Hello");
    EXPECT_EQ(single_line_text("Hello\tworld"), "Hello");
    EXPECT_EQ(single_line_text(std::string(100, 'x')), std::string(62, 'x'));
}

TEST(Texts, BufferCutsUntilItIsGrown) {
    text_buffer_t buffer(8);
    buffer.append(-12);
    // A size of 8 holds 7 characters and the terminator. After -12 there is room for four letters,
    // and the next append adds nothing until the buffer grows.
    buffer.printf("%s", "abcdefgh");
    buffer.append("more");
    EXPECT_EQ(buffer.str(), "-12abcd");
    buffer.grow();
    buffer.append(1000.0, 1);
    EXPECT_EQ(buffer.str(), "-12abcd1,000.0");
}

TEST(Texts, NoTextDiffersFromTheEmptyText) {
    const heap_string_t none;
    EXPECT_EQ(none.len(), -1);
    EXPECT_EQ(none.find_last('a'), heap_string_t::NOT_FOUND);
    EXPECT_EQ(heap_string_t("").len(), 0);
    // Adding to no text gives an ordinary text, although none itself reports a length of -1.
    const heap_string_t code = none + "pt_BR";
    EXPECT_EQ(code.left(code.find_first_underscore()), "pt");
    EXPECT_EQ(code.last_char(), "R");
}

TEST(Texts, Utf8ReadsBrokenSequencesAsSingleBytes) {
    std::string text;
    utf8_encode(0xE4, text);
    utf8_encode(0x20AC, text);
    EXPECT_EQ(text, "\xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(utf8_next_char(text, 2), 5U);
    EXPECT_EQ(utf8_prev_char(text, 5), 2U);

    // The first lead byte is followed by a letter and the last sequence breaks off at the end. The
    // literal is split because the A would otherwise belong to the hex escape.
    text += "\xC3"
            "A\xE2\x82";
    std::vector<int> characters;
    for (size_t position = 0; position < text.size();) {
        // utf8_decode moves the position on itself, by one byte if the sequence is broken, so the
        // loop comes to an end.
        characters.push_back(utf8_decode(text, position));
    }
    EXPECT_THAT(characters, ElementsAre(0xE4, 0x20AC, 0xC3, 'A', 0xE2, 0x82));
}

TEST(Texts, FormatsAreCheckedAgainstTheirArguments) {
    // The width counts bytes, so the single byte E4 gets four blanks although it is not valid
    // UTF-8. -1 is printed by %u as a 32-bit number.
    EXPECT_EQ(format_text("%5s|%03i|%ld|%u|%.1f|%c|%X|100%%", "\xE4", 7, INT64_MIN, -1, 2.25, 'x', 255),
              "    \xE4|007|-9223372036854775808|4294967295|2.2|x|FF|100%");
    for (const char* format : {"%s", "%n", "%d %d", "%", "%99999999999999999999d", "%.*f", "%p"}) {
        EXPECT_EQ(try_format(format, {1}), std::nullopt) << format;
    }
    EXPECT_EQ(try_format("%d", {"text"}), std::nullopt);
}

TEST(TabFile, ReadsBlocksOfNormalisedKeys) {
    const scratch_folder_t folder;
    tab_reader_t reader;
    ASSERT_TRUE(
        reader.open(folder.write("a.tab", "# only a comment\n---\n"
                                          "Climate [ 2 ] =  5 km\r\nclimate [2]=6\n hidden=1\nlist=3,,-5\nempty=\n"
                                          "---\nhalf=2.5\nbelow=-2.5\nhuge=99999999999")));
    tab_record_t record;
    ASSERT_TRUE(reader.read(record));
    EXPECT_STREQ(record.get_string("climate [2]"), "  5 km");
    EXPECT_EQ(record.get_int("climate [2]", 0), 5);
    EXPECT_EQ(record.get_int("hidden", -1), -1);
    EXPECT_EQ(record.get_int("empty", -1), -1);
    EXPECT_THAT(record.get_ints("list"), ElementsAre(3, 0, -5));
    // The key half belongs to the next block, and a missing key gives an empty list.
    EXPECT_THAT(record.get_ints("half"), ElementsAre());

    ASSERT_TRUE(reader.read(record));
    // Halves are rounded upwards, so 2.5 becomes 3 and -2.5 becomes -2. A number too large for 32
    // bits is held at the maximum.
    EXPECT_EQ(record.get_int64("half", 0), 3);
    EXPECT_EQ(record.get_int64("below", 0), -2);
    EXPECT_EQ(record.get_int("huge", 0), INT32_MAX);
    EXPECT_FALSE(reader.read(record));
}

TEST(DirectoryLister, MatchesAndSortsIgnoringCase) {
    const scratch_folder_t folder;
    for (const char* name : {"b.PAK", "C.pak", "a.x.pak", "a.tab", "sub.pak/d.pak"}) {
        folder.write(name, "");
    }
    const auto found = [&](const char* pattern) {
        directory_lister_t lister;
        // The extension is added unless the pattern names one itself, as A*.tab does. The dot in
        // sub.pak/d belongs to the folder and does not count.
        lister.search(folder.path(pattern), "pak");
        std::string names;
        for (const std::string& path : lister) {
            names += path.substr(folder.path().size()) + ' ';
        }
        return names;
    };
    // The folder sub.pak is left out although its name matches.
    EXPECT_EQ(found(""), "a.x.pak b.PAK C.pak ");
    EXPECT_EQ(found("?"), "b.PAK C.pak ");
    EXPECT_EQ(found("A*.tab"), "a.tab ");
    EXPECT_EQ(found("sub.pak/d"), "sub.pak/d.pak ");
    EXPECT_EQ(found("missing/"), "");
}

TEST(Paths, OutsideNamesMustStayInTheirFolder) {
    // Two dots matter only as a complete path component, so they may be part of a longer name.
    for (const char* name : {"a.wav", "sub/a..b.wav", "..a"}) {
        EXPECT_TRUE(paths::stays_inside(name)) << name;
    }
    for (const char* name : {"/etc/passwd", "../a", "sub/../../a", ".."}) {
        EXPECT_FALSE(paths::stays_inside(name)) << name;
    }
}

TEST(Log, WritesTheLevelsThatTheVerbosityAllows) {
    const scratch_folder_t folder;
    log_t log(folder.path("log").c_str(), true, false);
    const uint8_t level_before = log_t::log_level;
    for (const uint8_t level : {0, 2, 4}) {
        log_t::log_level = level;
        log.warning("who", "at %d", level);
        log.message("who", "at %d", level);
        log.debug("who", "at %d", level);
    }
    log.error("who", "broken");
    log_t::log_level = level_before;
    // The log is still open when the file is read, so its lines must have been written out by
    // then.
    EXPECT_THAT(folder.read("log"),
                testing::StartsWith("Warning: who:\tat 2\nWarning: who:\tat 4\nMessage: who:\tat 4\n"
                                    "ERROR: who:\tbroken\nPlease report all errors to\n"));
}

class Translator : public testing::Test {
protected:
    Translator() {
        paths::program_dir = paths::user_dir = folder.path();
        // A line with a text is followed by its translation. Oktober appears twice, and the later
        // translation wins. The final pair lacks its line end and is not taken.
        folder.write("text/en.tab", "English\r\n# a comment\r\nline\\nbreak\r\none\\-two\r\n"
                                    "%d items\nall %s\nno conversion\n%s %s\nOktober\nFirst\nOktober\nOctober\n"
                                    "%0_CITY_SYLL\nAsh\n&0_CITY_SYLL\nby\n&A_CITY_SYLL\nford\nunfinished\npair");
        // This file starts with a section sign in UTF-8 and is read as such. The pak's file has no
        // such mark and is converted from Latin-1.
        folder.write("text/pt_BR.tab", "\xC2\xA7Portugu\xC3\xAAs\nSpring\nPrimavera\nGr\xC3\xBCn\nVerde\n");
        folder.write("pak/text/pt.tab", "Spring\nEsta\xE7\xE3o\n");
        folder.write("pak/text/citylist_pt_BR.txt", "# towns\nS\xE3o  \n\nRio");
        folder.write("pak/compat.tab", "old\nnew\n");
        EXPECT_TRUE(translator::load(folder.path("pak/")));
    }

    scratch_folder_t folder;
};

TEST_F(Translator, EnglishStandsInUntilALanguageIsChosen) {
    EXPECT_EQ(translator::get_language_index(), translator::NO_LANGUAGE);
    // Both \n and \- in a language file stand for a line break.
    EXPECT_STREQ(translator::translate("line\nbreak"), "one\ntwo");
    EXPECT_STREQ(translator::month_name(9), "October");
    EXPECT_STREQ(translator::translate("unfinished"), "unfinished");
    EXPECT_STREQ(translator::compat_name("old"), "new");

    translator::set_language(0);
    ASSERT_EQ(translator::city_name_count(), 2U);
    // City names combine the beginnings with the endings, here Ash with by and ford, which makes
    // two.
    EXPECT_STREQ(translator::city_name(1), "Ashford");
}

TEST_F(Translator, PakTextsAreRecodedAndWin) {
    translator::set_language_code("pt");
    translator::set_language_by_iso();
    EXPECT_STREQ(translator::translate("Spring"), "Esta\xC3\xA7\xC3\xA3o");
    // The key was written in UTF-8 but is found by its Latin-1 spelling.
    EXPECT_STREQ(translator::translate("Gr\xFCn"), "Verde");
    ASSERT_EQ(translator::city_name_count(), 2U);
    EXPECT_STREQ(translator::city_name(0), "S\xC3\xA3o");
}

TEST_F(Translator, ATranslationCannotSteerTheFormat) {
    // The translation asks for a text where a number is given, so the original format is used. If
    // that does not fit the arguments either, it comes back unformatted.
    EXPECT_EQ(translator::format("%d items", 3), "3 items");
    EXPECT_EQ(translator::format("no conversion", "a", "b"), "a b");
    EXPECT_EQ(translator::format("%d items"), "%d items");
}

TEST_F(Translator, LoadsAtMostFortyLanguages) {
    for (int i = 0; i < 40; ++i) {
        folder.write("text/x" + std::to_string(i) + ".tab", "Other\n");
    }
    translator::load(folder.path("pak/"));
    // Together with the two languages of the fixture there are 42 files.
    EXPECT_EQ(translator::get_language_count(), 40);
}

} // namespace
