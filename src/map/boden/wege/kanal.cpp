#include "map/boden/wege/kanal.h"

#include "foundation/dataobj/loadsave.h"

void kanal_t::rdwr(loadsave_t& file) {
    weg_t::rdwr(file);
    if (file.get_version() > save_version(0, 87, 0)) {
        rdwr_besch(file, waytype_t::WATER, "kanal_t::rdwr()", "channel");
    } else {
        // No name was stored: the default canal stays, with its own speed.
        set_besch(get_besch());
    }
}
