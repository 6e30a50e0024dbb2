#pragma once

#include <cstdint>
#include <string>

#include "display/sound.h"

/// Slots of "sound.tab" that the game itself plays.
enum sound_slot_t : uint8_t { SOUND_SLOT_CLICK = 9, SOUND_SLOT_ERROR = 10, SOUND_SLOT_CASH = 15 };

/// A sound named by a pak file, and the registry that turns file names into sample numbers.
/// The registry keeps only the numbers, so a description may go once it is registered.
class sound_besch_t {
public:
    sound_besch_t(std::string file_name, int16_t compatibility_number);

    /// Switches sound on and reads the pak set's "sound/sound.tab" and ambient sounds.
    static void init();
    /// True when the sound has taken its compatibility slot.
    static bool register_besch(const sound_besch_t& besch);
    /// Loads the file of the pak set's sound folder on first use; NO_SOUND when that fails.
    static sound_id_t get_sound_id(const std::string& name);
    /// The sample in a slot of "sound.tab". Older descriptions give their sounds this way.
    static sound_id_t get_compatible_sound_id(int slot);

    static sound_id_t get_beach_sound();
    static sound_id_t get_forest_sound();
    static sound_id_t get_climate_sound(int climate);

private:
    std::string file_name;
    int16_t compatibility_number;
};
