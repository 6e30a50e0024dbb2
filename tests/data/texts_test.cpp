/*
 * Checks the English texts and help pages on disk. The text table is read as alternating key and
 * text lines, and the printf arguments of both must agree in kind and order. Help pages are read
 * whole, and their link targets are looked up in the same folder.
 */
#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path TEXT_DIR = KERVALINE_GAME_DIR "text";

std::vector<std::string> all_matches(const std::string& text, const std::regex& pattern) {
    return {std::sregex_token_iterator(text.begin(), text.end(), pattern, 1), std::sregex_token_iterator()};
}

/// One line lost or added would pair every later text with the wrong key.
TEST(EnglishTexts, AskForTheSameArgumentsAsTheirKeys) {
    // Only the letter is captured, so width, precision and l may differ: "%5ld" and "%d" both give
    // "d".
    const std::regex conversion("%[-0-9.]*l?([sdif])");
    const std::regex symbolic_key("[0-9A-Z](center|suburb|extern)|[!0-9A-Z_]+");
    std::ifstream file(TEXT_DIR / "en.tab");
    std::string key;
    std::string text;
    // The first line belongs to no pair; reading it as a key would shift all pairs by one.
    std::getline(file, text);
    while (std::getline(file, key)) {
        if (!key.starts_with('#')) {
            ASSERT_TRUE(std::getline(file, text) && !text.empty() && !text.starts_with('#')) << key;
            if (!std::regex_match(key, symbolic_key)) {
                EXPECT_EQ(all_matches(text, conversion), all_matches(key, conversion)) << key;
            }
        }
    }
}

TEST(HelpPages, HaveATitleAndLinkOnlyToPagesThatExist) {
    const std::regex link("<a href=\"([^\"]+)\">");
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TEXT_DIR / "en")) {
        std::ifstream file(entry.path());
        const std::string page(std::istreambuf_iterator<char>(file), {});
        EXPECT_TRUE(page.starts_with("<title>")) << entry.path();
        for (const std::string& target : all_matches(page, link)) {
            EXPECT_TRUE(target == "keys.txt" || std::filesystem::exists(TEXT_DIR / "en" / target)) << target;
        }
        ++pages;
    }
    // Without a minimum, a nearly empty folder would pass.
    EXPECT_GT(pages, 40);
}

} // namespace
