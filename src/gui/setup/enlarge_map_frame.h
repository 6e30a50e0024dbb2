#pragma once

#include "gui/setup/map_form.h"
#include "gui/widgets/gui_label.h"
#include "world/einstellungen.h"

class karte_t;

/// Grows the running world to the east and south. It works on its own copy of the world's settings until then.
class enlarge_map_frame_t : public map_form_t {
public:
    explicit enlarge_map_frame_t(karte_t* welt);

    /// Also proposes as many new towns as keep the world's density.
    void update_preview();
    const einstellungen_t& get_settings() const { return settings; }

    void draw(koord pos, koord size) override;

private:
    color_t preview_color(koord pixel, koord step) const;
    void follow_map_turns();
    void enlarge();

    karte_t* welt;
    einstellungen_t settings;
    gui_label_t memory_label;
    button_t enlarge_button;
};
