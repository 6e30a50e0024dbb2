#pragma once

#include "construction/tools/krvmenu.h"
#include "gui/gui_fenster.h"
#include "gui/windows.h"

#include <string>
#include <vector>

/// The palette window of a toolbar: a grid of tool icons, of which a click selects one for the active player.
/// Its toolbar owns it and keeps it while it is closed.
class werkzeug_waehler_t final : public gui_fenster_t, public tool_palette_t {
public:
    /// Without `allow_break` the icons stay in one row, however wide.
    werkzeug_waehler_t(karte_t* welt, std::string title, std::string help_file, koord grid, bool allow_break,
                       magic_t magic);

    void reset(karte_t* world) override;
    void add_tool(werkzeug_t* tool) override;
    bool is_open() const override;
    void show() override;
    void close() override;
    gui_fenster_t& get_window() override { return *this; }

    const char* get_help_file() const override { return help_file.empty() ? nullptr : help_file.c_str(); }
    const char* get_title() const override { return title.c_str(); }
    flagged_color_t get_title_color() const override { return COLOR_TITLE_BAR; }
    koord get_windowsize() const override;
    bool is_hit(int x, int y) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord pos, koord size) override;

private:
    /// The tool at a position relative to the window, or null.
    werkzeug_t* tool_at(int x, int y) const;
    void draw_cell(const werkzeug_t* tool, koord at) const;

    karte_t* welt;
    std::string title;
    std::string help_file;
    koord grid;
    bool allow_break;
    magic_t magic;
    std::vector<werkzeug_t*> tools;
    int columns = 0;
};
