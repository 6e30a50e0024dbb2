#pragma once

#include <string>
#include <string_view>

#include "gui/gui_frame.h"
#include "gui/widgets/gui_flowtext.h"
#include "gui/widgets/gui_scrollpane.h"

/// One page of hypertext, sized to its text: a help file, the list of shortcut keys, or a text that the opener sets.
class help_frame_t : public gui_frame_t {
public:
    help_frame_t();
    /// A file of the current language's help folder; "keys.txt" is generated from the tools' shortcuts.
    explicit help_frame_t(const std::string& file_name);

    void set_text(std::string_view text);
    void resize(koord delta) override;

private:
    gui_flowtext_t flow;
    gui_scrollpane_t scrolly{&flow};
};
