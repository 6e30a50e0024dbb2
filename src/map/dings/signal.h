#pragma once

#include "map/dings/roadsign.h"

/// A railway signal. It faces the open directions of its track; the convoys that reserve and pass it set its state.
class signal_t final : public roadsign_t {
public:
    enum state_t : uint8_t { STOP = 0, GO = 1, CAUTION = 2 };

    signal_t(karte_t* welt, spieler_t* owner, koord3d pos, ribi_t dir, const roadsign_besch_t* besch)
        : roadsign_t(welt, owner, pos, dir, besch) {}
    signal_t(karte_t* welt, loadsave_t& file);

    /// Recalculates the images too.
    void set_state(state_t new_state) {
        state = new_state;
        calc_bild();
    }

    const char* get_name() const override { return "Signal"; }
    typ get_typ() const override { return typ::SIGNAL; }
    void info_text(text_buffer_t& buf) const override;
    void calc_bild() override;
};
