#pragma once

#include <concepts>
#include <string>
#include <string_view>

/// The text that an info window, tooltip or list builds up piece by piece; it belongs to that window.
/// What does not fit its capacity is cut off: an owner whose text may become long calls `grow` on the way.
class text_buffer_t {
public:
    static constexpr int GROWTH = 1024;

    /// Holds at most `capacity` - 1 bytes.
    explicit text_buffer_t(int capacity) : capacity(capacity) {}

    const char* c_str() const { return buf.c_str(); }
    const std::string& str() const { return buf; }
    int get_length() const { return static_cast<int>(buf.size()); }
    int get_capacity() const { return capacity; }
    bool empty() const { return buf.empty(); }
    bool is_full() const { return get_length() >= capacity - 1; }

    void clear() { buf.clear(); }

    // Each gives the new length.
    int append(std::string_view text);
    int append(char c) { return append(std::string_view(&c, 1)); }
    int append(std::integral auto number) { return append(std::to_string(number)); }
    /// With the separators of the current language.
    int append(double number, int decimals);

    /// For formats written in the code; a translated one goes through `translator::format`.
    [[gnu::format(printf, 2, 3)]] void printf(const char* format, ...);

    /// Makes sure that about `GROWTH` more bytes fit.
    void grow();

private:
    int capacity;
    std::string buf;
};
