/*
 * Checks the savegame stream by writing records to a scratch folder and comparing the bytes, the
 * reloaded values and the messages for damaged input. A record sends its fields through the same
 * calls for saving and loading, and the way the stream was opened decides the direction. The
 * fixture holds one stream and one folder, so a test usually saves first and then loads or alters
 * the file named game. Damage ends in a fatal error or, if the reader asks for it, in an
 * exception.
 */
#include "foundation/dataobj/loadsave.h"

#include <csignal>
#include <sys/resource.h>

#include "foundation/dataobj/koord3d.h"
#include "foundation/utils/heap_string.h"
#include "support/fatal_error.h"
#include "support/scratch_folder.h"

using namespace std::string_literals;

namespace {

const std::string XML_HEADER = "<?xml version=\"1.0\"?>\n<Kervaline version=\"0.102.2\" pak=\"demo\">\n";

struct record_t {
    uint8_t small = 0;
    koord pos;
    int64_t large = 0;
    bool flag = false;
    std::string text;

    bool operator==(const record_t&) const = default;

    // The order of these calls is the file layout, for loading as well as saving. The text limit
    // of 16 leaves room for 15 characters, since a length of 16 is refused.
    void rdwr(loadsave_t& file) {
        file.rdwr_i8(small);
        pos.rdwr(file);
        file.rdwr_i64(large);
        file.rdwr_bool(flag);
        file.rdwr_str(text, 16);
    }
};

// As a signed byte 200 becomes -56, the large number has more digits than a double can hold, and
// the text contains the ]]> that would end a CDATA section.
const record_t SAMPLE{200, {-2, 258}, 0x0102030405060709, true, "a]]>b]"};

class SaveStream : public testing::Test {
protected:
    std::optional<std::string> save(loadsave_t::mode_t mode, record_t record = SAMPLE,
                                    const std::string& pak = "/games/demo/") {
        // The last folder of the path becomes the pak name, so /games/demo/ is stored as demo.
        EXPECT_TRUE(file.wr_open(folder.path("game"), mode, pak));
        record.rdwr(file);
        return file.close();
    }

    bool open(const std::string& bytes) { return file.rd_open(folder.write("game", bytes)); }

    record_t load() {
        record_t record;
        EXPECT_TRUE(file.rd_open(folder.path("game")));
        record.rdwr(file);
        return record;
    }

    /// Loads as a reader that can do without the file: what was wrong with it, or nothing.
    std::optional<std::string> refusal() {
        try {
            // When rd_open returns false the result is empty, just as after a good load.
            if (file.rd_open(folder.path("game"), loadsave_t::on_damage_t::THROW)) {
                record_t().rdwr(file);
            }
        } catch (const loadsave_t::damaged_file_t& damage) {
            return damage.what();
        }
        return std::nullopt;
    }

    scratch_folder_t folder;
    loadsave_t file;
};

TEST_F(SaveStream, BinaryFormIsLittleEndian) {
    save(loadsave_t::BINARY);
    // The literal is split before the 1 of the flag because a hex escape would swallow that digit.
    // The s suffix keeps the text from ending at the zero byte of the length.
    EXPECT_EQ(folder.read("game"), "Kervaline 0.102.2bindemo\n\xC8\xFE\xFF\x02\x01\x09\x07\x06\x05\x04\x03\x02\x01"
                                   "1\x06\0a]]>b]"s);
}

TEST_F(SaveStream, XmlFormKeepsEveryDigitAndEveryText) {
    save(loadsave_t::XML);
    // The ]]> inside the text is spread over two CDATA sections: the first ends after ]] and the
    // second begins with the >.
    EXPECT_EQ(folder.read("game"), XML_HEADER + " <i8>-56</i8>\n"
                                                " <koord>\n  <i16>-2</i16>\n  <i16>258</i16>\n </koord>\n"
                                                " <i64>72623859790382857</i64>\n"
                                                " <bool>true</bool>\n"
                                                " <![CDATA[a]]]]><![CDATA[>b]]]>\n"
                                                "\n</Kervaline>\n");
}

TEST_F(SaveStream, EveryModeLoadsWhatItSaved) {
    const std::string longest_pak_name(62, 'p');
    for (const auto mode : {loadsave_t::BINARY, loadsave_t::ZIPPED, loadsave_t::XML, loadsave_t::XML_ZIPPED}) {
        EXPECT_EQ(save(mode, SAMPLE, longest_pak_name + '/'), std::nullopt);
        // Gzip data starts with the bytes 1F 8B, and the ZIPPED bit is also set in XML_ZIPPED.
        EXPECT_EQ(folder.read("game").starts_with("\x1F\x8B"), (mode & loadsave_t::ZIPPED) != 0);
        EXPECT_EQ(load(), SAMPLE) << int{mode};
        EXPECT_EQ(file.get_version(), 102002U);
        EXPECT_EQ(file.get_pak_name(), longest_pak_name);
    }
}

TEST_F(SaveStream, ValuesSurviveTheBufferBoundaries) {
    // No close stands between the two passes, so opening for reading has to finish the written
    // file first.
    for (const bool saving : {true, false}) {
        ASSERT_TRUE(saving ? file.wr_open(folder.path("game"), loadsave_t::ZIPPED, "p/")
                           : file.rd_open(folder.path("game")));
        for (uint32_t i = 0; i < 50000; ++i) {
            // A record takes 16 bytes plus a text of 0 to 15, so the records shift against the
            // buffer edges and values get split at different places.
            const record_t expected{static_cast<uint8_t>(i), {}, int64_t{i} << 20, false, std::string(i % 16, 'x')};
            record_t record = saving ? expected : record_t();
            record.rdwr(file);
            ASSERT_EQ(record, expected);
        }
    }
    EXPECT_TRUE(file.is_eof());
}

TEST_F(SaveStream, XmlRoundsDoublesAndAcceptsOlderForms) {
    double real = 1.23456;
    file.wr_open(folder.path("game"), loadsave_t::XML, "demo/");
    file.rdwr_double(real);
    file.close();
    EXPECT_THAT(folder.read("game"), testing::HasSubstr("<d1000>1235</d1000>"));
    // Saving also changes the variable: 1.23456 times 1000 is rounded to 1235, and real then holds
    // 1.235 like a reloaded value.
    EXPECT_NEAR(real, 1.235, 1e-8);

    open(XML_HEADER + "<i32>+12 apples</i32> <string>a<b</string> <![CDATA[]]> <id=\"Oak\"/> <id>-1</id>");
    int32_t number = 0;
    std::string text;
    heap_string_t empty = "something";
    file.rdwr_i32(number);
    file.rdwr_str(text);
    file.rdwr_str(empty);
    EXPECT_EQ(number, 12);
    EXPECT_EQ(text, "a<b");
    EXPECT_TRUE(empty.is_none());
    EXPECT_EQ(file.rd_obj_id(), "Oak");
    EXPECT_EQ(file.rd_obj_type(), -1);
}

TEST_F(SaveStream, OldFilesNameNoPakAndStoreHeightsInSixteenths) {
    // Each position is three 16-bit numbers, the last being the height. 40 and -40 become 2 and
    // -2, rounded towards zero, but -1 stays -1 instead of becoming 0.
    ASSERT_TRUE(open("Kervaline 0.99.4bindemo\n\0\0\0\0\x28\0\0\0\0\0\xD8\xFF\0\0\0\0\xFF\xFF"s));
    EXPECT_EQ(file.get_pak_name(), "(unknown)");
    for (const int height : {2, -2, -1}) {
        koord3d pos;
        pos.rdwr(file);
        EXPECT_EQ(pos.z, height);
    }
}

TEST_F(SaveStream, UnknownHeadersAreRefused) {
    // The third header lacks the mode after its version, and the cut at 45 characters falls inside
    // the version number of the XML header.
    for (const std::string& bytes : {""s, "Something else\n"s, "Kervaline 0.102.2\n"s, XML_HEADER.substr(0, 45)}) {
        EXPECT_FALSE(open(bytes)) << bytes;
    }
    EXPECT_FATAL(open("Kervaline 0.102\n"), "Really broken version string!");
    folder.write("game", "Kervaline 0.102\n");
    EXPECT_EQ(refusal(), "Really broken version string!");
}

TEST_F(SaveStream, DamageIsFatalOrRefused) {
    struct damage_t {
        loadsave_t::mode_t mode;
        std::string from;
        std::string to;
        std::string message;
    };
    const damage_t cases[] = {
        {loadsave_t::BINARY, "]]>b]", "", "Savegame file mangled (too short)!"},
        {loadsave_t::BINARY, "1\x06", "1\x10", "string longer (16) than allowed size (16)"},
        {loadsave_t::XML, "]]]>\n\n</Kervaline>\n", "", "Savegame file mangled (too short)!"},
        {loadsave_t::XML, "-56", "5x", "type i8, found x in number!"},
        {loadsave_t::XML, "<i64>", "<i32>", "expected \"<i64>\", got \"<i32>\""},
        {loadsave_t::XML, "</koord>", "</other>", "expected \"/koord\", got \"/other\""},
        {loadsave_t::XML, "258", "2x8", "type i16, found x in number!"},
        {loadsave_t::XML, "</bool>", "</i64>", "expected \"</bool>\""},
        {loadsave_t::XML, "[>b", "[>0123456789ab", "string too long (exceeded 16 characters)"},
    };
    for (const damage_t& damage : cases) {
        save(damage.mode);
        std::string bytes = folder.read("game");
        // The first match is replaced, so a pattern must not occur earlier in the file by chance.
        // One that is missing altogether makes replace throw.
        folder.write("game", bytes.replace(bytes.find(damage.from), damage.from.size(), damage.to));
        EXPECT_FATAL(load(), damage.message);
        EXPECT_THAT(refusal(), testing::Optional(testing::HasSubstr(damage.message)));
    }
    save(loadsave_t::XML);
    EXPECT_EQ(refusal(), std::nullopt);
}

TEST_F(SaveStream, AFullDiskOrACrashLeavesThePreviousFile) {
    save(loadsave_t::BINARY);
    const auto save_on_a_full_disk = [this] {
        // With the signal ignored, a write beyond the limit of 10 bytes fails with an error
        // instead of killing the process. The limit stays in the child process that EXPECT_EXIT
        // starts.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit room{10, 10};
        setrlimit(RLIMIT_FSIZE, &room);
        std::_Exit(save(loadsave_t::ZIPPED, record_t()).has_value() ? 0 : 1);
    };
    EXPECT_EXIT(save_on_a_full_disk(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(load(), SAMPLE);

    // SIGKILL leaves no chance to clean up, so the old file survives only if it is left untouched
    // until close.
    EXPECT_DEATH((file.wr_open(folder.path("game"), loadsave_t::BINARY, "p/"), std::raise(SIGKILL)), "");
    EXPECT_EQ(load(), SAMPLE);
}

} // namespace
