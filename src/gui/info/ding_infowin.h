#pragma once

#include "foundation/utils/text_buffer.h"
#include "gui/gui_frame.h"
#include "gui/widgets/world_view.h"

class ding_t;

/// The window of a map object: a live view of it, and what it says about itself flowing around that view.
/// The object closes the window when it goes.
class ding_infowin_t : public gui_frame_t {
public:
    explicit ding_infowin_t(const ding_t* object);

    const char* get_title() const override;
    void draw(koord pos, koord size) override;

protected:
    /// Asks anew for the text, which lasts until the next call.
    const std::string& refresh_text();
    virtual void info(text_buffer_t& buf) const;

    world_view_t view;

private:
    /// Returns the y below the last line, relative to `origin`.
    int lay_out_text(koord origin, bool drawing);

    const ding_t* object;
    text_buffer_t text;
};
