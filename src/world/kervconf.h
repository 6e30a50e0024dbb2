#pragma once

#include <cstdint>
#include <string>

class einstellungen_t;
class tab_reader_t;

/// The display that the configuration and the command line ask for. A size of 0 means "not given".
struct display_request_t {
    int16_t width = 0;
    int16_t height = 0;
    bool fullscreen = false;
};

/// Takes every key of an opened "kervconf.tab" into `settings`, the environment and `display`, and closes the file.
/// An absent key leaves its value alone, except that `pak_path` is always replaced.
void parse_kervconf(einstellungen_t& settings, tab_reader_t& file, display_request_t& display, std::string& pak_path);

/// The same, for files that have no say over the display and the pak set.
void parse_kervconf(einstellungen_t& settings, tab_reader_t& file);
