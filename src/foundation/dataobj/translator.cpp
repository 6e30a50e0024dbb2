#include "foundation/dataobj/translator.h"

#include <array>
#include <filesystem>
#include <vector>

#include "foundation/dataobj/tabfile.h"
#include "foundation/tpl/vector_tpl.h"
#include "foundation/utils/directory_lister.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "foundation/utils/utf8.h"

namespace {

constexpr size_t MAX_TEXT_LINE = 4094;
constexpr size_t MAX_LANGUAGE_NAME = 254;
constexpr size_t MAX_CITY_NAME = 127;
constexpr size_t CODE_LENGTH = 2;

std::vector<language_t> languages;
// Points into `languages`, so it has to be reset before that list is cleared or grows.
const language_t* current_language = nullptr;
int current_index = translator::NO_LANGUAGE;
// Outlives a reload, which lets the same language be selected again by its code.
std::string current_iso = "en";
text_table_t compat_names;
vector_tpl<std::string> city_names;
std::string pak_text_dir;
void (*unicode_hook)(bool) = nullptr;

/// Resolves the line breaks of a line from a file, drops its control characters and changes its encoding.
std::string recode(std::string_view line, bool to_utf8, bool from_utf8) {
    constexpr char LAST_DROPPED = '\f';
    std::string text;
    for (size_t at = 0; at < line.size();) {
        char c = line[at];
        // The character after the backslash is skipped unseen, so any escape becomes a line break.
        // A backslash at the very end moves past the size and ends the loop.
        if (c == '\\') {
            text += '\n';
            at += 2;
            continue;
        }
        const bool converts = !utf8_is_ascii(c) && to_utf8 != from_utf8;
        // One character may take several bytes here but becomes a single one: C3 A9 turns into E9.
        // The other way round, E9 is written as C3 A9.
        if (converts && from_utf8) {
            c = static_cast<char>(utf8_decode(line, at));
        } else {
            ++at;
        }
        if (c == '\0') {
            break;
        }
        if (converts && to_utf8) {
            // Without the cast a byte such as E9 would be negative where char is signed.
            utf8_encode(static_cast<unsigned char>(c), text);
        } else if (converts || !utf8_is_ascii(c) || c > LAST_DROPPED) {
            text += c;
        }
    }
    return text;
}

void read_pairs(text_file_t& file, text_table_t& table, bool table_is_utf8, bool file_is_utf8) {
    while (!file.hit_end()) {
        const std::string key = translator::read_text_line(file, MAX_TEXT_LINE);
        // A '#' marks a comment only where a key is expected; a text may begin with one. A blank
        // line in that place is taken as a key and uses up the next line as its text.
        if (key.starts_with('#')) {
            continue;
        }
        const std::string text = translator::read_text_line(file, MAX_TEXT_LINE);
        // A key without a text is dropped. The last text needs a line end, since reading it would
        // otherwise run into the end of the file.
        if (!file.hit_end()) {
            // Keys become single bytes whatever the file holds, so one key matches across files of
            // either encoding.
            table.set(recode(key, false, file_is_utf8), recode(text, table_is_utf8 || file_is_utf8, file_is_utf8));
        }
    }
}

std::string iso_of(const std::string& path) {
    return std::filesystem::path(path).stem();
}

language_t* language_with_code(std::string_view code) {
    for (language_t& language : languages) {
        // Two letters decide, so "pt_BR" finds a language loaded as "pt"; the first match in load
        // order wins.
        if (language.iso_base.substr(0, CODE_LENGTH) == code.substr(0, CODE_LENGTH)) {
            return &language;
        }
    }
    return nullptr;
}

void load_language(const std::string& path) {
    text_file_t file(path);
    if (!file.is_open()) {
        return;
    }
    language_t& language = languages.emplace_back();
    language.iso = iso_of(path);
    language.iso_base = language.iso.substr(0, language.iso.find('_'));
    // The mark stands before the name, so it has to be passed over first.
    language.utf8 = translator::has_utf8_mark(file);
    language.name = translator::read_text_line(file, MAX_LANGUAGE_NAME);
    read_pairs(file, language.texts, language.utf8, language.utf8);
}

void load_base_languages() {
    directory_lister_t files;
    files.search(paths::program_dir + "text/", "tab");
    // Both loops share this iterator: the second one names the files at which the first one
    // stopped.
    const std::string* path = files.begin();
    for (; path != files.end() && languages.size() < translator::MAX_LANGUAGES; ++path) {
        load_language(*path);
    }
    if (path != files.end()) {
        dbg->warning("translator::load()", "some languages were not loaded, limit reached");
    }
    for (; path != files.end(); ++path) {
        dbg->warning("translator::load()", " %s not loaded", path->c_str());
    }
}

void merge_pak_texts() {
    directory_lister_t files;
    files.search(pak_text_dir, "tab");
    for (const std::string& path : files) {
        // Pak texts only add to a language that is already loaded, and replace its text where the
        // key is the same.
        language_t* language = language_with_code(iso_of(path));
        text_file_t file(path);
        if (language == nullptr) {
            dbg->warning("translator::load()", "no basic texts for language '%s'", iso_of(path).c_str());
        } else if (!file.is_open()) {
            dbg->warning("translator::load()", "cannot open '%s'", path.c_str());
        } else {
            // The mark is passed over while the arguments are evaluated, before the first key is
            // read.
            read_pairs(file, language->texts, language->utf8, translator::has_utf8_mark(file));
        }
    }
}

const char* look_up(const char* key, const text_table_t& table) {
    if (key == nullptr) {
        return "(null)";
    }
    // An empty key is never looked up, although a blank line in a file can store a text under it.
    // When nothing is found the caller gets its own pointer back, which lasts only as long as the
    // key does.
    const char* text = *key != '\0' ? table.get(key) : nullptr;
    return text != nullptr ? text : key;
}

text_file_t open_city_list() {
    text_file_t file;
    // The first folder with a list wins: the user's, then the pak set's, then the program's. Lists
    // are not merged.
    for (const std::string& folder : {paths::user_dir, pak_text_dir, paths::program_dir + "text/"}) {
        if (!file.is_open()) {
            file = text_file_t(folder + "citylist_" + current_iso + ".txt");
        }
    }
    return file;
}

void read_city_list(bool to_utf8) {
    text_file_t file = open_city_list();
    const bool from_utf8 = translator::has_utf8_mark(file);
    // If no list could be opened this gives no line, and the names stay empty.
    while (std::optional<std::string> line = file.read_raw_line(MAX_CITY_NAME)) {
        trim_right(*line);
        std::string name = recode(*line, to_utf8, from_utf8);
        if (!name.empty() && !name.starts_with('#')) {
            city_names.append(std::move(name));
        }
    }
}

void join_city_syllables() {
    constexpr int SYLLABLES = 16;
    const text_table_t& texts = translator::get_current_table();
    for (int i = 0; i < SYLLABLES; ++i) {
        // The table is asked directly because a missing syllable must give null, not its key. For
        // i = 10 and j = 3 the keys are "%A_CITY_SYLL" and "&3_CITY_SYLL"; at most 256 names
        // result.
        const char* first = texts.get(format_text("%%%X_CITY_SYLL", i).c_str());
        for (int j = 0; first != nullptr && j < SYLLABLES; ++j) {
            if (const char* second = texts.get(format_text("&%X_CITY_SYLL", j).c_str())) {
                city_names.append(std::string(first) + second);
            }
        }
    }
}

} // namespace

void text_table_t::set(std::string key, std::string text) {
    // The map holds bare pointers. List nodes do not move when others are added, and a replaced
    // text stays in the list, so earlier pointers remain valid.
    const char* stored_key = storage.emplace_front(std::move(key)).c_str();
    texts.set(stored_key, storage.emplace_front(std::move(text)).c_str());
}

bool translator::load(const std::string& pak_dir) {
    // `pak_dir` must end in a separator, as the folder name is simply appended.
    pak_text_dir = pak_dir + "text/";
    current_language = nullptr;
    current_index = NO_LANGUAGE;
    // This ends the life of every text handed out from the old tables.
    languages.clear();
    load_base_languages();
    merge_pak_texts();
    if (languages.empty()) {
        return false;
    }
    compat_names = {};
    text_file_t compat_file(pak_dir + "compat.tab");
    read_pairs(compat_file, compat_names, false, false);
    // The index stays at `NO_LANGUAGE` and no city names are read until a language is selected.
    current_language = find_language("en");
    return true;
}

const char* translator::translate(const char* key) {
    return look_up(key, get_current_table());
}

const char* translator::translate_in(const char* key, const language_t& language) {
    return look_up(key, language.texts);
}

std::string translator::format_translated(const char* key, format_arguments_t arguments) {
    std::optional<std::string> text = try_format(translate(key), arguments);
    if (!text) {
        text = try_format(key, arguments);
    }
    return text ? std::move(*text) : std::string(key);
}

const char* translator::compat_name(const char* name) {
    return look_up(name, compat_names);
}

const char* translator::month_name(unsigned month) {
    // These are keys for the lookup, counted from 0, so a changed spelling would ask for a
    // different text.
    static constexpr std::array month_names{"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "Oktober", "November", "December"};
    KRV_ASSERT(month < month_names.size());
    return translate(month_names[month]);
}

std::span<const language_t> translator::get_languages() {
    return languages;
}

int translator::get_language_index() {
    return current_index;
}

const language_t* translator::get_current_language() {
    return current_language;
}

const text_table_t& translator::get_current_table() {
    // Lets callers use the reference without a check; with this table each lookup falls back to
    // its key.
    static const text_table_t no_texts;
    return current_language != nullptr ? current_language->texts : no_texts;
}

const language_t* translator::find_language(std::string_view code) {
    return language_with_code(code);
}

void translator::set_language(int index) {
    if (index < 0 || index >= get_language_count()) {
        dbg->warning("translator::set_language()", "Out of bounds : %d", index);
        return;
    }
    current_index = index;
    current_language = &languages[index];
    // Code and table have to be set before the city names are filled: the code is part of the
    // list's file name and the syllables come from the current table.
    current_iso = current_language->iso;
    if (unicode_hook != nullptr) {
        unicode_hook(current_language->utf8);
    }
    fill_city_names(current_language->utf8);
}

void translator::set_language_by_iso() {
    if (const language_t* language = find_language(current_iso)) {
        // The list is contiguous, so the distance from its start is the index.
        set_language(static_cast<int>(language - languages.data()));
    }
}

std::string translator::get_language_code() {
    return current_iso.substr(0, CODE_LENGTH);
}

void translator::set_language_code(std::string_view code) {
    // Only stores the code; the language changes when it is next selected by it.
    current_iso = code;
}

void translator::set_unicode_hook(void (*hook)(bool utf8)) {
    unicode_hook = hook;
}

void translator::fill_city_names(bool utf8) {
    city_names.clear();
    read_city_list(utf8);
    // The syllables are a substitute for a list without usable names, never an addition to one.
    if (city_names.empty()) {
        join_city_syllables();
    }
}

uint32_t translator::city_name_count() {
    return city_names.get_count();
}

const char* translator::city_name(uint32_t index) {
    // The index must be below the count, and the text should not be kept beyond the next filling.
    return city_names[index].c_str();
}

bool translator::has_utf8_mark(text_file_t& file) {
    return file.skip_mark("\xC2\xA7");
}

std::string translator::read_text_line(text_file_t& file, size_t max_length) {
    std::string line = file.read_raw_line(max_length).value_or("");
    // One byte is always left, so a blank line differs from the empty string that stands for the
    // end of the file.
    while (line.size() > 1 && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}
