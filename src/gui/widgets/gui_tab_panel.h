#pragma once

#include <string>
#include <vector>

#include "foundation/types.h"
#include "gui/widgets/action_listener.h"
#include "gui/widgets/gui_komponente.h"

class skin_besch_t;

/// A row of tabs above the page of the active one. Reports the index of a clicked tab. It does not own the pages.
class gui_tab_panel_t : public gui_action_creator_t, public gui_komponente_t {
public:
    static constexpr int HEADER_HEIGHT = 18;

    /// With a skin the tab shows its first image instead of the title. Texts are copied, not translated.
    void add_tab(gui_komponente_t* component, const std::string& title, const skin_besch_t* skin = nullptr,
                 const std::string& tooltip = "");
    int get_count() const { return static_cast<int>(tabs.size()); }

    int get_active_tab_index() const { return active_tab; }
    void set_active_tab_index(int index) { active_tab = index; }
    /// Null without tabs.
    gui_komponente_t* get_active_tab() const;

    void set_size(koord size) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    struct tab {
        gui_komponente_t* component;
        std::string title;
        bool shows_image;
        image_id_t image;
        std::string tooltip;

        int width() const;
        void draw(int x, int y, bool active) const;
    };

    koord page_size() const;
    int tab_at(int x) const;

    std::vector<tab> tabs;
    int active_tab = 0;
};
