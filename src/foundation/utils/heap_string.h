#pragma once

#include <optional>
#include <string>
#include <string_view>

/// An owned text that may also be no text at all, which is not the same as the empty text.
class heap_string_t {
public:
    static constexpr int NOT_FOUND = -1;

    heap_string_t() = default;
    /// Null gives none.
    heap_string_t(const char* source) {
        if (source != nullptr) {
            text = source;
        }
    }
    heap_string_t(std::string source) : text(std::move(source)) {}

    bool is_none() const { return !text.has_value(); }
    /// Null for none.
    const char* c_str() const { return text ? text->c_str() : nullptr; }
    /// Empty for none.
    std::string_view view() const { return text ? std::string_view(*text) : std::string_view(); }
    /// -1 for none.
    int len() const { return text ? static_cast<int>(text->size()) : -1; }

    bool operator==(const heap_string_t& other) const { return view() == other.view(); }
    int compare(std::string_view other) const { return view().compare(other); }

    int find_first_underscore() const { return static_cast<int>(view().find('_')); }
    int find_last(char c) const { return static_cast<int>(view().rfind(c)); }

    /// The characters from `first` up to, not including, `last`.
    heap_string_t substr(int first, int last) const { return std::string(view().substr(first, last - first)); }
    heap_string_t left(int count) const { return count <= len() ? substr(0, count) : *this; }
    heap_string_t last_char() const { return len() > 0 ? substr(len() - 1, len()) : *this; }
    heap_string_t operator+(std::string_view tail) const { return std::string(view()).append(tail); }

    /// The first character cannot be replaced.
    void set_char(int index, char c) {
        if (index > 0 && index < len()) {
            (*text)[index] = c;
        }
    }

private:
    std::optional<std::string> text;
};
