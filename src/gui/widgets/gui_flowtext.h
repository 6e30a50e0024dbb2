#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/widgets/action_listener.h"
#include "gui/widgets/gui_komponente.h"

/// A small hypertext flowed into the component's width. Reports the target of a clicked link.
class gui_flowtext_t : public gui_action_creator_t, public gui_komponente_t {
public:
    void set_text(std::string_view text);
    const std::string& get_title() const { return title; }
    /// The size that the text needs at the current width.
    koord get_preferred_size();

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    enum class attribute_t : uint8_t {
        WORD,
        LINE_BREAK,
        LINK_START,
        LINK_END,
        HEADING_START,
        HEADING_END,
        EMPHASIS_START,
        EMPHASIS_END,
        SHADOW_START,
        SHADOW_END,
        STRONG_START,
        STRONG_END,
    };

    struct node_t {
        attribute_t att;
        std::string text;
    };

    struct link_t {
        koord tl;
        koord br;
        std::string param;
    };

    class parser_t;
    class pen_t;

    koord output(koord origin, bool drawing);

    std::vector<node_t> nodes;
    std::vector<link_t> links; // one for each LINK_END node
    std::string title;
    koord last_offset = koord::invalid;
    bool dirty = true;
};
