#pragma once

#include <cstdint>
#include <forward_list>
#include <span>
#include <string>
#include <string_view>

#include "foundation/tpl/hashmap_tpl.h"
#include "foundation/utils/format.h"

class text_file_t;

/// Texts by key, owning both. A text that it has handed out lasts as long as the table, even when it is replaced.
class text_table_t {
public:
    /// Null when the key has no text.
    const char* get(const char* key) const { return texts.get(key); }
    void set(std::string key, std::string text);

private:
    std::forward_list<std::string> storage;
    string_hashmap_tpl<const char*> texts;
};

/// One language of the game; the translator owns them all.
struct language_t {
    text_table_t texts;
    /// What the language calls itself.
    std::string name;
    /// The name of its file, such as "pt_BR".
    std::string iso;
    /// The same without the region, such as "pt".
    std::string iso_base;
    /// The texts are UTF-8 rather than ISO-8859-1. Keys are single bytes in every language.
    bool utf8 = false;
};

/// Every text that the player sees is a key, translated here at the moment of display.
/// Holds the languages, the table of renamed objects and the names for new cities for the whole run.
class translator {
public:
    static constexpr int MAX_LANGUAGES = 40;
    static constexpr int NO_LANGUAGE = -1;

    /// Reads the languages of the program and of the pak set in `pak_dir`, a full path. False when there is none.
    static bool load(const std::string& pak_dir);

    /// The text in the current language, or else the key itself.
    static const char* translate(const char* key);
    static const char* translate_in(const char* key, const language_t& language);

    /// The only way to fill in a translated text. When the translation does not fit the arguments the key is formatted
    /// in its place, and when that does not fit either it is given as it stands.
    template <typename... Args>
    static std::string format(const char* key, const Args&... arguments) {
        return format_translated(key, {format_argument_t(arguments)...});
    }

    /// The present name of an object that older saved games know by another.
    static const char* compat_name(const char* name);

    static const char* month_name(unsigned month);

    static std::span<const language_t> get_languages();
    static int get_language_count() { return static_cast<int>(get_languages().size()); }
    /// `NO_LANGUAGE` until one has been selected.
    static int get_language_index();
    /// English stands in until a language is selected; null when there is no English either.
    static const language_t* get_current_language();
    static const text_table_t& get_current_table();
    /// The first language whose code begins with the same two letters, or null.
    static const language_t* find_language(std::string_view code);

    static void set_language(int index);
    /// Selects the language of the current language code, if there is one.
    static void set_language_by_iso();

    /// The two letters by which the environment remembers the language between runs.
    static std::string get_language_code();
    static void set_language_code(std::string_view code);

    /// The hook learns of each newly selected language whether its texts are UTF-8.
    static void set_unicode_hook(void (*hook)(bool utf8));

    static void fill_city_names(bool utf8);
    static uint32_t city_name_count();
    static const char* city_name(uint32_t index);

    /// Passes over the mark that declares a file to be UTF-8.
    static bool has_utf8_mark(text_file_t& file);
    /// One line without its line end; empty at the end of the file.
    static std::string read_text_line(text_file_t& file, size_t max_length);

private:
    static std::string format_translated(const char* key, format_arguments_t arguments);
};
